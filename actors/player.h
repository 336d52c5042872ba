#pragma once
// Player: the component on the root of the player's ball template. For now it only marks the
// template; the ball's behaviour builds on it.

#include "gameflow/core_behaviour.h"

class Player : public CoreBehaviour {};
