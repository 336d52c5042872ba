/*
 * Checks the localization code from single lookups up to the shipped locale files. A
 * LocalizationManager chooses a LocaleDef from a list, by the language asked for or by the
 * device's, and then tells its listeners; LocalizedText is one of these and passes the translated
 * text to a TextWrapper, which writes it to its labels. Missing translations show up as markers
 * between # signs instead of raising errors. Several components read their settings when they
 * wake, so the tests create them on inactive objects and activate those last. The final groups
 * load locale files, first small ones written by the test and then the real ones.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/text.h"
#include "launcher/register_all.h"
#include "support/scene_fixture.h"
#include "support/shipped_assets.h"
#include "toolkit/localization/composite_format.h"
#include "toolkit/localization/debug_gui.h"
#include "toolkit/localization/locale_def.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/localization/localization_manager.h"
#include "toolkit/localization/localization_utils.h"
#include "toolkit/localization/localized_text.h"
#include "toolkit/localization/system_language.h"
#include "toolkit/localization/text_wrapper.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::Scene;
using Engine::Text;
using Vorn::Toolkit::Localization::DebugGui;
using Vorn::Toolkit::Localization::LocaleDef;
using Vorn::Toolkit::Localization::LocalesList;
using Vorn::Toolkit::Localization::LocalizationManager;
using Vorn::Toolkit::Localization::LocalizationUtils;
using Vorn::Toolkit::Localization::LocalizedText;
using Vorn::Toolkit::Localization::SystemLanguage;
using Vorn::Toolkit::Localization::SystemLanguageFromCode;
using Vorn::Toolkit::Localization::SystemLanguageName;
using Vorn::Toolkit::Localization::TryCompositeFormat;
using Vorn::Toolkit::UI::TextWrapper;

// The device language comes from the locale variables; LC_ALL and LC_MESSAGES would override
// LANG, so they are cleared while a test runs and everything is put back afterwards.
class ScopedDeviceLocale {
 public:
  // Saves each variable before removing it, as a copy, because the pointer from getenv may no
  // longer be valid once the environment changes. An unset variable is stored as nullopt, which
  // keeps it apart from one that is set but empty. LANG is removed with the others and then set to
  // the language wanted.
  explicit ScopedDeviceLocale(const char* lang) {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
      ::unsetenv(name);
    }
    ::setenv("LANG", lang, 1);
  }
  // Variables that were unset before are removed again rather than set to an empty text, so later
  // tests see the same environment as earlier ones.
  ~ScopedDeviceLocale() {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }
  // A copy would put the old values back a second time, possibly while another instance is still
  // in force.
  ScopedDeviceLocale(const ScopedDeviceLocale&) = delete;
  ScopedDeviceLocale& operator=(const ScopedDeviceLocale&) = delete;

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The names point at the literals in kNames, which live as long as the program, so only the
  // values need to be owned.
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::unique_ptr<LocaleDef> MakeLocale(SystemLanguage language, std::string code,
                                      std::vector<std::pair<std::string, std::string>> entries) {
  auto locale = std::make_unique<LocaleDef>();
  locale->language = language;
  locale->languageCode = std::move(code);
  // The entries were taken by value, so their texts can be moved out. The keys are only read.
  for (auto& [key, value] : entries) locale->keys[key] = std::move(value);
  return locale;
}

// English and French with one key French lacks, and a list that holds both.
class LocalesFixture : public ::testing::Test {
 protected:
  LocalesFixture() {
    english = MakeLocale(SystemLanguage::English, "en",
                         {{"play", "Play"}, {"level_number", "Level {0}"}, {"only_en", "English"}});
    french = MakeLocale(SystemLanguage::French, "fr", {{"play", "Jouer"}, {"level_number", "Niveau {0}"}});
    // The order matters: English comes first, and the first locale is the one used when no other
    // fits. The list holds plain pointers, so the two unique_ptr members must keep the locales
    // alive.
    list.locales = {english.get(), french.get()};
  }

  // A manager whose settings are in place before it is created, as when loaded from a scene.
  LocalizationManager& CreateManager(bool autoSetLang) {
    GameObject& go = scene.CreateGameObject("Localization");
    go.SetActive(false);
    auto& manager = go.AddComponent<LocalizationManager>();
    manager.localesList = &list;
    manager.autoSetLang = autoSetLang;
    // Added before the activation, so a language picked while the manager wakes is counted too.
    manager.OnLangChanged.Add([this] { ++langChanges; });
    go.SetActive(true);
    return manager;
  }

  Scene scene;
  std::unique_ptr<LocaleDef> english;
  std::unique_ptr<LocaleDef> french;
  LocalesList list;
  int langChanges = 0;
};

// ---- lookup and markers --------------------------------------------------------------------

struct LookupCase {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // True looks the key up in the French locale, false passes no locale at all.
  bool withLocale;
  const char* key;
  const char* expected;
};

class LocalizeLookup : public LocalesFixture, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LocalizeLookup, GivesTranslationOrMarker) {
  const LookupCase& c = GetParam();
  // Two markers are told apart here: "#####" means there was no locale to look in, while a key
  // between # signs means the locale lacks that key. So "only_en" gives "#only_en#" in French
  // although English has it.
  EXPECT_EQ(LocalizationUtils::Localize(c.withLocale ? french.get() : nullptr, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizeLookup,
    ::testing::Values(LookupCase{"EmptyKeyWithoutLocale", false, "", ""},
                      LookupCase{"EmptyKeyWithLocale", true, "", ""},
                      LookupCase{"NoLocale", false, "play", "#####"},
                      LookupCase{"Present", true, "play", "Jouer"},
                      // Not borrowed from the first locale: the gap must show in the game.
                      LookupCase{"MissingFromThisLocale", true, "only_en", "#only_en#"},
                      LookupCase{"MissingEverywhere", true, "nowhere", "#nowhere#"}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- choosing the locale -------------------------------------------------------------------

struct ChoiceCase {
  const char* name;
  SystemLanguage asked;
  const char* device;    // the device's LANG, read when the language asked is Unknown
  bool nullFirst;        // an empty entry heads the list
  bool secondFrench;     // a second French locale ("fr2") ends the list
  const char* expected;  // the code of the locale chosen
  const char* info;      // what the fallback says; empty: nothing at all is logged
};

class LocaleChoice : public LocalesFixture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LocaleChoice, UsesTheLanguagesLocaleOrFallsBackToTheFirstAndSaysSo) {
  const ChoiceCase& c = GetParam();
  // Declared before the manager and kept to the end of the test, since the list stores only a
  // pointer to it.
  auto secondFrench = MakeLocale(SystemLanguage::French, "fr2", {});
  if (c.nullFirst) list.locales.insert(list.locales.begin(), nullptr);
  if (c.secondFrench) list.locales.push_back(secondFrench.get());
  // Must be in place before SetLanguage, because that call reads the device language when asked
  // for Unknown.
  ScopedDeviceLocale device(c.device);
  // With automatic choice off, creation picks nothing, so the single change counted at the end
  // comes from SetLanguage alone.
  LocalizationManager& manager = CreateManager(false);
  // Starts after the manager exists, so that only what SetLanguage logs is judged.
  Engine::LogCapture capture;
  manager.SetLanguage(c.asked);
  ASSERT_NE(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(manager.CurrentLocale()->languageCode, c.expected);
  if (*c.info)
    EXPECT_TRUE(capture.Has(LogLevel::Info, c.info)) << testing::PrintToString(capture.Texts(LogLevel::Info));
  else
    EXPECT_TRUE(capture.Entries().empty());
  EXPECT_EQ(langChanges, 1);
}

// With secondFrench the list is en, fr, fr2 and French must give fr, the earlier of the two. With
// nullFirst it is empty, en, fr: German has no locale, and the fallback takes en, the first entry
// that is filled. A device language that is not recognized is reported as Unknown, and also ends
// at en.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleChoice,
    ::testing::Values(
        ChoiceCase{"OwnLocale", SystemLanguage::French, "C", false, false, "fr", ""},
        ChoiceCase{"NoLocale", SystemLanguage::German, "C", false, false, "en",
                   "No specific locale found for languageGerman. Using default : English"},
        ChoiceCase{"FirstOfALanguageWins", SystemLanguage::French, "C", false, true, "fr", ""},
        ChoiceCase{"UnknownMeansTheDevice", SystemLanguage::Unknown, "fr_FR.UTF-8", false, false, "fr", ""},
        ChoiceCase{"UnknownDeviceNamesUnknown", SystemLanguage::Unknown, "xx_XX.UTF-8", false, false, "en",
                   "No specific locale found for languageUnknown. Using default : English"},
        ChoiceCase{"EmptyEntryPassedOver", SystemLanguage::German, "C", true, false, "en",
                   "No specific locale found for languageGerman. Using default : English"}),
    [](const auto& test) { return std::string(test.param.name); });

// A language is set first so that there is a locale to lose. The call after the list is emptied
// must then drop it, log an error and leave the listeners alone, so the counter is set back to 0
// in between.
TEST_F(LocalesFixture, EmptyListClearsTheLocaleAndRaisesNothing) {
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::French);
  langChanges = 0;
  // The manager refers to this same list, so emptying it here is what the next SetLanguage sees.
  list.locales.clear();
  Engine::LogCapture capture;
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_TRUE(capture.Has(LogLevel::Error, "No locale defined"));
  EXPECT_EQ(langChanges, 0);
  EXPECT_EQ(manager.Localize("play"), "#####");
}

TEST_F(LocalesFixture, MissingListIsLikeAnEmptyOne) {
  LocalizationManager& manager = CreateManager(false);
  // Taken away after creation, so the failure arises in SetLanguage and not while the manager
  // wakes.
  manager.localesList = nullptr;
  Engine::LogCapture capture;
  manager.SetLanguage(SystemLanguage::English);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_TRUE(capture.Has(LogLevel::Error, "No locale defined"));
  EXPECT_EQ(langChanges, 0);
}

TEST_F(LocalesFixture, ListenersSeeTheNewLocale) {
  LocalizationManager& manager = CreateManager(false);
  const LocaleDef* seen = nullptr;
  // Listeners must run inside SetLanguage, after the locale has been replaced. If they were told
  // first, this one would read the old value, which is null here, and a LocalizedText would redraw
  // itself in the old language.
  manager.OnLangChanged.Add([&] { seen = manager.CurrentLocale(); });
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(seen, french.get());
}

// ---- device language -----------------------------------------------------------------------

struct DeviceCase {
  const char* lang;
  SystemLanguage expected;
};

class DeviceLanguageAtCreation : public LocalesFixture, public ::testing::WithParamInterface<DeviceCase> {};

// The list becomes en, fr, de, ja, zh. The device language has to be set before the manager is
// created, because with autoSetLang on the choice is made as it wakes; no SetLanguage call
// follows.
TEST_P(DeviceLanguageAtCreation, PicksTheLocaleOfTheDevice) {
  auto german = MakeLocale(SystemLanguage::German, "de", {});
  auto japanese = MakeLocale(SystemLanguage::Japanese, "ja", {});
  auto chinese = MakeLocale(SystemLanguage::ChineseSimplified, "zh", {});
  list.locales.insert(list.locales.end(), {german.get(), japanese.get(), chinese.get()});
  ScopedDeviceLocale device(GetParam().lang);
  LocalizationManager& manager = CreateManager(true);
  ASSERT_NE(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(manager.CurrentLocale()->language, GetParam().expected);
  // Waking must raise the change exactly once, whether the device's own locale was found or the
  // first one serves.
  EXPECT_EQ(langChanges, 1);
}

// The country part does not need a locale of its own: de_AT still leads to the plain German one.
// "C" names no language, and it ends at English, the first in the list.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceLanguageAtCreation,
                         ::testing::Values(DeviceCase{"fr_FR.UTF-8", SystemLanguage::French},
                                           DeviceCase{"de_AT.UTF-8", SystemLanguage::German},
                                           DeviceCase{"ja_JP.UTF-8", SystemLanguage::Japanese},
                                           DeviceCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
                                           DeviceCase{"C", SystemLanguage::English},
                                           // No Korean locale: the first one serves.
                                           DeviceCase{"ko_KR.UTF-8", SystemLanguage::English}));

// The device asks for French and a French locale exists, so the switched off autoSetLang is the
// only thing that keeps the locale empty.
TEST_F(LocalesFixture, WithoutAutoSetLangNothingIsPicked) {
  ScopedDeviceLocale device("fr_FR.UTF-8");
  LocalizationManager& manager = CreateManager(false);
  EXPECT_EQ(manager.CurrentLocale(), nullptr);
  EXPECT_EQ(langChanges, 0);
}

// Letter case does not matter, as "FR" shows. "iw" is the older code for Hebrew, "nb" is one
// written form of Norwegian, and "zh" without a region counts as simplified Chinese. Codes that
// are not known give Unknown instead of failing.
TEST(SystemLanguageCodes, MapOntoTheEnumeration) {
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"en", SystemLanguage::English},    {"FR", SystemLanguage::French},
      {"pt", SystemLanguage::Portuguese}, {"zh", SystemLanguage::ChineseSimplified},
      {"nb", SystemLanguage::Norwegian},  {"sr", SystemLanguage::SerboCroatian},
      {"iw", SystemLanguage::Hebrew},     {"tr", SystemLanguage::Turkish},
      {"", SystemLanguage::Unknown},      {"xx", SystemLanguage::Unknown},
  };
  for (const auto& [code, expected] : cases) EXPECT_EQ(SystemLanguageFromCode(code), expected) << code;
}

// The numbers are part of the file format: a locale file may give its language as a number, as the
// test with "language": 14 for French does. Inserting an entry in the middle of the enumeration
// would silently change what such files mean.
TEST(SystemLanguageCodes, NamesFollowTheNumbering) {
  EXPECT_EQ(static_cast<int>(SystemLanguage::English), 10);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Russian), 30);
  EXPECT_EQ(static_cast<int>(SystemLanguage::Unknown), 42);
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Hungarian), "Hungarian");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Spanish), "Spanish");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  // A value outside the enumeration is named by its number, so a message can still show what was
  // asked for.
  EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(77)), "77");
}

// ---- composite formatting ------------------------------------------------------------------

TEST_F(LocalesFixture, LocalizeFormatFillsNumberedHoles) {
  english->keys["of"] = "{1} of {0}";
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::English);
  Engine::LogCapture capture;
  EXPECT_EQ(manager.LocalizeFormat("level_number", 12), "Level 12");
  EXPECT_EQ(manager.LocalizeFormat("of", 10, int64_t{3}), "3 of 10");
  EXPECT_EQ(manager.LocalizeFormat("play", 5), "Play");  // extra values are ignored
  EXPECT_TRUE(capture.Entries().empty());
}

struct BadFormatCase {
  const char* name;
  const char* format;
};

// Each case stores its format under an English key and fills it with the single value 7, which has
// index 0.
class LocalizeFormatMismatch : public LocalesFixture, public ::testing::WithParamInterface<BadFormatCase> {};

TEST_P(LocalizeFormatMismatch, WarnsAndReturnsTheFormatUnfilled) {
  english->keys["broken"] = GetParam().format;
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::English);
  Engine::LogCapture capture;
  // The format is both the input and the expected result: after a failure the caller gets the raw
  // text, never one that is filled in halfway.
  EXPECT_EQ(manager.LocalizeFormat("broken", 7), GetParam().format);
  EXPECT_TRUE(capture.Has(LogLevel::Warning, "Locale key broken does not match the required format"));
}

// {1} asks for a second value that is not there, two cases have braces that do not pair up, and
// {0:s} asks to print a number as if it were a string.
INSTANTIATE_TEST_SUITE_P(Cases, LocalizeFormatMismatch,
                         ::testing::Values(BadFormatCase{"HoleWithoutValue", "Level {1}"},
                                           BadFormatCase{"UnclosedBrace", "Level {0"},
                                           BadFormatCase{"StrayClosingBrace", "Level } {0}"},
                                           BadFormatCase{"SpecTheValueRejects", "Level {0:s}"}),
                         [](const auto& test) { return std::string(test.param.name); });

// A marker takes the place of the text and holds no braces, so the value is left over and ignored.
// Neither a missing locale nor a missing key may be reported as a bad format.
TEST_F(LocalesFixture, LocalizeFormatPassesMarkersThrough) {
  LocalizationManager& manager = CreateManager(false);
  Engine::LogCapture capture;
  EXPECT_EQ(manager.LocalizeFormat("play", 1), "#####");
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(manager.LocalizeFormat("only_en", 1), "#only_en#");
  EXPECT_EQ(capture.CountLevel(LogLevel::Warning), 0);
}

// The first two braces give one literal brace, {0} gives 4 and the last two close with another, so
// the result is "{4}". With two values the valid holes are 0 and 1, so {2} gives nullopt.
TEST(CompositeFormat, DoubledBracesAreLiteral) {
  EXPECT_EQ(TryCompositeFormat("{{{0}}}", 4), "{4}");
  EXPECT_EQ(TryCompositeFormat("{0}", std::string("x")), "x");
  EXPECT_EQ(TryCompositeFormat("{2}", 1, 2), std::nullopt);
}

// ---- authoring and debug -------------------------------------------------------------------

TEST_F(LocalesFixture, TestLocaleSwitchesAndTellsListeners) {
  LocalizationManager& manager = CreateManager(false);
  // Called on the locale, without naming a manager, yet it has to reach the one in the scene. The
  // switch counts as a normal language change, so labels follow it.
  french->Test();
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  EXPECT_EQ(langChanges, 1);
  manager.TestLocale(*english);
  EXPECT_EQ(manager.CurrentLocale(), english.get());
  EXPECT_EQ(langChanges, 2);
}

// Stands in for the debug interface: it writes down each call in order and plays the user by
// reporting one chosen button as pressed.
class RecordingGui : public DebugGui {
 public:
  std::vector<std::string> calls;
  std::string press;  // caption of the button to press

  void BeginHorizontal() override { calls.push_back("begin"); }
  void EndHorizontal() override { calls.push_back("end"); }
  void Label(std::string_view text) override { calls.push_back("label " + std::string(text)); }
  bool Button(std::string_view caption, const Engine::Color& color) override {
    // Compares colors exactly; a shade that is neither of the two expected becomes "other" and
    // makes the comparison of the calls fail.
    const char* shade = color == Engine::Color{0, 1, 0, 1} ? "green"
                        : color == Engine::Color::White()  ? "white"
                                                           : "other";
    calls.push_back("button " + std::string(caption) + " " + shade);
    // True means pressed, as the manager sees it. With an empty press no locale's caption matches,
    // so drawing again changes nothing.
    return caption == press;
  }
};

// Green marks the current locale. In the first drawing "fr" is still white although it is being
// pressed, because its color is handed over before the button can answer; the switch shows only in
// the second drawing.
TEST_F(LocalesFixture, DebugRowShowsOneButtonPerLocaleAndSwitchesOnPress) {
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::English);
  RecordingGui gui;
  gui.press = "fr";
  manager.DrawDebug(gui);
  EXPECT_EQ(gui.calls,
            (std::vector<std::string>{"begin", "label Lang :", "button en green", "button fr white", "end"}));
  EXPECT_EQ(manager.CurrentLocale(), french.get());
  gui.calls.clear();
  gui.press.clear();
  manager.DrawDebug(gui);
  // Entries 0 and 1 are the start of the row and its label, so the buttons begin at 2.
  EXPECT_EQ(gui.calls[2], "button en white");
  EXPECT_EQ(gui.calls[3], "button fr green");
}

// ---- text wrapper --------------------------------------------------------------------------

Text& AddLabel(Scene& scene, GameObject& parent, const char* name, bool rich) {
  // The label is a child of the given parent, so nested calls build deeper trees. The rich flag is
  // set before a wrapper is added, since it decides which of the wrapper's two lists takes the
  // label.
  Text& label = scene.CreateGameObject(name, &parent.Transform()).AddComponent<Text>();
  label.richText = rich;
  return label;
}

TEST(TextWrapperWrites, ToEveryLabelOfActiveObjectsBelowIt) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("Label");
  Text& own = root.AddComponent<Text>();
  Text& plain = AddLabel(scene, root, "Plain", false);
  // Placed below Plain and not below the root, to show that the search goes deeper than the direct
  // children.
  Text& rich = AddLabel(scene, plain.GameObject(), "Rich", true);
  Text& hidden = AddLabel(scene, root, "Hidden", false);
  // Must be switched off before the wrapper is added, because the wrapper collects its labels at
  // that moment.
  hidden.GameObject().SetActive(false);
  GameObject& outside = scene.CreateGameObject("Outside");
  Text& elsewhere = outside.AddComponent<Text>();
  auto& wrapper = root.AddComponent<TextWrapper>();

  EXPECT_TRUE(wrapper.autoFindDone);
  // Own, Plain and Rich are split between the two lists by their richText flag, two and one.
  // Hidden and the label outside the tree are in neither.
  EXPECT_EQ(wrapper.uiTexts.size(), 2u);
  EXPECT_EQ(wrapper.tmTexts.size(), 1u);
  wrapper.SetText("Retry");
  EXPECT_EQ(wrapper.text(), "Retry");
  EXPECT_EQ(own.text(), "Retry");
  EXPECT_EQ(plain.text(), "Retry");
  EXPECT_EQ(rich.text(), "Retry");
  EXPECT_EQ(hidden.text(), "");
  EXPECT_EQ(elsewhere.text(), "");
}

TEST(TextWrapperWrites, CollectsOnlyOnce) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("Label");
  Text& first = root.AddComponent<Text>();
  auto& wrapper = root.AddComponent<TextWrapper>();
  // Created after the wrapper has collected, so it is not in the lists, and SetText does not
  // search again. Labels added at run time have to be put into the lists by hand.
  Text& late = AddLabel(scene, root, "Late", false);
  wrapper.SetText("Play");
  EXPECT_EQ(first.text(), "Play");
  EXPECT_EQ(late.text(), "");
}

TEST(TextWrapperWrites, WithAutoFindOffOnlyToItsOwnLabels) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("Label");
  // Keeps the wrapper from waking until autoFind is off; on an active object it would have
  // collected Child at once.
  root.SetActive(false);
  Text& child = AddLabel(scene, root, "Child", false);
  GameObject& other = scene.CreateGameObject("Other");
  Text& chosen = other.AddComponent<Text>();
  auto& wrapper = root.AddComponent<TextWrapper>();
  wrapper.autoFind = false;
  // The chosen label lies outside the wrapper's own tree: lists filled by hand may name labels
  // anywhere.
  wrapper.tmTexts = {&chosen};
  root.SetActive(true);

  wrapper.SetText("Settings");
  // Stays false because no search took place, so the flag tells collected lists from those filled
  // by hand.
  EXPECT_FALSE(wrapper.autoFindDone);
  EXPECT_EQ(chosen.text(), "Settings");
  EXPECT_EQ(child.text(), "");
  EXPECT_EQ(wrapper.tmTexts.size(), 1u);
  EXPECT_TRUE(wrapper.uiTexts.empty());
}

TEST(TextWrapperWrites, SkipsLabelsDestroyedSinceCollected) {
  Scene scene;
  GameObject& root = scene.CreateGameObject("Label");
  Text& gone = AddLabel(scene, root, "Gone", false);
  Text& kept = AddLabel(scene, root, "Kept", false);
  auto& wrapper = root.AddComponent<TextWrapper>();
  scene.Destroy(&gone.GameObject());
  // The frame lets the destruction be carried out. After it the reference gone must not be used,
  // while the wrapper still has an entry for that label and must pass over it to reach Kept.
  scene.Frame(0.016f);
  wrapper.SetText("Continue");
  EXPECT_EQ(kept.text(), "Continue");
}

// ---- localized text ------------------------------------------------------------------------

class LocalizedTextTest : public LocalesFixture {
 protected:
  // Builds a label the way a scene would load it: text, wrapper and LocalizedText on one inactive
  // object, with the key set before it wakes. Nothing is shown until a frame has run. The label
  // member points at the newest text only, so a second call in a test would replace it.
  LocalizedText& CreateLabel(const std::string& key) {
    GameObject& go = scene.CreateGameObject("Label");
    go.SetActive(false);
    label = &go.AddComponent<Text>();
    go.AddComponent<TextWrapper>();
    auto& localized = go.AddComponent<LocalizedText>();
    localized.key = key;
    go.SetActive(true);
    return localized;
  }
  Text* label = nullptr;
};

TEST_F(LocalizedTextTest, ShowsTheTranslationFromTheFirstFrameAndFollowsLanguageChanges) {
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::English);
  CreateLabel("play");
  EXPECT_EQ(label->text(), "");  // nothing before its first frame
  scene.Frame(0.016f);
  EXPECT_EQ(label->text(), "Play");
  manager.SetLanguage(SystemLanguage::French);
  // No frame is run between the change and this check: the text is rewritten by the listener
  // inside SetLanguage.
  EXPECT_EQ(label->text(), "Jouer");
}

// The new key must be kept and not just shown once. French lacks "only_en" and gives the marker,
// English has it and gives "English", and going back to French gives the marker again.
TEST_F(LocalizedTextTest, ChangeKeyUpdatesAtOnceAndAfterEveryLanguageChange) {
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::French);
  LocalizedText& localized = CreateLabel("play");
  scene.Frame(0.016f);
  localized.ChangeKey("only_en");
  EXPECT_EQ(label->text(), "#only_en#");
  manager.SetLanguage(SystemLanguage::English);
  EXPECT_EQ(label->text(), "English");
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(label->text(), "#only_en#");
}

// The label has to listen to the manager even while that has no locale. Otherwise the language set
// later would never replace the marker.
TEST_F(LocalizedTextTest, ShowsNoLocaleMarkerUntilALanguageIsSet) {
  LocalizationManager& manager = CreateManager(false);
  CreateLabel("play");
  scene.Frame(0.016f);
  EXPECT_EQ(label->text(), "#####");
  manager.SetLanguage(SystemLanguage::French);
  EXPECT_EQ(label->text(), "Jouer");
}

TEST_F(LocalizedTextTest, WithoutAManagerShowsNoLocaleMarker) {
  CreateLabel("play");
  scene.Frame(0.016f);
  EXPECT_EQ(label->text(), "#####");
}

TEST_F(LocalizedTextTest, EmptyKeyClearsTheLabel) {
  LocalizationManager& manager = CreateManager(false);
  manager.SetLanguage(SystemLanguage::English);
  LocalizedText& localized = CreateLabel("play");
  scene.Frame(0.016f);
  localized.ChangeKey("");
  EXPECT_EQ(label->text(), "");
}

TEST_F(LocalizedTextTest, DestroyedTextLeavesTheManagersListeners) {
  LocalizationManager& manager = CreateManager(false);
  // The fixture's own counting listener is already registered, so the count is compared with this
  // starting value and not with 0.
  const std::size_t before = manager.OnLangChanged.Count();
  LocalizedText& localized = CreateLabel("play");
  scene.Frame(0.016f);
  // The text registers itself during its first frame, which is why a frame has to run before this
  // check.
  EXPECT_EQ(manager.OnLangChanged.Count(), before + 1);
  scene.Destroy(&localized.GameObject());
  scene.Frame(0.016f);
  EXPECT_EQ(manager.OnLangChanged.Count(), before);
  // A listener left behind would now be called on a destroyed object. There is nothing to compare;
  // the call only has to return normally.
  manager.SetLanguage(SystemLanguage::French);
}

// ---- locale files --------------------------------------------------------------------------

class LocaleFiles : public TestSupport::SceneFixture {
 protected:
  // The loader finds types by the names written in the files, so they must be registered before
  // any asset is loaded. Once for the whole group is enough.
  static void SetUpTestSuite() { Launcher::RegisterAllTypes(); }

  // Turns the problems into plain texts, so they can be compared as a whole list and printed when
  // a load fails unexpectedly.
  std::vector<std::string> ProblemTexts() const {
    std::vector<std::string> out;
    for (const auto& p : db.Problems()) out.push_back(p.ToString());
    return out;
  }
};

// The keys are out of alphabetical order on purpose: a table that sorted them would give alpha
// first and fail the comparison.
TEST_F(LocaleFiles, ReadsTheTwoListsInFileOrder) {
  Write("de.json", R"({"type": "LocaleDef", "fields": {"language": "German", "languageCode": "de",
      "keys": {"keys": ["zeta", "alpha"], "values": ["Z", "A"]}}})");
  ASSERT_TRUE(LoadAssets()) << testing::PrintToString(ProblemTexts());
  const LocaleDef* locale = db.Load<LocaleDef>("de");
  ASSERT_NE(locale, nullptr);
  EXPECT_EQ(locale->language, SystemLanguage::German);
  EXPECT_EQ(locale->languageCode, "de");
  const std::vector<LocaleDef::KeysDic::Entry> entries(locale->keys.begin(), locale->keys.end());
  EXPECT_EQ(entries, (std::vector<LocaleDef::KeysDic::Entry>{{"zeta", "Z"}, {"alpha", "A"}}));
}

// Three keys against two values: it cannot be known which value is missing, so even the pairs that
// seem to match are dropped. The rest of the asset stays usable, as the language shows, and 14 is
// read as French.
TEST_F(LocaleFiles, ListsOfDifferentLengthsLeaveTheTableEmpty) {
  Write("fr.json", R"({"type": "LocaleDef", "fields": {"language": 14,
      "keys": {"keys": ["a", "b", "c"], "values": ["1", "2"]}}})");
  EXPECT_FALSE(LoadAssets());
  EXPECT_EQ(ProblemTexts(),
            (std::vector<std::string>{"fr.json: /fields/keys: there are 3 keys and 2 values after "
                                      "deserialization. Make sure that both key and value types are "
                                      "serializable."}));
  const LocaleDef* locale = db.Load<LocaleDef>("fr");
  ASSERT_NE(locale, nullptr);
  EXPECT_EQ(locale->language, SystemLanguage::French);
  EXPECT_EQ(locale->keys.Count(), 0u);
}

// Indexes count from 0, so keys[2] is the second "play". The entries before it are thrown away as
// well, which is why the lookup at the end gives the marker and not "Gioca".
TEST_F(LocaleFiles, RepeatedKeyRaisesTheDictionarysErrorAndLeavesTheTableEmpty) {
  Write("it.json", R"({"type": "LocaleDef", "fields": {"language": "Italian",
      "keys": {"keys": ["play", "retry", "play"], "values": ["Gioca", "Riprova", "Altro"]}}})");
  EXPECT_FALSE(LoadAssets());
  EXPECT_EQ(ProblemTexts(),
            (std::vector<std::string>{"it.json: /fields/keys: An item with the same key has "
                                      "already been added: keys[2] repeats an earlier key."}));
  const LocaleDef* locale = db.Load<LocaleDef>("it");
  ASSERT_NE(locale, nullptr);
  EXPECT_EQ(locale->keys.Count(), 0u);
  EXPECT_EQ(LocalizationUtils::Localize(locale, "play"), "#play#");
}

// The 1 at the end of the path is the index of the null entry. The comparison of the whole list
// also shows that a locale without keys is no problem in itself.
TEST_F(LocaleFiles, EmptyEntryOfTheListIsReported) {
  Write("en.json", R"({"type": "LocaleDef", "fields": {"language": "English"}})");
  Write("List.json", R"({"type": "LocalesList", "fields": {"locales": [{"asset": "en"}, null]}})");
  EXPECT_FALSE(LoadAssets());
  EXPECT_EQ(ProblemTexts(), (std::vector<std::string>{"List.json: /fields/locales/1: the locale is empty"}));
}

// The reference to Caption is written in the template, and each copy must point at its own
// Caption. With autoFind off only that label is written, so Shadow stays empty although it lies in
// the same tree. No manager exists, so the text that arrives is the marker for a missing locale.
TEST_F(LocaleFiles, LabelsOfATemplateStayWiredInItsCopies) {
  Write("Label.json", R"({"type": "Template", "root": {"name": "Label",
      "components": [{"type": "TextWrapper", "fields": {"autoFind": false,
                                                         "uiTexts": [{"ref": "Caption"}]}},
                     {"type": "LocalizedText", "fields": {"key": "play"}}],
      "children": [{"name": "Caption", "components": [{"type": "Text",
          "fields": {"text": "", "fontSize": 48, "color": "#FFCC00", "alignment": "Left"}}]},
                   {"name": "Shadow", "components": [{"type": "Text"}]}]}})");
  ASSERT_TRUE(LoadAssets()) << testing::PrintToString(ProblemTexts());
  GameObject& copy = Spawn("Label");
  // The text is written during the first frame, so without this the caption would still be empty.
  Frames(1);
  const Text* caption = copy.Transform().Find("Caption")->GameObject().GetComponent<Text>();
  const Text* shadow = copy.Transform().Find("Shadow")->GameObject().GetComponent<Text>();
  EXPECT_EQ(caption->text(), "#####");
  EXPECT_EQ(caption->fontSize, 48);
  EXPECT_EQ(caption->alignment, Engine::TextAlignment::Left);
  EXPECT_EQ(shadow->text(), "");
}

// ---- shipped locales -----------------------------------------------------------------------

class ShippedLocales : public TestSupport::ShippedAssetsTest {
 protected:
  // May give null if the list cannot be loaded, so the tests that look into it check the result
  // first.
  static const LocalesList* List() { return db->Load<LocalesList>("locales/LocalesList"); }

  // The highest hole number used in a text, plus one.
  static int HoleCount(const std::string& text) {
    // Matches a hole with or without a format after its number, and keeps the number. Static, so
    // the pattern is built once for all the texts. For "{1} of {0}" the count is 2, for a text
    // with {1} alone it is also 2, and without holes it is 0.
    static const std::regex hole(R"(\{(\d+)[^}]*\})");
    int count = 0;
    const auto end = std::sregex_iterator();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hole); it != end; ++it)
      count = std::max(count, std::stoi((*it)[1].str()) + 1);
    return count;
  }
};

TEST_F(ShippedLocales, LoadWithoutProblems) {
  std::string all;
  for (const auto& p : db->Problems())
    if (p.file.rfind("locales/", 0) == 0) all += p.ToString() + "\n";
  EXPECT_TRUE(all.empty()) << all;
}

TEST_F(ShippedLocales, EnglishComesFirstThenOneLocalePerLanguage) {
  const LocalesList* list = List();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->locales.empty());
  ASSERT_TRUE(list->locales[0]);
  // The first entry is the fallback for device languages without a locale, so its place in the
  // list is a rule and not a matter of taste.
  EXPECT_EQ(list->locales[0]->language, SystemLanguage::English);
  std::set<SystemLanguage> languages;
  std::set<std::string> codes;
  for (const auto& locale : list->locales) {
    ASSERT_TRUE(locale);
    EXPECT_FALSE(locale->languageCode.empty()) << locale->AssetPath();
    // insert reports false for a value already in the set. Of two locales with the same language
    // only the first could ever be chosen, and two equal codes would give two debug buttons with
    // the same caption.
    EXPECT_TRUE(languages.insert(locale->language).second) << locale->AssetPath();
    EXPECT_TRUE(codes.insert(locale->languageCode).second) << locale->AssetPath();
  }
  // Compared as a whole set, so adding or removing a shipped locale means changing this list too.
  const std::set<SystemLanguage> expected = {SystemLanguage::English,    SystemLanguage::French,
                                             SystemLanguage::German,     SystemLanguage::Spanish,
                                             SystemLanguage::Portuguese, SystemLanguage::Italian,
                                             SystemLanguage::Russian,    SystemLanguage::Turkish,
                                             SystemLanguage::Japanese,   SystemLanguage::ChineseSimplified};
  EXPECT_EQ(languages, expected);
}

// Each English key must be present and the counts must agree. As keys are unique within a locale,
// the two together leave no room for extra keys.
TEST_F(ShippedLocales, EveryLocaleHasExactlyTheKeysOfEnglish) {
  const LocalesList* list = List();
  ASSERT_NE(list, nullptr);
  const LocaleDef& english = *list->locales[0];
  for (const auto& locale : list->locales) {
    for (const auto& [key, text] : english.keys) {
      EXPECT_TRUE(locale->keys.ContainsKey(key)) << locale->AssetPath() << " lacks " << key;
      // Find gives null for an absent key, which is tested before the text is looked at; the check
      // above has already reported that case.
      EXPECT_FALSE(locale->keys.Find(key) && locale->keys.Find(key)->empty())
          << locale->AssetPath() << " has an empty " << key;
    }
    EXPECT_EQ(locale->keys.Count(), english.keys.Count()) << locale->AssetPath();
  }
}

TEST_F(ShippedLocales, EveryTextFormatsWithTheValuesEnglishTakes) {
  const LocalesList* list = List();
  ASSERT_NE(list, nullptr);
  const LocaleDef& english = *list->locales[0];
  for (const auto& locale : list->locales) {
    for (const auto& [key, englishText] : english.keys) {
      const std::string* text = locale->keys.Find(key);
      if (!text) continue;  // reported above
      const int holes = HoleCount(englishText);
      // Only two values are passed below, so a text with a third hole would fail for the wrong
      // reason. The message asks for the test to be extended first.
      ASSERT_LE(holes, 2) << "extend this test for " << key;
      // Two values whose digits cannot be mistaken for each other: 815 does not occur within 4711,
      // so finding it proves that hole 1 was filled.
      const auto filled = TryCompositeFormat(*text, 4711, 815);
      ASSERT_TRUE(filled.has_value()) << locale->AssetPath() << ": " << key << " = " << *text;
      EXPECT_EQ(HoleCount(*text), holes) << locale->AssetPath() << ": " << key;
      // Equal counts are not enough: if English uses {0} and {1} and a translation only {1}, both
      // count 2. The missing 4711 gives the lost hole away.
      EXPECT_TRUE(holes < 1 || filled->find("4711") != std::string::npos) << locale->AssetPath();
      EXPECT_TRUE(holes < 2 || filled->find("815") != std::string::npos) << locale->AssetPath();
    }
  }
}

// Runs the whole path with the shipped files: a Korean device, no Korean locale, and so the
// English text with its hole filled. The device language and the log capture must both be in place
// before the object is activated, because the choice and its message happen then.
TEST_F(ShippedLocales, AnUnsupportedDeviceLanguageFallsBackToEnglish) {
  ScopedDeviceLocale device("ko_KR.UTF-8");
  Scene scene;
  GameObject& go = scene.CreateGameObject("Localization");
  go.SetActive(false);
  auto& manager = go.AddComponent<LocalizationManager>();
  manager.localesList = db->Load<LocalesList>("locales/LocalesList");
  manager.autoSetLang = true;
  Engine::LogCapture capture;
  go.SetActive(true);
  EXPECT_EQ(manager.LocalizeFormat("level_number", 3), "Level 3");
  EXPECT_TRUE(
      capture.Has(LogLevel::Info, "No specific locale found for languageKorean. Using default : English"));
}

}  // namespace
