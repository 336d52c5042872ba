#include "services/tavo.h"

namespace Vorn {

namespace {
ITavo* used = nullptr;
}  // namespace

ITavo& MetaTavo::Instance() {
  static ImmediateTavo immediate;
  return used ? *used : immediate;
}

void MetaTavo::Use(ITavo* services) {
  used = services;
}

}  // namespace Vorn
