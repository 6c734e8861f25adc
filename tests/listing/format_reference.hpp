// The listing's fixed-point formatter as it was before the allocation-free
// one: snprintf with 25 guard digits, all of the digits near a tie.  Kept as
// the reference the new formatter is compared with.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace liro::testing::reference {

inline std::string stars(int width) { return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*'); }

inline std::string padLeft(const std::string& s, int width) {
  if (static_cast<int>(s.size()) > width) return stars(width);
  return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

// Decimal digits of |value| rounded to `decimals` places, ties away from zero.
// Returns integer digits and fraction digits separately.
inline void roundedDigits(double magnitude, int decimals, std::string& intDigits, std::string& fracDigits) {
  // 25 guard digits decide almost every value.  Where they read as a tie or
  // as a hair below one (5000... or 4999...), the value is printed with all
  // of its digits (a double has at most 1074 of them after the point), so
  // that only an exact tie rounds away from zero.
  auto print = [&](int guard) {
    std::string buf(static_cast<std::size_t>(400 + decimals + guard), '\0');
    const int n = std::snprintf(buf.data(), buf.size(), "%.*f", decimals + guard, magnitude);
    buf.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return buf;
  };
  std::string buf = print(25);
  {
    const std::string guardDigits = buf.substr(buf.find('.') + 1 + static_cast<std::size_t>(decimals));
    const bool nearTie = (guardDigits[0] == '5' && guardDigits.find_first_not_of('0', 1) == std::string::npos) ||
                         (guardDigits[0] == '4' && guardDigits.find_first_not_of('9', 1) == std::string::npos);
    if (nearTie) buf = print(1100);
  }
  const auto point = buf.find('.');
  std::string ip = buf.substr(0, point);
  std::string fp = buf.substr(point + 1);
  const bool up = fp[static_cast<std::size_t>(decimals)] >= '5';
  fp.resize(static_cast<std::size_t>(decimals));
  if (up) {
    int i = decimals - 1;
    for (; i >= 0; --i) {
      if (fp[static_cast<std::size_t>(i)] == '9') {
        fp[static_cast<std::size_t>(i)] = '0';
      } else {
        ++fp[static_cast<std::size_t>(i)];
        break;
      }
    }
    if (i < 0) {
      int j = static_cast<int>(ip.size()) - 1;
      for (; j >= 0; --j) {
        if (ip[static_cast<std::size_t>(j)] == '9') {
          ip[static_cast<std::size_t>(j)] = '0';
        } else {
          ++ip[static_cast<std::size_t>(j)];
          break;
        }
      }
      if (j < 0) ip.insert(ip.begin(), '1');
    }
  }
  intDigits = ip;
  fracDigits = fp;
}

inline std::string formatF(double value, int width, int decimals) {
  if (width <= 0) return std::string();
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) return stars(width);
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e300) return stars(width);
  std::string ip, fp;
  roundedDigits(magnitude, decimals, ip, fp);
  bool allZero = true;
  for (char c : ip + fp) allZero = allZero && c == '0';
  const bool negative = std::signbit(value) && !allZero;
  std::string body = ip + "." + fp;
  std::string text(negative ? "-" : "");
  if (static_cast<int>(text.size() + body.size()) > width && ip == "0" && decimals > 0) {
    text.append(body, 1, std::string::npos);  // no room for the leading zero: drop it
  } else {
    text.append(body);
  }
  return padLeft(text, width);
}

}  // namespace liro::testing::reference
