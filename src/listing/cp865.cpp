/*
 * Converts listing text between UTF-8 and code page 865, with kHigh as the one table for both
 * directions. Towards the code page, decode yields a code point that is searched for in kHigh, and
 * its position gives the byte. The way back indexes kHigh with the byte and lets appendUtf8 encode
 * the result. ASCII bytes pass unchanged both ways. looksLikeUtf8 uses the same decode, so both
 * agree on what counts as a valid sequence.
 */
#include "listing/cp865.hpp"

#include <array>
#include <cstdint>

namespace liro::listing {

namespace {

// Unicode code points of bytes 0x80..0xFF.
constexpr std::array<char32_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00A4,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 if invalid.
std::size_t decode(std::string_view s, std::size_t i, char32_t& cp) {
  // Example: for C3 A5 the lead byte gives 3, and (3 << 6) | 0x25 is 0xE5. On failure cp may hold
  // a partial value, so callers must test the length first.
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid; this also keeps the loop below inside s.
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms, which spell a code point with more bytes than it needs, such as C0 80
  // for 0.
  if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF) return 0;
  return len;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // Example: 0x2502 becomes E2 94 82, from its top 4, middle 6 and low 6 bits.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// The caller's buffer must hold utf8.size() bytes. That is enough because each step consumes at
// least one byte and writes exactly one; no terminating zero is added.
std::size_t toCp865(std::string_view utf8, char* out) {
  std::size_t n = 0;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {  // ASCII: as it stands
      out[n++] = utf8[i++];
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = decode(utf8, i, cp);
    if (len == 0) {  // not UTF-8: a code page byte already
      out[n++] = utf8[i++];
      continue;
    }
    i += len;
    // A character that the code page lacks becomes a single '?', however many bytes it took in
    // UTF-8.
    char byte = '?';
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] == cp) {
        // 0xE5 stands at index 6 of kHigh and so becomes byte 0x86.
        byte = static_cast<char>(0x80 + k);
        break;
      }
    }
    out[n++] = byte;
  }
  return n;
}

std::string toCp865(std::string_view utf8) {
  std::string out(utf8.size(), '\0');
  out.resize(toCp865(utf8, out.data()));
  return out;
}

std::string cp865ToUtf8(std::string_view cp865) {
  std::string out;
  out.reserve(cp865.size() + cp865.size() / 8);
  appendCp865AsUtf8(out, cp865);
  return out;
}

// Appends after whatever out already holds. It cannot fail, since kHigh has an entry for each byte
// from 0x80 up.
void appendCp865AsUtf8(std::string& out, std::string_view cp865) {
  for (char c : cp865) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      appendUtf8(out, kHigh[b - 0x80]);
    }
  }
}

bool looksLikeUtf8(std::string_view text) {
  bool multi = false;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const std::size_t len = decode(text, i, cp);
    if (len == 0) return false;
    multi = multi || len > 1;
    i += len;
  }
  // Plain ASCII and empty text give false, as they hold no multi-byte sequence to tell the
  // encodings apart.
  return multi;
}

}  // namespace liro::listing
