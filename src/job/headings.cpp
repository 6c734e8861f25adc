/*
 * Writes the job identification and title lines that listings share, taking the words from the
 * run's identification block and the date from DATO.
 */
#include "job/headings.hpp"

#include <ctime>

namespace liro::job {

void DATO(const Run& run, int& day, int& month, int& year) {
  if (run.fixedDate) {
    day = run.fixedDate->day;
    month = run.fixedDate->month;
    year = run.fixedDate->year;
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be worked out, the date falls back to 1 January 1984, the same as a
  // default Date.
  if (localtime_r(&now, &local) == nullptr) {
    day = 1;
    month = 1;
    year = 1984;
    return;
  }
  day = local.tm_mday;
  month = local.tm_mon + 1;
  year = local.tm_year + 1900;
}

void identificationLines(Run& run) {
  using listing::Line;
  int day = 0, month = 0, year = 0;
  DATO(run, day, month, year);
  const auto w = [&](int k) { return common::wordText(run.id.word(k)); };
  run.listing.put(Line().x(1).t("PROSJ.NR.").x(6).t("BER.NR.").x(6).t("KOSTN.STED").x(6).t("BEST.DATO").x(6).t("BER.DATO"));
  // The gaps differ from the line above because the fields are wider or narrower than their
  // captions; both lines start their five columns at 2, 17, 30, 46 and 61.
  run.listing.put(Line()
                      .x(1).a(w(5), 6).a(w(6), 6)
                      .x(3).a(w(8), 6)
                      .x(7).a(w(11), 6).a(w(12), 6)
                      .x(4).a(w(14), 6).a(w(15), 6)
                      .x(3).i(day, 2).t("/").i(month, 2).t("-").i(year, 4));
}

void titleLines(Run& run) {
  for (int t = 1; t <= 3; ++t) run.listing.put(listing::Line().raw(run.id.titleLine(t)));
}

}  // namespace liro::job
