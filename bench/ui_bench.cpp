// The UI's share of a frame on a HUD: a safe-area root with a coin panel (nine-slice), a level
// gauge (filled bar), a radial timer, two buttons, a toggle and two outlined labels (the level
// and the coins, one of them changing every second), drawn by the renderer into the null
// backend every frame while a finger drags over it. Once laid out the UI must not touch the
// heap: allocs_per_frame must read 0; ui_draw_calls must stay at 4 or fewer.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/alloc_counter.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scripted_touches.h"
#include "engine/text.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace {

using namespace Engine;

struct Hud {
  Hud() {
    GameObject& root = scene.CreateGameObject("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    scene.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    RectTransform& safe = Element("Safe", &root.Transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    safe.GameObject().AddComponent<SafeArea>();
    Image& coins = Picture("Coins", safe, {1, 1}, {-40, -40}, {320, 110});
    coins.type = ImageType::Sliced;
    coins.border = {24, 24, 24, 24};
    Picture("CoinIcon", *coins.GetComponent<RectTransform>(), {0, 0.5f}, {60, 0}, {80, 80});
    gauge = &Picture("Gauge", safe, {0.5f, 1}, {0, -200}, {700, 60});
    gauge->type = ImageType::Filled;
    timer = &Picture("Timer", safe, {0, 1}, {100, -100}, {120, 120});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    Picture("Pause", safe, {0, 1}, {260, -100}, {120, 120}).GameObject().AddComponent<Button>().pressedScale =
        0.9f;
    Picture("Retry", safe, {1, 0}, {-100, 100}, {160, 160}).GameObject().AddComponent<Button>();
    Picture("Sound", safe, {0, 0}, {100, 100}, {120, 120}).GameObject().AddComponent<Toggle>();
    level = &Label("Level", safe, {0.5f, 1}, {0, -300}, "Level 12");
    coinCount = &Label("CoinCount", *coins.GetComponent<RectTransform>(), {0.5f, 0.5f}, {40, 0}, "1234");
    scene.CreateGameObject("Camera").AddComponent<Camera>();
    renderer = Renderer::Of(scene);
    Input::Install(scene, touches);
  }

  RectTransform& Element(const char* name, Engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                         Vector2 position, Vector2 size) {
    auto& rect = scene.CreateGameObject(name, parent).AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
  }
  Image& Picture(const char* name, RectTransform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    Image& image =
        Element(name, &parent.Transform(), anchor, anchor, position, size).GameObject().AddComponent<Image>();
    image.sprite = &atlas;
    return image;
  }

  Text& Label(const char* name, RectTransform& parent, Vector2 anchor, Vector2 position, const char* text) {
    Text& label = Element(name, &parent.Transform(), anchor, anchor, position, {400, 90})
                      .GameObject()
                      .AddComponent<Text>();
    label.SetText(text);
    label.fontSize = 64;
    label.outlineWidth = 3;
    label.raycastTarget = false;
    return label;
  }

  // One frame: the fills move (a gauge rolls, a timer runs), the coins tick over between two
  // laid-out strings, the finger moves, the renderer rebuilds the mesh and draws it.
  void Frame(int64_t n) {
    const float t = static_cast<float>(n % 120) / 120.0f;
    gauge->SetFillAmount(t);
    timer->SetFillAmount(1 - t);
    if (n % 60 == 0) coinCount->SetText((n / 60) % 2 ? coinsA : coinsB);
    scene.Frame(1.0f / 60);
  }

  Scene scene;
  ScriptedTouches touches;
  Texture atlas{256, 256};
  Image* gauge = nullptr;
  Image* timer = nullptr;
  Text* level = nullptr;
  Text* coinCount = nullptr;
  Renderer* renderer = nullptr;
  // Short strings: the label keeps a copy, and one this short needs no heap.
  const std::string coinsA = "1234";
  const std::string coinsB = "1235";
};

void BM_UiHudFrame(benchmark::State& state) {
  Hud hud;
  // A drag that goes back and forth across the buttons for as long as the benchmark runs.
  hud.touches.Script().Press({200, 1800}).DragTo({900, 200}, 60).Hold(1);
  for (int64_t n = 0; n < 120; ++n) hud.Frame(n);  // laid out, every buffer grown

  const int64_t before = AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    hud.touches.SetPointer(true, {static_cast<float>(200 + (frames % 700)), 1000});
    hud.Frame(frames);
    ++frames;
  }
  const int64_t allocations = AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
  const UIMesh& mesh = hud.renderer->UIMeshLastFrame();
  state.counters["vertices"] = static_cast<double>(mesh.Vertices().size());
  state.counters["batches"] = static_cast<double>(mesh.Batches().size());
  state.counters["ui_draw_calls"] = static_cast<double>(hud.renderer->UIDrawCallsLastFrame());
}
BENCHMARK(BM_UiHudFrame);

}  // namespace
