/*
 * Gathers the parts of a section instance and passes requests to play one section to a handler
 * stored in the scene. SetTestHandler has to run on the current scene before TestSection can do
 * anything; TestSection resolves the section to its template first.
 */
#include "gameflow/section.h"

#include "actors/ai_spawner.h"
#include "actors/positions.h"
#include "actors/rotating_level.h"
#include "engine/game_object.h"
#include "engine/log.h"

void Section::Reflect(Engine::Fields<Section>& f) {
  f.Field("difficulty", &Section::difficulty)
      .Field("canMirrorX", &Section::canMirrorX)
      .Field("canMirrorZ", &Section::canMirrorZ)
      .Field("startPos", &Section::startPos)
      .Field("groundSpawner", &Section::groundSpawner);
}

void Section::Setup(const CoreDef* /*def*/) {
  rotatingLevel = GameObject().GetComponentInChildren<RotatingLevel>(false);
  // Emptied first so that a repeated Setup keeps no spawners from an earlier run.
  aiSpawners.clear();
  GameObject().GetComponentsInChildren(aiSpawners, false);
  if (groundSpawner) groundSpawner->Setup();
}

namespace {
struct TestHandler {
  std::function<void(Section&)> handler;
};
}  // namespace

void Section::SetTestHandler(Engine::Scene& scene, std::function<void(Section&)> handler) {
  scene.Statics<TestHandler>().handler = std::move(handler);
}

Section* Section::Template() {
  // Outside play the section itself counts as the template; during play only sourceTemplate does,
  // which is empty until set.
  if (!Scene().IsPlaying()) return this;
  return sourceTemplate.Get();
}

void Section::TestSection(Section& b) {
  Engine::Scene* scene = Engine::Scene::Current();
  if (!scene) return;
  auto& h = scene->Statics<TestHandler>().handler;
  if (!h) return;
  Section* played = b.Template();
  if (!played) {
    Engine::Log::Warning("Section " + b.Name() + " was not made from a template: there is nothing to test",
                         &b);
    return;
  }
  h(*played);
}
