// Code page 865 (the Nordic DOS code page) and UTF-8.
//
// Listing text is held internally as code page 865 bytes, one byte a column.
// Texts in the source are UTF-8 and are converted when they enter a line;
// bytes from cards are taken as they stand.
#pragma once

#include <string>
#include <string_view>

namespace liro::listing {

// UTF-8 to code page 865.  ASCII passes through; characters of the code page
// (Æ Ø Å æ ø å and the rest) become their byte; anything else becomes '?'.
// Bytes that do not form valid UTF-8 are taken to be code page 865 already.
std::string toCp865(std::string_view utf8);
// The same into `out`, which has room for utf8.size() bytes (the code page
// text is never longer); returns the number of bytes written.
std::size_t toCp865(std::string_view utf8, char* out);

// Code page 865 to UTF-8 (bytes below 0x80 pass through).
std::string cp865ToUtf8(std::string_view cp865);
// The same, appended to `out`.
void appendCp865AsUtf8(std::string& out, std::string_view cp865);

// True when the text holds a multi-byte UTF-8 sequence and is valid UTF-8.
bool looksLikeUtf8(std::string_view text);

}  // namespace liro::listing
