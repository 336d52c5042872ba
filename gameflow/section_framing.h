#pragma once
// SectionFraming: the lens work of the follow camera. The rig follows the ball (CamController);
// this object, between the rig and the camera, places the camera so that the current section's
// width fills `fill` of the screen's width at the ball's row, whatever the screen's shape, with
// the ball at `ballRow` (-1 the bottom of the screen, +1 the top) and the board ahead of it.
// Along the board it keeps the view on the board: the bottom of the screen never shows what lies
// behind the board's back edge, and the top stops at its front edge as the ball nears the end,
// while the ball stays between `lowestRow` and `highestRow`. Across, the view stays on the
// board's middle, so the board never slides off a side of a narrow screen.
//
// The camera's pitch is its own rotation about x and its lens its field of view; the camera
// keeps its local position, so shakes animated on it still play on top.

#include "engine/engine.h"
#include "engine/render/camera.h"

class Section;

class SectionFraming : public Engine::Component {
 public:
  Engine::Ref<Engine::Camera> cam;
  float fill = 0.95f;
  float ballRow = -0.4f;
  float lowestRow = -0.85f;
  float highestRow = -0.05f;

  // Places this object for the rig's current position over the section.
  void Frame(Section* section);
  // The section in world x (its floor) and z (floor and walls): what the view is fitted to.
  struct Extent {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    float groundY = 0;
    bool valid = false;
  };
  static Extent Measure(Section& section);
  const Extent& Measured() const { return extent_; }

  static void Reflect(Engine::Fields<SectionFraming>& f) {
    f.Field("cam", &SectionFraming::cam)
        .Field("fill", &SectionFraming::fill)
        .Field("ballRow", &SectionFraming::ballRow)
        .Field("lowestRow", &SectionFraming::lowestRow)
        .Field("highestRow", &SectionFraming::highestRow);
  }

 private:
  Engine::Ref<Section> measured_;
  Extent extent_;
  Engine::Vector3 measuredAt_{0};
  Engine::Vector3 measuredScale_{1};
};
