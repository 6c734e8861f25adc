// The card field scanner: cuts one free-format field at a time from a card.
//
// The caller keeps the column (1-based) and passes it to each call; a scanner
// advances it past the field it read and leaves it on the blank that ended the
// field, after the field's last character, or beyond 80 when the card is used
// up.  Called with a column beyond 80, a scanner returns the default (numbers)
// or leaves its result unchanged (words, text).  Columns before 1 read as
// blanks.
//
// Number fields: digits, "-" anywhere (negative), "+" (no effect), and "." in
// real fields.  Other characters are reported with an error block in the
// listing and skipped.  A field that is empty or reads as zero gives the
// default.  Twelve blanks in a row end the card.  20 or more digits in the
// integer part read as 0 (the digit table is full).  An integer field beyond
// the 32-bit range gives the nearest 32-bit value.
#pragma once

#include <cstdint>

#include "common/job_id.hpp"
#include "job/card.hpp"
#include "listing/listing.hpp"

namespace liro::job {

void LESI(listing::Listing& out, std::int32_t& result, const Card& card, int& column, std::int32_t dflt);
void LESR(listing::Listing& out, double& result, const Card& card, int& column, double dflt);
void LESORD(common::Word& word, const Card& card, int& column);
// Copies the next 6 n characters verbatim into words[0..n-1].
void LESTEKST(common::Word* words, int n, const Card& card, int& column);

// Convenience forms returning the value.
inline std::int32_t LESI(listing::Listing& out, const Card& card, int& column, std::int32_t dflt) {
  std::int32_t v = 0;
  LESI(out, v, card, column, dflt);
  return v;
}
inline double LESR(listing::Listing& out, const Card& card, int& column, double dflt) {
  double v = 0.0;
  LESR(out, v, card, column, dflt);
  return v;
}

}  // namespace liro::job
