#pragma once
// The screen the game draws on, as the current scene sees it.
//
//   Screen::Width / Height  — pixels; a fresh scene starts in portrait at 1080 x 1920
//   Screen::Dpi             — dots per inch; 420 by default, a common phone of that size
//   Screen::SetResolution   — the window calls it when its size changes; tests use it to play
//                             on other screens
//   Orientation / autorotation — what the platform may do when the device turns
//
// The values live in the scene (Scene::Statics), so every test or run starts on the same
// screen. Without a current scene the defaults are reported and setters do nothing. Changing
// the orientation does not swap width and height: the window reports the real size.

namespace Engine {

enum class ScreenOrientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation,
};

class Screen {
 public:
  static constexpr int kDefaultWidth = 1080;
  static constexpr int kDefaultHeight = 1920;
  static constexpr float kDefaultDpi = 420;

  static int Width();
  static int Height();
  static float Dpi();
  // A size that is not positive on both axes is refused with a warning: code divides by it.
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);  // ignored unless positive

  static ScreenOrientation Orientation();
  static void SetOrientation(ScreenOrientation orientation);
  // Which orientations AutoRotation may turn to; all four are allowed by default.
  static bool AllowsAutorotation(ScreenOrientation orientation);
  static void SetAutorotation(ScreenOrientation orientation, bool allowed);
};

}  // namespace Engine
