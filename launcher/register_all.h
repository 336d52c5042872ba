#pragma once
// Names every component and asset class of the game for the asset loader. The launcher, the
// tests and the benchmarks call this before loading assets.

#include "actors/register_types.h"
#include "ambiance/register_types.h"
#include "app/register_types.h"
#include "engine/register_types.h"
#include "gameflow/register_types.h"
#include "services/register_types.h"
#include "toolkit/register_types.h"
#include "ui/register_types.h"

namespace Launcher {

inline void RegisterAllTypes() {
  Engine::RegisterEngineTypes();
  Vorn::Toolkit::RegisterTypes();
  VORN::RegisterServicesTypes();
  Ambiance::RegisterAmbianceTypes();
  RegisterGameflowTypes();
  RegisterActorsTypes();
  RegisterAppTypes();
  RegisterUiTypes();
}

}  // namespace Launcher
