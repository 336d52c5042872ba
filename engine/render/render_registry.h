#pragma once
// What the renderer draws and lights with, per scene: the enabled renderers, particle systems,
// cameras and lights. Components enter it when enabled on an active object and leave when
// disabled, so a frame walks only what can be seen, never the whole hierarchy.
// Engine-internal: game code goes through the components.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

class Scene;
class MeshRenderer;
class ParticleSystem;
class Camera;
class Light;
class PackedRenderers;

namespace detail {

// Swap-remove lists; each member keeps its own slot so leaving costs O(1).
template <class T>
struct SlotList {
  std::vector<T*> items;
  std::size_t room = 0;  // room asked for members to come, added up
  void Reserve(std::size_t count) {
    room += count;
    items.reserve(items.size() + room);
  }
  void Add(T* item, int32_t& slot) {
    if (slot >= 0) return;
    slot = static_cast<int32_t>(items.size());
    items.push_back(item);
  }
  template <class SlotOf>
  void Remove(int32_t& slot, SlotOf slotOf) {
    if (slot < 0) return;
    T* last = items.back();
    items[static_cast<std::size_t>(slot)] = last;
    slotOf(*last) = slot;
    items.pop_back();
    slot = -1;
  }
};

struct RenderRegistry {
  SlotList<MeshRenderer> meshRenderers;
  SlotList<ParticleSystem> particleSystems;
  // The most particles the pools' particle systems may show at once, all of them out: the
  // renderer's lists take room for them ahead of the first burst.
  std::size_t particleRoom = 0;
  // Lists of renderers drawn packed (a crowd's); their renderers are not in meshRenderers.
  std::vector<PackedRenderers*> packed;
  // Cameras and lights keep enabling order (the first enabled camera is the main one), and
  // there are few of them.
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
};

RenderRegistry& RenderRegistryOf(Scene& scene);

}  // namespace detail
}  // namespace Engine
