/*
 * Line builds a row of code page 865 bytes by appending fields, and Listing sends it out. The put
 * forms, empty and pageEject all go through write, which encodes, ends the line, counts it and
 * checks the stream.
 */
#include "listing/listing.hpp"

#include "listing/cp865.hpp"
#include "listing/format.hpp"

namespace liro::listing {

Line& Line::x(int n) {
  if (n > 0) text_.append(static_cast<std::size_t>(n), ' ');
  return *this;
}

Line& Line::i(std::int64_t value, int w) {
  text_ += formatI(value, w);
  return *this;
}

Line& Line::f(double value, int w, int d) {
  text_ += formatF(value, w, d);
  return *this;
}

Line& Line::t(std::string_view utf8) {
  text_ += toCp865(utf8);
  return *this;
}

Line& Line::a(std::string_view cp865, int w) {
  // A negative width must be stopped before the conversion to an unsigned size, where it would
  // become huge.
  if (w <= 0) return *this;
  const auto width = static_cast<std::size_t>(w);
  if (cp865.size() >= width) {
    text_.append(cp865.substr(0, width));
  } else {
    text_.append(width - cp865.size(), ' ');
    text_.append(cp865);
  }
  return *this;
}

Line& Line::raw(std::string_view cp865) {
  // Not passed through toCp865, which would merge card bytes that happen to form a UTF-8 sequence.
  text_.append(cp865);
  return *this;
}

void Listing::put(const Line& line) { write(line.bytes()); }

void Listing::put(std::string_view utf8) { write(toCp865(utf8)); }

void Listing::empty() { write(std::string()); }

void Listing::pageEject() { write(std::string(" \f   ")); }

void Listing::write(const std::string& cp865) {
  if (encoding_ == Encoding::Utf8) {
    *out_ << cp865ToUtf8(cp865) << '\n';
  } else {
    *out_ << cp865 << '\n';
  }
  ++lines_;
  if (!*out_) throw WriteError("the listing could not be written");
}

// Buffered output may fail only here.
void Listing::flush() {
  out_->flush();
  if (!*out_) throw WriteError("the listing could not be written");
}

}  // namespace liro::listing
