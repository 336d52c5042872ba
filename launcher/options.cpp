#include "launcher/options.h"

#include <charconv>
#include <string_view>

namespace Launcher {
namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

const char* Usage() {
  return "usage: tiltcrush [options]\n"
         "  --headless          run without a window (fixed frame step)\n"
         "  --frames N          stop after N frames\n"
         "  --check-assets      load every asset, instantiate every template, report problems\n"
         "  --assets DIR        read assets from DIR instead of the project's assets/\n"
         "  --data-dir DIR      keep saved data and preferences in DIR\n"
         "  --seed N            seed of the level generator and the global random generator\n"
         "  --autoplay          the autopilot plays (with --levels N, from --start-level I)\n"
         "  --levels N          how many levels to play\n"
         "  --start-level I     the first level index to play (0 is level 1)\n"
         "  --bench-crowd N     one section with N characters, a circular drag; prints frame costs\n"
         "  --help              this text\n";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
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
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        error = "--frames needs a non-negative number";
        return std::nullopt;
      }
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--levels" || arg == "--start-level" || arg == "--bench-crowd") {
      if (!value(v)) return std::nullopt;
      int64_t& target = arg == "--levels" ? o.levels : arg == "--start-level" ? o.startLevel : o.benchCrowd;
      if (!ParseNumber(v, target) || target < 0) {
        error = std::string(arg) + " needs a non-negative number";
        return std::nullopt;
      }
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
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
  return o;
}

}  // namespace Launcher
