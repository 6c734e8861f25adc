/*
 * A page top adds four lines plus one per heading to the listing's line count.
 */
#include "listing/page.hpp"

namespace liro::listing {

void pageTop(Listing& out, std::initializer_list<std::string_view> headingUtf8) {
  out.pageEject();
  out.empty();
  out.empty();
  out.empty();
  for (const std::string_view line : headingUtf8) out.put(line);
}

}  // namespace liro::listing
