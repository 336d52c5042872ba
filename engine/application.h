#pragma once
// Application-wide settings the game sets at start-up.
//
//   TargetFrameRate — frames per second the window's loop aims for (60 by default; the headless
//                     runner ignores it and uses its fixed frame step)

namespace Engine {

class Application {
 public:
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);  // 0 or less: as fast as the display allows
};

}  // namespace Engine
