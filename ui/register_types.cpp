#include "ui/register_types.h"

#include "engine/registry.h"

void RegisterUiTypes() {}
