// Control and error messages of program 2101 (the control and error listing).
//
// Every message is printed under the control-listing heading, which comes once
// per job (before the first message; the switch is
// Storage::controlHeadingPrinted, cleared by the driver at the start of a job).
// Each message raises the table-10 store's control-listing line counter by
// 1.0, the heading by 3.0.  Element numbers print as F6.0 (column 1 of the
// row, as it stands: a negated element number prints negative).
#pragma once

#include "alignment/context.hpp"

namespace liro::alignment {

// FEILEL: prints message `code` (1..25) with up to three values: an empty line and
// one message line.  X1 is printed as its absolute value (the caller's value
// is not changed).  Codes 2 and 15 print column 1 of the current element
// `run.alignment.cur` (code 15 also its side offsets, columns 8 and 12).
// A code outside 1..25 prints message 1.
void reportComputationError(Context& run, int code, double x1 = 0.0, double x2 = 0.0, double x3 = 0.0);

// FEILTAB: prints element/table message `code` (1..19) for the current element
// `run.alignment.cur`; I2, J1, J2 are the codes some messages show, X the
// value of codes 11, 16 (metres) and 17 (radians, printed in grads).
// A code outside 1..19 prints message 4.  When no first element in error is
// recorded, the current element is recorded for codes 13 or less, for code 16
// when |X| > 0.05 and for code 17 when |X| in grads > 0.1.
void reportTableError(Context& run, int code, int i2 = 0, double x = 0.0, int j1 = 0, int j2 = 0);

// KONTRHODE: the control-listing heading: page-eject line, title, identification lines.
void printControlHeading(Context& run);

}  // namespace liro::alignment
