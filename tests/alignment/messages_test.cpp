// Control and error messages of program 2101: exact code page 865 lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "alignment/messages.hpp"
#include "support/run_deck.hpp"

namespace {

using liro::alignment::reportComputationError;
using liro::alignment::reportTableError;
using liro::testing::TestRun;

// Splits at newlines only, so the form feed of a page heading stays inside its line. A newline at
// the very end adds no empty last entry, and empty text gives an empty vector; the exact line
// counts below rely on both.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

// The heading of the control listing with a blank identification block.
const std::vector<std::string> kHeading = {
    " \f   ",
    "",
    "",
    "",
    " KONTROLL- OG FEILUTSKRIFTER LIRO-2101",
    " ",
    " PROSJ.NR.      BER.NR.      KOSTN.STED      BEST.DATO      BER.DATO",
    std::string(60, ' ') + "22/12-2026",  // date in columns 61-70
    "",
};

// Current element: row 3, element number 5, side offsets 1.5 and -2.25.
void setCurrent(TestRun& t) {
  // Row index 3 and element number 5 differ on purpose of the checks: message texts show the 5
  // from column 1, while firstError must come back as 3.
  auto& s = t.run.alignment;
  s.cur = 3;
  s.R(3, 1) = 5.0;
  s.R(3, 8) = 1.5;
  s.R(3, 12) = -2.25;
}

// What one message call leaves after the heading.
std::vector<std::string> messageLines(TestRun& t) {
  // Reads the raw listing bytes, not the UTF-8 form, because the expected lines are in code page
  // 865.
  auto all = lines(t.lst.str());
  EXPECT_GE(all.size(), kHeading.size());
  // EXPECT_GE above does not stop the test, so the loop is bounded by both sizes; a short listing
  // then reports failures instead of reading past the end.
  for (std::size_t k = 0; k < kHeading.size() && k < all.size(); ++k) EXPECT_EQ(all[k], kHeading[k]) << k;
  // The min keeps the start iterator inside the vector: a listing shorter than the heading yields
  // no message lines.
  return std::vector<std::string>(all.begin() + static_cast<long>(std::min(all.size(), kHeading.size())), all.end());
}

struct Case {
  int code;
  const char* line;  // code page 865 bytes: \x92 Æ, \x9D Ø, \x8F Å
};

TEST(ReportComputationError, EveryMessageLineByteForByte) {
  // A literal is split, as in "\x8F" "DE", where the next letter is a hex digit; otherwise the
  // escape would swallow D and E. Most lines take the element number from X1 (12), but 2 and 15
  // take it from the current row (5) and print X1 as a measure. X2 = 3.456 appears as 3.46, or as
  // the element number 3 in messages 8, 17, 18 and 19.
  const Case cases[] = {
      {1, " EL   12. LENGDE ANGITT   3.46 EL.LENGDE  78.90"},
      {2, " ELEMENT    5. USANNSYNLIG SIDEM\x8FL   12.00"},
      {3, " BEREGNING AVBRUTT VED ELNR   12."},
      {4, " AVSTAND RETTLINJE-SIRKELSENTRUM FOR STOR ELLER FOR LITEN    12.00"},
      {5, " AVSTAND MELLOM SIRKELSENTRA ER FOR STOR ELLER FOR LITEN     12.00"},
      {6, " ELEMENT   12. OVERLAPPING      3.46"},
      {7, " EL   12. MELLOM RETTLINJER M\x8F IKKE RETTLINJE V\x92RE MELLOMELEMENT"},
      {8, " INGEN FORBINDELSE MELLOM ELEMENTENE   12. -    3."},
      {9, " ELEMENT   12. SIRKEL HAR ULIKE SIDEM\x8FL"},
      {10, " LAGRINGSOMR\x8F" "DE FULLT , LAGRING FRA BEGYNNELSEN"},
      {11, " ELEMENT   12. INGEN L\x9DSNING INNENFOR TILSLUTNINGSELEMENTET"},
      {12, " ELEMENT   12. TVANGSPUNKTET LIGGER I TILST\x9DTENDE ELEMENTS OMR\x8F" "DE     3.46"},
      {13, " EL   12. KLOTOIDE UMULIG, AVSTAND EL. VINKEL     3.46"},
      {14, " EL   12. FORBINDELSE UTENFOR KLOTOIDE EL. ELEMENTF\x9DLGE     3.46"},
      {15, " EL    5. SIDEM. I B.PKT    1.50, I SLUTTPKT   -2.25 SIDEB.=    12.00"},
      {16, " ELEMENT   12. N\x9DYAKTIGHETEN IKKE TILSTREKKELIG FOR CA-RADIUS"},
      {17, " EL   12. -    3. FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"},
      {18, " EL   12. OG    3. IDENTISKE PROFILNR. = BEG.PR.NR. +   78.900"},
      {19, " EL   12. OG    3. IDENTISKE PROFILNR. = SLUTTPR.NR. -   78.900"},
      {20, " EL   12. KLOTOIDERADIUS ENDRET TIL R-S"},
      {21, " ELEMENT   12. MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER    3.46"},
      {22, " EL   12. KORDE MEL. PKT P\x8F AVST     3.46 OG    78.90 FRA UEND.PKT"},
      {23, " HAR AVST. TIL GEOMET. STEDER FOR EL   12. BER.    3.46 S.   78.90"},
      {24, " ELEMENT   12. FORBINDELSE UMULIG (VINKELDIFF.)     3.46"},
      {25, " EL   12. SIST PR\x9DVDE LENGDE     3.46 GIR AVST    78.90 FRA TVANGSPKT"},
      {0, " EL   12. LENGDE ANGITT   3.46 EL.LENGDE  78.90"},   // outside the table: message 1
      {30, " EL   12. LENGDE ANGITT   3.46 EL.LENGDE  78.90"},
  };
  for (const auto& c : cases) {
    // A fresh run for each code makes the heading come again, which messageLines expects, and
    // starts the counters anew.
    TestRun t;
    setCurrent(t);
    reportComputationError(t.run, c.code, -12.0, 3.456, 78.9);  // X1 negative: printed as its absolute value
    const auto got = messageLines(t);
    // Must be an ASSERT, since got[0] and got[1] are read next; a wrong count ends the whole test,
    // not just this code.
    ASSERT_EQ(got.size(), 2u) << "code " << c.code;
    EXPECT_EQ(got[0], "") << "code " << c.code;
    EXPECT_EQ(got[1], c.line) << "code " << c.code;
    // Not a count of listing lines: one message leaves 4 here, and three messages leave 6 in the
    // ControlListing test, although each message writes two lines.
    EXPECT_EQ(t.run.alignment.controlLines, 4.0);
    EXPECT_EQ(t.run.alignment.firstError, 0) << "FEILEL never records an element";
  }
}

// Message 2 prints the side offset as its absolute value; the caller's value
// stays as it was (a left offset stays left).
TEST(ReportComputationError, SideOffsetKeepsItsSignForTheCaller) {
  TestRun t;
  setCurrent(t);
  t.run.alignment.R(3, 8) = -120.0;
  // The table cell itself is the argument, so an absolute value taken in place through a reference
  // would show up in the next check.
  reportComputationError(t.run, 2, t.run.alignment.R(3, 8));
  EXPECT_EQ(t.run.alignment.R(3, 8), -120.0);
  EXPECT_EQ(messageLines(t).back(), " ELEMENT    5. USANNSYNLIG SIDEM\x8FL  120.00");
}

// x is the measured deviation: messages 11, 16 and 17 print it, and for 16 and 17 its size also
// decides whether the element is recorded.
struct TabCase {
  int code;
  double x;
  const char* line;
  bool records;
};

TEST(ReportTableError, EveryMessageLineAndWhetherItRecordsTheElement) {
  // Message 17 takes radians and prints grads (x * 200 / pi): 1.234 gives 78.56, 0.0015 gives
  // 0.0955, shown as 0.10 but not recorded, and -0.002 gives -0.127, which is recorded, so the
  // limit applies to the magnitude. For message 16, 0.05 in single precision is about
  // 0.0500000007, so the double 0.05 stays below it. Codes 0 and 20 both borrow the text of
  // message 4, yet only 0 records the element.
  const TabCase cases[] = {
      {1, 1.234, " ELEMENT    5. ELEMENT MANGLER I TABELL 2 ELLER 10", true},
      {2, 1.234, " ELEMENT    5. TROSS SENTRUMSPUNKT, LENGDE I TVANGSDATA", true},
      {3, 1.234, " ELEMENT    5. EL.BESKR. ULIKE I TABELL 2 OG 10", true},
      {4, 1.234, " ELEMENT    5. LINJE ER OVER- ELLER UNDERBESTEMT,S -1,0,-1/I 7", true},
      {5, 1.234, " ELEMENT    5. R1 OG R2 ULIKE, ELLER BUELENGDE OG CA-PKT UTEN CA-RADIUS", true},
      {6, 1.234, " ELEMENT    5. LINJE ER OVER- ELLER UNDERBESTEMT,S 0/I 7", true},
      {7, 1.234, " ELEMENT    5. LENGDE ANGITT I ELEMENT- OG TVANGSDATA", true},
      {8, 1.234, " ELEMENT    5. R1 OG R2 ULIKE TROSS ANGITT SIRKELSENTRUM", true},
      {9, 1.234, " ELEMENT    5. LINJE ER OVER- ELLER UNDERBESTEMT,S-1,11/I 7", true},
      {10, 1.234, " ELEMENT    5. RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT", true},
      {11, 1.234, " ELEMENT    5. AVSTAND MELLOM PUNKTER ST\x9DRRE ENN 2R    1.23", true},
      {12, 1.234, " ELEMENT    5. VED SIRKEL MED CA-RADIUS UTEN TVANGSDATA M\x8F L. ANGIS", true},
      {13, 1.234, " ANTALL ELEMENT ST\x9DRRE ENN 93", true},
      {14, 1.234, " ELEMENT    5. FORTEGN FOR SIRKEL OG KLOTOIDE ULIKE", false},
      {15, 1.234, " ELEMENT    5. ULIKE KOORDINATER VED ELEMENTF\x9DLGER", false},
      {16, 1.234, " ELEMENT    5. FEIL I KLOTOIDEKOORDINATER    1.23", true},
      {16, -0.0501, " ELEMENT    5. FEIL I KLOTOIDEKOORDINATER   -0.05", true},
      {16, 0.05, " ELEMENT    5. FEIL I KLOTOIDEKOORDINATER    0.05", false},  // not above the single-precision 0.05
      {17, 1.234, " ELEMENT    5. VINKELDIFFERENS VED ELEMENTF\x9DLGER    78.56", true},
      {17, 0.0015, " ELEMENT    5. VINKELDIFFERENS VED ELEMENTF\x9DLGER     0.10", false},  // 0.095 grads
      {17, -0.002, " ELEMENT    5. VINKELDIFFERENS VED ELEMENTF\x9DLGER    -0.13", true},
      {18, 1.234, " ELEMENT    5. ANGITT LENGDE ELLER SIDEM\x8FL ER IKKE BLITT BENYTTET", false},
      {0, 1.234, " ELEMENT    5. LINJE ER OVER- ELLER UNDERBESTEMT,S -1,0,-1/I 7", true},
      {20, 1.234, " ELEMENT    5. LINJE ER OVER- ELLER UNDERBESTEMT,S -1,0,-1/I 7", false},
  };
  for (const auto& c : cases) {
    TestRun t;
    setCurrent(t);
    // The 7 ends the lines of messages 4, 6 and 9; -1 and 11 are printed by message 9 alone, as
    // "S-1,11/I 7".
    reportTableError(t.run, c.code, 7, c.x, -1, 11);
    const auto got = messageLines(t);
    ASSERT_EQ(got.size(), 2u) << "code " << c.code;
    EXPECT_EQ(got[0], "") << "code " << c.code;
    EXPECT_EQ(got[1], c.line) << "code " << c.code << " x " << c.x;
    // Expects the row (3), not the element number (5); 0 means that no element was recorded.
    EXPECT_EQ(t.run.alignment.firstError, c.records ? 3 : 0) << "code " << c.code << " x " << c.x;
    EXPECT_EQ(t.run.alignment.controlLines, 4.0);
  }
}

TEST(ReportTableError, CardOrderMessageStartsAPageOfItsOwn) {
  TestRun t;
  setCurrent(t);
  // messageLines strips the control heading first, so the form feed expected below is a second
  // page start. Here the text follows three empty lines, not the single blank line of the other
  // messages.
  reportTableError(t.run, 19);
  const std::vector<std::string> want = {" \f   ", "", "", "",
                                         " FEIL I KORTREKKEF\x9DLGEN. BEREGNING FORTSETTER MED NESTE JOBB"};
  EXPECT_EQ(messageLines(t), want);
  EXPECT_EQ(t.run.alignment.firstError, 0);
}

TEST(ControlListing, HeadingOncePerJobAndFirstElementInErrorKept) {
  TestRun t;
  auto& s = t.run.alignment;
  s.R(5, 1) = 5.0;
  s.R(9, 1) = 9.0;
  s.cur = 5;
  reportTableError(t.run, 3);
  s.cur = 9;
  // Message 1 records an element too, but row 5 is already held and must not be replaced by row 9.
  reportTableError(t.run, 1);
  reportComputationError(t.run, 3, 9.0);
  EXPECT_EQ(s.firstError, 5);
  EXPECT_TRUE(s.controlHeadingPrinted);
  const auto all = lines(t.lst.str());
  // Three messages of two lines each, a blank and then the text, which puts the texts at offsets
  // 1, 3 and 5 after the heading.
  ASSERT_EQ(all.size(), kHeading.size() + 6);
  EXPECT_EQ(all[kHeading.size() + 1], " ELEMENT    5. EL.BESKR. ULIKE I TABELL 2 OG 10");
  EXPECT_EQ(all[kHeading.size() + 3], " ELEMENT    9. ELEMENT MANGLER I TABELL 2 ELLER 10");
  EXPECT_EQ(all[kHeading.size() + 5], " BEREGNING AVBRUTT VED ELNR    9.");
  EXPECT_EQ(t.run.alignment.controlLines, 6.0);

  // The next job clears the switch: the heading comes again.
  s.controlHeadingPrinted = false;
  reportComputationError(t.run, 10);
  // Two headings of 9 lines and four messages of 2 lines: 18 + 8 = 26.
  EXPECT_EQ(lines(t.lst.str()).size(), 2 * kHeading.size() + 8);
}

// Which messages count as errors of the job (the run's summary and exit
// status 9): the summary keeps the first error line, trimmed, in UTF-8.
TEST(Messages, ErrorsOfTheJobForTheSummary) {
  // Runs one code past each end of the message table (1 to 25); 0 and 26 must count as errors as
  // well.
  for (int code = 0; code <= 26; ++code) {
    TestRun t;
    setCurrent(t);
    reportComputationError(t.run, code, 12.0, 3.456, 78.9);
    // These codes are notes: they are printed in the listing but leave jobErrors empty.
    const bool note = code == 10 || code == 15 || code == 17 || code == 18 || code == 19 || code == 20;
    ASSERT_EQ(t.shared.jobErrors.size(), note ? 0u : 1u) << "FEILEL " << code;
    if (code == 11) {
      EXPECT_EQ(t.shared.jobErrors[0].message, "ELEMENT   12. INGEN LØSNING INNENFOR TILSLUTNINGSELEMENTET");
    }
  }
  // Hides the outer TabCase inside this test. Being an error of the job is separate from recording
  // the element: 15 and 19 are errors here but leave firstError at 0.
  struct TabCase {
    int code;
    double x;
    bool error;
  };
  // The pairs for 16 and 17 lie on either side of their limits, so the same code is a note for a
  // small deviation and an error for a larger one.
  const TabCase cases[] = {
      {1, 0.0, true},      {4, 0.0, true},     {9, 0.0, true},      {13, 0.0, true},   {14, 0.0, false},
      {15, 0.0, true},     {16, 0.04, false},  {16, 0.06, true},    {17, 0.0015, false}, {17, 0.002, true},
      {18, 0.0, false},    {19, 0.0, true},    {0, 0.0, true},      {25, 0.0, true},
  };
  for (const auto& c : cases) {
    // Only the first error of a job is kept, so a run shared between cases would hide the later
    // ones.
    TestRun t;
    setCurrent(t);
    reportTableError(t.run, c.code, 3, c.x, 1, 2);
    ASSERT_EQ(t.shared.jobErrors.size(), c.error ? 1u : 0u) << "FEILTAB " << c.code << " " << c.x;
    if (c.code == 19) {
      EXPECT_EQ(t.shared.jobErrors[0].message, "FEIL I KORTREKKEFØLGEN. BEREGNING FORTSETTER MED NESTE JOBB");
    }
  }
  // Only the first error of a job is kept.
  TestRun t;
  setCurrent(t);
  // Message 18 is a note and must not take the place of the first error. Message 3 is then kept,
  // and message 8 after it adds nothing.
  reportTableError(t.run, 18);
  reportComputationError(t.run, 3, 5.0);
  reportComputationError(t.run, 8, 1.0, 2.0);
  ASSERT_EQ(t.shared.jobErrors.size(), 1u);
  EXPECT_EQ(t.shared.jobErrors[0].message, "BEREGNING AVBRUTT VED ELNR    5.");
}

}  // namespace
