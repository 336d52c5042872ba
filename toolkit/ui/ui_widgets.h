#pragma once
// Small UI components of the toolkit, one job each.
//
//   UIInputBlocker         — a marker: a touch that starts on its object's graphic is the UI's
//                            (UIUtils::IsInputBlocked), even without a button there
//   UITouchable            — an invisible touch area: draws nothing, takes every touch inside
//                            its rectangle
//   UINonDrawingGraphic    — draws nothing; touches hit it as any graphic (raycastTarget holds)
//   UIToggleOffGraphic     — shows offGraphic's object exactly while its toggle is off
//   UIAlignToWorldPosition — keeps its element over a world point (once, or every frame with
//                            keepAligned)
//   UIAlignToWorldTarget   — the same over a transform that may move

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Vorn::Toolkit::UI {

class UIInputBlocker : public Engine::Component {
 public:
  static void Reflect(Engine::Fields<UIInputBlocker>&) {}
};

class UITouchable : public Engine::Graphic {
 public:
  static void Reflect(Engine::Fields<UITouchable>& f) { f.Inherit<Engine::Graphic>(); }
};

class UINonDrawingGraphic : public Engine::Graphic {
 public:
  static void Reflect(Engine::Fields<UINonDrawingGraphic>& f) { f.Inherit<Engine::Graphic>(); }
};

class UIToggleOffGraphic : public Engine::Component {
 public:
  Engine::Ref<Engine::Graphic> offGraphic;
  Engine::Ref<Engine::Toggle> toggle;

  void Awake() override;
  void OnDestroy() override;
  void OnValueChanged(bool isOn);

  static void Reflect(Engine::Fields<UIToggleOffGraphic>& f) {
    f.Field("offGraphic", &UIToggleOffGraphic::offGraphic).Field("toggle", &UIToggleOffGraphic::toggle);
  }

 private:
  Engine::ListenerId listener_ = 0;
};

class UIAlignToWorldPosition : public Engine::Component {
 public:
  Engine::Vector3 targetPosition{0, 0, 0};
  bool keepAligned = false;
  Engine::Ref<Engine::RectTransform> rectTransform;

  void AlignNow();
  void Start() override;
  void Update() override;

  static void Reflect(Engine::Fields<UIAlignToWorldPosition>& f) {
    f.Field("targetPosition", &UIAlignToWorldPosition::targetPosition)
        .Field("keepAligned", &UIAlignToWorldPosition::keepAligned)
        .Method("AlignNow", &UIAlignToWorldPosition::AlignNow);
  }
};

class UIAlignToWorldTarget : public Engine::Component {
 public:
  Engine::Ref<Engine::Transform> target;
  bool keepAligned = false;
  Engine::Ref<Engine::RectTransform> rectTransform;

  void Start() override;
  void Update() override;

  static void Reflect(Engine::Fields<UIAlignToWorldTarget>& f) {
    f.Field("target", &UIAlignToWorldTarget::target).Field("keepAligned", &UIAlignToWorldTarget::keepAligned);
  }

 private:
  void Align();
};

}  // namespace Vorn::Toolkit::UI
