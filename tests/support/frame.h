#pragma once
// One display frame at 60 Hz: the step the interface's tests advance their scenes by.

namespace TestSupport {

inline constexpr float kFrame = 1.0f / 60;

}  // namespace TestSupport
