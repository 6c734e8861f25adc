// The top of a listing page, and the count of a listing that breaks its own
// pages.
#pragma once

#include <initializer_list>
#include <string_view>

#include "listing/listing.hpp"

namespace liro::listing {

// Starts a new page: the page-eject line and three empty lines, then the
// heading lines given (UTF-8 text, "" for an empty line).
void pageTop(Listing& out, std::initializer_list<std::string_view> headingUtf8 = {});

// Page number and lines counted on the page, for a listing that starts a new
// page once its lines pass a limit.
struct PageCount {
  int number = 1;  // the number the next page's heading prints
  int lines = 0;

  // A heading was printed: the next page gets the next number, and the page
  // counts `headingLines` so far.
  void headingPrinted(int headingLines) {
    ++number;
    lines = headingLines;
  }
  bool full(int limit) const { return lines > limit; }
};

}  // namespace liro::listing
