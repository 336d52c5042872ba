/*
 * Turns the command line into an Options value, or into nullopt with the reason in error. One pass
 * goes over the arguments from left to right; an option with a value takes the argument after it,
 * and numbers go through ParseNumber. A value is checked where it is read, while a rule that joins
 * several options waits until the pass is over, because they may come in any order. When an option
 * is repeated, the last one wins.
 */
#include "launcher/options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/app_controller.h"

namespace Launcher {
namespace {
// Accepts the text only if all of it is one number that fits T. "12x" stops at the x and fails the
// end test, while empty text, a leading space or plus sign, and an overflow fail in from_chars.
// The caller should use out only after true, since "12x" has already stored 12 in it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// The pieces join into a single string literal, so the pointer stays valid for the whole run and
// nobody frees it.
const char* Usage() {
  return "usage: tiltcrush [options]\n"
         "  (no options)        open the window on the main menu over the saved level\n"
         "  --headless          run without a window or sound (fixed frame step)\n"
         "  --frames N          stop after N frames\n"
         "  --screenshot FILE   write the window's last frame (of --frames N) to a PNG file\n"
         "  --sample ui         show the UI sample (every widget) over the game's background\n"
         "  --size WxH          the window's size in pixels (540x960 by default)\n"
         "  --check-assets      load every asset, instantiate every template, report problems\n"
         "  --assets DIR        read assets from DIR instead of the project's assets/\n"
         "  --data-dir DIR      keep saved data and preferences in DIR\n"
         "  --seed N            seed of the level generator and the global random generator\n"
         "  --autoplay          the autopilot plays, in the window or with --headless\n"
         "  --levels N          how many levels to play (1 by default with --headless)\n"
         "  --report-memory     with --headless --autoplay: resident memory at the start, after the\n"
         "                      first level and after the last (a soak: --levels 2000)\n"
         "  --start-level I     the first level index to play (0 is level 1)\n"
         "  --bench-crowd N     one section with N characters, a swinging drag that keeps the ball in\n"
         "                      the crowd; prints frame costs\n"
         "                      (in the window also the draw calls; --headless for the game alone)\n"
         "  --content-report    with --headless: the autopilot plays --levels N (100) levels on the\n"
         "                      first try, four times each, and prints per band the crowd size,\n"
         "                      the sections drawn, the win rate and the game time (from\n"
         "                      --start-level on: one band alone)\n"
         "  --gather            with --bench-crowd --headless: also gather what would be drawn\n"
         "  --help              this text\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the next argument whatever it looks like, which lets "--seed -5" through with its
    // dash. Moving i on keeps the loop from reading the value as an option of its own.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--check-assets") {
      o.checkAssets = true;
    } else if (arg == "--content-report") {
      o.contentReport = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // 0 passes here, and each mode decides what it means.
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames needs a non-negative number";
        return std::nullopt;
      }
    } else if (arg == "--gather") {
      o.gather = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--report-memory") {
      o.reportMemory = true;
    } else if (arg == "--levels" || arg == "--start-level" || arg == "--bench-crowd") {
      // The three options share one 64-bit parse and one lower bound, then part ways by name
      // below.
      if (!value(v)) return std::nullopt;
      int64_t number = 0;
      if (!ParseNumber(v, number) || number < 0) {
        error = std::string(arg) + " needs a non-negative number";
        return std::nullopt;
      }
      if (arg == "--levels") o.levels = number;
      if (arg == "--start-level") {
        // The bound is inclusive: kMaxLevelIdx itself is accepted. It applies to the zero-based
        // index, not to the level number shown to the player.
        if (number > AppController::kMaxLevelIdx) {
          error = "--start-level needs a level index up to " + std::to_string(AppController::kMaxLevelIdx);
          return std::nullopt;
        }
        o.startLevel = number;
      }
      if (arg == "--bench-crowd") o.benchCrowd = number;
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      o.screenshot = std::string(v);
    } else if (arg == "--sample") {
      if (!value(v)) return std::nullopt;
      if (v != "ui") {
        error = "--sample knows only ui";
        return std::nullopt;
      }
      o.sample = std::string(v);
    } else if (arg == "--size") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x, so "540x960" gives 540 and 960. In "540x960x2" the second part is
      // "960x2", which ParseNumber refuses, and "x960" fails on its empty first part. The size
      // limits are tested last, once both numbers have been read.
      const std::size_t x = v.find('x');
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
          !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 16 || o.windowHeight < 16 ||
          o.windowWidth > 8192 || o.windowHeight > 8192) {
        error = "--size needs WIDTHxHEIGHT, each from 16 to 8192";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      // The 32-bit type sets the range, so 3000000000 is refused while negative seeds are fine.
      // The option is assigned only after a good parse, and until then it stays unset for the
      // callers' value_or.
      int32_t seed = 0;
      if (!ParseNumber(v, seed)) {
        error = "--seed needs a 32-bit integer";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assetsFolder = std::string(v);
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = std::string(v);
    } else {
      error = "unknown option " + std::string(arg);
      return std::nullopt;
    }
  }
  // Tested after the loop so that --screenshot may stand before --frames. The picture is of the
  // last frame, so a run needs a positive frame count to have one.
  if (!o.screenshot.empty() && (o.headless || o.frames <= 0)) {
    error = "--screenshot needs the window and --frames N";
    return std::nullopt;
  }
  return o;
}

}  // namespace Launcher
