/*
 * Gives each test its own catalogue, materials and data directory, then hands out a controller
 * through MakeController once the test has made its changes. The constructor redirects the data
 * path and fills the catalogue; the destructor restores the path. The catalogue refers to objects
 * that the fixture owns, so the order in which the members are declared matters.
 */
#pragma once
// A small ambiance catalogue built in code, a controller in a fresh scene, and a private
// preference store, shared by the ambiance tests.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ambiance/ambiance_controller.h"
#include "ambiance/ambiance_def.h"
#include "ambiance/ambiances_def.h"
#include "ambiance/fog_distance.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "support/temp_dir.h"

namespace AmbianceTest {

using Ambiance::AmbianceController;
using Ambiance::AmbianceDef;
using Ambiance::SpecialColorDef;

inline Engine::Color Rgb(float r, float g, float b) {
  return Engine::Color{r, g, b, 1};
}

class AmbianceFixture : public ::testing::Test {
 protected:
  AmbianceFixture() {
    previousDataPath_ = Engine::Platform::PersistentDataPath();
    // Members are built before this body runs, so the temporary directory already exists when the
    // path is pointed at it.
    Engine::Platform::SetPersistentDataPath(dir_.Path());

    toonRef.SetShader(Engine::Shader::Find("Toon/Special"));
    toonRef.SetName("Toon");
    toonRef.SetColor(Rgb(0.9f, 0.9f, 0.9f));
    toonRef.SetMainTexture(&refTexture);
    standardRef.SetName("Plain");
    skyRef.SetShader(Engine::Shader::Find("Skybox/Panoramic"));
    skyRef.SetName("Sky");

    // These values differ from the 240 and 500 that a FogDistance starts with, so a test can tell
    // which object the distances came from.
    defaultFog.start = 10;
    defaultFog.end = 20;
    catalogue.defaultFogDistance = &defaultFog;
    catalogue.specialsMatRef = {{"level", &toonRef, true}, {"walls", &standardRef, false}};

    // Each entry can be recognised by its numbers: entry 2 has fog red 0.2, the third sky, and
    // blue 0.5 in both colours.
    for (int i = 0; i < 3; ++i) {
      auto a = std::make_unique<AmbianceDef>();
      a->SetName("Ambiance" + std::to_string(i));
      a->fogColor = Rgb(0.1f * static_cast<float>(i), 0, 0);
      a->skyPano = &skies[i];
      a->specialColors = {Colour("level", Rgb(1, 0, static_cast<float>(i) / 4)),
                          Colour("walls", Rgb(0, 1, static_cast<float>(i) / 4))};
      // The catalogue refers to the definition while the vector below owns it. The pointer has to
      // be taken before the move, which leaves a null.
      catalogue.ambiances.emplace_back(a.get());
      ambiances.push_back(std::move(a));
    }
  }
  ~AmbianceFixture() override { Engine::Platform::SetPersistentDataPath(previousDataPath_); }

  static SpecialColorDef Colour(std::string id, Engine::Color color) {
    SpecialColorDef sc;
    sc.id = std::move(id);
    sc.color = color;
    sc.colorAdd = Rgb(0.2f, 0.2f, 0.2f);
    sc.colorEmission = Rgb(2, 2, 2);
    return sc;
  }

  // The scene's controller, created with the catalogue above (settings are in place before its
  // creation hook runs, as when loaded from the scene file).
  AmbianceController& MakeController() {
    Engine::GameObject& go = scene.CreateGameObject("Ambiance");
    go.SetActive(false);
    auto& controller = go.AddComponent<AmbianceController>();
    controller.ambiancesDef = &catalogue;
    controller.skyMatRef = &skyRef;
    go.SetActive(true);
    return controller;
  }

  // The index isn't checked, so it must lie in 0 to 2.
  AmbianceDef& A(int i) { return *ambiances[static_cast<std::size_t>(i)]; }

  TestSupport::TempDir dir_;
  std::string previousDataPath_;
  Engine::Texture refTexture{2, 2};
  Engine::Texture skies[3] = {Engine::Texture(2, 2), Engine::Texture(2, 2), Engine::Texture(2, 2)};
  Engine::Material toonRef;
  Engine::Material standardRef;
  Engine::Material skyRef;
  Ambiance::FogDistance defaultFog;
  Ambiance::AmbiancesDef catalogue;
  std::vector<std::unique_ptr<AmbianceDef>> ambiances;
  // Declared last and so destroyed first, while the catalogue, materials and textures that its
  // controller refers to still exist.
  Engine::Scene scene;
};

}  // namespace AmbianceTest
