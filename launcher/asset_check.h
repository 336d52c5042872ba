#pragma once
// The designers' asset check: loads every asset, instantiates every template once in a
// headless scene and runs a frame, and reports every problem found on the way.

#include <functional>
#include <ostream>
#include <string>

namespace Engine {
class AssetDatabase;
class Scene;
class Transform;
}  // namespace Engine

namespace Launcher {

// Builds what a template expects above it in a real game (the tuning provider, ...) and returns
// the parent to instantiate under; may return nullptr for the scene root.
using HostBuilder = std::function<Engine::Transform*(Engine::Scene&, Engine::AssetDatabase&)>;

// Returns the number of problems; each is printed on its own line to out.
int CheckAssets(const std::string& folder, const HostBuilder& host, std::ostream& out);

}  // namespace Launcher
