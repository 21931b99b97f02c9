/*
 * Checks two helpers without booting a game: the price text made from a string of digits, and the
 * random offset at which a dropped item lands.
 */
#include "supermarket/system/util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using Quillberry::Supermarket::Util;

struct PriceCase {
  std::string total;
  int max;
  std::string shown;
};

TEST(UtilTest, DisplayTotalPadsCutsAndPlacesThePoint) {
  // Digits are padded with zeros on the left or cut at the end to max places; the point needs at
  // least three. "5" with 3 becomes 005 and shows $0.05, "1234" is cut to 123, and a max of 0 or
  // less leaves only the sign.
  const PriceCase cases[] = {
      {"5", 3, "$0.05"},       {"12", 3, "$0.12"},     {"123", 3, "$1.23"},       {"", 3, "$0.00"},
      {"1234", 3, "$1.23"},    {"5", 6, "$0000.05"},   {"123456", 6, "$1234.56"}, {"1250", 4, "$12.50"},
      {"50", 2, "$50"},        {"5", 1, "$5"},         {"5", 2, "$05"},           {"250", 3, "$2.50"},
      {"999", 0, "$"},         {"", 0, "$"},           {"12", -4, "$"},           {"", 1, "$0"},
  };
  for (const PriceCase& c : cases)
    EXPECT_EQ(Util::GetDisplayTotal(c.total, c.max), c.shown) << "total \"" << c.total << "\", max " << c.max;
}

TEST(UtilTest, RandomDropPositionsFillAFlatEllipse) {
  platform::RandomGenerator random(42);
  const platform::Vec2 area{100.0f, 50.0f};
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4000; ++i) {
    const platform::Vec2 p = Util::GetRandomPos(area, random);
    // The vertical radius is a fifth of the area's height, here 10.
    const float nx = p.x / area.x, ny = p.y / (area.y / 5.0f);
    ASSERT_LE(nx * nx + ny * ny, 1.0f + 1e-5f) << "x " << p.x << ", y " << p.y;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Spread over the whole ellipse, not only its middle.
  EXPECT_LT(minX, -90.0f);
  EXPECT_GT(maxX, 90.0f);
  EXPECT_LT(minY, -9.0f);
  EXPECT_GT(maxY, 9.0f);
  // An empty area gives exactly the origin.
  EXPECT_EQ(Util::GetRandomPos({0.0f, 0.0f}, random), (platform::Vec2{0.0f, 0.0f}));
}

}  // namespace
