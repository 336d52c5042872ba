#pragma once
// AI: the component on the root of a crowd character template. For now it only marks the
// template; the character's behaviour builds on it.

#include "gameflow/core_behaviour.h"

class AI : public CoreBehaviour {};
