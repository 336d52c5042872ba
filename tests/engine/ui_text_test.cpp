// The label as a graphic: its glyphs in the canvas's mesh, its kept layout, and what the
// renderer draws of a user interface.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "engine/alloc_counter.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/text.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_mesh.h"
#include "tests/engine/ui_fixture.h"

using namespace Engine;
using UiTest::Layout;

namespace {

class UiTextTest : public UiTest::CanvasFixture {
 protected:
  Text& Label(const std::string& text,
              const Layout& layout = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200}}) {
    Text& label = Element("Label", layout).GameObject().AddComponent<Text>();
    label.SetText(text);
    label.fontSize = 60;
    return label;
  }
  const UIMesh& Build() {
    Canvas::BuildAllMeshes(scene, mesh);
    return mesh;
  }
  UIMesh mesh;
};

TEST_F(UiTextTest, ALabelWritesItsGlyphsInsideItsRectangleInHierarchyOrder) {
  Text& label = Label("Hi");
  label.color = {1, 0, 0, 1};
  label.outlineWidth = 3;
  label.outlineColor = {0, 0, 1, 1};
  label.SetTint({1, 1, 1, 0.5f});
  Build();
  // Two glyphs: eight outline copies of each, then the faces, all sampling one font page.
  ASSERT_EQ(mesh.Vertices().size(), 18u * 4u);
  ASSERT_EQ(mesh.Batches().size(), 1u);
  EXPECT_EQ(mesh.Batches()[0].fontPage, 0);
  EXPECT_EQ(mesh.Batches()[0].texture, nullptr);
  const Rect screen = label.GetRectTransform()->ScreenRect();
  for (const UIVertex& v : mesh.Vertices()) {
    EXPECT_EQ(v.source, UISource::Glyphs);
    EXPECT_GT(v.position.x, screen.x);
    EXPECT_LT(v.position.x, screen.x + screen.width);
    EXPECT_GT(v.position.y, screen.y);
    EXPECT_LT(v.position.y, screen.y + screen.height);
  }
  // The outline keeps its own colour; both fade with the label's tint.
  EXPECT_EQ(mesh.Vertices().front().color, (Color{0, 0, 1, 0.5f}));
  EXPECT_EQ(mesh.Vertices().back().color, (Color{1, 0, 0, 0.5f}));
  // The face's top edge (y up in screen pixels) is above its bottom edge.
  const UIVertex* face = &mesh.Vertices()[16 * 4];
  EXPECT_GT(face[3].position.y, face[0].position.y);
  EXPECT_LT(face[3].uv.y, face[0].uv.y);  // atlas rows run from the top
}

TEST_F(UiTextTest, TheLayoutIsKeptUntilTheStringTheRectOrTheScaleMoves) {
  Text& label = Label("Score 10");
  Build();
  const std::size_t first = mesh.Vertices().size();
  const int64_t before = AllocationCount();
  for (int i = 0; i < 5; ++i) Build();
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(mesh.Vertices().size(), first);

  label.SetText("Score 1000");
  EXPECT_EQ(Build().Vertices().size(), first + 8);
  // A rectangle too narrow for the line wraps it onto two.
  label.GetRectTransform()->SetSizeDelta({200, 400});
  Build();
  EXPECT_EQ(label.Layout().lines.size(), 2u);
  // Half the screen: the glyphs bake at half the pixel size.
  const float bucketBefore = mesh.Vertices()[1].position.x - mesh.Vertices()[0].position.x;
  Screen::SetResolution(540, 960);
  Build();
  const float bucketAfter = mesh.Vertices()[1].position.x - mesh.Vertices()[0].position.x;
  EXPECT_NEAR(bucketAfter, bucketBefore * 0.5f, 2.0f);
  Screen::SetResolution(1080, 1920);
}

// The renderer draws the interface over the 3D frame: one call per run, counted apart.
TEST_F(UiTextTest, TheRendererCountsOneUIDrawCallPerRunAndAWarmFrameAllocatesNothing) {
  scene.CreateGameObject("cam").AddComponent<Camera>();
  Renderer* renderer = Renderer::Of(scene);
  ASSERT_NE(renderer, nullptr);
  Texture panel{8, 8}, other{8, 8};
  Element("Panel", {}).GameObject().AddComponent<Image>().sprite = &panel;
  Label("One");
  Element("Plain", {}).GameObject().AddComponent<Image>();
  Label("Two");
  // The runs of the same interface: one unless the labels' glyphs lie on more than one page of
  // the process's atlas (tests before this one in the process may have filled the first).
  const auto runs = [&] {
    int count = 0;
    for (const UIBatch& run : Build().Batches()) count += run.indexCount > 0;
    return count;
  };
  scene.Frame(1.0f / 60);
  EXPECT_EQ(renderer->UIDrawCallsLastFrame(), runs());
  EXPECT_EQ(renderer->DrawCallsLastFrame(), runs());
  const int glyphPages = runs();
  Element("Other", {}).GameObject().AddComponent<Image>().sprite = &other;
  scene.Frame(1.0f / 60);
  EXPECT_EQ(renderer->UIDrawCallsLastFrame(), runs());
  if (glyphPages == 1) {
    EXPECT_EQ(runs(), 2);  // a second texture cannot join the panel's run
  }

  const int64_t before = AllocationCount();
  for (int i = 0; i < 5; ++i) scene.Frame(1.0f / 60);
  EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(UiTextTest, AnInterfaceWithoutACameraStillDraws) {
  Renderer* renderer = Renderer::Of(scene);
  ASSERT_NE(renderer, nullptr);
  scene.Frame(1.0f / 60);
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 0);  // an empty canvas draws nothing
  Label("Menu");
  scene.Frame(1.0f / 60);
  EXPECT_EQ(renderer->UIDrawCallsLastFrame(), 1);
  EXPECT_EQ(renderer->DrawCallsLastFrame(), 1);
}

}  // namespace
