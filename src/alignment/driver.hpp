// Program 2101, the alignment computation: one job from its deck to the
// result listing and table 10.
#pragma once

#include "job/run.hpp"

namespace liro::alignment {

// Runs one 2101 job: reads the deck (up to its end card), interprets it,
// fixes the elements run by run with the solution methods, and prints the
// main points and stores table 10.  A method that finds no solution breaks
// the computation off at that point; the elements after it are marked not
// computed (negative element numbers) up to the next element with
// constraint data at both ends, from which the computation continues.  Every
// scan stays within elements 1..N and the number of method calls is bounded
// (20 N + 20), so every deck ends.
void HPHP(job::Run& run);

}  // namespace liro::alignment
