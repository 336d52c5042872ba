// The user interface through the OpenGL ES 3 backend, read back pixel by pixel: labels in three
// scripts and a sliced panel. The frame is kept as a PNG artefact when TILTCRUSH_ARTIFACTS names
// a folder (the ctest does). Like the backend's own suite, it skips without a display unless
// TILTCRUSH_REQUIRE_GL is set.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/png_file.h"
#include "engine/render/camera.h"
#include "engine/render/gles/gles_backend.h"
#include "engine/render/renderer.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/window/window.h"
#include "render_gl/gl_context.h"

using namespace Engine;

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 300;

struct Scripted {
  const char* name;
  const char* text;
  const char* boxes;  // as many replacement characters as text has
};

// Latin, Cyrillic (the bold sans) and Japanese (the CJK fallback).
const Scripted kLabels[] = {
    {"English", "Play Level", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"Russian", "Играть", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"Japanese", "プレイする", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
};

class GlesBackendUI : public ::testing::Test {
 protected:
  void SetUp() override {
    gl_.Open(kWidth, kHeight);
    if (IsSkipped() || HasFatalFailure()) return;
    Screen::SetResolution(gl_.width, gl_.height);
    renderer_ = Renderer::Of(scene_);
    renderer_->SetBackend(gl_.backend.get());
    scene_.CreateGameObject("camera").AddComponent<Camera>().backgroundColor = {0.2f, 0.45f, 0.8f, 1};
    GameObject& root = scene_.CreateGameObject("Canvas");
    canvas_ = &root.AddComponent<Canvas>();
    canvas_->referenceResolution = {static_cast<float>(gl_.width), static_cast<float>(gl_.height)};
    root.AddComponent<RectTransform>();
  }

  void TearDown() override {
    if (renderer_) renderer_->SetBackend(nullptr);
    gl_.Close();
  }

  RectTransform& Element(const char* name, Vector2 position, Vector2 size) {
    auto& rect = scene_.CreateGameObject(name, &canvas_->Transform()).AddComponent<RectTransform>();
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
  }

  void DrawFrame() {
    scene_.Frame(1.0f / 60);
    gl_.ReadBack();
  }

  // Pixels of a screen rectangle (y up) that are near white, and near black.
  void Count(const Rect& r, int& light, int& dark) const {
    light = dark = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
        const uint8_t* p = Pixel(x, y);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++light;
        if (p[0] < 50 && p[1] < 50 && p[2] < 50) ++dark;
      }
    }
  }

  const uint8_t* Pixel(int x, int y) const { return gl_.Pixel(x, y); }
  void KeepArtefact(const std::string& name) const { gl_.KeepArtefact(name); }
  std::vector<uint8_t>& Pixels() { return gl_.pixels; }

  Scene scene_;
  Renderer* renderer_ = nullptr;
  Canvas* canvas_ = nullptr;

 private:
  TestSupport::GlContext gl_;
};

TEST_F(GlesBackendUI, LabelsInThreeScriptsShowOutlinedGlyphsNotBoxes) {
  std::vector<Text*> labels;
  float y = 90;
  for (const Scripted& s : kLabels) {
    Text& label = Element(s.name, {0, y}, {340, 80}).GameObject().AddComponent<Text>();
    label.SetText(s.text);
    label.fontSize = 48;
    label.outlineWidth = 3;
    label.outlineColor = Color::Black();
    labels.push_back(&label);
    y -= 90;
  }
  DrawFrame();
  KeepArtefact("ui_labels.png");
  EXPECT_EQ(renderer_->UIDrawCallsLastFrame(), 1);
  std::vector<uint8_t> real = Pixels();

  // The same labels as replacement boxes: a label whose glyphs are missing would look like this.
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i]->SetText(kLabels[i].boxes);
  DrawFrame();
  KeepArtefact("ui_labels_boxes.png");

  for (std::size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(kLabels[i].name);
    const Rect r = labels[i]->GetRectTransform()->ScreenRect();
    std::vector<uint8_t> boxes = Pixels();
    Pixels() = real;
    int light = 0, dark = 0;
    Count(r, light, dark);
    const int area = static_cast<int>(r.width * r.height);
    // Not blank: glyph faces and their outline both show.
    EXPECT_GT(light, area / 50) << "face pixels";
    EXPECT_GT(dark, area / 50) << "outline pixels";
    // Not boxes: a good share of the label differs from its row of replacement boxes.
    int differing = 0, inked = 0;
    for (int py = static_cast<int>(r.y); py < static_cast<int>(r.y + r.height); ++py) {
      for (int px = static_cast<int>(r.x); px < static_cast<int>(r.x + r.width); ++px) {
        const uint8_t* a = Pixel(px, py);
        const std::size_t at = static_cast<std::size_t>(a - Pixels().data());
        const uint8_t* b = &boxes[at];
        const bool aInk = a[0] > 200 || a[0] < 50;
        const bool bInk = b[0] > 200 || b[0] < 50;
        if (aInk || bInk) ++inked;
        if (std::abs(a[0] - b[0]) > 60) ++differing;
      }
    }
    EXPECT_GT(differing, inked / 4) << "the label looks like its replacement boxes";
    Pixels() = boxes;
  }
}

TEST_F(GlesBackendUI, ASlicedPanelKeepsItsCornersAndTintsItsMiddle) {
  Texture sprite(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) sprite.SetPixel(x, y, (x < 2 && y < 2) ? Color::Clear() : Color::White());
  Image& panel = Element("Panel", {0, 0}, {300, 200}).GameObject().AddComponent<Image>();
  panel.sprite = &sprite;
  panel.type = ImageType::Sliced;
  panel.border = {4, 4, 4, 4};
  panel.color = {1, 0, 0, 1};
  DrawFrame();
  const Rect r = panel.GetRectTransform()->ScreenRect();
  const uint8_t* middle = Pixel(static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2));
  EXPECT_GT(middle[0], 240);
  EXPECT_LT(middle[1], 15);
  // The see-through corner keeps its size in canvas units, showing the sky behind it.
  const uint8_t* corner = Pixel(static_cast<int>(r.x) + 1, static_cast<int>(r.y) + 1);
  EXPECT_LT(corner[0], 80);
  EXPECT_GT(corner[2], 150);
  const uint8_t* pastCorner = Pixel(static_cast<int>(r.x) + 6, static_cast<int>(r.y) + 6);
  EXPECT_GT(pastCorner[0], 240);
}

}  // namespace
