/*
 * Pins the easing curves to known values, so that a change to a formula or to the numbering shows
 * up as a failure. A table drives the dispatcher CEasings::GetEasing over the listed curves at
 * five points, and the smaller tests mostly call the curve classes directly for their exact ends,
 * inputs out of range and branch limits.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tween/easing.h"

namespace {

using namespace Orvane::Tween;

struct CurveCase {
  Easing easing;
  const char* name;
  std::array<float, 5> at;  // k = 0, 0.25, 0.5, 0.75, 1
};

// Must line up index by index with the at array of CurveCase.
constexpr std::array<float, 5> kPoints = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};

TEST(EasingTest, EveryCurveAtItsKeyPoints) {
  // The row order matters, since a row's index is compared with the stored number of its curve.
  // Values hold six decimals; OutBounce at 0.25, for example, is 7.5625 x 0.0625 = 0.472656.
  const CurveCase cases[] = {
      {Easing::Linear, "Linear", {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
      {Easing::InQuad, "InQuad", {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
      {Easing::OutQuad, "OutQuad", {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
      {Easing::InOutQuad, "InOutQuad", {0.000000f, 0.125000f, 0.500000f, 0.875000f, 1.000000f}},
      {Easing::InCubic, "InCubic", {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
      {Easing::OutCubic, "OutCubic", {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
      {Easing::InOutCubic, "InOutCubic", {0.000000f, 0.062500f, 0.500000f, 0.937500f, 1.000000f}},
      {Easing::InQuart, "InQuart", {0.000000f, 0.003906f, 0.062500f, 0.316406f, 1.000000f}},
      {Easing::OutQuart, "OutQuart", {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
      {Easing::InOutQuart, "InOutQuart", {0.000000f, 0.031250f, 0.500000f, 0.968750f, 1.000000f}},
      {Easing::InExpo, "InExpo", {0.000000f, 0.005524f, 0.031250f, 0.176777f, 1.000000f}},
      {Easing::OutExpo, "OutExpo", {0.000000f, 0.823223f, 0.968750f, 0.994476f, 1.000000f}},
      {Easing::InOutExpo, "InOutExpo", {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
      {Easing::InCirc, "InCirc", {0.000000f, 0.031754f, 0.133975f, 0.338562f, 1.000000f}},
      {Easing::OutCirc, "OutCirc", {0.000000f, 0.661438f, 0.866025f, 0.968246f, 1.000000f}},
      {Easing::InOutCirc, "InOutCirc", {0.000000f, 0.066987f, 0.500000f, 0.933013f, 1.000000f}},
      {Easing::InQuint, "InQuint", {0.000000f, 0.000977f, 0.031250f, 0.237305f, 1.000000f}},
      {Easing::OutQuint, "OutQuint", {0.000000f, 0.762695f, 0.968750f, 0.999023f, 1.000000f}},
      {Easing::InOutQuint, "InOutQuint", {0.000000f, 0.015625f, 0.500000f, 0.984375f, 1.000000f}},
      {Easing::InBounce, "InBounce", {0.000000f, 0.027344f, 0.234375f, 0.527344f, 1.000000f}},
      {Easing::OutBounce, "OutBounce", {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
      {Easing::InOutBounce, "InOutBounce", {0.000000f, 0.117188f, 0.500000f, 0.882812f, 1.000000f}},
      {Easing::InBack, "InBack", {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
      {Easing::OutBack, "OutBack", {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
      {Easing::InOutBack, "InOutBack", {0.000000f, -0.099682f, 0.500000f, 1.099682f, 1.000000f}},
  };
  ASSERT_EQ(std::size(cases), 25u);
  for (size_t c = 0; c < std::size(cases); ++c) {
    const CurveCase& cc = cases[c];
    // Scene data stores the curve as a number, so renumbering would silently change the easing of
    // existing tweens.
    EXPECT_EQ(static_cast<int>(cc.easing), static_cast<int>(c)) << cc.name << " keeps its stored number";
    for (size_t i = 0; i < kPoints.size(); ++i)
      EXPECT_NEAR(CEasings::GetEasing(kPoints[i], cc.easing), cc.at[i], 2e-6f)
          << cc.name << " at k = " << kPoints[i];
  }
}

TEST(EasingTest, ExponentialEndsAreExact) {
  // The bare formula 2^(10(k - 1)) gives 1/1024 at 0, not 0, so the ends need a case of their own
  // and are compared exactly.
  EXPECT_EQ(Exponential::In(0.0f), 0.0f);
  EXPECT_EQ(Exponential::Out(1.0f), 1.0f);
  EXPECT_EQ(Exponential::InOut(0.0f), 0.0f);
  EXPECT_EQ(Exponential::InOut(1.0f), 1.0f);
  EXPECT_EQ(Exponential::Out(0.9999995f), 1.0f) << "within a millionth of 1 counts as 1";
  EXPECT_GT(Exponential::In(1e-30f), 0.0f) << "only 0 itself counts as 0";
}

TEST(EasingTest, ValuesOutsideTheEnumerationAreLinear) {
  // A number that names no curve gives k back unchanged.
  EXPECT_FLOAT_EQ(CEasings::GetEasing(0.3f, static_cast<Easing>(99)), 0.3f);
  EXPECT_FLOAT_EQ(CEasings::GetEasing(0.3f, static_cast<Easing>(-1)), 0.3f);
  EXPECT_TRUE(std::isnan(CEasings::GetEasing(NAN, Easing::Linear)));
}

TEST(EasingTest, CurvesNeitherClampTheirInputNorTheirResult) {
  EXPECT_GT(Back::Out(0.8f), 1.0f);
  EXPECT_LT(Back::In(0.2f), 0.0f);
  // 1 - k^2 is -1.25 here and its square root is not a number.
  EXPECT_TRUE(std::isnan(Circular::In(1.5f)));
  EXPECT_FLOAT_EQ(Quadratic::In(-1.0f), 1.0f);
  EXPECT_FLOAT_EQ(Back::s2, Back::s * 1.525f);
}

TEST(EasingTest, BounceBreakpointsTakeTheLaterBranch) {
  // At exactly 1/2.75 the comparison is strict, so the second branch applies: 7.5625 m^2 + 0.75.
  const float k1 = 1.0f / 2.75f;
  // m1 is about -0.1818, so the result is 7.5625 x 0.0331 + 0.75 = 1. The later limit gives 7.5625
  // x 0.0083 + 0.9375 = 1 in the same way.
  const float m1 = k1 - 1.5f / 2.75f;
  EXPECT_FLOAT_EQ(Bounce::Out(k1), 7.5625f * m1 * m1 + 0.75f);
  const float k2 = 2.0f / 2.75f;
  const float m2 = k2 - 2.25f / 2.75f;
  EXPECT_FLOAT_EQ(Bounce::Out(k2), 7.5625f * m2 * m2 + 0.9375f);
  // In is Out mirrored: Out(0.7) is 0.930625, so In(0.3) is 0.069375.
  EXPECT_FLOAT_EQ(Bounce::In(0.3f), 1.0f - Bounce::Out(0.7f));
  EXPECT_FLOAT_EQ(CEasings::GetEasing(0.3f, Easing::InBounce), Bounce::In(0.3f));
}

}  // namespace
