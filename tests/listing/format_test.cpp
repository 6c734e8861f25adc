#include <gtest/gtest.h>

#include "listing/format.hpp"

namespace {

using liro::listing::formatF;
using liro::listing::formatI;

struct FCase {
  double v;
  int w, d;
  const char* want;
};

TEST(FormatF, FortranFixedPoint) {
  const FCase cases[] = {
      {12.3456, 10, 3, "    12.346"},
      {-12.3456, 10, 3, "   -12.346"},
      {0.125, 6, 2, "  0.13"},     // exact tie rounds away from zero
      {-0.125, 6, 2, " -0.13"},
      {2.5, 4, 0, "  3."},         // Fw.0: rounded value and a point
      {0.5, 4, 3, ".500"},         // no room for the leading zero
      {-0.0004, 7, 3, "  0.000"},  // no minus sign on a zero
      {123456.0, 5, 1, "*****"},   // too wide
      {15999999934464.0, 16, 3, "****************"},
      {1.0, 7, 0, "     1."},
  };
  for (const auto& c : cases) EXPECT_EQ(formatF(c.v, c.w, c.d), c.want) << c.v << " F" << c.w << "." << c.d;
}

TEST(FormatI, RightAlignedAndStars) {
  EXPECT_EQ(formatI(5, 2), " 5");
  EXPECT_EQ(formatI(-12, 4), " -12");
  EXPECT_EQ(formatI(12345, 4), "****");
}

}  // namespace
