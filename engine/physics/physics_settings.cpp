/*
 * Turns a settings asset into live physics state. Reflect ties the fields to their names in the
 * data. Validate changes nothing and reports problems as text, judging pair names against the
 * table that NamesAfter predicts. ApplyLayers rebuilds the process-wide layer table and skips
 * unusable entries with a warning, and Apply runs it before handing on gravity and the timestep.
 */
#include "engine/physics/physics_settings.h"

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene.h"

namespace Engine {

void PhysicsLayerName::Reflect(Fields<PhysicsLayerName>& f) {
  f.Field("index", &PhysicsLayerName::index).Field("name", &PhysicsLayerName::name);
}

void PhysicsLayerPair::Reflect(Fields<PhysicsLayerPair>& f) {
  f.Field("a", &PhysicsLayerPair::a).Field("b", &PhysicsLayerPair::b);
}

void PhysicsSettings::Reflect(Fields<PhysicsSettings>& f) {
  f.Field("layers", &PhysicsSettings::layers)
      .Field("ignoredPairs", &PhysicsSettings::ignoredPairs)
      .Field("gravity", &PhysicsSettings::gravity)
      .Field("fixedTimestep", &PhysicsSettings::fixedTimestep);
}

namespace {

bool ValidIndex(int32_t index) {
  return index >= 0 && index < PhysicsLayers::kCount;
}

// The names the table will hold once these settings are applied: built-in ones, overridden by
// the settings' own.
std::vector<std::string> NamesAfter(const std::vector<PhysicsLayerName>& layers) {
  std::vector<std::string> names(PhysicsLayers::kCount);
  // Validate judges pairs by this list while ApplyLayers asks PhysicsLayers, so the two sets of
  // built-in names must agree. Index 3 has no name.
  const char* builtIn[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  for (int i = 0; i < 6; ++i) names[static_cast<std::size_t>(i)] = builtIn[i];
  for (const auto& l : layers)
    if (ValidIndex(l.index) && !l.name.empty()) names[static_cast<std::size_t>(l.index)] = l.name;
  return names;
}

// Unnamed slots hold empty strings, so an empty name would match one of them if it were not
// refused first.
bool Named(const std::vector<std::string>& names, const std::string& name) {
  return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void PhysicsSettings::Validate(std::vector<std::string>& problems) const {
  std::set<int32_t> indices;
  std::set<std::string> names;
  for (const auto& l : layers) {
    if (!ValidIndex(l.index)) {
      problems.push_back("layer \"" + l.name + "\" has index " + std::to_string(l.index) +
                         "; layer numbers run from 0 to 31");
      // The name of a layer with a bad index is not recorded, so a later layer may use it without
      // being called a duplicate.
      continue;
    }
    if (l.name.empty()) problems.push_back("layer " + std::to_string(l.index) + " has no name");
    // insert reports false for a value already in the set, so the second layer at index 8 is the
    // one reported.
    if (!indices.insert(l.index).second)
      problems.push_back("layer " + std::to_string(l.index) + " is named more than once");
    if (!l.name.empty() && !names.insert(l.name).second)
      problems.push_back("the layer name \"" + l.name + "\" is used more than once");
  }
  const auto after = NamesAfter(layers);
  // Both names are checked separately, so a pair of two unknown names gives two problems.
  for (const auto& p : ignoredPairs)
    for (const std::string* n : {&p.a, &p.b})
      if (!Named(after, *n)) problems.push_back("ignoredPairs names the unknown layer \"" + *n + "\"");
  // Written as a negation so that NaN is reported too.
  if (!(fixedTimestep > 0)) problems.push_back("fixedTimestep must be greater than 0");
}

void PhysicsSettings::ApplyLayers() const {
  // Starting from the defaults keeps names and ignored pairs of earlier settings from lingering.
  PhysicsLayers::ResetToDefaults();
  for (const auto& l : layers) {
    if (!ValidIndex(l.index) || l.name.empty()) {
      Log::Warning("Physics settings: the layer \"" + l.name + "\" at index " + std::to_string(l.index) +
                   " is skipped");
      continue;
    }
    PhysicsLayers::SetLayerName(l.index, l.name);
  }
  // Pairs come after all the names, because they are looked up by name and may refer to layers set
  // just above.
  for (const auto& p : ignoredPairs) {
    const int a = PhysicsLayers::NameToLayer(p.a), b = PhysicsLayers::NameToLayer(p.b);
    if (a < 0 || b < 0) {
      Log::Warning("Physics settings: the ignored pair \"" + p.a + "\", \"" + p.b +
                   "\" names an unknown layer");
      continue;
    }
    PhysicsLayers::IgnoreLayerCollision(a, b, true);
  }
}

void PhysicsSettings::Apply() const {
  ApplyLayers();
  PhysicsDetail::SetDefaultGravity(gravity);
  Scene* scene = Scene::Current();
  // Without a scene, the layers and the default gravity have still been set.
  if (!scene) return;
  // A timestep of zero, below zero or NaN leaves the clock's step as it was.
  if (fixedTimestep > 0) scene->GetClock().fixedDeltaTime = fixedTimestep;
  if (PhysicsWorld* world = PhysicsWorld::Find(*scene)) world->SetGravity(gravity);
}

}  // namespace Engine
