#include "programs.hpp"

namespace liro {

job::ProgramTable programTable(Programs& programs) {
  job::ProgramTable table;
  table.drivers[0] = [&programs](job::Run& run) { programs.alignment.runJob(run); };
  table.drivers[1] = [&programs](job::Run& run) { programs.traverse.runJob(run); };
  table.drivers[2] = [&programs](job::Run& run) { programs.mainLine.runJob(run); };
  table.drivers[3] = [&programs](job::Run& run) { programs.intersection.runJob(run); };
  return table;
}

}  // namespace liro
