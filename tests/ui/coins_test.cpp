/*
 * Checks how won currency turns into coins that pop up one after another, fly to the balance and
 * land. The fixture starts a game session on a fixed frame step, builds a coin template and a
 * small HUD by hand, and wires them into UICoins. Tests then win currency, run frames until the
 * coins have landed, and compare the activation log, the null audio backend's play history, the
 * app's balance and the counter. The log and the play history build up over a session, so repeated
 * awards need a reset or a count taken beforehand.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/registry.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "integration/game_fixture.h"
#include "toolkit/pooling/pooled_object.h"
#include "toolkit/pooling/pools_manager.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_move_to_target.h"
#include "ui/ui_coins.h"

namespace {

using Vorn::Toolkit::UI::UIIncrementableCounter;
using Vorn::Toolkit::UI::UIMoveToTarget;

// Every coin taken out for a pop is activated once: this hears it, with the time and the place.
struct PopLog {
  // Both lists grow together, so index i is the same pop in each.
  std::vector<float> times;
  std::vector<Engine::Vector2> places;
};

class PopRecorder : public Engine::Component {
 public:
  // Runs at each activation, not once per object, so a coin reused from the pool is logged again.
  // The place is read at that moment, so it is right only if the coin was positioned before being
  // activated.
  void OnEnable() override {
    PopLog& log = Scene().Statics<PopLog>();
    log.times.push_back(Engine::Time::GameTime());
    log.places.push_back(GetComponent<Engine::RectTransform>()->ScreenRect().Center());
  }
  static void Reflect(Engine::Fields<PopRecorder>&) {}
};

// 50 samples at 1000 per second make 0.05 s of silence. Heard tells clips apart by name alone, so
// the clips of one test need different names.
std::unique_ptr<Engine::AudioClip> Clip(const std::string& name) {
  auto clip = std::make_unique<Engine::AudioClip>();
  clip->SetName(name);
  Engine::PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = 1000;
  pcm.int16Samples.assign(50, 0);
  clip->SetData(std::move(pcm));
  return clip;
}

constexpr float kTick = 0.01f;
constexpr float kFlight = 0.25f;

class CoinsPop : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Engine::TypeRegistry::Component<PopRecorder>("PopRecorder");
    // The fixed seed and step make pop times repeatable: with frames of 0.01 s, an interval of
    // 0.05 s is 5 frames.
    auto& s = Start(touches, Launcher::SessionOptions{.seed = 7, .frameStep = kTick});
    Frames(2);  // the menu's warm-up: a player to win coins at
    app = s.App();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(Core().CurrentPlayer(), nullptr);
    award = &ThePlayer().Transform();

    Engine::GameObject& root = store.CreateGameObject("Coin");
    root.AddComponent<Engine::RectTransform>().SetSizeDelta({60, 60});
    root.AddComponent<Vorn::Toolkit::PooledObject>();
    root.AddComponent<PopRecorder>();
    auto& flight = root.AddComponent<UIMoveToTarget>();
    flight.animDuration = kFlight;
    flight.xCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    flight.yCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    flight.autoStart = false;
    flight.destroyOnEnd = true;

    Engine::Scene& scene = s.Scene();
    Engine::GameObject& canvas = scene.CreateGameObject("HUD");
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::RectTransform>();
    auto& popping =
        scene.CreateGameObject("Popping", &canvas.Transform()).AddComponent<Engine::RectTransform>();
    popping.Fill();
    // The target sits in the same container as the popping coins, so that container has a child
    // that is no coin.
    auto& target =
        scene.CreateGameObject("Balance", &popping.Transform()).AddComponent<Engine::RectTransform>();
    target.SetAnchoredPosition({-400, 850});
    counter = &target.GameObject().AddComponent<UIIncrementableCounter>();

    coins = &scene.CreateGameObject("Coins", &canvas.Transform()).AddComponent<UICoins>();
    coins->coinsCounter = counter;
    coins->poppingCurrencyPrefab = &flight;
    coins->currencyTargetPos = &target;
    coins->poppingCont = &popping.Transform();
    // With these limits 3 coins keep 0.1 s between pops, as 3 * 0.1 = 0.3 s fits in the group's
    // 0.5 s. Ten coins would need 1 s, so they are squeezed to 0.5 / 10 = 0.05 s.
    coins->minPoppinCoinDT = 0.1f;
    coins->maxPoppingCoinGroupDuration = 0.5f;
    coins->maxPoppingCoinGroupDelta = {1, 1, 0};
    // The fixture owns both clips and hands out plain pointers, so the clips have to stay alive as
    // long as coins can sound.
    coins->collectCoinSFX.clip = awardClip.get();
    coins->collectCoinDoneSFX.clip = landedClip.get();
    coins->Setup(*app);
  }

  // Goes through the currency controller rather than UICoins, so the link between the two is
  // tested as well.
  void Award(int32_t count) { Core().currenciesController.WinCurrency(count, award); }
  PopLog& Pops() { return Session().Scene().Statics<PopLog>(); }
  int Heard(const Engine::AudioClip& clip) {
    int n = 0;
    for (const Engine::PlayRecord& play : Engine::AudioOutput::Null(Session().Scene())->History())
      n += play.clipName == clip.Name() ? 1 : 0;
    return n;
  }
  // Counts active children that carry a flight: the check for the component leaves out the balance
  // target, and the active check leaves out coins that are switched off.
  int CoinsInFlight() {
    int n = 0;
    const Engine::Transform& cont = *coins->poppingCont;
    for (int i = 0; i < cont.ChildCount(); ++i) {
      const Engine::Transform& child = *cont.GetChild(i);
      if (child.GameObject().ActiveSelf() && child.GetComponent<UIMoveToTarget>()) ++n;
    }
    return n;
  }
  // Long enough for any group of these tests to pop and land.
  void PlayOut() { Frames(static_cast<int>((1.5f + kFlight) / kTick)); }

  Engine::ScriptedTouches touches;
  Engine::Scene store{Engine::SceneOptions{.playing = false}};
  std::unique_ptr<Engine::AudioClip> awardClip = Clip("award");
  std::unique_ptr<Engine::AudioClip> landedClip = Clip("landed");
  AppController* app = nullptr;
  Engine::Transform* award = nullptr;
  UIIncrementableCounter* counter = nullptr;
  UICoins* coins = nullptr;
};

struct PopCase {
  const char* name;
  std::vector<int32_t> awards;  // all in one frame
  std::vector<float> times;     // of the pops, from the first
};

TEST_F(CoinsPop, OneIntervalApartEachAfterThePendingOnesAndEachLandsOnce) {
  auto steps = [](float from, float dt, int n) {
    std::vector<float> t;
    for (int i = 0; i < n; ++i) t.push_back(from + dt * static_cast<float>(i));
    return t;
  };
  // The first award pops at 0, 0.1 and 0.2 s. The second starts one such interval later, at 0.3 s,
  // and its ten coins go on in steps of 0.05 s up to 0.75 s.
  std::vector<float> both = steps(0, 0.1f, 3);
  for (float t : steps(0.3f, 0.05f, 10)) both.push_back(t);
  const std::vector<PopCase> cases = {
      {"one coin pops at once", {1}, {0}},
      {"three coins keep the longest interval", {3}, steps(0, 0.1f, 3)},
      {"ten coins share the group's duration", {10}, steps(0, 0.05f, 10)},
      {"an award in the same frame waits one of the first award's intervals", {3, 10}, both},
  };
  for (const PopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Pops() = {};
    const int awardsBefore = Heard(*awardClip);
    const int landedBefore = Heard(*landedClip);
    const int64_t balanceBefore = app->GetCurrencies();
    int32_t total = 0;
    for (int32_t count : c.awards) {
      Award(count);
      total += count;
    }
    // Taken before any frame runs, because the award's transform is the player's and may move
    // while the coins fly.
    const Engine::Vector3 there = Engine::Camera::Main()->WorldToScreenPoint(award->Position());
    PlayOut();

    // A wrong count has to end the test here, since the code below indexes the log by the expected
    // times.
    ASSERT_EQ(Pops().times.size(), c.times.size());
    for (std::size_t i = 0; i < c.times.size(); ++i)
      EXPECT_NEAR(Pops().times[i] - Pops().times[0], c.times[i], kTick * 1.01f) << "coin " << i;
    // The first coin of the first award pops on the award itself.
    EXPECT_NEAR(Pops().places[0].x, there.x, 0.5f);
    EXPECT_NEAR(Pops().places[0].y, there.y, 0.5f);
    EXPECT_EQ(Heard(*awardClip) - awardsBefore, static_cast<int>(c.awards.size()));
    EXPECT_EQ(Heard(*landedClip) - landedBefore, total);
    EXPECT_EQ(CoinsInFlight(), 0);
    EXPECT_EQ(app->GetCurrencies(), balanceBefore + total);
    EXPECT_EQ(counter->CurrentValue(), app->GetCurrencies());
  }
}

TEST_F(CoinsPop, AHugeAwardIsBankedWholeButPopsOnlyTheCap) {
  const int64_t before = app->GetCurrencies();
  Award(1000000);
  // Read before any frame has run: the balance grows at the award itself, not as coins land.
  EXPECT_EQ(app->GetCurrencies(), before + 1000000);
  PlayOut();
  ASSERT_EQ(Pops().times.size(), static_cast<std::size_t>(coins->maxPoppingCoinsPerAward));
  // Spread over the group's duration, not over a million intervals.
  EXPECT_LE(Pops().times.back() - Pops().times.front(), coins->maxPoppingCoinGroupDuration);
  EXPECT_EQ(Heard(*landedClip), coins->maxPoppingCoinsPerAward);
  EXPECT_EQ(counter->CurrentValue(), before + 1000000);
}

TEST_F(CoinsPop, AReusedCoinSoundsOncePerLanding) {
  // The count is a running total. If a reused coin kept the handler of its earlier flight, the
  // second landing would bring it to 3 instead of 2.
  for (int landings = 1; landings <= 5; ++landings) {
    Award(1);
    PlayOut();
    EXPECT_EQ(Heard(*landedClip), landings);
  }
  const auto* pools = Vorn::Toolkit::PoolsManager::Instance();
  // Takes the newest pool to be the coins' one; the prefab comparison below confirms it.
  const auto* pool = pools->Pools().back().get();
  EXPECT_EQ(pool->prefab.Get(), coins->poppingCurrencyPrefab->GetComponent<Vorn::Toolkit::PooledObject>());
  EXPECT_EQ(pool->totalObjectsCount, 1) << "one coin flew all five times";
}

}  // namespace
