// Laying out the HUD's labels again, as a label does whenever its text changes: once the
// glyphs are baked, a layout must not touch the heap. allocs_per_layout must read 0.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include <benchmark/benchmark.h>

#include "engine/alloc_counter.h"
#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

Engine::Font& HudFont() {
  static Engine::Font font;
  return font;
}

// A HUD label: centred in its box, with the outline and shadow that keep it readable on a
// bright sky.
Engine::TextLayoutSettings HudLabel(bool bestFit) {
  Engine::TextLayoutSettings s;
  s.rect = {40, 120, 480, 110};
  s.fontSize = 72;
  s.bestFit = bestFit;
  s.minSize = 24;
  s.maxSize = 72;
  s.richText = true;
  s.outlineWidth = 4;
  s.shadowOffset = {0, 6};
  return s;
}

// text(i) is the label's text at layout i.
template <typename Text>
void RunLayouts(benchmark::State& state, const Engine::TextLayoutSettings& settings, Text text) {
  Engine::Font& font = HudFont();
  Engine::TextLayout layout;
  Engine::TextLayoutResult result;
  for (int64_t i = 0; i < 16; ++i) layout.Layout(font, text(i), settings, result);  // bakes, grows buffers

  const int64_t before = Engine::AllocationCount();
  int64_t layouts = 0;
  for (auto _ : state) {
    layout.Layout(font, text(layouts), settings, result);
    benchmark::DoNotOptimize(result.quads.data());
    ++layouts;
  }
  const int64_t allocations = Engine::AllocationCount() - before;
  state.counters["allocs_per_layout"] =
      layouts > 0 ? static_cast<double>(allocations) / static_cast<double>(layouts) : 0;
  state.counters["quads"] = static_cast<double>(result.quads.size());
  state.SetItemsProcessed(layouts);
}

void BM_HudLabelSameText(benchmark::State& state) {
  RunLayouts(state, HudLabel(false), [](int64_t) { return std::string_view("Level 12"); });
}
BENCHMARK(BM_HudLabelSameText);

// A rolling coin counter: a new number every layout, written into a fixed buffer.
void BM_HudCounterRolling(benchmark::State& state) {
  char buffer[32];
  RunLayouts(state, HudLabel(false), [&buffer](int64_t i) {
    const int length =
        std::snprintf(buffer, sizeof buffer, "<b>%lld</b>", static_cast<long long>(1000 + i % 9000));
    return std::string_view(buffer, static_cast<std::size_t>(length));
  });
}
BENCHMARK(BM_HudCounterRolling);

// Best fit searches the sizes, laying the text out several times per call.
void BM_HudLabelBestFit(benchmark::State& state) {
  RunLayouts(state, HudLabel(true),
             [](int64_t) { return std::string_view("<color=#FFD040>New best!</color> Tap to play again"); });
}
BENCHMARK(BM_HudLabelBestFit);

void BM_HudLabelJapanese(benchmark::State& state) {
  RunLayouts(state, HudLabel(true), [](int64_t) { return std::string_view("タップしてもう一度プレイ"); });
}
BENCHMARK(BM_HudLabelJapanese);

}  // namespace
