// The listing writer: the only way a line reaches the listing (unit 6).
//
// A line is built from the layout items of the old listings, in order, so that
// a layout such as  1X, I4, F12.3, "TEXT", 2F11.3  reads as
//   Line().x(1).i(nr, 4).f(r, 12, 3).t("TEXT").f(y, 11, 3).f(x, 11, 3)
// Text literals are UTF-8 in the source (Æ Ø Å readable) and are held as code
// page 865 bytes; card text (titles, echoed cards) is added as raw bytes.
// Each item is written straight into the line's own buffer (no allocation for
// a line of up to kInline columns); the listing writes the line into the
// output stream's buffer, code page 865 as it stands, or as UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace liro::listing {

enum class Encoding { Cp865, Utf8 };

class Line {
 public:
  Line() = default;
  Line(const Line& other) { assign(other); }
  Line& operator=(const Line& other) {
    if (this != &other) assign(other);
    return *this;
  }

  // nX: n blanks.
  Line& x(int n);
  // Iw: integer right-aligned in w columns; too wide prints w asterisks.
  Line& i(std::int64_t value, int w);
  // Fw.d: fixed point, d decimals, right-aligned in w columns.
  Line& f(double value, int w, int d);
  // "text": a literal of the source (UTF-8), printed character for character.
  Line& t(std::string_view utf8);
  // Aw: w columns of code page 865 text (a 6-character word, a card image);
  // shorter text is right-aligned in the field, longer text cut to its first w.
  Line& a(std::string_view cp865, int w);
  // Raw code page 865 bytes, no field width (card images, title lines).
  Line& raw(std::string_view cp865);

  std::string_view bytes() const { return {data(), size_}; }
  int columns() const { return static_cast<int>(size_); }

  // Columns held without an allocation.
  static constexpr std::size_t kInline = 160;

 private:
  const char* data() const { return heap_.empty() ? inline_ : heap_.data(); }
  // Room for n more bytes at the end; the line is n bytes longer.
  char* grow(std::size_t n);
  void assign(const Line& other);

  char inline_[kInline];
  std::size_t size_ = 0;
  std::string heap_;  // the text once it outgrows inline_ (then it holds all of it)
};

// A failed write to the listing or the table-10 file (full disk, closed pipe).
class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Listing {
 public:
  explicit Listing(std::ostream& out, Encoding encoding = Encoding::Cp865)
      : out_(&out), encoding_(encoding) {}

  // One line of the listing.
  void put(const Line& line);
  // A line of literal text (UTF-8 source text); put("") is an empty line.
  void put(std::string_view utf8);
  // An empty line (the "/" at the start of a layout).
  void empty();
  // The page-eject line: a blank, a form feed and three blanks.
  void pageEject();
  // Flushes; throws WriteError when the stream has failed.
  void flush();

  std::uint64_t linesWritten() const { return lines_; }
  Encoding encoding() const { return encoding_; }

  // Error lines: a routine that prints an error message in this listing
  // tells it so with noteError (the message in UTF-8); the run keeps the
  // first one of each job for its summary.  No observer: nothing happens.
  void setErrorObserver(std::function<void(std::string_view)> observer) { errorObserver_ = std::move(observer); }
  void noteError(std::string_view utf8) {
    if (errorObserver_) errorObserver_(utf8);
  }

 private:
  void write(std::string_view cp865);

  std::ostream* out_;
  Encoding encoding_;
  std::uint64_t lines_ = 0;
  // Reused from line to line: a text line in code page 865, a line in UTF-8.
  std::string text_;
  std::string utf8_;
  std::function<void(std::string_view)> errorObserver_;
};

}  // namespace liro::listing
