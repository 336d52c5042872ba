/*
 * Builds meshes from small UI trees and checks the vertices, indices, texture coordinates, colours
 * and draw runs that come out. ImageAt adds an image under the canvas and Build refills the
 * fixture's one mesh, which the area helpers then read, so they describe the latest build only.
 * Tests that loop over cases switch each image off after its build to keep the next mesh to a
 * single image. The last test needs no scene and feeds a UIMesh by hand.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_mesh.h"
#include "tests/engine/ui_fixture.h"

using namespace Engine;
using UiTest::Layout;

namespace {

// A 64-pixel sprite sheet; images show its upper-right quarter unless a test says otherwise.
class UiGraphicsTest : public UiTest::CanvasFixture {
 protected:
  // Places the image from the parent's lower-left corner and sets only the sprite; type, uvRect
  // and colour keep the component's defaults until a test changes them.
  Image& ImageAt(const std::string& name, Rect at, RectTransform* parent = nullptr) {
    RectTransform& rect = Element(name, {{0, 0}, {0, 0}, {0, 0}, at.Min(), at.Size()}, parent);
    auto& image = rect.GameObject().AddComponent<Image>();
    image.sprite = &sheet;
    return image;
  }
  // Returns the fixture's own mesh, so a reference kept from an earlier call shows the newest
  // build.
  const UIMesh& Build() {
    mesh.Clear();
    canvas.BuildMesh(mesh);
    return mesh;
  }
  std::vector<Vector2> Positions() const {
    std::vector<Vector2> out;
    for (const UIVertex& v : mesh.Vertices()) out.push_back(v.position);
    return out;
  }
  // Twice the signed area of each triangle: positive when counter-clockwise.
  std::vector<float> TriangleAreas() const {
    std::vector<float> out;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    // Testing i + 2 against the size keeps an empty mesh out of the loop, where size() - 2 would
    // wrap around in unsigned arithmetic. For (0, 0), (100, 0), (100, 100) the formula below gives
    // 100 * 100 - 0 * 100 = 10000, twice the triangle's 5000.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const Vector2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
      out.push_back((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
    }
    return out;
  }
  // The areas keep their sign, so a clockwise triangle lowers the sum instead of adding to it.
  float CoveredArea() const {
    float sum = 0;
    for (float a : TriangleAreas()) sum += a * 0.5f;
    return sum;
  }

  Texture sheet{64, 64};
  UIMesh mesh;
};

TEST_F(UiGraphicsTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
  struct Case {
    const char* what;
    Rect at;
    bool fillCenter;
    float xs[4];
    float ys[4];
    std::size_t indices;
  };
  // Four columns by four rows make nine cells of six indices, 54 in all, and 48 without the middle
  // cell. In the last case the two 16-unit borders need 32 units and have 20, so they shrink to 10
  // each and meet at x 20. The middle column then has no width but still writes its indices.
  const Case cases[] = {
      {"wide panel", {0, 0, 200, 100}, true, {0, 16, 184, 200}, {0, 16, 84, 100}, 54},
      {"frame without middle", {0, 0, 200, 100}, false, {0, 16, 184, 200}, {0, 16, 84, 100}, 48},
      {"narrower than its borders", {10, 0, 20, 100}, true, {10, 20, 20, 30}, {0, 16, 84, 100}, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image& image = ImageAt(c.what, c.at);
    image.type = ImageType::Sliced;
    image.border = {16, 16, 16, 16};
    image.fillCenter = c.fillCenter;
    Build();
    image.GameObject().SetActive(false);  // out of the next case's mesh

    ASSERT_EQ(mesh.Vertices().size(), 16u);
    EXPECT_EQ(mesh.Indices().size(), c.indices);
    for (std::size_t row = 0; row < 4; ++row) {
      for (std::size_t col = 0; col < 4; ++col) {
        // Vertices run row by row from the bottom, four to a row, so 0 to 3 give the columns and
        // 0, 4, 8, 12 the rows, as the texture checks below rely on.
        const UIVertex& v = mesh.Vertices()[row * 4 + col];
        EXPECT_NEAR(v.position.x, c.xs[col], 1e-3f) << row << "," << col;
        EXPECT_NEAR(v.position.y, c.ys[row], 1e-3f) << row << "," << col;
      }
    }
    // The texture's border of 16 pixels in 64 is a quarter on each side, whatever the size.
    const float uvs[4] = {0, 0.25f, 0.75f, 1};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(mesh.Vertices()[i].uv.x, uvs[i], 1e-5f);
      EXPECT_NEAR(mesh.Vertices()[i * 4].uv.y, uvs[i], 1e-5f);
    }
    // Zero is allowed because the collapsed middle column produces triangles with no area; a
    // negative value would be a flipped one.
    for (float area : TriangleAreas()) EXPECT_GE(area, 0);
  }
}

TEST_F(UiGraphicsTest, FilledImageShowsOnlyItsShareFromItsOrigin) {
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Rect covered;  // bounds of what is drawn
    float area;
  };
  // Clockwise from the bottom centre the sweep first enters the lower-left quarter. The eighth
  // runs counter-clockwise from the middle of the right edge to the upper-right corner: one
  // triangle with two sides of 50, so 50 * 50 / 2 = 1250.
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, {0, 0, 25, 100}, 2500},
      {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, {75, 0, 25, 100}, 2500},
      {"vertical from the top", FillMethod::Vertical, 1, true, 0.5f, {0, 50, 100, 50}, 5000},
      {"radial quarter, clockwise from the bottom",
       FillMethod::Radial360,
       0,
       true,
       0.25f,
       {0, 0, 50, 50},
       2500},
      {"radial half, counter-clockwise from the top",
       FillMethod::Radial360,
       2,
       false,
       0.5f,
       {0, 0, 50, 100},
       5000},
      {"radial eighth from the right", FillMethod::Radial360, 1, false, 0.125f, {50, 50, 50, 50}, 1250},
      {"radial full", FillMethod::Radial360, 3, true, 1, {0, 0, 100, 100}, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image& image = ImageAt(c.what, {0, 0, 100, 100});
    // Half the sheet in each direction is spread over 100 units, so a coordinate is 0.5 plus the
    // position over 200: x 25 samples 0.625. Cutting the fill must leave that mapping alone, not
    // squeeze the picture into the drawn part.
    image.uvRect = {0.5f, 0.5f, 0.5f, 0.5f};
    image.type = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.SetFillAmount(c.amount);
    Build();
    image.GameObject().SetActive(false);

    // Without vertices the loop below would leave the inverted starting bounds in lo and hi.
    ASSERT_FALSE(mesh.Vertices().empty());
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (const UIVertex& v : mesh.Vertices()) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
      // Texture coordinates follow the position inside the shown quarter of the sheet.
      EXPECT_NEAR(v.uv.x, 0.5f + v.position.x / 200, 1e-5f);
      EXPECT_NEAR(v.uv.y, 0.5f + v.position.y / 200, 1e-5f);
    }
    UiTest::ExpectRect(Rect::MinMax(lo, hi), c.covered, 1e-3f);
    // Bounds alone cannot tell the eighth from a quarter, as both fill a 50 by 50 square; the area
    // can.
    EXPECT_NEAR(CoveredArea(), c.area, 0.5f);
    for (float area : TriangleAreas()) EXPECT_GE(area, -1e-3f);
  }
}

TEST_F(UiGraphicsTest, EmptyFillDrawsNothing) {
  Image& image = ImageAt("Empty", {0, 0, 100, 100});
  image.type = ImageType::Filled;
  image.fillMethod = FillMethod::Radial360;
  image.SetFillAmount(0);
  EXPECT_TRUE(Build().Vertices().empty());
}

// Panel fades everything below it to 0.5, Inner fades once more, and Apart opts out of what is
// above it. Images are written in hierarchy order, so Plain owns vertices 0 to 3, Deep 4 to 7 and
// Own 8 to 11.
TEST_F(UiGraphicsTest, GroupsAndTintMultiplyIntoTheVertexColour) {
  RectTransform& panel = Element("Panel", {});
  panel.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& plain = ImageAt("Plain", {0, 0, 10, 10}, &panel);
  plain.color = {1, 0.5f, 1, 0.8f};
  plain.SetTint({0.5f, 1, 1, 1});
  RectTransform& inner = Element("Inner", {}, &panel);
  inner.GameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& deep = ImageAt("Deep", {0, 0, 10, 10}, &inner);
  RectTransform& apart = Element("Apart", {}, &panel);
  auto& ignoring = apart.GameObject().AddComponent<CanvasGroup>();
  ignoring.ignoreParentGroups = true;
  ignoring.alpha = 0.9f;
  ImageAt("Own", {0, 0, 10, 10}, &apart);

  Build();
  ASSERT_EQ(mesh.Vertices().size(), 12u);
  // Colour times tint times group, per channel: red 1 * 0.5, alpha 0.8 * 0.5 = 0.4. Deep gets 0.5
  // * 0.5 = 0.25 from its two groups, and Own keeps 0.9 because its group ignores Panel.
  EXPECT_EQ(mesh.Vertices()[0].color, (Color{0.5f, 0.5f, 1, 0.4f}));
  EXPECT_FLOAT_EQ(mesh.Vertices()[4].color.a, 0.25f);
  EXPECT_FLOAT_EQ(mesh.Vertices()[8].color.a, 0.9f);

  // Hidden things write nothing: a disabled graphic, an inactive object, a group at zero.
  deep.SetEnabled(false);
  apart.GameObject().SetActive(false);
  EXPECT_EQ(Build().Vertices().size(), 4u);
  // This empties the mesh only because Apart is already inactive: its group ignores Panel, so Own
  // would otherwise still be drawn.
  panel.GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Build().Vertices().empty());
}

// The whole UI's build reads each element's layout once: what moved between two builds, a
// parent or the element itself, must still show in the next.
TEST_F(UiGraphicsTest, EachBuildOfTheWholeUISeesWhatMovedSinceTheLast) {
  RectTransform& panel = Element("Panel", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 200}});
  Image& image = ImageAt("Image", {10, 10, 20, 20}, &panel);
  // The mesh is not cleared here, so BuildAllMeshes has to replace the old content itself or
  // vertex 0 would be stale. The (-1, -1) stands for an empty mesh and matches none of the
  // expected corners.
  const auto lowerLeft = [&] {
    Canvas::BuildAllMeshes(scene, mesh);
    return mesh.Vertices().empty() ? Vector2(-1) : mesh.Vertices()[0].position;
  };
  EXPECT_EQ(lowerLeft(), Vector2(10, 10));
  panel.SetAnchoredPosition({50, 0});
  EXPECT_EQ(lowerLeft(), Vector2(60, 10));
  image.GetRectTransform()->SetAnchoredPosition({0, 30});
  EXPECT_EQ(lowerLeft(), Vector2(50, 30));
  // Panel scales about its pivot, the lower-left corner now at (50, 0), so the image's offset of
  // (0, 30) doubles to (0, 60).
  panel.Transform().SetLocalScale({2, 2, 1});
  EXPECT_EQ(lowerLeft(), Vector2(50, 60));
}

TEST_F(UiGraphicsTest, NeighboursOfOneTextureShareARunInHierarchyOrder) {
  Texture other{8, 8};
  RectTransform& parent = Element("Parent", {});
  parent.GameObject().AddComponent<Image>().sprite = &sheet;
  ImageAt("A", {0, 0, 10, 10}, &parent);
  ImageAt("B", {0, 0, 10, 10}, &parent).sprite = &other;
  // Plain colour samples no texture, so it joins whatever run is open.
  ImageAt("C", {0, 0, 10, 10}, &parent).sprite = nullptr;
  ImageAt("D", {0, 0, 10, 10}, &parent).sprite = nullptr;

  // Parent is drawn before its children and shares the sheet with A: two quads, 12 indices. B
  // opens the second run, and the untextured C and D join it for 18. Vertex 8 is the first of B
  // and 12 the first of C.
  Build();
  ASSERT_EQ(mesh.Batches().size(), 2u);
  EXPECT_EQ(mesh.Batches()[0].texture, &sheet);
  EXPECT_EQ(mesh.Batches()[0].indexCount, 12u);
  EXPECT_EQ(mesh.Batches()[1].texture, &other);
  EXPECT_EQ(mesh.Batches()[1].firstIndex, 12u);
  EXPECT_EQ(mesh.Batches()[1].indexCount, 18u);
  EXPECT_EQ(mesh.Vertices()[8].source, UISource::Texture);
  EXPECT_EQ(mesh.Vertices()[12].source, UISource::Plain);
}

// A run binds one texture and one font page, and each vertex picks one of them: a label over a
// panel over a label is one draw, and only a second texture or a second page opens a new run.
TEST(UiMeshRuns, ARunHoldsOneTextureAndOneFontPage) {
  Texture sheet{8, 8}, other{8, 8};
  UIMesh mesh;
  // The order in which the three nested AddVertex calls run is up to the compiler. That does no
  // harm, since the checks below read only the source, which is the same for all four corners of a
  // quad.
  auto quad = [&mesh] {
    const uint32_t a = mesh.AddVertex({0, 0}, {0, 0}, Color::White());
    mesh.AddQuad(a, mesh.AddVertex({1, 0}, {}, Color::White()), mesh.AddVertex({1, 1}, {}, Color::White()),
                 mesh.AddVertex({0, 1}, {}, Color::White()));
  };
  mesh.BeginGlyphs(0);
  quad();
  mesh.BeginGraphic(&sheet);
  quad();
  mesh.BeginGlyphs(0);
  quad();
  mesh.BeginGraphic(nullptr);
  quad();
  mesh.BeginGlyphs(1);  // second page
  quad();
  mesh.BeginGraphic(&sheet);
  quad();
  mesh.BeginGraphic(&other);  // second texture
  quad();

  // The first four quads fit in one run: page 0, the sheet, page 0 again and plain colour, 4 * 6 =
  // 24 indices. Page 1 opens the second, which the sheet can join because that run has no texture
  // yet. The other texture opens the third, whose page stays -1 as no glyphs follow.
  ASSERT_EQ(mesh.Batches().size(), 3u);
  EXPECT_EQ(mesh.Batches()[0].texture, &sheet);
  EXPECT_EQ(mesh.Batches()[0].fontPage, 0);
  EXPECT_EQ(mesh.Batches()[0].indexCount, 24u);
  EXPECT_EQ(mesh.Batches()[1].texture, &sheet);
  EXPECT_EQ(mesh.Batches()[1].fontPage, 1);
  EXPECT_EQ(mesh.Batches()[1].indexCount, 12u);
  EXPECT_EQ(mesh.Batches()[2].texture, &other);
  EXPECT_EQ(mesh.Batches()[2].fontPage, -1);
  const auto v = mesh.Vertices();
  EXPECT_EQ(v[0].source, UISource::Glyphs);
  EXPECT_EQ(v[4].source, UISource::Texture);
  EXPECT_EQ(v[12].source, UISource::Plain);
}

}  // namespace
