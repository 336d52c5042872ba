/*
 * Builds a showcase canvas in code: BuildUISample loads one sprite, creates the root and uses a
 * Builder to work down the page from the title to the HUD slots. Builder's methods layer up:
 * Element and Fill create rectangles, Panel, Picture and Label add graphics to them, and Button,
 * Toggle, Gauge and Counters combine those into widgets. Vertical positions are fixed offsets from
 * the canvas top, so resizing one block means moving those below it. The scene's AppController, if
 * there is one, is used only for the coin balance.
 */
#include "ui/ui_sample.h"

#include <string>

#include "app/app_controller.h"
#include "engine/game_object.h"
#include "engine/render/texture.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "toolkit/localization/locale_def.h"
#include "toolkit/localization/locales_list.h"
#include "toolkit/localization/localization_utils.h"
#include "toolkit/localization/text_wrapper.h"
#include "toolkit/ui/ui_best_score_panel.h"
#include "toolkit/ui/ui_incrementable_counter.h"
#include "toolkit/ui/ui_incrementable_gauge.h"
#include "ui/ui_coins.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Vorn::Toolkit::Localization::LocaleDef;
using Vorn::Toolkit::Localization::LocalesList;
using Vorn::Toolkit::Localization::LocalizationUtils;

const Color kPanel{0.05f, 0.08f, 0.2f, 0.55f};
const Color kPlay{0.3f, 0.78f, 0.32f, 1};
const Color kRetry{0.98f, 0.6f, 0.15f, 1};
const Color kField{0.97f, 0.97f, 0.97f, 1};
const Color kInk{0.12f, 0.12f, 0.16f, 1};
const Color kTrack{0.05f, 0.05f, 0.12f, 0.8f};
const Color kGold{1, 0.78f, 0.12f, 1};
const Color kGoldRim{1, 0.9f, 0.45f, 1};

// Holds the scene and sprite by reference, so both must outlive it; it keeps no other state
// between calls.
class Builder {
 public:
  Builder(Engine::Scene& scene, Engine::Texture& sprite) : scene_(scene), sprite_(sprite) {}

  // An element placed by its anchor point (its parent's top centre unless told) and pivot.
  Engine::RectTransform& Element(Engine::Transform& parent, const std::string& name, Vector2 position,
                                 Vector2 size, Vector2 anchor = {0.5f, 1}) {
    Engine::GameObject& go = scene_.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    // Anchor and pivot are the same point, so a position is the offset between matching edges:
    // with the default top centre, y = -160 puts the top edge 160 below the parent's top.
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
  }

  // Stretched over its parent, inset on every side.
  Engine::RectTransform& Fill(Engine::Transform& parent, const char* name, float inset = 0) {
    Engine::GameObject& go = scene_.CreateGameObject(name, &parent);
    auto& rect = go.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // On stretched anchors the size delta is added to the parent's size: an inset of 16 in a 440
    // by 150 button leaves 408 by 118.
    rect.SetSizeDelta({-2 * inset, -2 * inset});
    return rect;
  }

  Engine::Image& Panel(Engine::RectTransform& rect, const Color& color) {
    auto& image = rect.GameObject().AddComponent<Engine::Image>();
    image.sprite = &sprite_;
    // A sliced image keeps its corners at a fixed size and stretches the rest, so one sprite
    // serves panels of different sizes.
    image.type = Engine::ImageType::Sliced;
    image.border = {24, 24, 24, 24};
    image.pixelsPerUnitMultiplier = 0.6f;  // corners of 40 canvas units
    image.color = color;
    return image;
  }

  Engine::Image& Picture(Engine::RectTransform& rect) {
    auto& image = rect.GameObject().AddComponent<Engine::Image>();
    image.sprite = &sprite_;
    return image;
  }

