// The listing writer: the only way a line reaches the listing (unit 6).
//
// A line is built from the layout items of the old listings, in order, so that
// a layout such as  1X, I4, F12.3, "TEXT", 2F11.3  reads as
//   Line().x(1).i(nr, 4).f(r, 12, 3).t("TEXT").f(y, 11, 3).f(x, 11, 3)
// Text literals are UTF-8 in the source (Æ Ø Å readable) and are held as code
// page 865 bytes; card text (titles, echoed cards) is added as raw bytes.
// Lines are encoded once, on output: code page 865 (the default) or UTF-8.
#pragma once

#include <cstdint>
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

  const std::string& bytes() const { return text_; }
  int columns() const { return static_cast<int>(text_.size()); }

 private:
  std::string text_;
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

  // Error lines: a routine that prints an error message in this listing
  // tells it so with noteError (the message in UTF-8); the run keeps the
  // first one of each job for its summary.  No observer: nothing happens.
  void setErrorObserver(std::function<void(std::string_view)> observer) { errorObserver_ = std::move(observer); }
  void noteError(std::string_view utf8) {
    if (errorObserver_) errorObserver_(utf8);
  }

  std::uint64_t linesWritten() const { return lines_; }
  Encoding encoding() const { return encoding_; }

 private:
  void write(const std::string& cp865);

  std::ostream* out_;
  Encoding encoding_;
  std::uint64_t lines_ = 0;
  std::function<void(std::string_view)> errorObserver_;
};

}  // namespace liro::listing
