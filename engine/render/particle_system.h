#pragma once
// ParticleSystem: CPU-simulated particles drawn as camera-facing quads, enough for crush puffs,
// confetti at the win and a death burst.
//
//   Play / Stop(clear) / Clear / Emit(n) — Stop ends emission; live particles fade out unless
//                                          cleared
//   IsPlaying / IsEmitting / ParticleCount
//   main       — duration, loop, playOnAwake, startLifetime, startSpeed, startSize (a number or
//                [min, max] picked per particle), startColor (or startColorChoices, one picked
//                per particle: confetti), gravityModifier, maxParticles, simulationSpace
//   emission   — rateOverTime per second and bursts {time, count, cycles, interval}
//   shape      — "Cone" (around local +y, so puffs rise), "Sphere", "Hemisphere"; angle, radius
//   colorOverLifetime — keys {time 0..1, color} multiplying the start colour
//   sizeOverLifetime  — a curve over 0..1 multiplying the start size
//   material, mesh    — what each particle is drawn with ("quad" by default)
//   sortingLayerName, sortingOrder — draw order, as for mesh renderers
//
// Playing on awake means on every enable, so a pooled effect plays again each time it is taken
// from its pool; disabling clears it. The particle buffer holds maxParticles from Play on, so a
// playing system allocates nothing per frame. Draws come from the scene's global generator, so
// a run is reproducible.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation_curve.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/reflect.h"
#include "engine/render/material.h"

namespace Engine {

// A value picked uniformly in [min, max] for each particle; JSON: 2.5 or [1, 3].
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float value) : min(value), max(value) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

template <>
struct FieldTraits<MinMaxFloat> {
  static void Read(const Json& j, MinMaxFloat& v, ReadContext& ctx);
  static void Copy(MinMaxFloat& d, const MinMaxFloat& s, const CloneMap&) { d = s; }
};

enum class ParticleSimulationSpace : int32_t { Local = 0, World = 1 };
enum class ParticleShapeType : int32_t { Cone = 0, Sphere = 1, Hemisphere = 2 };

template <>
struct EnumNames<ParticleSimulationSpace> {
  static std::vector<std::pair<std::string_view, ParticleSimulationSpace>> Names() {
    return {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}};
  }
};
template <>
struct EnumNames<ParticleShapeType> {
  static std::vector<std::pair<std::string_view, ParticleShapeType>> Names() {
    return {{"Cone", ParticleShapeType::Cone},
            {"Sphere", ParticleShapeType::Sphere},
            {"Hemisphere", ParticleShapeType::Hemisphere}};
  }
};

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  MinMaxFloat startLifetime{5};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{1};
  Color startColor = Color::White();
  std::vector<Color> startColorChoices;
  float gravityModifier = 0;
  int32_t maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::World;

  // One constant colour for every particle emitted from now on.
  void SetStartColor(const Color& c);

  static void Reflect(Fields<ParticleMainModule>& f);
};

struct ParticleBurst {
  float time = 0;
  int32_t count = 10;
  int32_t cycles = 1;
  float interval = 0.01f;
  static void Reflect(Fields<ParticleBurst>& f);
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  static void Reflect(Fields<ParticleEmissionModule>& f);
};

struct ParticleShapeModule {
  ParticleShapeType shapeType = ParticleShapeType::Cone;
  float angle = 25;
  float radius = 1;
  static void Reflect(Fields<ParticleShapeModule>& f);
};

struct ParticleColorKey {
  float time = 0;
  Color color = Color::White();
  static void Reflect(Fields<ParticleColorKey>& f);
};

struct ParticleColorOverLifetime {
  bool enabled = false;
  std::vector<ParticleColorKey> keys;  // increasing time; held flat outside them
  Color Evaluate(float t) const;
  static void Reflect(Fields<ParticleColorOverLifetime>& f);
};

struct ParticleSizeOverLifetime {
  bool enabled = false;
  AnimationCurve size;
  static void Reflect(Fields<ParticleSizeOverLifetime>& f);
};

struct Particle {
  Vector3 position{0};  // world or local, as the system simulates
  Vector3 velocity{0};
  Color startColor = Color::White();
  float startSize = 1;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  // The most a designer may ask for; keeps a typo from reserving gigabytes.
  static constexpr int32_t kParticleLimit = 100000;

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  Ref<Material> material;
  std::string mesh = "quad";
  std::string sortingLayerName = "Default";
  int32_t sortingOrder = 0;

  void Play();
  // Takes the storage of a full system now rather than at the first play.
  void ReserveStorage();
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  float Time() const { return time_; }  // seconds into the current cycle

  const std::vector<Particle>& Particles() const { return particles_; }
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;
  Vector3 WorldPosition(const Particle& p) const;

  // Advances by dt seconds; Update calls it with the frame's game time.
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;
  void ReserveRoom(Engine::Scene& scene, std::size_t count) override;
  void Update() override;

  static void Reflect(Fields<ParticleSystem>& f);

 private:
  friend struct ParticleSystemSlot;
  void EmitBursts(float from, float to);
  void EmitOne();
  int32_t Capacity() const;

  std::vector<Particle> particles_;
  float time_ = 0;
  float rateCarry_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  int32_t registrySlot_ = -1;
};

}  // namespace Engine
