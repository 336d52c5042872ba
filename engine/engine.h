#pragma once
// Everything a game component usually needs from the engine.

#include "engine/assets.h"
#include "engine/component.h"
#include "engine/coroutine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/reflect.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
