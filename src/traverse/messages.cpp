/*
 * Prints the numbered messages and the page headings of the listing. printMessage picks the text
 * by number; error messages go through error(), which also notes the line for the run's summary,
 * while headings and notices go to the listing alone. The result heading depends on Storage::kind,
 * which must be set before message 1 is asked for. It also advances Storage::page and restarts
 * Storage::lineCount, from which the result listing decides its page breaks.
 */
#include "traverse/messages.hpp"

#include "job/headings.hpp"
#include "job/run.hpp"
#include "listing/cp865.hpp"

namespace liro::traverse {

namespace {

using listing::Line;

void elementHeading(Context& c) {
  c.listing.put(" ELEMENT I LINJA");
  c.listing.empty();
  c.listing.put(Line().x(1).t("EL.").x(3).t("BEGYNNEL.").x(4).t("R-BEG.").x(3).t("PARAM.").x(6).t("X-BEG.").x(6)
                    .t("Y-BEG.").x(4).t("S-BEG."));
  c.listing.put(Line().x(1).t("NR.").x(3).t("PROFILNR.").x(3).t("R-SLUTT").x(15).t("X-SLUTT").x(5).t("Y-SLUTT").x(2)
                    .t("S-SLUTT"));
  c.listing.put(" ");
}

void controlTitle(Context& c) {
  c.listing.pageEject();
  c.listing.empty();
  c.listing.empty();
  c.listing.empty();
  c.listing.put(" KONTROLL- OG FEILUTSKRIFTER LIRO-2102");
}

void columnHeading(Context& c) {
  c.listing.put(" V1 OG V2 = RETNINGSVINKLER ");
  switch (c.s.kind) {
    case OutputKind::SinglePoints:
      c.listing.put(Line().x(15).t("POLARUTS.").x(7).t("ORTOGONALUTS."));
      c.listing.put(Line().x(1).t("PP. NR.").x(6).t("V1").x(7).t("R1").x(7).t("L1").x(7).t("S").x(9).t("X"));
      c.listing.put(Line().x(1).t("PKTNR.").x(7).t("V2").x(7).t("R2").x(7).t("L2").x(17).t("Y"));
      break;
    case OutputKind::Line:
    case OutputKind::ChordPoints:
      c.listing.put(Line().x(15).t("POLARUTS.").x(7).t("ORTOGONALUTS.").x(14).t("SIDEAVSTAND"));
      c.listing.put(Line().x(1).t("PP. NR.").x(6).t("V1").x(7).t("R1").x(7).t("L1").x(7).t("S").x(9).t("X"));
      c.listing.put(Line().x(1).t("PROFILNR.").x(4).t("V2").x(7).t("R2").x(7).t("L2").x(17).t("Y"));
      break;
    case OutputKind::ChordLine:
      c.listing.put(Line().x(13).t("KORDEUTSETTING").x(4).t("PILHØYDEUTS.").x(15).t("SIDEAVSTAND"));
      c.listing.put(Line().x(1).t("KORDEPKT.").x(4).t("V1").x(8).t("K").x(6).t("L1").x(8).t("S").x(9).t("X"));
      c.listing.put(Line().x(1).t("PROFILNR.").x(4).t("V2").x(15).t("L2").x(18).t("Y"));
      break;
  }
}

// ChordLine leaves the switch and takes the last return, which also gives every path through the
// function a value.
const char* kindLine(OutputKind kind) {
  switch (kind) {
    case OutputKind::SinglePoints: return " UTSETTING AV ENKELTPUNKT FRA POLYGONDRAG";
    case OutputKind::Line: return " UTSETTING AV LINJE FRA POLYGONDRAG";
    case OutputKind::ChordPoints: return " UTSETTING AV KORDEPUNKT FRA POLYGONDRAG";
    case OutputKind::ChordLine: break;
  }
  return " UTSETTING AV LINJE FRA KORDEPUNKT";
}

void resultHeading(Context& c) {
  Storage& s = c.s;
  // Counted up before it is printed, so a part that starts with page 0 shows page 1 on its first
  // heading.
  ++s.page;
  c.listing.pageEject();
  c.listing.empty();
  c.listing.empty();
  c.listing.empty();
  c.listing.put(Line().x(18).t("L I N J E -   O G   P U N K T U T S E T T I N G SIDE"));
  c.listing.put(Line().x(1).t("SOLVIKA-TRASEBYR F R A   P O L Y G O N D R A G").x(19).i(s.page, 4));
  c.listing.put(Line().x(18).t("R E S U L T A T   PROGRAM LIRO-2102"));
  c.listing.empty();
  job::titleLines(c.run);
  c.listing.put(" ");
  job::identificationLines(c.run);
  c.listing.empty();
  c.listing.put(kindLine(s.kind));
  c.listing.empty();
  columnHeading(c);
  // A fixed start value, not a count of the lines put above: the page limits of the result listing
  // are measured from 12 after each heading.
  s.lineCount = 12;
}

// An error message: an empty line, the message line, noted for the summary.
void error(Context& c, const Line& line) {
  c.listing.empty();
  c.listing.put(line);
  // The listing line holds CP865 bytes, but the summary takes UTF-8, so letters such as Ø have to
  // be converted here.
  c.run.noteJobError(listing::cp865ToUtf8(line.bytes()));
}

}  // namespace

// A type outside the three known ones gives a blank, which keeps the width of the listing column.
char typeLetter(int type) {
  switch (type) {
    case kStraight: return '-';
    case kClothoid: return 'A';
    case kCircle: return 'R';
    default: return ' ';
  }
}

void printNote(Context& c, const Line& line, bool isError) {
  if (isError) {
    error(c, line);
    return;
  }
  c.listing.empty();
  c.listing.put(line);
}

void printMessage(Context& c, int number, int a, int b, double r) {
  Storage& s = c.s;
  // The trace line comes before the choice of message, so it also shows calls that print nothing
  // else, such as number 7.
  if (s.tracing()) {
    c.listing.put(Line().t(" ").t("*** TEXT1").x(5).i(number, 5).x(5).i(a, 5).x(5).i(b, 5).x(5).f(r, 12, 3));
  }
  switch (number) {
    case 1:
      resultHeading(c);
      break;
    case 2: {
      // Here a is the row of the side's first point; row a + 1 must hold its other end.
      const double first = s.traversePoints.at(a, point::kNumber);
      const double second = s.traversePoints.at(a + 1, point::kNumber);
      error(c, Line().t(" POLYGONSIDE").f(first, 10, 0).t(" -").f(second, 10, 0).t(" ER LENGRE ENN 1000 M"));
      break;
    }
    case 3: error(c, Line().t(" FEIL I KORDEPROFILNR.")); break;
    case 4: error(c, Line().t(" BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA")); break;
    case 5:
      // Just this first line reaches the error summary. The lines after it are a table heading in
      // the listing, and message 6 is built the same way.
      error(c, Line().t(" FØLGENDE ELEMENT HAR I TP1 EN VINKELFEIL STØRRE ENN").f(r, 5, 2).x(2).t("NYGRADER"));
      c.listing.empty();
      c.listing.put(Line().t(" ELEMENT").x(5).t("VINKELFEIL"));
      break;
    case 6:
      error(c, Line().t(" FOR FØLGENDE ELEMENT (KLOTOIDER) ER FORSKJELLEN MELLOM"));
      c.listing.empty();
      c.listing.put(" TEORETISK OG VIRKELIG KORDELENGDE STØRRE ENN 0.01 M");
      c.listing.empty();
      c.listing.put(Line().t(" ELEMENT").x(5).t("KORDEDIFFERENSE"));
      break;
    case 7: break;
    case 8: error(c, Line().t(" ELEMENT NR. ").f(r, 5, 0).t(" SAVNES")); break;
    case 9: error(c, Line().t(" FEIL I ELEMENT NR ").f(r, 5, 0).t(" LINJA ER IKKE KONTINUERLIG")); break;
    case 10:
      // Left out when the trace level is 1 or more.
      if (s.trace < 1) elementHeading(c);
      break;
    case 11: error(c, Line().t(" ANTALL ANGITTE ELEMENT STØRRE ENN 100")); break;
    case 12:
      error(c, Line().t(" ANTALL ANGITTE PUNKTER STØRRE ENN 1000"));
      c.listing.empty();
      c.listing.put(" BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA");
      // The throw means that no caller continues after message 12. Message 4 also speaks of a
      // broken-off computation, but it returns, and stopping is then up to the caller.
      throw job::RunStop(job::kExitStop2);
    case 13: error(c, Line().t(" ANTALL ANGITTE POLYGONPUNKTER STØRRE ENN 100")); break;
    case 14:
      // A notice and not an error: it bypasses error(), so the summary does not mention it.
      c.listing.empty();
      c.listing.put(" KORDEINTERVALLETS TEGN ENDRET. BEREGNING FORTSETTER");
      break;
    case 15: error(c, Line().t(" UTSETTINGSINTERVALL HAR ULIKE FORTEGN")); break;
    case 16: error(c, Line().t(" ANTALL ANGITTE KORDEPROFILER STØRRE ENN 100")); break;
    case 17:
      controlTitle(c);
      c.listing.put(" ");
      job::identificationLines(c.run);
      c.listing.empty();
      // The next result heading counts this up to 1, so result pages are numbered afresh after a
      // new control listing.
      s.page = 0;
      break;
    case 18:
      error(c, Line().t(" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT"));
      c.listing.empty();
      c.listing.put(Line().t(" NR. ").f(r, 6, 0).t(" ELEMENTET STRYKES"));
      break;
    case 19: error(c, Line().t(" ANTALL ELEMENTER STØRRE ENN 100")); break;
    case 20: error(c, Line().t(" 91-,92- ELLER 93-KORT FEIL")); break;
    case 21: error(c, Line().t(" I TABELL ").i(a, 2).t(" FOREKOMMER ").i(b, 2).t("-KORT")); break;
    case 22: error(c, Line().t(" KORT MED TABELLNUMMER").i(a, 4).t(" FUNNET")); break;
    case 23: error(c, Line().t(" UMULIG TABELLKOMBINASJON")); break;
    case 24: error(c, Line().t(" AVSTAND MELLOM LINJE OG POLYGONDRAG URIMELIG STOR")); break;
    case 25:
      // Unlike message 17 this leaves the page number as it is and prints no identification lines.
      controlTitle(c);
      c.listing.empty();
      elementHeading(c);
      break;
    default: break;
  }
}

}  // namespace liro::traverse
