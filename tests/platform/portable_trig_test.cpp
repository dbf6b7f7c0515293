#include "platform/portable_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

namespace yule {
namespace {

struct TrigCase {
  const char* name;
  double x;
  double sin;  // correctly rounded, worked out to 300 bits
  double cos;
};

std::ostream& operator<<(std::ostream& out, const TrigCase& c) {
  return out << c.name;
}

constexpr double Degrees(int degrees) {
  return degrees * std::numbers::pi / 180.0;
}

class PortableTrigTest : public testing::TestWithParam<TrigCase> {};

TEST_P(PortableTrigTest, IsCorrectlyRounded) {
  EXPECT_EQ(PortableSin(GetParam().x), GetParam().sin);
  EXPECT_EQ(PortableCos(GetParam().x), GetParam().cos);
}

// The browser's C library misses the last bit at 20 (cosine), 41, 220 and
// 240 degrees, the native one at 297, 351 and 1314; among them the gift
// box's angles.
INSTANTIATE_TEST_SUITE_P(
    Angles, PortableTrigTest,
    testing::Values(
        TrigCase{"Zero", 0.0, 0.0, 1.0},
        TrigCase{"Tiny", 1e-300, 0x1.56e1fc2f8f359p-997, 1.0},
        TrigCase{"Half", 0.5, 0x1.eaee8744b05f0p-2, 0x1.c1528065b7d50p-1},
        TrigCase{"Three", 3.0, 0x1.210386db6d55bp-3, -0x1.fae04be85e5d2p-1},
        TrigCase{"Deg20", Degrees(20), 0x1.5e3a8748a0bf5p-2,
                 0x1.e11f642522d1cp-1},
        TrigCase{"Deg41", Degrees(41), 0x1.4fe6f81384fd3p-1,
                 0x1.82694b4a11c38p-1},
        TrigCase{"Deg220", Degrees(220), -0x1.491b7523c161cp-1,
                 -0x1.8836fa2cf5039p-1},
        TrigCase{"Deg240", Degrees(240), -0x1.bb67ae8584ca8p-1,
                 -0x1.0000000000004p-1},
        TrigCase{"Deg297", Degrees(297), -0x1.c83201d3d2c6dp-1,
                 0x1.d0e2e2b44ddfep-2},
        TrigCase{"Deg351", Degrees(351), -0x1.4060b67a8537dp-3,
                 0x1.f9b24942fe45bp-1},
        TrigCase{"Deg1314", Degrees(1314), -0x1.9e3779b97f4acp-1,
                 -0x1.2cf2304755a57p-1},
        TrigCase{"DegMinus681", Degrees(-681), 0x1.4236484487ac3p-1,
                 0x1.8de613515a323p-1},
        TrigCase{"Hundred", 100.0, -0x1.03425b78c4db8p-1, 0x1.b981dbf665fdfp-1},
        TrigCase{"MinusThousand", -1000.0, -0x1.a75cc150a206bp-1,
                 0x1.1ff026793f1bbp-1},
        TrigCase{"HundredThousand", 1e5, 0x1.24daa9c527e96p-5,
                 -0x1.ffac3841b3da7p-1}),
    [](const testing::TestParamInfo<TrigCase>& info) {
      return info.param.name;
    });

TEST(PortableTrig, HugeAndNonFiniteArgumentsAreTheLibrarys) {
  EXPECT_TRUE(std::isnan(PortableSin(std::nan(""))));
  EXPECT_TRUE(std::isnan(PortableCos(INFINITY)));
  EXPECT_EQ(PortableSin(1e300), std::sin(1e300));
}

}  // namespace
}  // namespace yule
