// The job identification block: 45 words of 6 characters (code page 865).
//   1 "LIRO- "   2 program number   3 a further program-card field (unused)
//   5, 6 project number   8 computation number   11, 12 cost centre
//   14, 15 order date   16-25, 26-35, 36-45 the three title lines
// Blanked by the job loop at the start of every job cycle.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace liro::common {

using Word = std::array<char, 6>;

inline Word makeWord(std::string_view s) {
  Word w;
  w.fill(' ');
  for (std::size_t i = 0; i < s.size() && i < w.size(); ++i) w[i] = s[i];
  return w;
}

inline std::string_view wordText(const Word& w) { return std::string_view(w.data(), w.size()); }

struct JobId {
  static constexpr int kWords = 45;
  std::array<Word, kWords> words{};

  JobId() { blank(); }

  // Word k, 1-based; a word outside 1..45 is a harmless scratch word.
  Word& word(int k) {
    if (k < 1 || k > kWords) {
      scratch_ = makeWord("");
      return scratch_;
    }
    return words[static_cast<std::size_t>(k - 1)];
  }
  const Word& word(int k) const {
    static const Word blankWord = makeWord("");
    return (k < 1 || k > kWords) ? blankWord : words[static_cast<std::size_t>(k - 1)];
  }

  void blank() {
    for (auto& w : words) w = makeWord("");
  }

  // Title line t (1 to 3): the 60 characters of words 16-25, 26-35 or 36-45.
  std::string titleLine(int t) const {
    std::string s;
    for (int k = 0; k < 10; ++k) s += std::string(wordText(word(16 + 10 * (t - 1) + k)));
    return s;
  }

 private:
  Word scratch_{};
};

}  // namespace liro::common
