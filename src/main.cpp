// Minimal command line until the start-up dialogue lands:
//   liro [--date YYYY-MM-DD] DECK [LISTING [TABLE10]]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "job/job_loop.hpp"
#include "job/run.hpp"

int main(int argc, char** argv) {
  using namespace liro;
  std::optional<common::Date> date;
  int i = 1;
  if (i + 1 < argc && std::string(argv[i]) == "--date") {
    common::Date d;
    if (std::sscanf(argv[i + 1], "%d-%d-%d", &d.year, &d.month, &d.day) != 3) return job::kExitUsage;
    date = d;
    i += 2;
  }
  if (i >= argc) return job::kExitUsage;
  std::ifstream deckFile(argv[i], std::ios::binary);
  if (!deckFile) return job::kExitUsage;
  std::ofstream listingFile;
  std::ostream* listingStream = &std::cout;
  if (i + 1 < argc && std::string(argv[i + 1]) != "-") {
    listingFile.open(argv[i + 1], std::ios::binary);
    listingStream = &listingFile;
  }
  std::ofstream t10File(i + 2 < argc ? argv[i + 2] : "TITAB.LRO", std::ios::binary);
  job::CardReader reader(deckFile);
  listing::Listing out(*listingStream);
  job::Run run(reader, out, t10File, std::cout);
  run.fixedDate = date;
  run.table10FileNamed = i + 2 < argc ? 1 : 0;
  try {
    job::jobLoop(run, job::standardPrograms());
    out.flush();
  } catch (const job::RunStop& stop) {
    out.flush();
    std::cout << "Return code " << stop.code() << "\n";
    return stop.code();
  }
  return 0;
}
