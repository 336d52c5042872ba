#pragma once
// The picture widget lives with the rest of the UI layer.

#include "engine/ui/image.h"
