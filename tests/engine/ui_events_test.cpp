/*
 * Drives the UI event system with scripted touches on a headless canvas and compares what it
 * delivers with what each case expects. EventsWorld owns the setup: Box places an image, Handler
 * hangs a recorder on it, and the recorders append to one shared log. Touches are queued on the
 * script first and do nothing until frames run, so a test queues a gesture, calls Play and then
 * reads the log. The raycast tests ask the event system directly, and the widget tests add a real
 * Button or Toggle to the same world.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scripted_touches.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_mesh.h"
#include "support/frame.h"
#include "tests/engine/ui_fixture.h"

using namespace Engine;

namespace {

using TestSupport::kFrame;

// Writes every pointer event it receives as "<object> <event>".
struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler {
  // Null until EventsWorld::Handler sets it. Add dereferences it unchecked, so attach recorders
  // through Handler and not with a bare AddComponent.
  std::vector<std::string>* log = nullptr;
  void Add(const char* what) { log->push_back(GameObject().Name() + " " + what); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("begin"); }
  void OnDrag(const PointerEventData&) override { Add("drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("end"); }
};

// Takes presses and clicks but no drags, like a button.
struct ClickRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
  std::vector<std::string>* log = nullptr;
  void Add(const char* what) { log->push_back(GameObject().Name() + " " + what); }
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
};

// The base class is built first, so the scene already exists when the event system is created in
// it. The scripted input is installed in the constructor's body because touches is declared after
// events and is not yet built in the initializer list.
struct EventsWorld : UiTest::CanvasWorld {
  EventsWorld() : events(scene.CreateGameObject("EventSystem").AddComponent<EventSystem>()) {
    Input::Install(scene, touches);
  }
  // Anchors and pivot are all zero, so the rectangle is measured from the parent's lower-left
  // corner: {50, 50, 200, 200} inside a parent at the origin spans 50 to 250 on both axes. Without
  // a parent the box sits directly under the canvas.
  Image& Box(const std::string& name, Rect at, RectTransform* parent = nullptr) {
    RectTransform& rect = Element(name, {{0, 0}, {0, 0}, {0, 0}, at.Min(), at.Size()}, parent);
    return rect.GameObject().AddComponent<Image>();
  }
  template <class T>
  T& Handler(Image& on) {
    T& handler = on.GameObject().AddComponent<T>();
    handler.log = &log;
    return handler;
  }
  std::string HitName(Vector2 p) {
    Graphic* g = events.Raycast(p);
    return g ? g->GameObject().Name() : "nothing";
  }
  // One more frame runs after the script has finished, so a call advances the scene by at least
  // one frame even when nothing is queued. A script may end with the finger still down; the touch
  // then stays held for the next call.
  void Play() {
    while (!touches.Finished()) scene.Frame(kFrame);
    scene.Frame(kFrame);
  }

  EventSystem& events;
  ScriptedTouches touches;
  std::vector<std::string> log;
};

class UiEventsTest : public ::testing::Test, public EventsWorld {};

// Back (0..500) holds Child (50..250); Front (0..150) is drawn after both.
struct Stack {
  explicit Stack(EventsWorld& w)
      : back(w.Box("Back", {0, 0, 500, 500})),
        child(w.Box("Child", {50, 50, 200, 200}, back.GetComponent<RectTransform>())),
        front(w.Box("Front", {0, 0, 150, 150})) {}
  // Members are initialized in this order, whatever the constructor's list says. Child needs back
  // to exist as its parent, and front has to be created after back to be the later sibling that is
  // drawn on top.
  Image& back;
  Image& child;
  Image& front;
};

TEST(UiRaycast, FindsTheFrontMostTargetFirst) {
  struct Case {
    const char* what;
    std::function<void(EventsWorld&, Stack&)> change;
    std::string atOverlap;  // (100, 100): Front over Child over Back
    std::string atBack;     // (400, 400): Back alone
  };
  // Each change alters one thing about the stack. Where Front stops taking hits, the ray goes on
  // to Child, the next one behind it. Alpha 0 differs from blocksRaycasts: a fully faded Front is
  // still hit.
  const Case cases[] = {
      {"as built", [](EventsWorld&, Stack&) {}, "Front", "Back"},
      {"not a raycast target", [](EventsWorld&, Stack& s) { s.front.raycastTarget = false; }, "Child",
       "Back"},
      {"disabled graphic", [](EventsWorld&, Stack& s) { s.front.SetEnabled(false); }, "Child", "Back"},
      {"inactive object", [](EventsWorld&, Stack& s) { s.front.GameObject().SetActive(false); }, "Child",
       "Back"},
      {"a group that stops raycasts",
       [](EventsWorld&, Stack& s) {
         s.front.GameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
       },
       "Child", "Back"},
      {"a group that stops raycasts above a group that ignores it",
       [](EventsWorld&, Stack& s) {
         // Back's group covers its whole subtree, but the group on Child cuts that inheritance, so
         // Child stays hittable while Back does not. Front is taken out of the way so that Child
         // can show at (100, 100); at (400, 400) only Back is left, hence "nothing".
         s.back.GameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
         s.child.GameObject().AddComponent<CanvasGroup>().ignoreParentGroups = true;
         s.front.raycastTarget = false;
       },
       "Child", "nothing"},
      {"a group faded to alpha 0",
       [](EventsWorld&, Stack& s) { s.front.GameObject().AddComponent<CanvasGroup>().alpha = 0; }, "Front",
       "Back"},
      {"a disabled group stops nothing",
       [](EventsWorld&, Stack& s) {
         auto& group = s.front.GameObject().AddComponent<CanvasGroup>();
         group.blocksRaycasts = false;
         group.SetEnabled(false);
       },
       "Front", "Back"},
      {"a canvas of higher order, enabled earlier",
       [](EventsWorld& w, Stack&) {
         // The fixture's canvas was enabled first; the order decides, not the creation.
         GameObject& overlay = w.scene.CreateGameObject("Overlay");
         overlay.AddComponent<Canvas>();
         w.Box("Popup", {0, 0, 120, 120}, &overlay.AddComponent<RectTransform>());
         // The orders change after both canvases exist, so the raycast has to use the latest
         // values, 3 against -2. Popup ends at 120, which leaves Back as the hit at (400, 400).
         overlay.GetComponent<Canvas>()->sortingOrder = -1;
         w.canvas.sortingOrder = -2;
         overlay.GetComponent<Canvas>()->sortingOrder = 3;
       },
       "Popup", "Back"},
      {"a nested canvas draws with its outer one",
       [](EventsWorld& w, Stack& s) {
         // The 10 does not lift the inner canvas out of Back's place in the drawing order, so
         // Front, a later sibling of Back, is still hit first.
         GameObject& inner = w.scene.CreateGameObject("Inner", &s.back.Transform());
         inner.AddComponent<Canvas>().sortingOrder = 10;
         w.Box("Badge", {0, 0, 120, 120}, &inner.AddComponent<RectTransform>());
       },
       "Front", "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, because the changes are not undone.
    EventsWorld w;
    Stack stack(w);
    c.change(w, stack);
    EXPECT_EQ(w.HitName({100, 100}), c.atOverlap);
    EXPECT_EQ(w.HitName({400, 400}), c.atBack);
    EXPECT_EQ(w.HitName({700, 700}), "nothing");
  }
}

TEST_F(UiEventsTest, RaycastAllListsEveryHitFrontToBack) {
  Stack stack(*this);
  Box("Elsewhere", {600, 600, 100, 100});
  std::vector<GraphicHit> hits;
  events.RaycastAll({100, 100}, hits);
  std::vector<std::string> names;
  for (const GraphicHit& h : hits) names.push_back(h.graphic->GameObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Front", "Child", "Back"}));
  EXPECT_TRUE(events.IsOverUI({400, 10}));
  EXPECT_FALSE(events.IsOverUI({550, 10}));
  EXPECT_EQ(EventSystem::Current(), &events);

  touches.Script().Press({100, 100});
  scene.Frame(kFrame);
  EXPECT_TRUE(events.IsPointerOverUI());
  // The touch is still held from the press, so this checks that the answer follows the finger's
  // present position and not where it went down: x 550 is past Back's edge at 500.
  touches.Script().DragTo({550, 10}, 1);
  scene.Frame(kFrame);
  EXPECT_FALSE(events.IsPointerOverUI());
}

TEST_F(UiEventsTest, TouchesMakeDownUpClickAndDragSequences) {
  // A scrolling list (drags and clicks) holding a click-only item and a draggable knob, and a
  // click-only button on its own.
  Image& list = Box("List", {0, 0, 600, 600});
  Handler<Recorder>(list);
  Handler<ClickRecorder>(Box("Item", {100, 100, 200, 100}, list.GetComponent<RectTransform>()));
  Handler<Recorder>(Box("Knob", {400, 100, 100, 100}, list.GetComponent<RectTransform>()));
  Handler<ClickRecorder>(Box("Button", {700, 100, 200, 100}));

  struct Case {
    const char* what;
    std::function<void(TouchScript&)> script;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"tap",
       [](TouchScript& s) {
         s.Press({750, 150}).Hold(2).Release();
       },
       {"Button down", "Button up", "Button click"}},
      {"tap on the list itself",
       [](TouchScript& s) {
         s.Press({50, 50}).Release();
       },
       {"List down", "List up", "List click"}},
      {"a wobble under the drag threshold is still a tap",
       [](TouchScript& s) {
         // The finger moves by (5, 2), about 5.4 units, too little to start a drag, so List gets
         // nothing and Item keeps its click.
         s.Press({150, 150}).DragTo({155, 152}, 2).Release();
       },
       {"Item down", "Item up", "Item click"}},
      {"slid off before the release",
       [](TouchScript& s) {
         // The up goes to the object that was pressed, wherever the finger is by then; the click
         // also needs the release to land on it.
         s.Press({750, 150}).DragTo({1000, 1000}, 3).Release();
       },
       {"Button down", "Button up"}},
      {"pressed on nothing, released on the button",
       [](TouchScript& s) {
         s.Press({1000, 150}).DragTo({750, 150}, 2).Release();
       },
       {}},
      {"a scroll takes the touch from the item",
       [](TouchScript& s) {
         // Item has no drag handler, so the drag goes to its parent List. The first 50-unit step
         // is already past the threshold: Item gets its up without a click, then List begins. Each
         // of the two steps logs one drag, and the release only ends it.
         s.Press({150, 150}).DragTo({150, 250}, 2).Release();
       },
       {"Item down", "Item up", "List begin", "List drag", "List drag", "List end"}},
      {"canceled by the platform",
       [](TouchScript& s) {
         s.Press({150, 150}).Hold(1).Cancel();
       },
       {"Item down", "Item up"}},
      {"a dragged knob keeps its own press",
       [](TouchScript& s) {
         // Knob handles both the press and the drag, so starting the drag does not take the press
         // away. The release at y 170 is still inside its 100 to 200 span and therefore clicks,
         // before the drag ends. The held frame moves nothing and logs no second drag.
         s.Press({450, 150}).DragTo({450, 170}, 1).Hold(1).Release();
       },
       {"Knob down", "Knob begin", "Knob drag", "Knob up", "Knob click", "Knob end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one set of boxes, so each starts with an empty log, and each script ends in
    // a release or a cancel to leave no press behind.
    log.clear();
    c.script(touches.Script());
    Play();
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(events.PressedObject(), nullptr);
  }
}

TEST_F(UiEventsTest, ASecondEventSystemDeliversNothing) {
  Handler<ClickRecorder>(Box("Button", {0, 0, 200, 200}));
  // Were both systems to deliver, each line would appear twice in the log.
  scene.CreateGameObject("Spare").AddComponent<EventSystem>();
  touches.Script().Press({100, 100}).Release();
  Play();
  EXPECT_EQ(log, (std::vector<std::string>{"Button down", "Button up", "Button click"}));
}

TEST_F(UiEventsTest, SwitchingTheEventSystemOffEndsThePressOnce) {
  Image& button = Box("Button", {0, 0, 200, 200});
  Handler<ClickRecorder>(button);
  touches.Script().Press({100, 100}).Hold(1);
  Play();
  EXPECT_EQ(events.PressedObject(), &button.GameObject());
  // Switching off while the finger is down must give the button its up at once and without a
  // click. The release that follows reaches no system, so a second "Button up" would fail the
  // comparison.
  events.SetEnabled(false);
  touches.Script().Release();
  Play();
  EXPECT_EQ(log, (std::vector<std::string>{"Button down", "Button up"}));
  EXPECT_EQ(EventSystem::Current(), nullptr);
}

// The button spans 100 to 300 across and 100 to 200 up. Image is declared before button because
// the button is added to the image's object.
class UiWidgetsTest : public UiEventsTest {
 public:
  UiWidgetsTest()
      : image(Box("Button", {100, 100, 200, 100})), button(image.GameObject().AddComponent<Button>()) {
    button.onClick.Add([this] { ++clicks; });
    button.pressedScale = 0.9f;
  }
  Image& image;
  Button& button;
  int clicks = 0;
};

TEST_F(UiWidgetsTest, ButtonTintsAndShrinksWhilePressedAndClicksOnRelease) {
  image.color = {1, 0, 0, 1};
  touches.Script().Press({200, 150}).Hold(1);
  Play();
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(image.Tint(), button.pressedColor);
  EXPECT_EQ(image.color, (Color{1, 0, 0, 1})) << "the designer's colour stays";
  UIMesh mesh;
  canvas.BuildMesh(mesh);
  ASSERT_EQ(mesh.Vertices().size(), 4u);
  // Box puts the pivot at the lower-left corner (100, 100), so the upper-right vertex comes to 100
  // + 200 * 0.9 = 280 and 100 + 100 * 0.9 = 190.
  EXPECT_EQ(mesh.Vertices()[2].position, (Vector2{280, 190})) << "drawn shrunk about its pivot";
  // A release near the edge, outside the shrunk picture, still lands on the button.
  touches.Script().DragTo({295, 195}, 1).Release();
  Play();
  // The finger moved by (95, 45), far enough for a drag, but nothing under it takes drags, so the
  // press survives and still clicks.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(image.Tint(), button.normalColor);
  mesh.Clear();
  canvas.BuildMesh(mesh);
  EXPECT_EQ(mesh.Vertices()[2].position, (Vector2{300, 200}));
}

TEST_F(UiWidgetsTest, ButtonThatIsNotInteractableBlocksButNeverClicks) {
  struct Case {
    const char* what;
    std::function<void(UiWidgetsTest&)> lock;
  };
  const Case cases[] = {
      {"its own flag", [](UiWidgetsTest& t) { t.button.interactable = false; }},
      {"a group above",
       [](UiWidgetsTest& t) { t.canvas.GameObject().AddComponent<CanvasGroup>().interactable = false; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiWidgetsTest& t = *this;
    c.lock(t);
    touches.Script().Press({200, 150}).Hold(1).Release();
    Play();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(image.Tint(), button.disabledColor);
    EXPECT_TRUE(events.IsOverUI({200, 150})) << "a locked button still keeps the touch off the game";
    button.Click();
    EXPECT_EQ(clicks, 0);
    // Both locks are lifted here so the next case starts unlocked. In the first case the canvas
    // has no group yet, hence the null check. No touch happens before the tint is read, so
    // unlocking alone must bring the normal colour back.
    button.interactable = true;
    if (auto* group = canvas.GetComponent<CanvasGroup>()) group->interactable = true;
    scene.Frame(kFrame);
    EXPECT_EQ(image.Tint(), button.normalColor);
  }
}

TEST_F(UiWidgetsTest, ToggleFlipsOnEachTapAndShowsItsGraphics) {
  Image& box = Box("Toggle", {400, 100, 100, 100});
  Image& check = Box("Check", {0, 0, 100, 100}, box.GetComponent<RectTransform>());
  Image& cross = Box("Cross", {0, 0, 100, 100}, box.GetComponent<RectTransform>());
  // Both pictures cover the whole box; with their raycasts off, the taps land on the box that
  // carries the toggle.
  check.raycastTarget = cross.raycastTarget = false;
  auto& toggle = box.GameObject().AddComponent<Toggle>();
  toggle.graphic = &check;
  toggle.offGraphic = &cross;
  std::vector<bool> values;
  toggle.onValueChanged.Add([&](bool on) { values.push_back(on); });
  // Starts the toggle on without an event, which is why the first recorded value is the false from
  // the first tap. The two graphics must follow all the same.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.Enabled());
  EXPECT_FALSE(cross.Enabled());

  touches.Script().Press({450, 150}).Release().Wait(1).Press({450, 150}).Release();
  Play();
  EXPECT_EQ(values, (std::vector<bool>{false, true}));
  EXPECT_TRUE(toggle.IsOn());

  toggle.SetIsOn(false);
  toggle.SetIsOn(false);
  EXPECT_EQ(values, (std::vector<bool>{false, true, false})) << "no event without a change";
  EXPECT_FALSE(check.Enabled());
  EXPECT_TRUE(cross.Enabled());

  toggle.interactable = false;
  touches.Script().Press({450, 150}).Release();
  Play();
  EXPECT_FALSE(toggle.IsOn());
}

}  // namespace
