// What a 2102 routine works on: the run's shared stores and the program's own
// working storage.
#pragma once

#include <cstdint>

#include "job/run.hpp"
#include "traverse/storage.hpp"

namespace liro::traverse {

struct Context {
  Context(job::Run& run_, Storage& s_) : run(run_), s(s_), listing(run_.listing) {}
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  job::Run& run;
  Storage& s;
  listing::Listing& listing;

  void tick(std::uint64_t units = 1) { run.tick(units); }
};

// Angle constants of the program: 200/pi, pi/200 and 2 pi as it holds them.
inline constexpr double kGradsPerRadian = 63.661976;
inline constexpr double kRadiansPerGrad = 0.01570796;
inline constexpr double kTwoPi = 6.2831853;

}  // namespace liro::traverse
