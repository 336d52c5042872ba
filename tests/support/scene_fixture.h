#pragma once
// A scene a test builds and runs: designer files written into a fresh folder and loaded, objects
// made from their templates, and the scene advanced frame by frame at the physics step, so each
// frame runs exactly one step and a count of frames is a count of steps.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/temp_dir.h"

namespace TestSupport {

class SceneFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  SceneFixture() { scene.GetClock().fixedDeltaTime = kStep; }

  // One designer file, its path relative to the folder ("sections/a.json"); folders are made.
  void Write(const std::string& relative, const std::string& text) {
    const std::string path = dir.File(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
  }
  // Loads everything written so far; false when any file has a problem (see FirstProblem).
  bool LoadAssets() { return db.LoadFolder(dir.Path()); }
  std::string FirstProblem() const { return db.Problems().empty() ? "" : db.Problems().front().ToString(); }

  // An instance of the template at path, or of the component T on its root. A missing template
  // or component fails the test and throws, so the test stops there.
  template <class T = Engine::GameObject>
  T& Spawn(const std::string& path, Engine::Transform* parent = nullptr) {
    T* source = db.Load<T>(path);
    if (!source) {
      ADD_FAILURE() << "no " << Engine::DemangledName(typeid(T)) << " at \"" << path << "\"";
      throw std::runtime_error("missing template " + path);
    }
    return scene.Instantiate(*source, parent);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(kStep);
  }

  TempDir dir;
  Engine::AssetDatabase db;
  Engine::Scene scene;
};

}  // namespace TestSupport
