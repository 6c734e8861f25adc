// The clothoid-parameter method (a connecting clothoid of unknown parameter,
// alone or as a pair with a given ratio) and direct placement at a given
// length.
//
// Local coordinates, directions in radians, lengths in metres.  Failures are
// reported through reportComputationError and the status word (kNoSolution); bad tables
// (elements of the wrong kind, zero denominators, parallel lines) give a
// message and no solution, never a division by zero or an endless search.
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment::solvers {

// The chain between the two fixed elements of clothoidParameterMethod: its first and last
// element (F' and G').
struct ChainEnds {
  int first = 0;
  int last = 0;
};

// MET3 (method 3): F and G the fixed elements before and after the
// connection, K the clothoid whose parameter is sought; column 4 of K is 0
// (one clothoid) or the ratio A(K)/A(K+1) of a pair K, K+1.  A K (or K+1 for
// a pair) that is not a clothoid gives reportComputationError 13 and no solution.
void clothoidParameterMethod(Context& run, int f, int g, int k);

// GEGE: parameter(s) between two straight lines.  Reads the first line's
// offset point and direction from row 95 (columns 22..24) and the second
// line's from row 96; leaves the shift along the first line in R(96,22)
// (R(96,23) = 0).  Turn of the wrong sense, or none (parallel lines): reportComputationError
// 13 and kNoSolution.
void clothoidShiftBetweenLines(Context& run, int k, const ChainEnds& chain);

// GKK: secant on the turn of K (and K+1 through the ratio) so that the chain
// ends on the circle e2; e1 a line or a circle.  Leaves the length on the
// side it computed in R(96,22) (e1 before the gap) or R(96,23) (e1 after the
// gap, the chain run backwards).  No convergence in 40 trials: reportComputationError 13.
void clothoidParameterToCircle(Context& run, int e1, int e2, int k, const ChainEnds& chain);

// MET4 (method 4), d = +1 (a1 fixed, a2 placed) or -1 or 0 (a2 fixed, a1 placed):
// fixes F at its given length (cutting a table-10 run there), chains the
// elements up to K and sets K down at the chain's end as a point.
void placeAtGivenLength(Context& run, int a1, int a2, int d);

// --- Pieces of the methods, exposed for testing -------------------------

// The terms by which a clothoid of parameter A turns A^2 * d / (2 r1^2 r2^2),
// and the sign s of its curvature.  A straight end (0 or the infinite
// radius) gives r1 = the other radius, r2 = 1, d = 1.  Equal radii (not a
// clothoid) give d = 0.
struct TurnTerms {
  double r1 = 0.0;
  double r2 = 0.0;
  double d = 0.0;
  double s = 1.0;
};
TurnTerms clothoidTurnTerms(double rStart, double rEnd);

// Parameters that make one clothoid (pair == false) or a pair with ratio
// rho = A1/A2 turn by delta in total.  False when the sense is wrong, the
// turn is nil or the terms are degenerate.
bool parametersForTurn(double delta, const TurnTerms& first, const TurnTerms& second, bool pair, double rho,
                       double& a1, double& a2);

// The parameter of a clothoid between rStart and rEnd that turns by |tau|.
double parameterForTurn(double rStart, double rEnd, double tau);

// The first trial parameter of clothoidParameterToCircle: the smaller non-straight radius of K, and
// for a pair, a smaller radius r of K+1 as r * rho.
double firstTrialParameter(double rStartK, double rEndK, double rho, double rStartNext, double rEndNext);

// Where a given length measured along a run of fixed elements falls.
// Forward (d = +1) the length runs from the start of `first`, backward from
// the end of `last`; element lengths are taken from column 22.  A length
// that ends within 1 mm of an element's end ends exactly there.
struct RunCut {
  int element = 0;        // the element on which the cut lies
  double length = 0.0;    // from that element's start (forward) or end (backward)
  bool atBoundary = false;  // the cut is exactly at the element's far end: full length
  bool beyond = false;      // the length runs past the run: `element` is its last
};
RunCut cutRun(Context& run, int first, int last, int d, double length);

// The last element of the run of contiguous elements with a method code of 11
// or more that `first` heads (or `first` itself), never beyond N.
int runEnd(const Context& run, int first);

}  // namespace liro::alignment::solvers
