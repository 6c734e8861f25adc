// The card scanner on a deck of a million cards.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "job/card_reader.hpp"
#include "job/scanner.hpp"
#include "listing/listing.hpp"

namespace {

// Short element cards alternate with full ten-value constraint cards. The element number stays
// within 1 to 93: card 0 gets 1, card 92 gets 93 and card 94 gets 2.
std::string millionCards() {
  std::string deck;
  deck.reserve(1'000'000 * 64);
  for (int i = 0; i < 1'000'000; ++i) {
    if (i % 2 == 0) {
      deck += "2    ";
      deck += std::to_string(i % 93 + 1);
      deck += "   500.000   -500.000   0.   120.5   0\n";
    } else {
      deck += "2  6543210.123  6543310.456  123456.789  123500.001  10.5  0  1.25  -1.25  1  2\n";
    }
  }
  return deck;
}

void BM_ScanMillionCards(benchmark::State& state) {
  const std::string deck = millionCards();
  std::ostringstream sink;
  liro::listing::Listing listing(sink);
  std::int64_t cards = 0;
  for (auto _ : state) {
    // The stream copies the deck text inside the timed loop, so that copy is part of the measured
    // time.
    std::istringstream in(deck);
    liro::job::CardReader reader(in);
    double sum = 0.0;
    while (auto card = reader.next()) {
      // The column carries the position from one read to the next, so the type must be read first.
      // Ten reads run past the six values of a short card.
      int column = 1;
      const int type = liro::job::LESI(listing, *card, column, 0);
      for (int f = 0; f < 10; ++f) sum += liro::job::LESR(listing, *card, column, 0.0);
      sum += type;
      ++cards;
    }
    // Keeps the compiler from discarding the sum and the reads behind it.
    benchmark::DoNotOptimize(sum);
  }
  state.counters["cards/s"] = benchmark::Counter(static_cast<double>(cards), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScanMillionCards)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
