/*
 * Answers time queries from one shared clock pointer, which SetCurrent swaps without taking
 * ownership. With no clock installed the getters give the values of a fresh Clock and the setters
 * do nothing.
 */
#include "engine/time.h"

namespace Engine {
namespace {
Clock* g_current = nullptr;
}  // namespace

Clock* Clock::Current() {
  return g_current;
}
void Clock::SetCurrent(Clock* clock) {
  g_current = clock;
}

float Time::GameTime() {
  return g_current ? static_cast<float>(g_current->time) : 0.0f;
}
float Time::DeltaTime() {
  return g_current ? g_current->deltaTime : 0.0f;
}
float Time::UnscaledTime() {
  return g_current ? static_cast<float>(g_current->unscaledTime) : 0.0f;
}
float Time::UnscaledDeltaTime() {
  return g_current ? g_current->unscaledDeltaTime : 0.0f;
}
float Time::TimeScale() {
  return g_current ? g_current->timeScale : 1.0f;
}
// A negative scale is stored as 0, so it stops game time.
void Time::SetTimeScale(float scale) {
  if (g_current) g_current->timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() {
  return g_current ? g_current->fixedDeltaTime : 0.02f;
}
// A step of zero or less is ignored and the previous one stays.
void Time::SetFixedDeltaTime(float step) {
  if (g_current && step > 0) g_current->fixedDeltaTime = step;
}
int64_t Time::FrameCount() {
  return g_current ? g_current->frameCount : 0;
}

}  // namespace Engine