  Engine::Text& Label(Engine::RectTransform& rect, const std::string& text, int32_t size,
                      const Color& color = Color::White(), bool outlined = true) {
    auto& label = rect.GameObject().AddComponent<Engine::Text>();
    label.SetText(text);
    label.fontSize = size;
    label.color = color;
    label.raycastTarget = false;  // the widget under it takes the touch
    if (outlined) {
      label.outlineWidth = 3;
      label.outlineColor = {0.05f, 0.05f, 0.1f, 1};
      label.shadowOffset = {4, 5};
      label.shadowColor = {0, 0, 0, 0.45f};
    }
    return label;
  }

  void Button(Engine::Transform& parent, const char* name, float x, float y, const Color& color,
              const std::string& caption) {
    Engine::RectTransform& rect = Element(parent, name, {x, y}, {440, 150});
    Panel(rect, color);
    rect.GameObject().AddComponent<Engine::Button>();
    Label(Fill(rect.Transform(), "Label", 16), caption, 64);
  }

  void Toggle(Engine::Transform& parent, const char* name, float x, float y, const std::string& caption,
              bool on) {
    Engine::RectTransform& rect = Element(parent, name, {x, y}, {440, 120});
    // Measured from the toggle's left edge, the box spans 60 to 170 and the label 200 to 440,
    // which is the toggle's full width.
    Engine::RectTransform& box = Element(rect.Transform(), "Box", {60, 0}, {110, 110}, {0, 0.5f});
    Engine::Image& boxImage = Panel(box, kField);
    Engine::Image& check = Panel(Fill(box.Transform(), "Check", 22), kPlay);
    auto& toggle = rect.GameObject().AddComponent<Engine::Toggle>();
    toggle.targetGraphic = &boxImage;
    toggle.graphic = &check;
    // Set after the check graphic is assigned, so that the mark can follow the initial state;
    // listeners are not notified.
    toggle.SetIsOnWithoutNotify(on);
    Engine::Text& label =
        Label(Element(rect.Transform(), "Label", {200, 0}, {240, 110}, {0, 0.5f}), caption, 52);
    label.alignment = Engine::TextAlignment::Left;
    label.wrap = false;
    // Best fit shrinks a long caption from 52 down to 24 to keep it on its one line.
    label.bestFit = true;
    label.minSize = 24;
    label.maxSize = 52;
  }

  Engine::RectTransform& Slot(Engine::Transform& parent, const char* name, float x) {
    // At 480 wide with centres at -255 and 255, the two slots span -495 to -15 and 15 to 495 of a
    // row 1000 wide.
    Engine::RectTransform& rect = Element(parent, name, {x, 0}, {480, 190});
    Engine::Image& frame = Panel(rect, {1, 1, 1, 0.5f});
    frame.fillCenter = false;
    frame.pixelsPerUnitMultiplier = 1.5f;  // a thin frame: the slot's widgets go inside
    return rect;
  }

  // A bar that rolls over one whole level and on to 0.7 of the next, as the crowd gauge does
  // when a section is crushed; settled within the first second, when the screenshot is taken.
  void Gauge(Engine::RectTransform& slot) {
    Label(Element(slot.Transform(), "Caption", {0, -14}, {440, 60}), "Level 1 > 2", 44);
    Engine::RectTransform& track = Element(slot.Transform(), "Track", {0, 28}, {420, 64}, {0.5f, 0});
    // The border of 24 over 0.75 makes corners of 32, half the track's height of 64.
    Panel(track, kTrack).pixelsPerUnitMultiplier = 0.75f;  // round ends on a bar this thin
    Engine::Image& fill = Picture(Fill(track.Transform(), "Fill", 8));
    fill.type = Engine::ImageType::Filled;
    fill.fillMethod = Engine::FillMethod::Horizontal;
    fill.color = kGold;
    auto& gauge = track.GameObject().AddComponent<Vorn::Toolkit::UI::UIIncrementableGauge>();
    gauge.gaugeImage = &fill;
    gauge.incSpeed = 1.2f;
    gauge.levelincSpeed = 3;
    gauge.smoothLevelUp = true;
    // Placed at once at 0.15 of level 1, then sent to 0.7 of level 2: 0.85 to finish the first
    // level and 0.7 more make 1.55 bars of travel.
    gauge.QuickResetToLevel(1, 0.15f);
    gauge.SetTargetValue(0.7f, 2);
  }

