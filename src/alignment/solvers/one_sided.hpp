// The one-sided method: an element K of given shape that must pass through a
// constraint point G of its own, joined through a chain of elements of known
// shape to one fixed element F, forward (F before K) or backward (F after K).
// The unknown is the length on F where the chain leaves it.
//
// Local coordinates (metres), directions in radians.  Work cells:
//   row 99 cols 22, 23   G (Y, X), taken from K's start columns on entry
//   row 99 col 24        K's column 10 as the input gave it; its sign s picks
//                        one of several solutions (laterRootReplaces)
//   row 94 cols 22..24   chain offsets between F and K (0: neighbours)
//   row 96 col 22        result of a solver: the length on F (arc for a circle)
//   row 98 cols 15, 16   oneSidedFromClothoid: a copy of G (row 98 stands for a circle about G)
// Failure is the status word run.alignment.status = kNoSolution, with the
// messages in the control listing; no routine reads or writes outside the
// table, and every search is bounded (run.tick() once per pass).
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// MET2 (method 2), the one-sided method: d = +1: F = a1, K = a2 (F before K); any other d: F = a2, K = a1.
void oneSidedMethod(Context& run, int a1, int a2, int d);
// GRA, KREI, KLO: F a straight line / a circle / a clothoid: the length on F
// into row 96 column 22, or the status word kNoSolution.
void oneSidedFromLine(Context& run, int f, int k, int d);
void oneSidedFromCircle(Context& run, int f, int k, int d);
void oneSidedFromClothoid(Context& run, int f, int k, int d);
// ABST: foot of the perpendicular from G (row 99) onto clothoid c, by a secant
// iteration on the length from c's start.  z1 in: G's position along the
// tangent at c's start; z2: along the tangent at c's end (of opposite sign
// when G lies abreast of c).  z1 out: G's distance from c's tangent at the
// last trial point (right positive).  At most 30 steps; stops when a step
// makes no progress.  c's columns 5..24 are left as clothoidBetweenEnds left them.
void perpendicularFootOnClothoid(Context& run, double& z1, double z2, int c);

// The choice between roots met one after another along a search: true when
// the later root (at distance newDist from the joining end) replaces the one
// kept so far (at keptDist).  s negative keeps the nearer (ties to the later),
// s zero or positive the farther (ties to the later).
bool laterRootReplaces(double s, double keptDist, double newDist);

// KREI, straight K: which of the two points intersectLineCircle gives (96 or 97) is taken,
// from their positions along K (measured from the chain end, in the running
// sense of the step) and the sign word s.
int lineCandidateRow(double p96, double p97, double s);

}  // namespace liro::alignment::solvers
