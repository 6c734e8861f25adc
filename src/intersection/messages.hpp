// Messages and headings of the element intersection (program 2104).
//
//   1  result-page heading (the page number is raised first)
//   2  control-listing heading (with the element heading when the trace
//      switch is 0)
//   3  wrong title cards            4  card of an unexpected type found
//   5  more than 100 element rows   6  element row struck (radii, parameter)
//   7  computation broken off       8  more than 50 intersections
//   9  "I TABELL nn FOREKOMMER nn-KORT"
//  10  element missing              11  iteration does not converge
//  12  nothing                      13  clothoid chord error
//  14  point outside the element's tangent points
// Error messages are noted for the run's summary; 11 and 13 only when the
// caller says they stopped the intersection.
#pragma once

#include "intersection/storage.hpp"
#include "job/run.hpp"

namespace liro::intersection {

// TEXT2: message k (outside 1..14: message 1).  x is the value the message
// prints (element or point number); i, j the integers of messages 4, 9 and
// 14; `difference` the chord difference of message 13.  `error` says whether
// message 11 or 13 stopped the intersection (other messages know it).
void printMessage(job::Run& run, Storage& s, int k, double x = 0.0, int i = 0, int j = 0,
                  double difference = 0.0, bool error = true);

// The control-listing heading for the reader's messages, once per job,
// without the element heading.
void readerHeadingOnce(job::Run& run, Storage& s);

// The reader's message for an unknown card type.
void unknownCardMessage(job::Run& run, Storage& s, int type);

}  // namespace liro::intersection
