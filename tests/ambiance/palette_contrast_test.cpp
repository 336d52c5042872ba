#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ambiance/ambiance_def.h"
#include "ambiance/ambiances_def.h"
#include "support/shipped_assets.h"

namespace {

// CIE L*a*b* of an sRGB colour (D65), the space where a distance reads as a difference seen.
struct Lab {
  double l, a, b;
};

double Linear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab ToLab(const Engine::Color& c) {
  const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Difference(const Engine::Color& p, const Engine::Color& q) {
  const Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

class PaletteContrast : public TestSupport::ShippedAssetsTest {};

// Every colour a player must tell apart stands out (a CIE76 difference of at least 25, where 2
// is barely seen) in every ambiance and its fire variant: the crowd's three looks, a touched and
// a crushed character, the bomb, the ball, the gate and the win zone against the floor; the
// crowd's looks against touched and crushed; the ball against the walls and the crowd; the crush
// burst against the crowd and the floor. A hole's pit is darker than the floor, so it reads as a
// way down and never as a raised pad.
TEST_F(PaletteContrast, EverySpecialColourStandsOutInEveryAmbiance) {
  const auto* list = db->Load<Ambiance::AmbiancesDef>("ambiance/Ambiances");
  ASSERT_NE(list, nullptr);
  std::vector<const Ambiance::AmbianceDef*> all;
  int fire = 0;
  for (const auto& ambiance : list->ambiances) {
    all.push_back(ambiance.Get());
    if (ambiance->fireAmbiance) {
      all.push_back(ambiance->fireAmbiance.Get());
      ++fire;
    }
  }
  EXPECT_GE(list->ambiances.size(), 8u);
  EXPECT_GE(fire, 3);
  const std::vector<std::pair<std::string, std::string>> pairs = {{"crowd", "level"},
                                                                  {"crowd_b", "level"},
                                                                  {"crowd_c", "level"},
                                                                  {"crowd_touched", "level"},
                                                                  {"crowd_killed", "level"},
                                                                  {"bomb", "level"},
                                                                  {"ball", "level"},
                                                                  {"gate", "level"},
                                                                  {"winzone", "level"},
                                                                  {"crowd", "crowd_touched"},
                                                                  {"crowd_b", "crowd_touched"},
                                                                  {"crowd_c", "crowd_touched"},
                                                                  {"crowd", "crowd_killed"},
                                                                  {"crowd_b", "crowd_killed"},
                                                                  {"crowd_c", "crowd_killed"},
                                                                  {"crowd_touched", "crowd_killed"},
                                                                  {"ball", "walls"},
                                                                  {"ball", "crowd"},
                                                                  {"burst", "crowd"},
                                                                  {"burst", "level"},
                                                                  {"hole", "level"}};
  for (const Ambiance::AmbianceDef* ambiance : all) {
    for (const auto& [a, b] : pairs) {
      const Ambiance::SpecialColorDef* p = ambiance->GetSpecialColor(a);
      const Ambiance::SpecialColorDef* q = ambiance->GetSpecialColor(b);
      ASSERT_TRUE(p && q) << ambiance->Name() << " lacks " << (p ? b : a);
      EXPECT_GE(Difference(p->color, q->color), 25.0) << ambiance->Name() << ": " << a << " against " << b;
    }
    const Ambiance::SpecialColorDef* hole = ambiance->GetSpecialColor("hole");
    const Ambiance::SpecialColorDef* floor = ambiance->GetSpecialColor("level");
    if (hole && floor) {
      EXPECT_LT(ToLab(hole->color).l + 20, ToLab(floor->color).l) << ambiance->Name();
    }
  }
}

}  // namespace