  // A number that rolls in a label: the counter writes through the label's wrapper.
  Vorn::Toolkit::UI::UIIncrementableCounter& Counter(Engine::RectTransform& rect, const char* format,
                                                     Engine::TextAlignment alignment) {
    // Starts empty because the counter supplies the text through its format, such as "Lv {0}"
    // giving "Lv 12".
    Engine::Text& label = Label(rect, "", 48);
    label.alignment = alignment;
    label.wrap = false;
    auto& wrapper = rect.GameObject().AddComponent<Vorn::Toolkit::UI::TextWrapper>();
    auto& counter = rect.GameObject().AddComponent<Vorn::Toolkit::UI::UIIncrementableCounter>();
    counter.text = &wrapper;
    counter.strFormat = format;
    return counter;
  }

  // The coin balance over a coin, the level rolling up and the best score.
  void Counters(Engine::RectTransform& slot, AppController* app) {
    Engine::RectTransform& coins = Element(slot.Transform(), "Coins", {0, -12}, {440, 76});
    Engine::RectTransform& icon = Element(coins.Transform(), "CoinIcon", {8, 0}, {64, 64}, {0, 0.5f});
    Panel(icon, kGold).pixelsPerUnitMultiplier = 0.75f;  // corners of half its size: a disc
    // An inset of 12 leaves 40 by 40 of the icon's 64, and 24 / 1.2 gives corners of 20, so the
    // rim is a disc too.
    Panel(Fill(icon.Transform(), "Rim", 12), kGoldRim).pixelsPerUnitMultiplier = 1.2f;
    Vorn::Toolkit::UI::UIIncrementableCounter& balance =
        Counter(Element(coins.Transform(), "Balance", {96, 0}, {340, 76}, {0, 0.5f}), "{0}",
                Engine::TextAlignment::Left);
    balance.incDuration = 0.5f;
    auto& display = coins.GameObject().AddComponent<UICoins>();
    // The counter, icon and container are assigned before Setup, so it finds the display already
    // wired.
    display.coinsCounter = &balance;
    display.currencyTargetPos = &icon;
    display.poppingCont = &coins.Transform();
    // The balance is the player's own when the game runs under the sample; alone, a made-up one.
    if (app)
      display.Setup(*app);
    else
      balance.Init(1250);

    Vorn::Toolkit::UI::UIIncrementableCounter& level =
        Counter(Element(slot.Transform(), "Level", {20, 14}, {210, 70}, {0, 0}), "Lv {0}",
                Engine::TextAlignment::Left);
    level.delay = 0.2f;
    level.incDuration = 0.6f;
    // Init gives the starting value and SetTargetValue the one to roll to: the label goes from 1
    // to 12, with the delay and duration set beforehand.
    level.Init(1);
    level.SetTargetValue(12);

    // Anchored to the bottom right, it spans 240 to 460 of the slot's 480, beside the level
    // label's 20 to 230.
    Engine::RectTransform& best = Element(slot.Transform(), "BestScore", {-20, 14}, {220, 70}, {1, 0});
    auto& panel = best.GameObject().AddComponent<Vorn::Toolkit::UI::UIBestScorePanel>();
    panel.scoreCounter = &Counter(Fill(best.Transform(), "Score"), "Best {0}", Engine::TextAlignment::Right);
    panel.Setup({0, 0, 0}, 250);  // a UI element's place is its rectangle's, not its position
  }

 private:
  Engine::Scene& scene_;
  Engine::Texture& sprite_;
};

}  // namespace

