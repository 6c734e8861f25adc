/*
 * Prints the headings and numbered messages of the intersection program to the listing and notes
 * errors for the run's summary. printMessage chooses the text by number, and the reader's
 * functions add a heading and a message for unknown cards. They share the page number and the
 * controlHeadingPrinted flag in the storage, through which the reader's heading is left out once a
 * control heading has been printed.
 */
#include "intersection/messages.hpp"

#include "job/headings.hpp"
#include "listing/cp865.hpp"

namespace liro::intersection {

namespace {

using listing::Line;

void controlHeading(job::Run& run) {
  run.listing.pageEject();
  run.listing.empty();
  run.listing.empty();
  run.listing.empty();
  run.listing.put(" KONTROLL- OG FEILUTSKRIFTER LIRO-2104");
  run.listing.put(" ");
  job::identificationLines(run);
  run.listing.empty();
}

void elementHeading(job::Run& run) {
  run.listing.empty();
  run.listing.put(Line().x(1).t("PKT").x(2).t("EL.").x(2).t("BEGYNNEL.").x(5).t("R-BEG.").x(3).t("PARAM.").x(5)
                      .t("X-BEG.").x(6).t("Y-BEG.").x(3).t("S-BEG."));
  run.listing.put(Line().x(1).t("NR.  NR.").x(2).t("PROFILNR.").x(4).t("R-SLUTT").x(14).t("X-SLUTT").x(5)
                      .t("Y-SLUTT").x(1).t("S-SLUTT"));
  run.listing.put(" ");
}

// Prints the page number as it stands, so the caller must raise it first.
void resultHeading(job::Run& run, const Storage& s) {
  run.listing.pageEject();
  run.listing.empty();
  run.listing.empty();
  run.listing.empty();
  run.listing.put(Line().x(20).t("S K J Æ R I N G").x(31).t("SIDE"));
  run.listing.put(Line().x(1).t("SOLVIKA-TRASEBYR   M E L L O M   E L E M E N T").x(19).i(s.pageNumber, 4));
  run.listing.put(Line().x(20).t("R E S U L T A T   PROGRAM LIRO-2104"));
  run.listing.empty();
  job::titleLines(run);
  run.listing.put(" ");
  job::identificationLines(run);
  run.listing.empty();
  run.listing.put(" UTSETTING AV SKJÆRINGSPUNKT FRA GRUNNELEMENTET");
  run.listing.empty();
  run.listing.empty();
  run.listing.put(Line().x(1).t("PKTNR").x(3).t("PROFILNR").x(7).t("KOORDINATER").x(7).t("SIDEAVST").x(2)
                      .t("RETNINGSVINKLER"));
  run.listing.put(Line().x(2).t("ELNR").x(3).t("GRUNNEL.").x(7).t("X").x(10).t("Y").x(10).t("S").x(5)
                      .t("GRUNNEL. SIDEEL."));
}

// An error line: printed after an empty line and noted for the summary.
void errorLine(job::Run& run, const Line& line) {
  run.listing.empty();
  run.listing.put(line);
  // The listing line holds CP865 bytes, so letters such as Ø must be converted before the text
  // goes to the summary as UTF-8.
  run.noteJobError(listing::cp865ToUtf8(line.bytes()));
}

}  // namespace

void readerHeadingOnce(job::Run& run, Storage& s) {
  if (s.controlHeadingPrinted) return;
  // Message 2 sets the same flag, so this heading does not follow one printed there.
  s.controlHeadingPrinted = true;
  controlHeading(run);
}

void unknownCardMessage(job::Run& run, Storage& s, int type) {
  readerHeadingOnce(run, s);
  run.listing.empty();
  const Line l = Line().x(1).t("UKJENT TABELL-NUMMER FORSØKT INNLEST. INNLESTE VERDI ER").i(type, 4);
  errorLine(run, l);
}

// TEXT2
void printMessage(job::Run& run, Storage& s, int k, double x, int i, int j, double difference, bool error) {
  if (s.tracing()) {
    // Traced before the range check, so the line shows the number the caller gave, even one that
    // is then replaced by 1.
    run.listing.put(Line().x(1).t("*** TEXT2").x(5).i(k, 5).x(5).f(x, 12, 3).x(5).i(i, 5).x(5).i(j, 5));
  }
  // A number such as 0 or 15 therefore starts a new result page and raises the page number.
  if (k < 1 || k > 14) k = 1;
  switch (k) {
    case 1:
      ++s.pageNumber;
      resultHeading(run, s);
      break;
    case 2:
      // The flag is set but not tested: each message 2 starts a new control page, even after the
      // reader's heading.
      s.controlHeadingPrinted = true;
      controlHeading(run);
      if (s.traceSwitch == 0) elementHeading(run);
      break;
    case 3: errorLine(run, Line().t(" 91-,92- ELLER 93-KORT FEIL")); break;
    case 4: errorLine(run, Line().t(" KORT MED TABELLNUMMER").i(i, 4).t(" FUNNET")); break;
    case 5: errorLine(run, Line().t(" ANTALL ELEMENT STØRRE ENN 100")); break;
    case 6:
      errorLine(run, Line().t(" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT I ELEMENT NR ").f(x, 6, 0));
      // Goes to the listing only; the summary gets the line before it.
      run.listing.put(" ELEMENTET STRYKES");
      break;
    case 7: errorLine(run, Line().t(" BEREGNING AVBRUTT PGA FEIL I INNGANGSDATA")); break;
    case 8: errorLine(run, Line().t(" ANTALL ANGITTE SKJÆRINGER STØRRE ENN 50 ")); break;
    case 9: errorLine(run, Line().t(" I TABELL ").i(i, 2).t(" FOREKOMMER ").i(j, 2).t("-KORT")); break;
    // Printed without the empty line that errorLine would put first. The braces limit l to this
    // case, since a jump to a later label may not pass its initialisation.
    case 10: {
      const Line l = Line().t(" ELEMENT NR. ").f(x, 5, 0).t(" SAVNES");
      run.listing.put(l);
      run.noteJobError(listing::cp865ToUtf8(l.bytes()));
      break;
    }
    case 11: {
      const Line l = Line().t(" ITERASJONEN KONVERGERER IKKE I PUNKT").f(x, 6, 0);
      run.listing.empty();
      run.listing.put(l);
      // The listing gets the line in either case; only the note for the summary depends on
      // `error`.
      if (error) run.noteJobError(listing::cp865ToUtf8(l.bytes()));
      break;
    }
    // A valid number without text; it must stay apart from the default branch, which would print
    // message 14.
    case 12: break;
    case 13: {
      const Line l = Line().t(" KLOTOIDE MED ELEMENTNUMMER").f(x, 6, 0).t(" HAR KORDEFEIL =").f(difference, 9, 3);
      run.listing.empty();
      run.listing.put(l);
      if (error) run.noteJobError(listing::cp865ToUtf8(l.bytes()));
      break;
    }
    default:  // 14
      run.listing.put(Line().t(" PUNKT").f(x, 6, 0).t(" LIGGER UTENFOR ANGITTE TANGERINGSPUNKTER"));
      // Reads the element number from the current result row: j is 0 for the base element and
      // kSide - kBase for the side element. The row must already hold that number, and nothing is
      // noted for the summary.
      run.listing.put(Line().t(" PÅ ELEMENT NUMMER").f(s.Q(s.results, res::kBase + res::kElement + j), 6, 0));
      run.listing.put(" ");
      break;
  }
}

}  // namespace liro::intersection
