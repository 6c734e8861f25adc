// Result listing of the traverse setting-out: the blocks of the result pages
// and the traverse-point headers between them.
#pragma once

#include "traverse/context.hpp"

namespace liro::traverse {

// Line forms of the result blocks.
namespace form {
inline constexpr int kHeaderNext = 1;       // traverse point header of the next side
inline constexpr int kHeaderPageBreak = 2;  // the side's second point before a page break
inline constexpr int kHeaderFirst = 3;      // first header of a part
inline constexpr int kClosing = 4;          // closing line of a part
inline constexpr int kSinglePoint = 5;
inline constexpr int kLinePoint = 6;
inline constexpr int kChordPoint = 7;
inline constexpr int kFirstTangent = 8;
inline constexpr int kTangent = 9;
inline constexpr int kChordLinePoint = 10;
inline constexpr int kFirstChordRecord = 11;
inline constexpr int kChordRecord = 12;
inline constexpr int kLastChordRecord = 13;
inline constexpr int kClosingChordRecord = 14;
inline constexpr int kLineBeginBeforeChords = 15;
inline constexpr int kChordTangent = 16;
inline constexpr int kSinglePointNotSetOut = 17;
inline constexpr int kLinePointNotSetOut = 18;
inline constexpr int kChordPointNotSetOut = 19;
inline constexpr int kChordTangentNotSetOut = 20;
inline constexpr int kHeaderPreviousEnd = 21;  // end of a side the next side does not continue
}  // namespace form

// OUTPU: prints one block of the result listing.  `index` is a traverse
// point number (headers), a tangent-point index (forms 8, 9, 16, 20) or
// unused; `letter` the element type letter of forms 8 and 9.  The point is
// Storage::pointX, pointY (reduced; printed true) at pointStation; the
// setting-out values are Storage::out.  Forms 7 and 19 append the chord
// point's record (the 101st ordinary record stops the run, stop code 3).
void printBlock(Context& c, int form, int index, char letter);

// SIDRED: prints the traverse-point headers that the side of the point just
// set out needs (or, in the chord-line output, the chord point blocks) and
// starts new pages.
void printSideHeaders(Context& c);

// Appends a chord-point record (values in the order of the record's columns,
// V1 and V2 as the setting-out gives them, coordinates reduced); nothing when
// its station is that of the record before it.
void appendChordRecord(Context& c, double station, double v1, double v2, double r1, double r2, double pp1,
                       double pp2, double x, double y);

// A traverse point number as the listing prints it.
std::int64_t wholeNumber(double number);

// Direction (grads, [0, 400)) and distance from (x1, y1) to (x2, y2).
double directionBetween(double x1, double y1, double x2, double y2);
double distanceBetween(double x1, double y1, double x2, double y2);

}  // namespace liro::traverse
