/*
 * Builds lines in a Line's own buffer and sends finished ones straight to the stream's buffer.
 * Each layout item takes its columns from grow and fills them in place, so items stand in call
 * order. Both put calls, empty and pageEject end in write, the one place where a line is counted,
 * converted and checked.
 */
#include "listing/listing.hpp"

#include <streambuf>

#include "listing/cp865.hpp"
#include "listing/format.hpp"

namespace liro::listing {

void Line::assign(const Line& other) {
  size_ = other.size_;
  // An empty heap_ means the text sits in inline_, so clearing it here switches data() back.
  if (other.heap_.empty()) {
    heap_.clear();
    std::memcpy(inline_, other.inline_, size_);
  } else {
    heap_ = other.heap_;
  }
}

char* Line::grow(std::size_t n) {
  const std::size_t at = size_;
  size_ += n;
  if (heap_.empty() && size_ <= kInline) return inline_ + at;
  // With 150 bytes inline, 20 more exceed the 160, so the 150 move to heap_ first; a pointer from
  // an earlier call no longer reaches the text.
  if (heap_.empty()) heap_.assign(inline_, at);
  heap_.resize(size_);
  return heap_.data() + at;
}

Line& Line::x(int n) {
  if (n > 0) std::memset(grow(static_cast<std::size_t>(n)), ' ', static_cast<std::size_t>(n));
  return *this;
}

Line& Line::i(std::int64_t value, int w) {
  if (w > 0) writeI(grow(static_cast<std::size_t>(w)), value, w);
  return *this;
}

Line& Line::f(double value, int w, int d) {
  if (w > 0) writeF(grow(static_cast<std::size_t>(w)), value, w, d);
  return *this;
}

Line& Line::t(std::string_view utf8) {
  char* at = grow(utf8.size());
  const std::size_t n = toCp865(utf8, at);
  // Ø takes two bytes in UTF-8 and one here, so the surplus is given back; heap_ shrinks too, to
  // stay as long as size_.
  size_ -= utf8.size() - n;
  if (!heap_.empty()) heap_.resize(size_);
  return *this;
}

Line& Line::a(std::string_view cp865, int w) {
  if (w <= 0) return *this;
  const auto width = static_cast<std::size_t>(w);
  char* at = grow(width);
  if (cp865.size() >= width) {
    std::memcpy(at, cp865.data(), width);
  } else {
    std::memset(at, ' ', width - cp865.size());
    std::memcpy(at + (width - cp865.size()), cp865.data(), cp865.size());
  }
  return *this;
}

Line& Line::raw(std::string_view cp865) {
  if (!cp865.empty()) std::memcpy(grow(cp865.size()), cp865.data(), cp865.size());
  return *this;
}

void Listing::put(const Line& line) { write(line.bytes()); }

void Listing::put(std::string_view utf8) {
  text_.resize(utf8.size());
  text_.resize(toCp865(utf8, text_.data()));
  write(text_);
}

void Listing::empty() { write(std::string_view()); }

void Listing::pageEject() { write(" \f   "); }

void Listing::write(std::string_view cp865) {
  std::string_view bytes = cp865;
  if (encoding_ == Encoding::Utf8) {
    utf8_.clear();
    appendCp865AsUtf8(utf8_, cp865);
    bytes = utf8_;
  }
  // Counted before the write, so a line that fails is counted too.
  ++lines_;
  std::streambuf* buf = out_->rdbuf();
  const auto n = static_cast<std::streamsize>(bytes.size());
  const bool written = buf != nullptr && *out_ && buf->sputn(bytes.data(), n) == n &&
                       buf->sputc('\n') != std::char_traits<char>::eof();
  if (!written) {
    out_->setstate(std::ios::badbit);
    throw WriteError("the listing could not be written");
  }
}

void Listing::flush() {
  out_->flush();
  if (!*out_) throw WriteError("the listing could not be written");
}

}  // namespace liro::listing
