// Messages and headings of program 2103 (control and error listing, result
// page headings), and the element lines printed under the element lists.
#pragma once

#include "mainline/context.hpp"

namespace liro::mainline {

// TEXT: prints message k (1..29; outside: message 1) with the values i, j
// and x that some messages show.  Message 10 sets the page number to 0;
// messages 17 and 18 raise it and clear the page point count.  Error
// messages are noted for the run's summary.
void printMessage(Context& c, int k, int i = 0, int j = 0, double x = 0.0);

// The two lines of an element of the adjusted line or the main line:
// 1X I4 F11.3 F10.2 F9.3 F13.3 F12.3 [F8.2] / F26.2 F22.3 F12.3 [F8.2];
// each last column only when it is not 0.
void elementLines(Context& c, double number, double beginStation, double rBeg, double a, double xBeg, double yBeg,
                  double last1, double rEnd, double xEnd, double yEnd, double last2);

// The lines of an element under the single-point heading (with the point
// number): / 1X I3 I5 F11.3 F11.2 F9.3 F13.3 F11.3 [F7.2] / 1X F30.2 F22.3 F11.3 [F7.2].
void pointElementLines(Context& c, std::int64_t point, std::int64_t number, double beginStation, double rBeg,
                       double a, double xBeg, double yBeg, double rEnd, double xEnd, double yEnd, double s);

}  // namespace liro::mainline
