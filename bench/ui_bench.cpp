// The UI's share of a frame on a HUD, built from the game's own widgets: a safe-area root with
// the coin balance (a nine-slice panel, a coin and a counter that rolls to each new balance),
// the level number (a counter, "Level {0}"), the crowd gauge (a filled bar under an
// incrementable gauge, rolling over whole levels), two outlined labels (a caption and a best
// score), a radial timer, two buttons and a toggle. The counters and the gauge are kept on
// their way somewhere, so nearly every measured frame rolls a number or a bar; the renderer
// draws it all into the null backend while a finger drags over it. Once laid out the UI must
// not touch the heap: allocs_per_frame must read 0; ui_draw_calls must stay at 4 or fewer;
// cpu_us_per_frame is the CPU time of one frame, to hold under 100.

#include <cstdint>
#include <ctime>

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
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"

namespace {

using namespace Engine;
using Vorn::Toolkit::UI::TextWrapper;
using Vorn::Toolkit::UI::UIIncrementableCounter;
using Vorn::Toolkit::UI::UIIncrementableGauge;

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
    Image& bar = Picture("Gauge", safe, {0.5f, 1}, {0, -200}, {700, 60});
    bar.type = ImageType::Filled;
    gauge = &bar.GameObject().AddComponent<UIIncrementableGauge>();
    gauge->gaugeImage = &bar;
    gauge->incSpeed = 0.8f;
    gauge->levelincSpeed = 2;
    gauge->smoothLevelUp = true;
    timer = &Picture("Timer", safe, {0, 1}, {100, -100}, {120, 120});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    Picture("Pause", safe, {0, 1}, {260, -100}, {120, 120}).GameObject().AddComponent<Button>().pressedScale =
        0.9f;
    Picture("Retry", safe, {1, 0}, {-100, 100}, {160, 160}).GameObject().AddComponent<Button>();
    Picture("Sound", safe, {0, 0}, {100, 100}, {120, 120}).GameObject().AddComponent<Toggle>();
    level = &Counter(Label("Level", safe, {0.5f, 1}, {0, -300}, ""), "Level {0}", 1.0f);
    level->Init(12);
    coinCount = &Counter(Label("CoinCount", *coins.GetComponent<RectTransform>(), {0.5f, 0.5f}, {40, 0}, ""),
                         "{0}", 0.5f);
    coinCount->Init(1234);
    Label("Caption", safe, {0.5f, 0}, {0, 300}, "Crush them all");
    Label("Best", safe, {0.5f, 0}, {0, 200}, "Best 250");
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

  // The counter writes the label through its wrapper, as every widget of the game does.
  UIIncrementableCounter& Counter(Text& label, const char* format, float duration) {
    auto& wrapper = label.GameObject().AddComponent<TextWrapper>();
    auto& counter = label.GameObject().AddComponent<UIIncrementableCounter>();
    counter.text = &wrapper;
    counter.strFormat = format;
    counter.incDuration = duration;
    return counter;
  }

  // One frame: coins are won every second and the balance rolls there over half of it, the
  // level goes up every two seconds and rolls over one, the gauge heads for a new share every
  // second and a half (over a whole bar every other time), the timer runs, the finger moves and
  // the renderer rebuilds the mesh and draws it.
  void Frame(int64_t n) {
    timer->SetFillAmount(1 - static_cast<float>(n % 120) / 120.0f);
    // The numbers keep their number of digits: a label's buffers grow once, the first time it
    // shows a longer text than ever before, and the warm-up has shown these lengths.
    if (n % 60 == 0) coinCount->SetTargetValue(1000 + (coinCount->targetValue - 1000 + 37) % 9000);
    if (n % 120 == 0) level->SetTargetValue(10 + (level->targetValue - 10 + 1) % 90);
    if (n % 90 == 0) {
      const int64_t step = n / 90;
      gauge->SetTargetValue(static_cast<float>(step % 5) / 5.0f + 0.1f, static_cast<int32_t>(step / 2));
    }
    scene.Frame(1.0f / 60);
  }

  Scene scene;
  ScriptedTouches touches;
  Texture atlas{256, 256};
  UIIncrementableGauge* gauge = nullptr;
  Image* timer = nullptr;
  UIIncrementableCounter* level = nullptr;
  UIIncrementableCounter* coinCount = nullptr;
  Renderer* renderer = nullptr;
};

void BM_UiHudFrame(benchmark::State& state) {
  Hud hud;
  // A drag that goes back and forth across the buttons for as long as the benchmark runs.
  hud.touches.Script().Press({200, 1800}).DragTo({900, 200}, 60).Hold(1);
  // Laid out, every buffer grown and every digit baked into the font atlas.
  for (int64_t n = 0; n < 600; ++n) hud.Frame(n);

  const int64_t before = AllocationCount();
  const std::clock_t cpuBefore = std::clock();
  int64_t frames = 0;
  for (auto _ : state) {
    hud.touches.SetPointer(true, {static_cast<float>(200 + (frames % 700)), 1000});
    hud.Frame(600 + frames);
    ++frames;
  }
  const double cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
  const int64_t allocations = AllocationCount() - before;
  const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) * perFrame;
  state.counters["cpu_us_per_frame"] = cpuSeconds * 1e6 * perFrame;
  const UIMesh& mesh = hud.renderer->UIMeshLastFrame();
  state.counters["vertices"] = static_cast<double>(mesh.Vertices().size());
  state.counters["batches"] = static_cast<double>(mesh.Batches().size());
  state.counters["ui_draw_calls"] = static_cast<double>(hud.renderer->UIDrawCallsLastFrame());
}
BENCHMARK(BM_UiHudFrame);

}  // namespace
