/*
 * Checks the number fields of the listing, right-aligned in a given width as in Fortran's Fw.d and
 * Iw. A value that does not fit, or is not finite, fills its field with stars instead of being
 * cut. Tables of cases compare the whole field, blanks included.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "listing/format.hpp"

namespace {

using liro::listing::formatF;
using liro::listing::formatI;

struct FCase {
  double v;
  // The width w counts the sign and the point as well as the digits; d is the number of decimals.
  int w, d;
  const char* want;
};

TEST(FormatF, FixedPointFields) {
  // Rounding comes before the width check: 999.9996 becomes 1000.000, which fits 8 columns but not
  // 7. Dropping the leading zero may save a column, yet -.500 still needs 5, so width 4 gives
  // stars.
  const FCase cases[] = {
      {12.3456, 10, 3, "    12.346"},
      {-12.3456, 10, 3, "   -12.346"},
      {0.125, 6, 2, "  0.13"},      // exact binary tie: away from zero
      {-0.125, 6, 2, " -0.13"},
      {2.675, 6, 2, "  2.67"},      // 2.67499999... in binary: down
      {1.005, 6, 2, "  1.00"},      // 1.00499999... in binary: down
      {0.5, 5, 0, "   1."},         // Fw.0: rounded value and a point
      {2.5, 4, 0, "  3."},
      {-1.5, 4, 0, " -2."},
      {-0.5, 3, 0, "-1."},
      {0.4, 3, 0, " 0."},
      {-0.4, 3, 0, " 0."},          // all digits zero: no minus sign
      {-0.0004, 7, 3, "  0.000"},
      {-0.0, 6, 3, " 0.000"},
      {0.5, 5, 3, "0.500"},         // room for the leading zero: kept
      {0.5, 4, 3, ".500"},          // no room: dropped
      {-0.5, 6, 3, "-0.500"},
      {-0.5, 5, 3, "-.500"},
      {-0.5, 4, 3, "****"},
      {999.9996, 8, 3, "1000.000"},  // rounding adds a digit
      {999.9996, 7, 3, "*******"},
      {123456.0, 5, 1, "*****"},
      {15999999934464.0, 16, 3, "****************"},
      {-15999999934464.0, 20, 1, "   -15999999934464.0"},
      {1.0, 7, 0, "     1."},
      {123.0, 3, 0, "***"},         // "123." needs 4 columns
      {63.6619772, 12, 7, "  63.6619772"},
      {1e-300, 8, 3, "   0.000"},
      {1e299, 10, 2, "**********"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatF(c.v, c.w, c.d), c.want) << c.v << " F" << c.w << "." << c.d;
}

TEST(FormatF, NotFiniteIsStars) {
  EXPECT_EQ(formatF(std::numeric_limits<double>::quiet_NaN(), 8, 3), "********");
  EXPECT_EQ(formatF(std::numeric_limits<double>::infinity(), 5, 1), "*****");
  EXPECT_EQ(formatF(-std::numeric_limits<double>::infinity(), 5, 1), "*****");
}

TEST(FormatI, RightAlignedAndStars) {
  struct ICase {
    long long v;
    int w;
    const char* want;
  };
  // The minus sign takes a column, so -123 overflows a width of 3.
  const ICase cases[] = {
      {5, 2, " 5"},       {-12, 4, " -12"},   {0, 3, "  0"},      {12345, 4, "****"},
      {-123, 3, "***"},   {2147483647, 10, "2147483647"},        {-2147483648LL, 11, "-2147483648"},
      {7, 1, "7"},        {10, 1, "*"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatI(c.v, c.w), c.want) << c.v << " I" << c.w;
}

}  // namespace
