// libFuzzer harness: arbitrary bytes as a deck through the whole run, in
// memory, with the computation date fixed.  A run must end for every input:
// a work budget turns a loop without end into a reported failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "alignment/result_plan.hpp"
#include "export/landxml.hpp"
#include "export/plan_csv.hpp"
#include "export/svg.hpp"
#include "job/job_loop.hpp"
#include "job/run.hpp"
#include "programs.hpp"

namespace {

// Card-loop passes and solver iterations allowed for one input.  A deck of a
// few kilobytes needs far fewer; a run that exceeds this does not end.
constexpr std::uint64_t kWorkBudget = 5'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace liro;
  std::istringstream deck(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream listingOut, table10Out, console;
  job::CardReader reader(deck);
  listing::Listing listing(listingOut);
  job::Run run(reader, listing, table10Out, console);
  run.fixedDate = common::Date{22, 12, 2026};
  run.table10FileNamed = 1;
  run.workBudget = kWorkBudget;
  try {
    Programs programs;
    job::ProgramTable table = programTable(programs);
    // Every 2101 result through the exports as well, into memory.
    const job::Driver alignmentJob = table.drivers[0];
    table.drivers[0] = [&](job::Run& r) {
      alignmentJob(r);
      if (auto plan = alignment::resultPlan(r, programs.alignment.storage())) {
        std::ostringstream xml, csv, svg;
        exports::writeLandXml(xml, *plan, exports::Stamp{"2026-12-22", "00:00:00"}, "fuzz");
        exports::writePlanCsv(csv, *plan);
        exports::writeSvgPlan(svg, *plan);
      }
    };
    job::jobLoop(run, table);
  } catch (const job::RunStop&) {
    // A run stop is an orderly end.
  } catch (const job::WorkBudgetExceeded&) {
    std::abort();  // the run would not have ended
  }
  return 0;
}
