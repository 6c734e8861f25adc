// The allocation-free formatter against the snprintf formatter it replaced,
// on ten million values (one million under the sanitizers, the same seed):
// random doubles of every magnitude, exact ties and their neighbours, the
// overflow edge of every field, negative zero and values that round to zero,
// in the fields the listings use.  No difference is allowed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "listing/format.hpp"
#include "listing/format_reference.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kValues = 1'000'000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kValues = 1'000'000;
#else
constexpr int kValues = 10'000'000;
#endif
#else
constexpr int kValues = 10'000'000;
#endif

struct Field {
  int w, d;
};

// Fields of the listings and the table-10 cards.
constexpr Field kFields[] = {{4, 0},  {5, 0},  {6, 0},  {7, 0},  {8, 0},  {12, 0}, {5, 1},  {8, 1},  {10, 1},
                             {6, 2},  {7, 2},  {8, 2},  {9, 2},  {10, 2}, {8, 3},  {9, 3},  {10, 3}, {11, 3},
                             {12, 3}, {13, 3}, {14, 3}, {15, 3}, {15, 5}, {12, 7}, {320, 3}};

class Values {
 public:
  explicit Values(std::uint64_t seed) : rng_(seed) {}

  // A value for field f, drawn from one of the families.
  double next(const Field& f) {
    // Families by weight: ties and their neighbours are the dearest for the
    // reference (it prints all of their digits), and need fewer draws.
    static constexpr int kFamily[32] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2,
                                        2, 2, 2, 2, 3, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 7};
    const int family = kFamily[rng_() % 32];
    const double sign = (rng_() & 1) ? -1.0 : 1.0;
    switch (family) {
      case 0: {  // any bit pattern: every magnitude, subnormals, NaN, infinities
        const std::uint64_t bits = rng_();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      case 1:  // a decimal-looking value of 1e-8 .. 1e17
        return sign * uniform_(rng_) * std::pow(10.0, static_cast<int>(rng_() % 26) - 8);
      case 2:  // values of the listings' size, to the millimetre and beyond
        return sign * std::round(uniform_(rng_) * 1e10) / std::pow(10.0, static_cast<int>(rng_() % 8));
      case 3: {  // an exact tie at d decimals: an odd multiple of 2^-(d+1)
        const double m = static_cast<double>((rng_() >> (11 + rng_() % 40)) | 1);
        return sign * std::ldexp(m, -(f.d + 1));
      }
      case 4: {  // a neighbour of a tie
        const double m = static_cast<double>((rng_() >> (11 + rng_() % 40)) | 1);
        const double tie = std::ldexp(m, -(f.d + 1));
        return sign * ((rng_() & 1) ? std::nextafter(tie, 0.0) : std::nextafter(tie, 1e300));
      }
      case 5: {  // the overflow edge: the widest value the field holds, give or take
        const int intDigits = std::max(1, f.w - 1 - f.d - (sign < 0 ? 1 : 0));
        const double edge = std::pow(10.0, intDigits) - 0.5 * std::pow(10.0, -f.d);
        double v = edge;
        for (int k = static_cast<int>(rng_() % 9) - 4; k != 0; k += k > 0 ? -1 : 1)
          v = std::nextafter(v, k > 0 ? 1e300 : 0.0);
        return sign * v;
      }
      case 6: {  // values that round to zero, or just not
        const double half = 0.5 * std::pow(10.0, -f.d);
        const double v = half * uniform_(rng_) * 2.0;
        return sign * ((rng_() & 3) == 0 ? half : v);
      }
      default: {  // zeros, one ulp off zero, powers of ten
        switch (rng_() % 4) {
          case 0: return sign * 0.0;
          case 1: return sign * std::numeric_limits<double>::denorm_min();
          case 2: return sign * std::pow(10.0, static_cast<int>(rng_() % 40) - 20);
          default: return sign * std::pow(10.0, static_cast<int>(rng_() % 20) - 10) * 0.5;
        }
      }
    }
  }

  std::mt19937_64& rng() { return rng_; }

 private:
  std::mt19937_64 rng_;
  std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

// The first difference of a share of the values, as a message ("" none).
std::string compareShare(std::uint64_t seed, int count, int& differences) {
  Values values(seed);
  std::array<char, 400> out{};
  std::string first;
  for (int k = 0; k < count; ++k) {
    const Field& f = kFields[values.rng()() % std::size(kFields)];
    const double v = values.next(f);
    liro::listing::writeF(out.data(), v, f.w, f.d);
    const std::string want = liro::testing::reference::formatF(v, f.w, f.d);
    if (want.compare(0, std::string::npos, out.data(), static_cast<std::size_t>(f.w)) != 0 && differences++ == 0) {
      std::ostringstream m;
      m << "F" << f.w << "." << f.d << " of " << std::hexfloat << v << std::defaultfloat << " (" << v << "): '"
        << want << "' but '" << std::string(out.data(), static_cast<std::size_t>(f.w)) << "'";
      first = m.str();
    }
  }
  return first;
}

TEST(FormatCompare, SameFieldsAsTheSnprintfFormatter) {
  // Sixteen shares of the values, each with its own seed, on up to eight
  // threads: the result does not depend on the number of threads.
  constexpr int kShares = 16;
  std::vector<int> differences(kShares, 0);
  std::vector<std::string> firsts(kShares);
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (unsigned share = t; share < kShares; share += threads)
        firsts[share] = compareShare(0x5eed2027 + share, kValues / kShares, differences[share]);
    });
  }
  for (auto& th : pool) th.join();
  for (int share = 0; share < kShares; ++share) {
    EXPECT_EQ(differences[share], 0) << "share " << share << ", first: " << firsts[share];
  }
}

}  // namespace
