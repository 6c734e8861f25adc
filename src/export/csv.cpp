/*
 * Writes comma-separated rows to a stream and builds the names of the files that hold them. The
 * field methods and empty() share rowOpen_ through separator(), which puts a comma before each
 * field but the first; endRow() resets it, so it must close a row before the next begins. fileStem
 * and exportPath assemble a path from parts.
 */
#include "export/csv.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace liro::exports {

void CsvWriter::separator() {
  if (rowOpen_) out_ << ',';
  rowOpen_ = true;
}

CsvWriter& CsvWriter::field(std::string_view text) {
  separator();
  // An empty text stays unquoted and so looks the same as a field written by empty().
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) {
    out_ << text;
    return *this;
  }
  out_ << '"';
  for (char c : text) {
    if (c == '"') out_ << '"';
    out_ << c;
  }
  out_ << '"';
  return *this;
}

CsvWriter& CsvWriter::field(double value) {
  separator();
  out_ << fullPrecision(value);
  return *this;
}

CsvWriter& CsvWriter::field(int value) {
  separator();
  out_ << value;
  return *this;
}

CsvWriter& CsvWriter::empty() {
  separator();
  return *this;
}

CsvWriter& CsvWriter::endRow() {
  out_ << "\r\n";
  rowOpen_ = false;
  return *this;
}

CsvWriter& CsvWriter::row(std::initializer_list<std::string_view> fields) {
  for (std::string_view f : fields) field(f);
  return endRow();
}

std::string fullPrecision(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // Negative zero also compares equal to 0.0 and is written without the sign that to_chars would
  // keep.
  if (value == 0.0) return "0";
  // Fixed notation of the shortest round trip: at most 309 digits before the
  // point and 17 significant digits after the leading zeros.
  char buffer[400];
  // to_chars ignores the locale, so the decimal mark is a point everywhere.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (result.ec != std::errc()) return "NaN";
  return std::string(buffer, result.ptr);
}

std::string safeForFileName(std::string_view utf8) {
  const auto first = utf8.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = utf8.find_last_not_of(' ');
  utf8 = utf8.substr(first, last - first + 1);
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.') {
      out += static_cast<char>(c);
      continue;
    }
    // These letters are two bytes in UTF-8: 0xC3 0x98 gives "O". Another second byte, as in 0xC3
    // 0xA9, falls through and the pair becomes one '_'.
    if (c == 0xC3 && i + 1 < utf8.size()) {
      // Æ Ø Å æ ø å
      const unsigned char d = static_cast<unsigned char>(utf8[i + 1]);
      const char* spelled = d == 0x86 ? "AE" : d == 0x98 ? "O" : d == 0x85 ? "AA"
                          : d == 0xA6 ? "ae" : d == 0xB8 ? "o" : d == 0xA5 ? "aa" : nullptr;
      if (spelled != nullptr) {
        out += spelled;
        ++i;
        continue;
      }
    }
    // One '_' for a whole UTF-8 sequence.
    if (c >= 0xC0) {
      while (i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) ++i;
    }
    out += '_';
  }
  // Only the first character is changed: ".a.b" becomes "_a.b".
  if (!out.empty() && out.front() == '.') out.front() = '_';
  return out;
}

std::string fileStem(int jobNumber, std::string_view program, std::string_view computationUtf8) {
  char number[16];
  // The width is a minimum: 3 gives "03" and 123 stays "123"; a negative number gives "00".
  std::snprintf(number, sizeof number, "%02d", jobNumber < 0 ? 0 : jobNumber);
  std::string stem = number;
  stem += '-';
  stem += safeForFileName(program);
  const std::string computation = safeForFileName(computationUtf8);
  if (!computation.empty()) {
    stem += '-';
    stem += computation;
  }
  return stem;
}

std::string exportPath(const std::string& folder, const std::string& stem, std::string_view extension) {
  std::string path = folder;
  // An empty folder gets no '/', which would otherwise turn a relative path into one from the
  // root.
  if (!path.empty() && path.back() != '/') path += '/';
  path += stem;
  path += extension;
  return path;
}

}  // namespace liro::exports
