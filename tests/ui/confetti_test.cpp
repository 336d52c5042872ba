/*
 * Activates a confetti object and checks, by counting frames of 1/60 s against a life of one
 * second, that its pieces rise, keep to the palette, fade and are used again. Activation is what
 * starts a burst, so the fixture wires the component while its object is inactive and the tests
 * switch the object on. The pieces appear as children of that object, where the tests inspect
 * them.
 */
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui_fixture.h"
#include "ui/ui_confetti.h"

namespace {

class Confetti : public UiTest::CanvasFixture {
 protected:
  Confetti() {
    Engine::GameObject& piece = store.CreateGameObject("Piece");
    piece.AddComponent<Engine::RectTransform>();
    pieceTemplate = &piece.AddComponent<Engine::Image>();
    Engine::RectTransform& origin = Element("Confetti", {});
    // Switched off before the component is added, so no burst can start while its fields are still
    // unset.
    origin.GameObject().SetActive(false);
    glow = &Element("Glow", {}).GameObject().AddComponent<Engine::Animator>();
    glow->AddParameter("Burst", Engine::AnimatorControllerParameterType::Trigger);
    confetti = &origin.GameObject().AddComponent<UIConfetti>();
    confetti->piecePrefab = pieceTemplate;
    confetti->burstAnimator = glow;
    confetti->count = 12;
    confetti->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    confetti->lifetime = 1;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60);
  }
  Engine::Transform& Origin() { return confetti->Transform(); }

  Engine::Scene store{{.playing = false}};
  Engine::Image* pieceTemplate = nullptr;
  Engine::Animator* glow = nullptr;
  UIConfetti* confetti = nullptr;
};

TEST_F(Confetti, EachShowThrowsEveryPieceUpInThePaletteAndTheyAreGoneByTheEndOfTheirLife) {
  for (int show = 1; show <= 2; ++show) {
    SCOPED_TRACE(show);
    Origin().GameObject().SetActive(true);
    // The count adds up over both shows, so it equals the show number only if each activation
    // fires the trigger once.
    EXPECT_EQ(glow->TriggerCount("Burst"), show);
    Frames(6);
    ASSERT_EQ(Origin().ChildCount(), 12) << "the pieces of the first burst serve every later one";
    EXPECT_EQ(confetti->Flying(), 12);
    int rising = 0;
    std::set<std::tuple<float, float, float>> colours;
    for (int i = 0; i < Origin().ChildCount(); ++i) {
      const Engine::GameObject& piece = Origin().GetChild(i)->GameObject();
      rising += piece.GetComponent<Engine::RectTransform>()->AnchoredPosition().y > 0 ? 1 : 0;
      const Engine::Color& c = piece.GetComponent<Engine::Image>()->color;
      colours.insert({c.r, c.g, c.b});
    }
    EXPECT_EQ(rising, 12) << "a burst throws upward";
    // The set must hold nothing outside the palette; it need not hold both colours.
    for (const auto& c : colours)
      EXPECT_TRUE(c == std::make_tuple(1.0f, 0.0f, 0.0f) || c == std::make_tuple(0.0f, 0.0f, 1.0f));
    // With the 6 frames before, this makes 66 frames or 1.1 s, just past the life of 1 s.
    Frames(60);
    EXPECT_EQ(confetti->Flying(), 0);
    // The object must go inactive here, or the next SetActive(true) would change nothing and start
    // no burst.
    Origin().GameObject().SetActive(false);
  }
}

TEST_F(Confetti, PiecesFadeOverTheEndOfTheirLife) {
  // The fade takes the second half of the life, from 0.5 s to 1 s. At frame 45, or 0.75 s, alpha
  // is 0.5; one frame changes it by about 0.033, so the tolerance of 0.05 allows for being one
  // frame off.
  confetti->fadeShare = 0.5f;
  Origin().GameObject().SetActive(true);
  Frames(15);  // a quarter of the life: not fading yet
  const Engine::Image& piece = *Origin().GetChild(0)->GameObject().GetComponent<Engine::Image>();
  EXPECT_FLOAT_EQ(piece.color.a, 1);
  Frames(30);  // three quarters: half faded
  EXPECT_NEAR(piece.color.a, 0.5f, 0.05f);
}

}  // namespace