Engine::Canvas* BuildUISample(Engine::Scene& scene, Engine::AssetDatabase& db) {
  Engine::Texture* sprite = db.Load<Engine::Texture>("ui/textures/Rounded");
  // Checked before the root is created, so a missing sprite leaves no half-built canvas in the
  // scene.
  if (!sprite) return nullptr;
  Builder b(scene, *sprite);
  Engine::GameObject& root = scene.CreateGameObject("UISample");
  auto& canvas = root.AddComponent<Engine::Canvas>();
  canvas.sortingOrder = 100;
  canvas.match = 0.5f;
  root.AddComponent<Engine::RectTransform>();
  Engine::Transform& top = root.Transform();

  b.Label(b.Element(top, "Title", {0, -40}, {1000, 110}), "Tiltcrush", 88);

  // One line per locale: its code and its "tap to play", fitted to the line.
  Engine::RectTransform& locales = b.Element(top, "Locales", {0, -160}, {1000, 1000});
  b.Panel(locales, kPanel);
  const auto* list = db.Load<LocalesList>("locales/LocalesList");
  // Rows are 90 high every 96, starting 22 below the panel's top; ten of them end at 976, within
  // its 1000.
  float y = -22;
  if (list) {
    for (const Engine::Ref<LocaleDef>& locale : list->locales) {
      // A null locale is skipped without moving y, so it leaves no empty row.
      if (!locale) continue;
      Engine::RectTransform& row =
          b.Element(locales.Transform(), "Locale_" + locale->languageCode, {0, y}, {940, 90});
      Engine::Text& label = b.Label(
          row, locale->languageCode + "  " + LocalizationUtils::Localize(locale.Get(), "tap_to_play"), 56);
      label.alignment = Engine::TextAlignment::Left;
      label.wrap = false;
      label.bestFit = true;
      label.minSize = 24;
      label.maxSize = 56;
      y -= 96;
    }
  }

  // Fixed captions are used when the list is missing or empty; otherwise its first locale supplies
  // both.
  const std::string play =
      list && !list->locales.empty() ? LocalizationUtils::Localize(list->locales[0].Get(), "play") : "Play";
  const std::string retry =
      list && !list->locales.empty() ? LocalizationUtils::Localize(list->locales[0].Get(), "retry") : "Retry";
  // Buttons are 440 wide, so centres at -250 and 250 leave 60 units between the two.
  b.Button(top, "PlayButton", -250, -1200, kPlay, play);
  b.Button(top, "RetryButton", 250, -1200, kRetry, retry);
  b.Toggle(top, "SoundToggle", -250, -1390, "Sound", true);
  b.Toggle(top, "VibrationToggle", 250, -1390, "Vibration", false);

  Engine::RectTransform& fieldRect = b.Element(top, "InputField", {0, -1540}, {900, 130});
  b.Panel(fieldRect, kField);
  auto& field = fieldRect.GameObject().AddComponent<Engine::InputField>();
  Engine::Text& typed = b.Label(b.Fill(fieldRect.Transform(), "Text", 28), "", 56, kInk, false);
  Engine::Text& hint = b.Label(b.Fill(fieldRect.Transform(), "Placeholder", 28), "Your name", 56,
                               {0.5f, 0.5f, 0.55f, 1}, false);
  typed.alignment = hint.alignment = Engine::TextAlignment::Left;
  field.textComponent = &typed;
  field.placeholder = &hint;
  field.SetText("Player One");
  field.ActivateInputField();  // so the picture shows the caret

  Engine::RectTransform& slots = b.Element(top, "Slots", {0, -1700}, {1000, 190});
  b.Gauge(b.Slot(slots.Transform(), "Gauge", -255));
  // A null result is accepted: Counters then shows the made-up balance of 1250.
  b.Counters(b.Slot(slots.Transform(), "Counters", 255), scene.FindObjectOfType<AppController>());
  return &canvas;
}
