#include "alignment/messages.hpp"

#include <cmath>

#include "listing/cp865.hpp"

#include "job/headings.hpp"
#include "listing/page.hpp"

namespace liro::alignment {

namespace {

using listing::Line;

// 200/pi as a single-precision value: radians to grads for message 17.
constexpr double kGradsPerRadian = 63.6619987487793;
// Thresholds above which messages 16 and 17 count as errors (single precision).
constexpr double kCoordinateErrorLimit = 0.05000000074505806;  // metres
constexpr double kAngleErrorLimit = 0.10000000149011612;       // grads

void headingOnce(Context& run) {
  if (run.alignment.controlHeadingPrinted) return;
  run.alignment.controlHeadingPrinted = true;
  printControlHeading(run);
}

// reportComputationError messages that do not count as errors of the job: the store wrapped
// (10), the length of an offset line (15), the accuracy an approximate
// radius reached (17), identical stations (18, 19), a clothoid radius taken
// over from its circle (20).  Every other message reports an element that is
// not computed, or computed from other data than the deck gives.
bool feilelIsError(int code) {
  return !(code == 10 || code == 15 || code == 17 || code == 18 || code == 19 || code == 20);
}

// The message line, for the run's error summary.
void noteError(Context& run, const Line& l) { run.noteJobError(listing::cp865ToUtf8(l.bytes())); }

double currentElementNumber(const Context& run) {
  return run.alignment.R(run.alignment.cur, col::kElNr);
}

}  // namespace

void printControlHeading(Context& run) {
  listing::pageTop(run.listing, {" KONTROLL- OG FEILUTSKRIFTER LIRO-2101", " "});
  job::identificationLines(run);
  run.listing.empty();
  run.alignment.controlLines += 3.0;
}

void reportComputationError(Context& run, int code, double x1, double x2, double x3) {
  x1 = std::fabs(x1);
  headingOnce(run);
  if (code < 1 || code > 25) code = 1;
  const Storage& s = run.alignment;
  Line l;
  switch (code) {
    case 1: l.t(" EL").f(x1, 6, 0).t(" LENGDE ANGITT").f(x2, 7, 2).t(" EL.LENGDE").f(x3, 7, 2); break;
    case 2: l.t(" ELEMENT").f(currentElementNumber(run), 6, 0).t(" USANNSYNLIG SIDEMÅL").f(x1, 8, 2); break;
    case 3: l.t(" BEREGNING AVBRUTT VED ELNR").f(x1, 6, 0); break;
    case 4: l.t(" AVSTAND RETTLINJE-SIRKELSENTRUM FOR STOR ELLER FOR LITEN").f(x1, 9, 2); break;
    case 5: l.t(" AVSTAND MELLOM SIRKELSENTRA ER FOR STOR ELLER FOR LITEN").f(x1, 10, 2); break;
    case 6: l.t(" ELEMENT").f(x1, 6, 0).t(" OVERLAPPING").f(x2, 10, 2); break;
    case 7: l.t(" EL").f(x1, 6, 0).t(" MELLOM RETTLINJER MÅ IKKE RETTLINJE VÆRE MELLOMELEMENT"); break;
    case 8: l.t(" INGEN FORBINDELSE MELLOM ELEMENTENE").f(x1, 6, 0).t(" -").f(x2, 6, 0); break;
    case 9: l.t(" ELEMENT").f(x1, 6, 0).t(" SIRKEL HAR ULIKE SIDEMÅL"); break;
    case 10: l.t(" LAGRINGSOMRÅDE FULLT , LAGRING FRA BEGYNNELSEN"); break;
    case 11: l.t(" ELEMENT").f(x1, 6, 0).t(" INGEN LØSNING INNENFOR TILSLUTNINGSELEMENTET"); break;
    case 12:
      l.t(" ELEMENT").f(x1, 6, 0).t(" TVANGSPUNKTET LIGGER I TILSTØTENDE ELEMENTS OMRÅDE").f(x2, 9, 2);
      break;
    case 13: l.t(" EL").f(x1, 6, 0).t(" KLOTOIDE UMULIG, AVSTAND EL. VINKEL").f(x2, 9, 2); break;
    case 14: l.t(" EL").f(x1, 6, 0).t(" FORBINDELSE UTENFOR KLOTOIDE EL. ELEMENTFØLGE").f(x2, 9, 2); break;
    case 15:
      l.t(" EL").f(currentElementNumber(run), 6, 0)
          .t(" SIDEM. I B.PKT").f(s.R(s.cur, col::kSBeg), 8, 2)
          .t(", I SLUTTPKT").f(s.R(s.cur, col::kSEnd), 8, 2)
          .t(" SIDEB.=").f(x1, 9, 2);
      break;
    case 16: l.t(" ELEMENT").f(x1, 6, 0).t(" NØYAKTIGHETEN IKKE TILSTREKKELIG FOR CA-RADIUS"); break;
    case 17: l.t(" EL").f(x1, 6, 0).t(" -").f(x2, 6, 0).t(" FEIL- OG KONTROLLUTSKR. GJ. IKKE EL BARE DELVIS"); break;
    case 18:
      l.t(" EL").f(x1, 6, 0).t(" OG").f(x2, 6, 0).t(" IDENTISKE PROFILNR. = BEG.PR.NR. +").f(x3, 9, 3);
      break;
    case 19:
      l.t(" EL").f(x1, 6, 0).t(" OG").f(x2, 6, 0).t(" IDENTISKE PROFILNR. = SLUTTPR.NR. -").f(x3, 9, 3);
      break;
    case 20: l.t(" EL").f(x1, 6, 0).t(" KLOTOIDERADIUS ENDRET TIL R-S"); break;
    case 21: l.t(" ELEMENT").f(x1, 6, 0).t(" MINSTE AVSTAND MELLOM DE GEOMETRISKE STEDER").f(x2, 8, 2); break;
    case 22:
      l.t(" EL").f(x1, 6, 0).t(" KORDE MEL. PKT PÅ AVST").f(x2, 9, 2).t(" OG").f(x3, 9, 2).t(" FRA UEND.PKT");
      break;
    case 23:
      l.t(" HAR AVST. TIL GEOMET. STEDER FOR EL").f(x1, 6, 0).t(" BER.").f(x2, 8, 2).t(" S.").f(x3, 8, 2);
      break;
    case 24: l.t(" ELEMENT").f(x1, 6, 0).t(" FORBINDELSE UMULIG (VINKELDIFF.)").f(x2, 9, 2); break;
    default:  // 25
      l.t(" EL").f(x1, 6, 0).t(" SIST PRØVDE LENGDE").f(x2, 9, 2).t(" GIR AVST").f(x3, 9, 2).t(" FRA TVANGSPKT");
      break;
  }
  run.listing.empty();
  run.listing.put(l);
  if (feilelIsError(code)) noteError(run, l);
  run.alignment.controlLines += 1.0;
}

void reportTableError(Context& run, int code, int i2, double x, int j1, int j2) {
  Storage& s = run.alignment;
  // Messages 16 and 17 are errors only beyond their tolerance; 14, 15, 18
  // and 19 are notes.  The test is on the code as given: a code below 1
  // counts as an error, one above 19 does not (both print message 4).
  const double grads = x * kGradsPerRadian;
  bool records = code <= 13;
  if (code == 16) records = std::fabs(x) > kCoordinateErrorLimit;
  if (code == 17) records = std::fabs(grads) > kAngleErrorLimit;
  if (s.firstError == 0 && records) s.firstError = s.cur;
  if (code < 1 || code > 19) code = 4;
  headingOnce(run);

  // Errors of the job: the messages that record the element, 15 (given
  // points of consecutive elements do not meet) and 19 (the job is given
  // up).  Notes: 14 (a sign corrected), 18 (data not needed), and 16 and 17
  // within their tolerance.
  const bool error = records || code == 4 || code == 15 || code == 19;
  if (code == 19) {
    constexpr const char* kCardOrder = " FEIL I KORTREKKEFØLGEN. BEREGNING FORTSETTER MED NESTE JOBB";
    listing::pageTop(run.listing, {kCardOrder});
    run.noteJobError(kCardOrder);
    run.alignment.controlLines += 1.0;
    return;
  }
  Line l;
  if (code == 13) {
    l.t(" ANTALL ELEMENT STØRRE ENN 93");
  } else {
    l.t(" ELEMENT").f(currentElementNumber(run), 6, 0);
    switch (code) {
      case 1: l.t(" ELEMENT MANGLER I TABELL 2 ELLER 10"); break;
      case 2: l.t(" TROSS SENTRUMSPUNKT, LENGDE I TVANGSDATA"); break;
      case 3: l.t(" EL.BESKR. ULIKE I TABELL 2 OG 10"); break;
      case 4: l.t(" LINJE ER OVER- ELLER UNDERBESTEMT,S -1,0,").i(j1, 2).t("/I").i(i2, 2); break;
      case 5: l.t(" R1 OG R2 ULIKE, ELLER BUELENGDE OG CA-PKT UTEN CA-RADIUS"); break;
      case 6: l.t(" LINJE ER OVER- ELLER UNDERBESTEMT,S 0").t("/I").i(i2, 2); break;
      case 7: l.t(" LENGDE ANGITT I ELEMENT- OG TVANGSDATA"); break;
      case 8: l.t(" R1 OG R2 ULIKE TROSS ANGITT SIRKELSENTRUM"); break;
      case 9: l.t(" LINJE ER OVER- ELLER UNDERBESTEMT,S").i(j1, 2).t(",").i(j2, 2).t("/I").i(i2, 2); break;
      case 10: l.t(" RADIUS ELLER KLOTOIDEPARAMETER FEIL ANGITT"); break;
      case 11: l.t(" AVSTAND MELLOM PUNKTER STØRRE ENN 2R").f(x, 8, 2); break;
      case 12: l.t(" VED SIRKEL MED CA-RADIUS UTEN TVANGSDATA MÅ L. ANGIS"); break;
      case 14: l.t(" FORTEGN FOR SIRKEL OG KLOTOIDE ULIKE"); break;
      case 15: l.t(" ULIKE KOORDINATER VED ELEMENTFØLGER"); break;
      case 16: l.t(" FEIL I KLOTOIDEKOORDINATER").f(x, 8, 2); break;
      case 17: l.t(" VINKELDIFFERENS VED ELEMENTFØLGER").f(grads, 9, 2); break;
      default: l.t(" ANGITT LENGDE ELLER SIDEMÅL ER IKKE BLITT BENYTTET"); break;  // 18
    }
  }
  run.listing.empty();
  run.listing.put(l);
  if (error) noteError(run, l);
  run.alignment.controlLines += 1.0;
}

}  // namespace liro::alignment
