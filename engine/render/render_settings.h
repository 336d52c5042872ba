#pragma once
// RenderSettings: the current scene's fog, sky box, ambient light and shadow reach.
//
//   Fog / SetFog                     — linear fog on or off (off in a fresh scene)
//   FogColor, FogStartDistance, FogEndDistance — grey, 0 and 300 in a fresh scene
//   Skybox / SetSkybox               — the sky material (not owned: the ambiance controller
//                                      owns its sky copy); none draws the camera's background
//   AmbientLight                     — what lights the side turned away from the sun
//   ShadowDistance                   — how far ahead of the camera the sun's shadows reach;
//                                      40 in a fresh scene, never below 1
//
// Values live in the scene (Scene::Statics), so each scene and test starts from the defaults.
// Without a current scene the defaults are reported and setters do nothing.

#include "engine/math.h"

namespace Engine {

class Material;

class RenderSettings {
 public:
  static bool Fog();
  static void SetFog(bool enabled);
  static Color FogColor();
  static void SetFogColor(const Color& c);
  static float FogStartDistance();
  static void SetFogStartDistance(float distance);
  static float FogEndDistance();
  static void SetFogEndDistance(float distance);
  static Material* Skybox();
  static void SetSkybox(Material* material);
  static Color AmbientLight();
  static void SetAmbientLight(const Color& c);
  static float ShadowDistance();
  static void SetShadowDistance(float distance);
};

}  // namespace Engine
