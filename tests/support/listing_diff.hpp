// A readable account of where two listings (or table-10 files, or console
// texts) differ: both decoded from code page 865 to UTF-8, control characters
// shown as <FF>, <CR>, <0x..>, the end of every line marked with "|" so that
// trailing blanks show, and the first differing line marked with ">>".
#pragma once

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing/cp865.hpp"

namespace liro::testing {

// One line made visible (input in code page 865, or UTF-8 if it is valid UTF-8).
inline std::string visibleLine(std::string_view line) {
  const std::string utf8 = listing::looksLikeUtf8(line) ? std::string(line) : listing::cp865ToUtf8(line);
  std::string out;
  for (char ch : utf8) {
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '\f') {
      out += "<FF>";
    } else if (ch == '\r') {
      out += "<CR>";
    } else if (ch == '\t') {
      out += "<TAB>";
    } else if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<0x%02X>", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out;
}

inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = text.find('\n', from);
    if (nl == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, nl - from));
    from = nl + 1;
  }
  return lines;
}

// Empty when the texts are equal.
inline std::string listingDiff(const std::string& what, const std::string& expected, const std::string& actual) {
  if (expected == actual) return std::string();
  const auto want = splitLines(expected);
  const auto got = splitLines(actual);
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;

  std::ostringstream s;
  s << what << " differs: expected " << want.size() << " lines (" << expected.size() << " bytes), got " << got.size()
    << " lines (" << actual.size() << " bytes)\n";
  if (first < want.size() && first < got.size()) {
    const std::string& a = want[first];
    const std::string& b = got[first];
    std::size_t col = 0;
    while (col < a.size() && col < b.size() && a[col] == b[col]) ++col;
    s << "first difference in line " << first + 1 << ", column " << col + 1 << "\n";
  } else if (first == want.size() && first == got.size()) {
    s << "the lines agree; the difference is in the line end of the last line\n";
  } else {
    s << "first difference in line " << first + 1 << " (one text ends there)\n";
  }
  s << "(- expected, + got, lines compared position by position)\n";
  const std::size_t from = first >= 3 ? first - 3 : 0;
  const std::size_t to = std::min(std::max(want.size(), got.size()), first + 15);
  for (std::size_t i = from; i < to; ++i) {
    const bool haveW = i < want.size(), haveG = i < got.size();
    char num[32];
    std::snprintf(num, sizeof num, "%5zu", i + 1);
    if (haveW && haveG && want[i] == got[i]) {
      s << "   " << num << " |" << visibleLine(want[i]) << "|\n";
      continue;
    }
    const char* mark = i == first ? ">>" : "  ";
    if (haveW) s << mark << "-" << num << " |" << visibleLine(want[i]) << "|\n";
    if (haveG) s << mark << "+" << num << " |" << visibleLine(got[i]) << "|\n";
  }
  if (to < std::max(want.size(), got.size())) s << "   ...\n";
  return s.str();
}

}  // namespace liro::testing
