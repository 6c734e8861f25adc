// Fortran-style edit descriptors for listing fields.
//
// Every number printed in a listing goes through these functions.  Field
// widths are in columns (one byte per column, code page 865 internally).
//   formatI(v, w)     Iw   integer right-aligned in w columns
//   formatF(v, w, d)  Fw.d fixed point, d decimals, right-aligned in w columns;
//                     Fw.0 prints the rounded value followed by a point.
// Rounding is to nearest, ties away from zero, on the exact binary value.
// A value too wide for its field (or not finite) prints as w asterisks.
// The leading zero of a magnitude below 1 is dropped only where the field has
// no room for it; a value whose printed digits are all zero has no minus sign.
//
// writeI and writeF write the field into w columns the caller provides, with
// no allocation; formatI and formatF return it as a string.
#pragma once

#include <cstdint>
#include <string>

namespace liro::listing {

// Exactly `width` characters at `out` (nothing for a width of 0 or less).
void writeI(char* out, std::int64_t value, int width);
void writeF(char* out, double value, int width, int decimals);

std::string formatI(std::int64_t value, int width);
std::string formatF(double value, int width, int decimals);

// A table value printed as an integer: truncated toward zero.  Values beyond
// +-1e15 (and NaN) give +-1e15, which no integer field of a listing holds, so
// they print as asterisks instead of overflowing the conversion.
inline std::int64_t truncated(double v) {
  if (!(v > -1e15 && v < 1e15)) return v < 0.0 ? -1000000000000000 : 1000000000000000;
  return static_cast<std::int64_t>(v);
}

}  // namespace liro::listing
