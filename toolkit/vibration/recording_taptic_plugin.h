#pragma once
// iOS haptics functions for tests: writes down every call ("_tapticImpact(2)") and answers
// _tapticIsSupport with isSupport.

#include <string>
#include <vector>

#include "toolkit/vibration/ios_taptic_plugin.h"

namespace Vorn::Toolkit {

class RecordingTapticPlugin final : public IosTapticPlugin {
 public:
  bool isSupport = true;

  const std::vector<std::string>& Calls() const { return calls_; }

  void _tapticNotification(int32_t type) override {
    calls_.push_back("_tapticNotification(" + std::to_string(type) + ")");
  }
  void _tapticImpact(int32_t style) override {
    calls_.push_back("_tapticImpact(" + std::to_string(style) + ")");
  }
  void _tapticSelection() override { calls_.push_back("_tapticSelection()"); }
  bool _tapticIsSupport() override {
    calls_.push_back("_tapticIsSupport()");
    return isSupport;
  }

 private:
  std::vector<std::string> calls_;
};

}  // namespace Vorn::Toolkit
