// What a 2103 routine works on: the run's shared stores and the program's own
// working storage, with the kernel options of this program.
#pragma once

#include <cstdint>

#include "geometry/element_kernel.hpp"
#include "job/run.hpp"
#include "mainline/storage.hpp"

namespace liro::mainline {

struct Context {
  Context(job::Run& run_, Storage& storage_);
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  job::Run& run;
  Storage& s;
  // The kernel as program 2103 uses it: junction check, the long arc from
  // the incoming tangent, the series cut off at 1.0E-4, the square root's
  // argument clamped at 0, the far-foot indicator; the series trace line.
  geometry::KernelOptions options;
  // The same for arcs set up on their own (single points): the long arc from
  // the station length.
  geometry::KernelOptions standAlone;

  listing::Listing& out() { return run.listing; }
  void tick(std::uint64_t units = 1) { run.tick(units); }
  // Value v of element row r (the table-10 store).
  double& el(int r, int v) { return run.table10.V(r, v); }
};

}  // namespace liro::mainline
