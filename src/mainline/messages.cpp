/*
 * Turns message numbers into listing text. printMessage picks the text by number, and many of the
 * errors are also noted for the job's summary; other numbers print page or list headings. The two
 * line functions at the end print the entries that belong under the element and point lists, two
 * lines to an element, so a change to a column width has to be made in both the heading and the
 * entry. The page number and the count of points on the page live in the working storage and are
 * reset here.
 */
#include "mainline/messages.hpp"

#include "job/headings.hpp"
#include "listing/format.hpp"

namespace liro::mainline {

namespace {

using listing::Line;

void put(Context& c, const Line& l) { c.out().put(l); }
void empty(Context& c) { c.out().empty(); }

// An error message: an empty line and the line, noted for the summary.
void errorLine(Context& c, const Line& l, const char* summary) {
  empty(c);
  put(c, l);
  c.run.noteJobError(summary);
}

// Starts a new page but leaves pageNumber alone; only message 10 sets it back to 0.
void controlHeading(Context& c) {
  c.out().pageEject();
  empty(c);
  empty(c);
  empty(c);
  c.out().put(" KONTROLL- OG FEILUTSKRIFTER LIRO-2103");
  c.out().put(" ");
  job::identificationLines(c.run);
  empty(c);
}

// Two heading lines for the two lines of elementLines, begin values above end values. R-BEG. and
// R-SLUTT both end in column 26, as do the radii below them: 1 + 4 + 11 + 10 = 26 in the first
// line and a field of width 26 in the second.
void elementListHeading(Context& c, const char* title) {
  empty(c);
  put(c, Line().x(1).t(title));
  empty(c);
  put(c, Line().x(1).t("EL.").x(3).t("BEGYNNEL.").x(4).t("R-BEG.").x(3).t("PARAM.").x(6).t("X-BEG.").x(6).t(
             "Y-BEG.").x(4).t("S-BEG."));
  put(c, Line().x(1).t("NR.").x(3).t("PROFILNR.").x(3).t("R-SLUTT").x(15).t("X-SLUTT").x(5).t("Y-SLUTT").x(2).t(
             "S-SLUTT"));
}

// Laid out for pointElementLines, which has a point number in front of the element number. Here
// the radii end in column 31: 1 + 3 + 5 + 11 + 11 in the first line, 1 + 30 in the second.
void pointListHeading(Context& c) {
  empty(c);
  put(c, Line().x(1).t("ELEMENT I HOVEDLINJA"));
  empty(c);
  put(c, Line().x(1).t("PKT").x(2).t("EL.").x(2).t("BEGYNNEL.").x(5).t("R-BEG.").x(3).t("PARAM.").x(6).t(
             "X-BEG.").x(5).t("Y-BEG.").x(3).t("S-BEG."));
  put(c, Line().x(1).t("NR.").x(2).t("NR.").x(2).t("PROFILNR.").x(4).t("R-SLUTT").x(15).t("X-SLUTT").x(4).t(
             "Y-SLUTT").x(1).t("S-SLUTT"));
}

void resultHeading(Context& c, bool points) {
  Storage& s = c.s;
  // A new page starts with no points on it. The page number is raised before it is printed, so the
  // first result page after message 10 is number 1.
  s.pagePointCount = 0;
  ++s.pageNumber;
  c.out().pageEject();
  empty(c);
  empty(c);
  empty(c);
  put(c, Line().x(20).t(points ? "P U N K T U T S E T T I N G" : "L I N J E U T S E T T I N G").x(19).t("SIDE"));
  put(c, Line().x(1).t("SOLVIKA-TRASEBYR   F R A   H O V E D L I N J E").x(19).i(s.pageNumber, 4));
  put(c, Line().x(20).t("R E S U L T A T   PROGRAM LIRO-2103"));
  empty(c);
  job::titleLines(c.run);
  c.out().put(" ");
  job::identificationLines(c.run);
  empty(c);
  if (points) {
    c.out().put(" UTSETTING AV ENKELTPUNKT FRA HOVEDLINJE");
    empty(c);
    put(c, Line().x(1).t("PKTNR"));
    put(c, Line().x(1).t("ELNR.").x(2).t("PROFILNR.").x(5).t("RETN.V.").x(3).t("AVSTAND").x(6).t("X").x(10).t("Y"));
  } else {
    c.out().put(" UTSETTING AV JUSTERT LINJE FRA HOVEDLINJE");
    empty(c);
    put(c, Line().x(1).t("HL = HOVEDLINJE"));
    put(c, Line().x(1).t("JL = JUSTERT LINJE , LINJE SOM SETTES UT"));
    empty(c);
    put(c, Line().x(1).t("HL").x(2).t("ELNR").x(3).t("PROFILNR").x(2).t("AVSTAND").x(2).t("KORDE").x(2).t(
               "RETN.V.").x(7).t("X").x(11).t("Y"));
    put(c, Line().x(1).t("JL").x(2).t("ELNR").x(3).t("PROFILNR").x(1).t("SIDEAVST.").x(1).t("I JL").x(3).t(
               "RETN.V.").x(7).t("X").x(11).t("Y"));
  }
  empty(c);
}

}  // namespace

// What i, j and x mean depends on the message: x is an element number in 6, 7, 11 and 19 but a
// station in 4, and i is a point number in 19 but a line number in 20 and 21. Messages without a
// variable part ignore them.
void printMessage(Context& c, int k, int i, int j, double x) {
  Storage& s = c.s;
  // Traced before the range test, so the listing shows the number as the caller passed it.
  if (s.tracing()) put(c, Line().x(1).t("*** TEXT").x(5).i(k, 5).x(5).i(i, 5).x(5).i(j, 5).x(5).f(x, 12, 3));
  // A number outside 1 to 29 prints message 1; 0 and 30 both end there.
  if (k < 1 || k > 29) k = 1;
  switch (k) {
    case 1:
      empty(c);
      put(c, Line().t(" FØLGENDE ELEMENT HAR I TP1 EN VINKELFEIL STØRRE ENN").f(s.block.angleTolerance, 5, 2).x(2).t(
                 "NYGRADER"));
      empty(c);
      put(c, Line().t(" ELEMENT").x(5).t("VINKELFEIL"));
      c.run.noteJobError("FØLGENDE ELEMENT HAR I TP1 EN VINKELFEIL STØRRE ENN 2.00 NYGRADER");
      break;
    // Goes to the listing only: unlike message 1, it does not note a job error.
    case 2:
      empty(c);
      c.out().put(" FOR FØLGENDE ELEMENT (KLOTOIDER) ER FORSKJELLEN MELLOM");
      empty(c);
      c.out().put(" TEORETISK OG VIRKELIG KORDELENGDE STØRRE ENN 0.01 M");
      empty(c);
      put(c, Line().t(" ELEMENT").x(5).t("KORDEDIFFERENSE"));
      break;
    case 3:
      errorLine(c, Line().t(" BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA"), "BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA");
      break;
    case 4:
      // Gets a page of its own, without the control heading.
      c.out().pageEject();
      empty(c);
      empty(c);
      empty(c);
      put(c, Line().t(" ITERASJONEN KONVERGERER IKKE I PROFILNR.").f(x, 10, 2));
      c.run.noteJobError("ITERASJONEN KONVERGERER IKKE I PROFILNR.");
      break;
    // Prints nothing apart from the trace line above.
    case 5:
      break;
    case 6:
      errorLine(c, Line().t(" ELEMENT NR. ").f(x, 5, 0).t(" SAVNES"), "ELEMENT NR. SAVNES");
      break;
    case 7:
      errorLine(c, Line().t(" ELEMENT NR.").f(x, 5, 0).t(" HOVEDLINJA ER IKKE KONTINUERLIG"),
                "HOVEDLINJA ER IKKE KONTINUERLIG");
      break;
    case 8:
      elementListHeading(c, "ELEMENT I HOVEDLINJA");
      break;
    case 9:
      elementListHeading(c, "ELEMENT I JUSTERT LINJE");
      break;
    case 10:
      controlHeading(c);
      // Restarts the numbering of the result pages, since this message opens the job's control
      // page.
      s.pageNumber = 0;
      break;
    case 11:
      empty(c);
      c.out().put(" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT");
      empty(c);
      put(c, Line().t(" NR. ").f(x, 6, 0).t(" ELEMENTET STRYKES"));
      c.run.noteJobError("RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT");
      break;
    case 12:
      errorLine(c, Line().t(" ANTALL ELEMENT STØRRE ENN 100"), "ANTALL ELEMENT STØRRE ENN 100");
      break;
    case 13:
      errorLine(c, Line().t(" ANTALL ANGITTE ELEMENT I UTSATT LINJE STØRRE ENN 50 "),
                "ANTALL ANGITTE ELEMENT I UTSATT LINJE STØRRE ENN 50");
      break;
    case 14:
      errorLine(c, Line().t(" ANTALL ANGITTE PUNKTER STØRRE ENN 100"), "ANTALL ANGITTE PUNKTER STØRRE ENN 100");
      break;
    case 15:
      errorLine(c, Line().t(" ANTALL ANGITTE ELEMENT I HOVEDLINJA STØRRE ENN 50 "),
                "ANTALL ANGITTE ELEMENT I HOVEDLINJA STØRRE ENN 50");
      break;
    case 16:
      errorLine(c, Line().t(" DATA FOR STASJONER I HOVEDLINJE OMFATTER MER ENN  50 RADER"),
                "DATA FOR STASJONER I HOVEDLINJE OMFATTER MER ENN  50 RADER");
      break;
    case 17:
      resultHeading(c, false);
      break;
    case 18:
      resultHeading(c, true);
      break;
    case 19:
      errorLine(c, Line().t(" UTSETTING AV PKT. NR.").i(i, 6).t(" IKKE MULIG PÅ EL. NR.").f(x, 6, 0),
                "UTSETTING AV PKT. IKKE MULIG");
      break;
    case 20:
      empty(c);
      c.out().put(" PROFILNR. I HOVEDLINJA ER IKKE I STIGENDE (FALLENDE)");
      empty(c);
      // j is printed before i, so the caller's second number comes first in the text.
      put(c, Line().t(" ORDEN LINJE").i(j, 3).t(" ELLER ").i(i, 3).t(" FEIL"));
      c.run.noteJobError("PROFILNR. I HOVEDLINJA ER IKKE I STIGENDE (FALLENDE) ORDEN");
      break;
    case 21:
      errorLine(c, Line().t(" UTSETTINGSINTERVALL I HOVEDLINJA SAVNES PÅ LINJE").i(i, 3),
                "UTSETTINGSINTERVALL I HOVEDLINJA SAVNES");
      break;
    case 22:
      errorLine(c, Line().t(" 91-,92- ELLER 93-KORT FEIL"), "91-,92- ELLER 93-KORT FEIL");
      break;
    case 23:
      errorLine(c, Line().t(" KORT MED TABELLNUMMER").i(i, 4).t(" FUNNET"), "KORT MED TABELLNUMMER FUNNET");
      break;
    case 24:
      errorLine(c, Line().t(" UMULIG TABELLKOMBINASJON"), "UMULIG TABELLKOMBINASJON");
      break;
    case 25:
      errorLine(c, Line().t(" I TABELL ").i(i, 2).t(" FOREKOMMER ").i(j, 2).t("-KORT"), "FOR MANGE KORT I TABELL");
      break;
    case 26:
      pointListHeading(c);
      break;
    // Messages 27, 28 and 29 are the list headings of 9, 8 and 26 with a new control page in
    // front.
    case 27:
      controlHeading(c);
      elementListHeading(c, "ELEMENT I JUSTERT LINJE");
      break;
    case 28:
      controlHeading(c);
      elementListHeading(c, "ELEMENT I HOVEDLINJA");
      break;
    // With the range test above and a case for each of 1 to 28, only 29 gets here.
    default:  // 29
      controlHeading(c);
      pointListHeading(c);
      break;
  }
}

// The element number comes as a double and is cut to an integer. Adding 0.02 first keeps a value
// just below a whole number from dropping by one: 6.9999 becomes 7.0199 and prints as 7.
void elementLines(Context& c, double number, double beginStation, double rBeg, double a, double xBeg, double yBeg,
                  double last1, double rEnd, double xEnd, double yEnd, double last2) {
  Line l1;
  l1.x(1).i(listing::truncated(number + 0.02), 4).f(beginStation, 11, 3).f(rBeg, 10, 2).f(a, 9, 3).f(xBeg, 13, 3).f(
      yBeg, 12, 3);
  // Zero means no value here: the column is left blank, in each line on its own, so a true 0.0 is
  // not printed either.
  if (last1 != 0.0) l1.f(last1, 8, 2);
  Line l2;
  l2.f(rEnd, 26, 2).f(xEnd, 22, 3).f(yEnd, 12, 3);
  if (last2 != 0.0) l2.f(last2, 8, 2);
  put(c, l1);
  put(c, l2);
}

// The numbers are integers already and need no rounding. The same s closes both lines, or neither
// when it is 0, and each entry brings its own empty line in front, which elementLines does not.
void pointElementLines(Context& c, std::int64_t point, std::int64_t number, double beginStation, double rBeg,
                       double a, double xBeg, double yBeg, double rEnd, double xEnd, double yEnd, double s) {
  Line l1;
  l1.x(1).i(point, 3).i(number, 5).f(beginStation, 11, 3).f(rBeg, 11, 2).f(a, 9, 3).f(xBeg, 13, 3).f(yBeg, 11, 3);
  if (s != 0.0) l1.f(s, 7, 2);
  Line l2;
  l2.x(1).f(rEnd, 30, 2).f(xEnd, 22, 3).f(yEnd, 11, 3);
  if (s != 0.0) l2.f(s, 7, 2);
  empty(c);
  put(c, l1);
  put(c, l2);
}

}  // namespace liro::mainline
