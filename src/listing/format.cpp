#include "listing/format.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace liro::listing {

namespace {

// Values of this magnitude or more print as asterisks in any field.
constexpr double kTooLarge = 1e300;
// Decimals generated exactly; a double has at most 1074 after the point, so
// further ones are zeros.
constexpr int kMaxDecimals = 1100;
// Digits of a magnitude below 1e300, a point, the decimals, one spare.
constexpr std::size_t kDigitBuffer = 301 + 1 + kMaxDecimals + 2;

void stars(char* out, int width) { std::memset(out, '*', static_cast<std::size_t>(width)); }

// Right-aligns text[0, n) in `width` columns, or asterisks when it is wider.
void place(char* out, int width, const char* text, std::size_t n) {
  const auto w = static_cast<std::size_t>(width);
  if (n > w) {
    stars(out, width);
    return;
  }
  std::memset(out, ' ', w - n);
  std::memcpy(out + (w - n), text, n);
}

// True when the binary value `magnitude` lies exactly halfway between two
// numbers of `decimals` decimals: magnitude * 2^(decimals+1) is an odd
// integer.  (10^d = 2^d 5^d and 5^d is odd; every double of 2^53 or more is
// an even integer.)
bool exactTie(double magnitude, int decimals) {
  if (decimals + 1 > 1100) return false;
  const double t = std::ldexp(magnitude, decimals + 1);
  if (!(t < 9007199254740992.0)) return false;
  return t == std::floor(t) && std::fmod(t, 2.0) == 1.0;
}

// Adds one unit in the last place to the digits text[0, n) (a point may stand
// among them); a carry out of the first digit puts a "1" in front.  Returns
// the new length.
std::size_t incrementDigits(char* text, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return n;
    }
    text[i] = '0';
  }
  std::memmove(text + 1, text, n);
  text[0] = '1';
  return n + 1;
}

}  // namespace

void writeI(char* out, std::int64_t value, int width) {
  if (width <= 0) return;
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, value);
  place(out, width, text, static_cast<std::size_t>(r.ptr - text));
}

void writeF(char* out, double value, int width, int decimals) {
  if (width <= 0) return;
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return stars(out, width);
  const double magnitude = std::fabs(value);
  if (magnitude >= kTooLarge) return stars(out, width);
  // The point and the decimals need d + 1 columns even without a leading zero.
  if (decimals + 1 > width) return stars(out, width);
  const int exact = decimals < kMaxDecimals ? decimals : kMaxDecimals;

  // The digits "III.FFF" of the magnitude rounded to `exact` decimals, ties
  // away from zero.  std::to_chars rounds the exact binary value correctly,
  // ties to even; an exact tie is printed with its one more digit (a 5),
  // which is then rounded up by hand.
  std::array<char, kDigitBuffer + 1> digits;
  char* const first = digits.data();
  std::size_t n = 0;
  if (exactTie(magnitude, exact)) {
    const auto r = std::to_chars(first, digits.data() + digits.size(), magnitude, std::chars_format::fixed, exact + 1);
    n = static_cast<std::size_t>(r.ptr - first) - 1;  // the 5 dropped
    if (exact == 0) --n;                              // and the point before it
    n = incrementDigits(first, n);
  } else {
    const auto r = std::to_chars(first, digits.data() + digits.size(), magnitude, std::chars_format::fixed, exact);
    n = static_cast<std::size_t>(r.ptr - first);
  }
  char* const text = first;
  if (exact == 0) text[n++] = '.';  // Fw.0 keeps its point
  const char* point = static_cast<const char*>(std::memchr(text, '.', n));
  const std::size_t intDigits = static_cast<std::size_t>(point - text);
  bool allZero = true;
  for (std::size_t i = 0; i < n && allZero; ++i) allZero = text[i] == '0' || text[i] == '.';
  const bool negative = std::signbit(value) && !allZero;

  // The field: sign, digits, then the zeros beyond the exact decimals.
  const std::size_t extra = static_cast<std::size_t>(decimals - exact);
  std::size_t length = (negative ? 1 : 0) + n + extra;
  bool dropLeadingZero = false;
  if (length > static_cast<std::size_t>(width) && intDigits == 1 && text[0] == '0' && decimals > 0) {
    dropLeadingZero = true;
    --length;
  }
  if (length > static_cast<std::size_t>(width)) return stars(out, width);
  const std::size_t pad = static_cast<std::size_t>(width) - length;
  std::memset(out, ' ', pad);
  char* p = out + pad;
  if (negative) *p++ = '-';
  const char* from = dropLeadingZero ? text + 1 : text;
  const std::size_t count = dropLeadingZero ? n - 1 : n;
  std::memcpy(p, from, count);
  std::memset(p + count, '0', extra);
}

std::string formatI(std::int64_t value, int width) {
  if (width <= 0) return std::string();
  std::string s(static_cast<std::size_t>(width), ' ');
  writeI(s.data(), value, width);
  return s;
}

std::string formatF(double value, int width, int decimals) {
  if (width <= 0) return std::string();
  std::string s(static_cast<std::size_t>(width), ' ');
  writeF(s.data(), value, width, decimals);
  return s;
}

}  // namespace liro::listing
