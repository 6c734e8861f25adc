// TEXT, the messages and headings of program 2103, against their layouts.
#include "mainline/messages.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/run_deck.hpp"

namespace {

using liro::mainline::Context;
using liro::mainline::Storage;
using liro::mainline::printMessage;
using liro::testing::JobTestRun;

// The order of the members matters: c holds on to t.run and *s, and members are initialised in the
// order they are declared, so both must stand before it.
struct Fixture {
  JobTestRun t;
  std::unique_ptr<Storage> s = std::make_unique<Storage>();
  Context c{t.run, *s};
  std::string text() { return t.listingUtf8(); }
};

// k is the message number, and i, j and x are its arguments. Which of them a text prints, and in
// what order, differs by message: number 19 takes the point from i and the element from x, while
// number 20 prints j before i.
struct Case {
  int k, i, j;
  double x;
  std::string expected;  // the lines, each ending in a line feed
};

TEST(MainLineMessages, TextsAndLayouts) {
  // Values in x are laid out by the message: 1234.5 prints as 1234.50 in number 4, but 12.0 as
  // "12." in number 6. Number 5 has no text, so its listing must stay empty.
  const std::vector<Case> cases = {
      {1, 0, 0, 0.0,
       "\n FØLGENDE ELEMENT HAR I TP1 EN VINKELFEIL STØRRE ENN 2.00  NYGRADER\n\n ELEMENT     VINKELFEIL\n"},
      {2, 0, 0, 0.0,
       "\n FOR FØLGENDE ELEMENT (KLOTOIDER) ER FORSKJELLEN MELLOM\n\n TEORETISK OG VIRKELIG KORDELENGDE STØRRE "
       "ENN 0.01 M\n\n ELEMENT     KORDEDIFFERENSE\n"},
      {3, 0, 0, 0.0, "\n BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA\n"},
      {4, 0, 0, 1234.5, " \f   \n\n\n\n ITERASJONEN KONVERGERER IKKE I PROFILNR.   1234.50\n"},
      {5, 0, 0, 0.0, ""},
      {6, 0, 0, 12.0, "\n ELEMENT NR.   12. SAVNES\n"},
      {7, 0, 0, 3.0, "\n ELEMENT NR.   3. HOVEDLINJA ER IKKE KONTINUERLIG\n"},
      {11, 0, 0, 7.0, "\n RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT\n\n NR.     7. ELEMENTET STRYKES\n"},
      {12, 0, 0, 0.0, "\n ANTALL ELEMENT STØRRE ENN 100\n"},
      {13, 0, 0, 0.0, "\n ANTALL ANGITTE ELEMENT I UTSATT LINJE STØRRE ENN 50 \n"},
      {14, 0, 0, 0.0, "\n ANTALL ANGITTE PUNKTER STØRRE ENN 100\n"},
      {15, 0, 0, 0.0, "\n ANTALL ANGITTE ELEMENT I HOVEDLINJA STØRRE ENN 50 \n"},
      {16, 0, 0, 0.0, "\n DATA FOR STASJONER I HOVEDLINJE OMFATTER MER ENN  50 RADER\n"},
      {19, 101, 0, 5.0, "\n UTSETTING AV PKT. NR.   101 IKKE MULIG PÅ EL. NR.    5.\n"},
      {20, 4, 3, 0.0, "\n PROFILNR. I HOVEDLINJA ER IKKE I STIGENDE (FALLENDE)\n\n ORDEN LINJE  3 ELLER   4 FEIL\n"},
      {21, 2, 0, 0.0, "\n UTSETTINGSINTERVALL I HOVEDLINJA SAVNES PÅ LINJE  2\n"},
      {22, 0, 0, 0.0, "\n 91-,92- ELLER 93-KORT FEIL\n"},
      {23, 10, 0, 0.0, "\n KORT MED TABELLNUMMER  10 FUNNET\n"},
      {24, 0, 0, 0.0, "\n UMULIG TABELLKOMBINASJON\n"},
      {25, 3, 12, 0.0, "\n I TABELL  3 FOREKOMMER 12-KORT\n"},
      {8, 0, 0, 0.0,
       "\n ELEMENT I HOVEDLINJA\n\n EL.   BEGYNNEL.    R-BEG.   PARAM.      X-BEG.      Y-BEG.    S-BEG.\n NR.   "
       "PROFILNR.   R-SLUTT               X-SLUTT     Y-SLUTT  S-SLUTT\n"},
      {26, 0, 0, 0.0,
       "\n ELEMENT I HOVEDLINJA\n\n PKT  EL.  BEGYNNEL.     R-BEG.   PARAM.      X-BEG.     Y-BEG.   S-BEG.\n NR.  "
       "NR.  PROFILNR.    R-SLUTT               X-SLUTT    Y-SLUTT S-SLUTT\n"},
  };
  for (const Case& k : cases) {
    // A new fixture for each case lets the whole listing be compared, line feeds and page eject
    // included, with nothing left from the message before.
    Fixture f;
    printMessage(f.c, k.k, k.i, k.j, k.x);
    EXPECT_EQ(f.text(), k.expected) << "message " << k.k;
  }
  // Outside 1..29: message 1.
  Fixture a, b;
  // Two fixtures are needed, since each listing must hold one message alone for the texts to be
  // equal.
  printMessage(a.c, 30);
  printMessage(b.c, 1);
  EXPECT_EQ(a.text(), b.text());
}

// The calls build on one another: message 10 sets the page number back to 0, then 17 and 18 each
// raise the same counter by one. Moving a call changes the numbers expected after it.
TEST(MainLineMessages, HeadingsKeepThePageNumber) {
  Fixture f;
  // Starting from 4 makes the reset visible; a new page number of 0 could not show it.
  f.s->pageNumber = 4;
  printMessage(f.c, 10);
  EXPECT_EQ(f.s->pageNumber, 0);
  EXPECT_NE(f.text().find(" KONTROLL- OG FEILUTSKRIFTER LIRO-2103\n \n PROSJ.NR."), std::string::npos);
  // Nonzero for the same reason: message 17 must clear the count of points on the page.
  f.s->pagePointCount = 9;
  printMessage(f.c, 17);
  EXPECT_EQ(f.s->pageNumber, 1);
  EXPECT_EQ(f.s->pagePointCount, 0);
  printMessage(f.c, 18);
  EXPECT_EQ(f.s->pageNumber, 2);
  const std::string t = f.text();
  // The 1 at the end of the second row is the page number after message 17 has raised it from 0.
  // The listing holds all three headings by now, so the texts are searched for and not compared
  // whole.
  EXPECT_NE(t.find("                    L I N J E U T S E T T I N G                   SIDE\n"
                   " SOLVIKA-TRASEBYR   F R A   H O V E D L I N J E                      1\n"
                   "                    R E S U L T A T   PROGRAM LIRO-2103\n\n"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find(" HL  ELNR   PROFILNR  AVSTAND  KORDE  RETN.V.       X           Y\n"
                   " JL  ELNR   PROFILNR SIDEAVST. I JL   RETN.V.       X           Y\n\n"),
            std::string::npos);
  EXPECT_NE(t.find("P U N K T U T S E T T I N G                   SIDE\n"), std::string::npos);
  EXPECT_NE(t.find(" UTSETTING AV ENKELTPUNKT FRA HOVEDLINJE\n\n PKTNR\n ELNR.  PROFILNR.     RETN.V.   AVSTAND      X"
                   "          Y\n\n"),
            std::string::npos);
  // Messages 27 to 29: the control-listing heading and an element-list heading.
  Fixture g;
  // One call must give both headings, so both are looked for in a listing that holds nothing else.
  printMessage(g.c, 29);
  EXPECT_NE(g.text().find("LIRO-2103"), std::string::npos);
  EXPECT_NE(g.text().find(" PKT  EL.  BEGYNNEL."), std::string::npos);
}

TEST(MainLineMessages, TraceLine) {
  Fixture f;
  // With trace at -1 the call itself is listed: the message number, i, j, and x with three
  // decimals. Message 5 prints nothing of its own, so the trace line is the whole listing.
  f.s->trace = -1;
  printMessage(f.c, 5, 1, 2, 3.5);
  EXPECT_EQ(f.text(), " *** TEXT         5         1         2            3.500\n");
}

}  // namespace
