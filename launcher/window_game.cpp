#include "launcher/window_game.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/window/frame_pacer.h"
#include "gameflow/core_controller.h"
#include "launcher/autopilot.h"
#include "launcher/chain_shell.h"
#include "launcher/desktop_output.h"
#include "launcher/game_session.h"
#include "ui/ui_sample.h"

namespace Launcher {

int RunWindowGame(const WindowGameOptions& options, Engine::AssetDatabase& db) {
  std::string error;
  auto output = DesktopOutput::Open(options.window, error);
  if (!output) {
    std::cerr << "tiltcrush: " << error << "\n";
    return 1;
  }
  Autopilot pilot;
  pilot.tapsScreens = options.startLevel < 0;
  Engine::TouchSource& touches =
      options.autoplay ? static_cast<Engine::TouchSource&>(pilot) : output->Window().Touches();
  SessionOptions sessionOptions;
  sessionOptions.seed = options.seed;
  sessionOptions.render = true;
  sessionOptions.renderBackend = &output->Backend();
  sessionOptions.desktopAudio = true;
  int result = 0;
  {
    GameSession session(db, touches, sessionOptions);
    if (!session.Ready()) return 1;
    const bool sample = !options.sample.empty();
    if (sample && !BuildUISample(session.Scene(), db)) {
      std::cerr << "tiltcrush: the UI sample needs the sprite ui/textures/Rounded\n";
      return 1;
    }
    output->Attach(session.Scene());
    // A person plays through the screens: the main menu over the saved level, and its buttons;
    // so does the autopilot, which taps them. A chosen first level is started here, and the
    // levels after it too.
    const bool chained = !sample && options.startLevel >= 0;
    int started = 0;
    session.Core().onGameStarted.Add([&started] { ++started; });
    ChainShell shell(session);
    if (chained) shell.Begin(options.startLevel);

    // A screenshot must not depend on the machine's speed: those runs use the fixed step.
    const bool fixedStep = !options.screenshot.empty();
    Engine::Window& window = output->Window();
    Engine::FramePacer pacer;
    for (int64_t frame = 0; options.frames < 0 || frame < options.frames;) {
      if (window.ShouldClose()) break;
      if (options.levels >= 0 && (chained ? shell.LevelsStarted() : started) > options.levels) break;
      if (!window.Drawable()) {
        // Minimised: nothing is drawn and the game waits, as a phone game in the background.
        window.WaitEvents(0.25);
        pacer.Restart();
        continue;
      }
      // Paced either way, so what is heard keeps time with what is shown.
      const float measured = static_cast<float>(pacer.Wait());
      const float dt = fixedStep ? session.Loop().FrameStep() : measured;
      session.Step(dt);
      if (chained) shell.AfterFrame(dt);
      ++frame;
      if (frame == options.frames && !options.screenshot.empty()) {
        if (output->Screenshot(options.screenshot, error)) {
          const Engine::Renderer* renderer = Engine::Renderer::Find(session.Scene());
          std::printf(
              "tiltcrush: screenshot of frame %lld written to %s (%d draw calls, %d of them UI, %d "
              "instances)\n",
              static_cast<long long>(frame), options.screenshot.c_str(),
              renderer ? renderer->DrawCallsLastFrame() : 0, renderer ? renderer->UIDrawCallsLastFrame() : 0,
              renderer ? renderer->InstancesLastFrame() : 0);
        } else {
          std::cerr << "tiltcrush: " << error << "\n";
          result = 1;
        }
      }
      output->Present();
    }
    output->Detach();
  }
  return result;
}

}  // namespace Launcher
