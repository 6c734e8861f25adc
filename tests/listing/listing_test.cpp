#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "listing/cp865.hpp"
#include "listing/listing.hpp"

namespace {

using liro::listing::Encoding;
using liro::listing::Line;
using liro::listing::Listing;

// A layout such as 1X, I4, F6.2, "ÆØÅ", A4, A6 builds the bytes in order,
// the text encoded to code page 865.
TEST(Line, LayoutItemsInOrder) {
  const Line l = Line().x(1).i(5, 4).f(1.5, 6, 2).t("ÆØÅ").a("AB", 4).a("ABCDEFG", 6).x(0).raw("\x9b");
  EXPECT_EQ(l.bytes(), std::string(" ") + "   5" + "  1.50" + "\x92\x9d\x8f" + "  AB" + "ABCDEF" + "\x9b");
  EXPECT_EQ(l.columns(), 1 + 4 + 6 + 3 + 4 + 6 + 1);
}

TEST(Listing, LinesEmptyLinesAndPageEject) {
  std::ostringstream s;
  Listing out(s);
  out.pageEject();
  out.empty();
  out.put(" KONTROLL- OG FEILUTSKRIFTER");
  out.put(Line().x(1).t("Ø"));
  EXPECT_EQ(s.str(), " \f   \n\n KONTROLL- OG FEILUTSKRIFTER\n \x9d\n");
  EXPECT_EQ(out.linesWritten(), 4u);
}

TEST(Listing, Utf8EncodingAtTheOutput) {
  std::ostringstream s;
  Listing out(s, Encoding::Utf8);
  out.put(Line().x(1).t("ÆØÅ æøå").raw("\x92"));
  EXPECT_EQ(s.str(), " ÆØÅ æøå" "Æ\n");
}

// A stream that refuses every byte, as a full disk or a closed pipe does.
class FailingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(Listing, WriteFailureIsAnError) {
  FailingBuffer fail;
  std::ostream s(&fail);
  Listing out(s);
  EXPECT_THROW(out.put(" X"), liro::listing::WriteError);
  EXPECT_THROW(out.flush(), liro::listing::WriteError);
}

TEST(Cp865, NorwegianLettersBothWays) {
  struct Case {
    const char* utf8;
    const char* cp865;
  };
  const Case cases[] = {
      {"Æ", "\x92"}, {"Ø", "\x9d"}, {"Å", "\x8f"}, {"æ", "\x91"}, {"ø", "\x9b"}, {"å", "\x86"},
      {"¤", "\xaf"}, {"ü", "\x81"}, {"A-Z 09", "A-Z 09"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(liro::listing::toCp865(c.utf8), c.cp865) << c.utf8;
    EXPECT_EQ(liro::listing::cp865ToUtf8(c.cp865), c.utf8) << c.utf8;
  }
  EXPECT_EQ(liro::listing::toCp865("€"), "?");            // not in the code page
  EXPECT_EQ(liro::listing::toCp865("A\x9d" "B"), "A\x9d" "B");  // not UTF-8: taken as it stands
  EXPECT_TRUE(liro::listing::looksLikeUtf8("BRØNN"));
  EXPECT_FALSE(liro::listing::looksLikeUtf8("BR\x9dNN"));
  EXPECT_FALSE(liro::listing::looksLikeUtf8("PLAIN"));
}

}  // namespace
