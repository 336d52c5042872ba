/*
 * Plays the game's screens as a player would: taps are scripted at a control's middle, frames are
 * stepped, and the tests then look at the active screens, their counters, the saved file and the
 * calls the services counted. A test begins with Launch, which starts a session and fetches every
 * screen pointer again; calling it twice in one test checks what survives a restart. Wins, losses
 * and scores are fed straight to the core controller, so no level has to be played. The last test
 * repeats the tour in each locale, with the device language set before the launch.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/score_controller.h"
#include "app/app_controller.h"
#include "app/app_settings.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/platform.h"
#include "engine/scripted_touches.h"
#include "engine/text.h"
#include "engine/ui/rect_transform.h"
#include "gameflow/core_controller.h"
#include "integration/game_fixture.h"
#include "services/tavo.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/ui/ui_debug_toggle.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/version_data.h"
#include "ui/ui_root_controller.h"
#include "ui/ui_screens.h"

namespace {

using Vorn::Toolkit::UI::UIIncrementableCounter;

// Services that answer like the immediate ones but count what they were asked, and say
// whether consent applies as the test wants.
struct CountingTavo : VORN::ImmediateTavo {
  int banners = 0;
  int interstitials = 0;
  bool consentApplies = false;
  void ShowBanner() override { ++banners; }
  // Completes inside the call, so whatever the game does after the ad has already begun when the
  // tap that asked for it is handled.
  void ShowInterstitial(std::function<void()> onComplete) override {
    ++interstitials;
    onComplete();
  }
  // The flag is read when the game asks, so a test has to set consentApplies before Launch.
  void RequestGdprApplicability(std::function<void(bool)> answer) override { answer(consentApplies); }
};

// The game's own screens over the real game, driven by clicks on their buttons.
class ScreensTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Installed before any Launch, so a session finds the counting services from its first frame.
    VORN::MetaTavo::Use(&services);
  }
  void TearDown() override {
    GameFixture::TearDown();
    // The services object is a member of this fixture and dies with it, so the pointer is
    // withdrawn here, after the base has finished its own teardown.
    VORN::MetaTavo::Use(nullptr);
  }

  Engine::Scene& S() { return Session().Scene(); }

  // A launch of the game with its interface; the main menu is up when this returns.
  void Launch() {
    // Each call starts the game anew, which makes every pointer fetched below belong to the newest
    // session.
    Start(touches);
    app = Session().App();
    // A failed ASSERT leaves this helper only; the test that called it goes on to its next line.
    ASSERT_NE(app, nullptr);
    rootController = S().FindObjectOfType<UIRootController>();
    ASSERT_NE(rootController, nullptr);
    mainMenu = rootController->mainMenu.Get();
    coreGame = rootController->coreGame.Get();
    gameOver = rootController->gameOver.Get();
    victory = rootController->victory.Get();
    ASSERT_TRUE(mainMenu && coreGame && gameOver && victory);
    settings = mainMenu->settings.Get();
    ASSERT_NE(settings, nullptr);
    Frames(2);
  }

  // A finger's tap on the control's middle, through the game's event system.
  void Tap(UIMenu& screen, const char* control) { Tap(screen.Transform(), control); }
  void Tap(const Engine::Transform& root, const char* control) {
    const Engine::Transform* t = root.Find(control);
    ASSERT_NE(t, nullptr) << control;
    auto* rect = t->GameObject().GetComponent<Engine::RectTransform>();
    ASSERT_NE(rect, nullptr) << control;
    const Engine::Rect r = rect->ScreenRect();
    // The middle of the rectangle: one at x 100 with width 200 is pressed at x 200. The script
    // describes the gesture, and the frames stepped next play it and let the screens react.
    touches.Script().Press({r.x + r.width / 2, r.y + r.height / 2}).Hold(2).Release();
    Frames(6);
  }

  // The screens that are up, by name.
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    // The names come out in this fixed order, not in the order the screens were opened, so an
    // expected list must put MainMenu before Settings.
    for (UIMenu* m : std::vector<UIMenu*>{mainMenu, settings, coreGame, gameOver, victory})
      if (m->GameObject().ActiveSelf()) names.push_back(m->GameObject().Name());
    return names;
  }

  std::string Saved() const {
    std::string text;
    // Read from the file and not from the settings in memory, so a value found here has really
    // been written.
    Engine::Files::ReadAllText(Engine::Platform::PersistentDataPath() + "/savedData.json", text);
    return text;
  }

  Engine::ScriptedTouches touches;
  CountingTavo services;
  // None of these pointers is owned. They are valid until the next Launch, which replaces them.
  AppController* app = nullptr;
  UIRootController* rootController = nullptr;
  UIMainMenu* mainMenu = nullptr;
  UISettings* settings = nullptr;
  UICoreGame* coreGame = nullptr;
  UIGameOver* gameOver = nullptr;
  UIVictory* victory = nullptr;
};

// Players see levels counted from 1, while GetPlayerLevel counts from 0. A fresh record shows 1;
// the win raises the stored level to 1, the victory screen still names the cleared level 1, and
// the menu then shows 2.
TEST_F(ScreensTest, AWinShowsTheClearedLevelAndContinueOpensTheNextOne) {
  Launch();
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(mainMenu->level->CurrentValue(), 1);
  EXPECT_EQ(mainMenu->bestScore->CurrentValue(), 0);

  Tap(*mainMenu, "Play");
  EXPECT_EQ(Shown(), std::vector<std::string>{"CoreGame"});
  // targetValue is where a counter is heading, so the check does not depend on how far its roll
  // has come.
  EXPECT_EQ(coreGame->level->targetValue, 1);
  ASSERT_NE(coreGame->sections, nullptr);
  // The progress display has one section for each prefab of the level.
  EXPECT_EQ(coreGame->sections->sections.size(), Core().CurrentLevelPrefabs().size());

  Core().scoreController->IncScore(40, nullptr, ScoreType::DEFAULT_SCORE);
  Frames(1);
  EXPECT_EQ(coreGame->score->targetValue, 40);
  Core().Win();
  Frames(2);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Victory"});
  // The win itself moves the player on, before Continue is tapped.
  EXPECT_EQ(app->GetPlayerLevel(), 1);
  EXPECT_EQ(victory->levelCounter->CurrentValue(), 1);
  EXPECT_EQ(victory->scoreCounter->targetValue, 40);
  // 40 beats the earlier best of 0, so the mark for a new record is up.
  EXPECT_TRUE(victory->best->ActiveSelf());

  Tap(*victory, "Continue");
  EXPECT_EQ(services.interstitials, 1);
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(mainMenu->level->CurrentValue(), 2);
  EXPECT_EQ(mainMenu->bestScore->CurrentValue(), 40);

  // The record was saved: the next launch opens on the same menu.
  Launch();
  EXPECT_EQ(mainMenu->level->CurrentValue(), 2);
  EXPECT_EQ(mainMenu->bestScore->CurrentValue(), 40);
}

// A loss leaves the stored level at 0, so the menu shows level 1 both after Retry and after a new
// launch.
TEST_F(ScreensTest, ALossShowsGameOverAndRetryComesBackToTheSameLevel) {
  Launch();
  Tap(*mainMenu, "Play");
  Core().GameOver();
  Frames(2);
  EXPECT_EQ(Shown(), std::vector<std::string>{"GameOver"});
  EXPECT_EQ(gameOver->levelCounter->CurrentValue(), 1);
  Tap(*gameOver, "Retry");
  EXPECT_EQ(services.interstitials, 1);
  // Retry leads to the main menu and not straight into another run.
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(mainMenu->level->CurrentValue(), 1);
  EXPECT_EQ(app->GetPlayerLevel(), 0);
  Launch();
  EXPECT_EQ(mainMenu->level->CurrentValue(), 1);
}

// The menu comes up four times here, once at launch and once after each of the three retries, yet
// the banner is requested a single time.
TEST_F(ScreensTest, TheMainMenuAsksForTheBannerOnceOverManyVisits) {
  Launch();
  for (int visit = 0; visit < 3; ++visit) {
    Tap(*mainMenu, "Play");
    Core().GameOver();
    Frames(2);
    Tap(*gameOver, "Retry");
  }
  EXPECT_EQ(services.banners, 1);
}

TEST_F(ScreensTest, SettingsShowTheSavedValuesAndWriteEachSwitchAtOnce) {
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved);
    Launch();
    AppSettings::Instance()->SetVibrationsEnabled(saved);
    AppSettings::Instance()->SetAudioEnabled(saved);
    // Both switches are turned the wrong way without notifying, so nothing is saved by it, and
    // only opening the screen can bring them back to the saved values.
    settings->vibrationToggle->SetIsOnWithoutNotify(!saved);
    settings->audioToggle->SetIsOnWithoutNotify(!saved);
    Tap(*mainMenu, "SettingsButton");
    EXPECT_EQ(settings->vibrationToggle->IsOn(), saved);
    EXPECT_EQ(settings->audioToggle->IsOn(), saved);

    // This setter does notify, so the file must change with no further step. With saved false the
    // switch goes to true and the text must hold "vibrationEnabled":true, with no space after the
    // colon.
    settings->vibrationToggle->SetIsOn(!saved);
    EXPECT_NE(Saved().find(std::string("\"vibrationEnabled\":") + (saved ? "false" : "true")),
              std::string::npos)
        << Saved();
    settings->audioToggle->SetIsOn(!saved);
    EXPECT_NE(Saved().find(std::string("\"audioEnabled\":") + (saved ? "false" : "true")), std::string::npos)
        << Saved();
  }
}

TEST_F(ScreensTest, ThePrivacyButtonShowsOnlyWhereConsentApplies) {
  for (bool applies : {false, true}) {
    // Set ahead of the launch, so that the answer is already right whenever the session asks for
    // it.
    services.consentApplies = applies;
    Launch();
    Tap(*mainMenu, "SettingsButton");
    EXPECT_EQ(settings->gdprButton->ActiveSelf(), applies);
  }
}

TEST_F(ScreensTest, ATapOnAControlPlaysTheTapSound) {
  Launch();
  int sounds = 0;
  touches.Script().Press({540, 960}).Release();  // not on a control
  Frames(1);
  Engine::Transform* t = mainMenu->Transform().Find("Play");
  const Engine::Rect r = t->GameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
  touches.Script().Press({r.x + r.width / 2, r.y + r.height / 2}).Release();
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    // Looked for after every frame, because the sound's object may be gone again by the last one.
    // One sighting is enough.
    if (rootController->Transform().Find("SFX_tap")) ++sounds;
  }
  EXPECT_GT(sounds, 0);
}

TEST_F(ScreensTest, TheSettingsCloseWithTheirOwnCaptionAndShowTheVersion) {
  Launch();
  Tap(*mainMenu, "SettingsButton");
  const auto* close =
      settings->Transform().Find("Panel/Close/Label")->GameObject().GetComponent<Engine::Text>();
  // Compared with the localized text and not with a fixed word, so the test holds in whatever
  // language the machine runs.
  EXPECT_EQ(close->text(), Vorn::Toolkit::Localization::LocalizationManager::Instance()->Localize("close"));
  EXPECT_EQ(settings->version->text(), Vorn::Toolkit::VersionUtils::GetVersionData()->GetVersionLongName());
  Tap(*settings, "Panel/Close");
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
}

TEST_F(ScreensTest, EscapeClosesTheSettingsAndLeavesTheMainMenuUp) {
  Launch();
  Tap(*mainMenu, "SettingsButton");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"MainMenu", "Settings"}));
  // The first Escape closes the top screen, here the settings.
  touches.Script().TapKey(Engine::Key::Escape);
  Frames(3);
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
  // With the main menu alone on screen, Escape must not hide it, or the player would face an empty
  // interface.
  touches.Script().TapKey(Engine::Key::Escape);
  Frames(3);
  EXPECT_EQ(Shown(), std::vector<std::string>{"MainMenu"});
}

// The device language the localization picks when the game starts, for one test.
class DeviceLanguage {
 public:
  // Must be created before Launch, since the language is picked as the game starts. The old value
  // is copied into a string because setenv may invalidate the pointer getenv returned.
  explicit DeviceLanguage(const char* code) {
    if (const char* lc = std::getenv("LC_ALL")) saved_ = lc;
    setenv("LC_ALL", code, 1);
  }
  ~DeviceLanguage() {
    if (saved_) {
      setenv("LC_ALL", saved_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }

 private:
  // Empty when LC_ALL was not set at all, which is different from set to an empty text; the
  // destructor unsets the variable in the first case and restores it in the second.
  std::optional<std::string> saved_;
};

// Every caption a screen shows is a text of the locale, on one piece: laid out whole, with glyphs
// the font has.
void ExpectWholeCaptions(const Engine::Transform& screen, const char* language) {
  std::vector<Engine::Text*> labels;
  screen.GameObject().GetComponentsInChildren(labels, false);
  EXPECT_FALSE(labels.empty()) << screen.GameObject().Name();
  for (const Engine::Text* label : labels) {
    const std::string& text = label->text();
    if (text.empty()) continue;
    SCOPED_TRACE(language + (": \"" + text + "\" on " + label->GameObject().Name()));
    // A '#' marks a key that has no text, so no real caption may contain one.
    EXPECT_EQ(text.find('#'), std::string::npos) << "a key without a text";
    const Engine::TextLayoutResult& laid = label->Layout();
    EXPECT_TRUE(laid.fits) << "cut";
    int missing = 0;
    // Counted first and checked once, so a caption with many missing characters gives one failure
    // instead of one per glyph.
    for (const Engine::GlyphQuad& quad : laid.quads) missing += quad.replacement ? 1 : 0;
    EXPECT_EQ(missing, 0) << "characters the font lacks";
  }
}

TEST_F(ScreensTest, EveryCaptionOfEveryScreenFitsInEveryLanguage) {
  const auto* languages = Db().Load<Vorn::Toolkit::Localization::LocalesList>("locales/LocalesList");
  ASSERT_NE(languages, nullptr);
  // The testers' panel opens whole on one tap in a development build.
  struct DevelopmentBuild {
    DevelopmentBuild() { Engine::Platform::SetDevelopmentBuild(true); }
    // Runs even when an ASSERT ends the test early, so later tests see the flag this build was
    // made with.
    ~DevelopmentBuild() { Engine::Platform::SetDevelopmentBuild(TILTCRUSH_DEVELOPMENT_BUILD != 0); }
  } development;
  for (const auto& locale : languages->locales) {
    const char* code = locale->languageCode.c_str();
    DeviceLanguage device(code);
    Launch();
    // Makes sure the language took hold; otherwise the captions of another locale would be
    // measured under this code.
    ASSERT_EQ(Vorn::Toolkit::Localization::LocalizationManager::Instance()->CurrentLocale(), locale.Get());
    ExpectWholeCaptions(mainMenu->Transform(), code);
    Tap(*mainMenu, "SettingsButton");
    ExpectWholeCaptions(settings->Transform(), code);
    Tap(*settings, "Panel/Close");
    auto* panel = S().FindObjectOfType<Vorn::Toolkit::UI::UIDebugToggle>();
    ASSERT_NE(panel, nullptr);
    Tap(panel->Transform(), "Toggle");
    ExpectWholeCaptions(panel->Transform(), code);
    // The same control closes the panel again before the tour goes on to Play.
    Tap(panel->Transform(), "Toggle");
    Tap(*mainMenu, "Play");
    Core().scoreController->IncScore(1234, nullptr, ScoreType::DEFAULT_SCORE);
    // Time for the score to roll up to its four digits, so the captions are measured near their
    // final width.
    Frames(90);
    ExpectWholeCaptions(coreGame->Transform(), code);
    Core().Win();
    Frames(90);
    ExpectWholeCaptions(victory->Transform(), code);
    // The first run ended in a win, so a second one is started to reach the game over screen.
    Tap(*victory, "Continue");
    Tap(*mainMenu, "Play");
    Core().GameOver();
    Frames(90);
    ExpectWholeCaptions(gameOver->Transform(), code);
  }
}

}  // namespace
