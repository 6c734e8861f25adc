// Program 2101, the alignment computation: one job from its deck to the
// result listing and table 10.
#pragma once

#include <functional>

#include "alignment/context.hpp"

namespace liro::alignment {

// HPHP: runs one 2101 job: reads the deck (up to its end card), interprets it,
// fixes the elements run by run with the solution methods, and prints the
// main points and stores table 10.  A method that finds no solution breaks
// the computation off at that point, and so does a run of elements the walk
// cannot close (a first element short of conditions, or a run left open
// before an element the walk turned at); the elements after it are marked not
// computed (negative element numbers) up to the next element with
// constraint data at both ends, from which the computation continues.  Every
// scan stays within elements 1..N and the number of method calls is bounded
// (20 N + 20), so every deck ends.
void runAlignmentJob(Context& run);

// A solution method as the driver calls it: the method number (1..7; 8 the
// gap method for a circle without a point of its own, which takes the
// forward solution; any other number counts as 1) and the three element numbers of its call (the
// first by reference: the approximate-radius iteration may replace it).  The
// method leaves kNoSolution in the status word when it found no solution.
using MethodCall = std::function<void(Context& run, int method, int& e1, int e2, int e3)>;

// The methods gapMethod .. approximateRadiusOneSidedMethod.
MethodCall standardMethods();

// The part of the job after the interpretation of the input: the check of
// the last element, the walk along the alignment with `methods`, the
// stationing, the result listing and table 10.  The element table holds the
// interpreted input in local coordinates (origin y0, x0); the constraint
// flags are set.  N below 1: no solution and no result listing.
void solveAlignment(Context& run, double y0, double x0, const MethodCall& methods);

}  // namespace liro::alignment
