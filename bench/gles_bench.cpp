// A crowd drawn through the OpenGL ES 3 backend in a hidden phone-sized window: sky, a level
// slab and range(0) characters in three looks, with the sun's soft shadows when range(1) is 1.
// Each iteration is one whole frame, finished on the GPU (glFinish), so under Mesa's software
// renderer it measures the rasteriser too. Needs a display (run it under xvfb-run); without one
// it reports an error instead of a time.
//
// Counters: draw_calls must stay at the number of materials whatever the crowd's size, and
// allocs_per_frame (the whole frame, not only the backend) must read 0 once warm.

#include <benchmark/benchmark.h>

#define GLFW_INCLUDE_NONE
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <GLES3/gl3.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/screen.h"
#include "engine/window/window.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

void BM_GlesCrowdFrame(benchmark::State& state) {
  Engine::WindowOptions options;
  options.width = kWidth;
  options.height = kHeight;
  options.visible = false;
  options.swapInterval = 0;
  std::string error;
  std::unique_ptr<Engine::Window> window = Engine::Window::Open(options, error);
  if (!window) {
    state.SkipWithError((error + " (run under xvfb-run)").c_str());
    return;
  }
  {
    Engine::GlesRenderBackend backend;
    std::vector<std::unique_ptr<Engine::Material>> materials;
    auto material = [&materials](const char* shader, const Engine::Color& c) {
      materials.push_back(std::make_unique<Engine::Material>(Engine::Shader::Find(shader)));
      materials.back()->SetColor(c);
      materials.back()->SetColor("_TintColor", c);
      return materials.back().get();
    };
    Engine::Material* sky = material("Skybox/Panoramic", Engine::Color::White());
    Engine::Material* ground = material("Toon/Special", {0.55f, 0.83f, 0.35f, 1});
    Engine::Material* looks[] = {material("Toon/Special", {0.24f, 0.49f, 0.88f, 1}),
                                 material("Toon/Special", {1, 0.82f, 0.25f, 1}),
                                 material("Toon/Special", {0.48f, 0.48f, 0.48f, 1})};

    Engine::Scene scene;
    Engine::Screen::SetResolution(kWidth, kHeight);
    Engine::Renderer::Of(scene)->SetBackend(&backend);
    Engine::RenderSettings::SetSkybox(sky);
    Engine::RenderSettings::SetFog(true);
    Engine::GameObject& cam = scene.CreateGameObject("camera");
    cam.Transform().SetPosition({0, 14, -14});
    cam.Transform().SetEulerAngles({50, 0, 0});
    cam.AddComponent<Engine::Camera>().isMain = true;
    auto& sun = scene.CreateGameObject("sun").AddComponent<Engine::Light>();
    sun.Transform().SetEulerAngles({50, -30, 0});
    if (state.range(1) != 0) sun.shadows = Engine::LightShadows::Soft;
    auto add = [&scene](Engine::Material* m, const char* mesh, const Engine::Vector3& at,
                        const Engine::Vector3& scale) {
      Engine::GameObject& go = scene.CreateGameObject(mesh);
      go.Transform().SetPosition(at);
      go.Transform().SetLocalScale(scale);
      go.AddComponent<Engine::MeshFilter>().mesh = mesh;
      go.AddComponent<Engine::MeshRenderer>().SetSharedMaterial(m);
    };
    add(ground, "box", {0, -0.5f, 0}, {12, 1, 20});
    const int64_t crowd = state.range(0);
    const auto side = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(crowd))));
    const float spacing = 11.0f / static_cast<float>(side);
    for (int64_t i = 0; i < crowd; ++i) {
      const float x = static_cast<float>(i % side) * spacing - 5.5f;
      const float z = static_cast<float>(i / side) * spacing - 5.5f;
      add(looks[i % 3], "capsule", {x, 0.3f, z}, Engine::Vector3(spacing * 0.6f));
    }

    for (int i = 0; i < 3; ++i) scene.Frame(1.0f / 60);  // uploads and buffers at their size
    glFinish();
    const int64_t before = Engine::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
      scene.Frame(1.0f / 60);
      glFinish();
      ++frames;
    }
    const int64_t allocations = Engine::AllocationCount() - before;
    Engine::Renderer* renderer = Engine::Renderer::Of(scene);
    state.counters["draw_calls"] = renderer->DrawCallsLastFrame();
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.SetItemsProcessed(frames * crowd);
    renderer->SetBackend(nullptr);
  }
}
BENCHMARK(BM_GlesCrowdFrame)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->ArgNames({"crowd", "shadows"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
