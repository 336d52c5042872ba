#pragma once
// EventSystem: turns the first touch into pointer events on UI elements.
//
// Each frame it reads Input's first touch and finds what lies under it: the graphics of every
// root canvas, front to back (higher sorting orders first, and within a canvas the last drawn
// first), that are raycast targets, enabled, active in the hierarchy and not below a canvas
// group that stops raycasts. The front-most hit decides:
//
//   touch begins   -> OnPointerDown on the nearest handler at or above the hit object; the
//                     pressed object is that handler's, else the nearest click handler's
//   touch moves    -> once it has moved dragThreshold pixels from where it began, OnBeginDrag
//                     on the nearest drag handler, then OnDrag on every move; a drag taken by
//                     another object than the pressed one releases the press (no click)
//   touch ends     -> OnPointerUp on the pressed object; OnPointerClick on it when the touch
//                     ends over the same click handler; OnEndDrag when dragging
//   touch canceled -> OnPointerUp and OnEndDrag, never a click
//
// Handlers are components implementing the interfaces below; only active and enabled ones
// receive events, and every handler of the interface on the chosen object receives it. Only
// the first enabled event system of a scene handles the touch.
//
// IsOverUI(point) answers whether a screen point lies over a graphic that takes touches: what
// the gameplay asks so that a touch starting on a button does not tilt the level.
// Processing and the queries allocate nothing once the hit list has grown to its size.

#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"

namespace Engine {

class Canvas;
class Graphic;

struct PointerEventData {
  Vector2 position{0, 0};             // screen pixels, bottom-left origin
  Vector2 delta{0, 0};                // since the previous event of this touch
  Vector2 pressPosition{0, 0};        // where the touch began
  Engine::GameObject* hit = nullptr;  // the front-most object under the pointer, if any
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& event) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& event) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& event) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& event) = 0;
};

struct GraphicHit {
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
};

class EventSystem : public Component {
 public:
  float dragThreshold = 10;  // pixels

  // The enabled event system of the current scene, the first enabled one when there are
  // several; nullptr without one.
  static EventSystem* Current();

  // Every graphic under the point, front to back, into out (cleared first).
  void RaycastAll(Vector2 screenPoint, std::vector<GraphicHit>& out);
  // The front-most graphic under the point; nullptr when none.
  Graphic* Raycast(Vector2 screenPoint);
  bool IsOverUI(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }
  // Whether the first touch is down over the UI.
  bool IsPointerOverUI();

  // The object holding the current press, and the one being dragged; nullptr when none.
  Engine::GameObject* PressedObject() const { return pressed_.Get(); }
  Engine::GameObject* DraggedObject() const { return dragging_ ? drag_.Get() : nullptr; }

  // One frame of the pointer; Update feeds it Input's first touch. A default Touch means no
  // touch: a press still held then ends as a cancel.
  void Process(const Touch& touch);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(Fields<EventSystem>& f);

 private:
  void Begin(const Touch& touch);
  void Move(const Touch& touch);
  void End(const Touch& touch, bool canceled);
  Engine::GameObject* HitObject(Vector2 screenPoint);

  Ref<Engine::GameObject> pressed_;
  Ref<Engine::GameObject> drag_;
  bool tracking_ = false;
  bool dragging_ = false;
  bool eligibleForClick_ = false;
  Vector2 pressPosition_{0, 0};
  Vector2 lastPosition_{0, 0};
  std::vector<GraphicHit> hits_;
};

}  // namespace Engine
