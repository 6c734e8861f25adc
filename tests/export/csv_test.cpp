/*
 * Checks three text helpers of the exports by comparing strings exactly: rows built by chained
 * CsvWriter calls, doubles written as decimal text, and file names made from job, program and
 * computation. The number test runs a fixed table first and then seeded random values that must
 * survive a round trip through text.
 */
#include "export/csv.hpp"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace {

using liro::exports::CsvWriter;

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndEndsRowsInCrLf) {
  std::ostringstream out;
  CsvWriter csv(out);
  csv.row({"element", "kind"});
  // The last field is an empty string, so the row ends in a comma before its CR LF; the line feed
  // inside a quoted field stays a bare LF.
  csv.field("plain").field("a,b").field("say \"hi\"").field("two\nlines").field(" padded").field("").endRow();
  csv.field(7).empty().field(1.5).field(-0.25).endRow();
  EXPECT_EQ(out.str(),
            "element,kind\r\n"
            "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\" padded\",\r\n"
            "7,,1.5,-0.25\r\n");
}

TEST(CsvWriter, NumbersKeepTheirFullPrecisionWithoutAnExponent) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.0, "0"},
                        {-0.0, "0"},
                        {1e-6, "0.000001"},
                        {150.000001, "150.000001"},
                        {15999999934464.0, "15999999934464"},
                        {0.1, "0.1"},
                        {-368.169, "-368.169"},
                        {std::numeric_limits<double>::infinity(), "INF"},
                        {-std::numeric_limits<double>::infinity(), "-INF"},
                        {std::numeric_limits<double>::quiet_NaN(), "NaN"}};
  for (const Case& c : cases) EXPECT_EQ(liro::exports::fullPrecision(c.value), c.text) << c.value;
  // Any double reads back to itself.
  std::mt19937_64 rng(21);
  std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
  std::uniform_real_distribution<double> exponent(-12, 15);
  for (int k = 0; k < 2000; ++k) {
    // Odd rounds draw coordinates, even rounds powers of ten from 1e-12 to 1e15; a uniform draw
    // alone would hardly give a small magnitude.
    const double v = k % 2 ? coordinate(rng) : std::pow(10.0, exponent(rng));
    const std::string text = liro::exports::fullPrecision(v);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    EXPECT_EQ(std::stod(text), v) << text;
  }
}

TEST(FileStem, JobProgramAndComputationMadeSafe) {
  struct Case {
    int job;
    const char* program;
    const char* computation;
    const char* stem;
  };
  // A blank computation drops its hyphen too, only the first of two dots is replaced, and the
  // three bytes of the euro sign become one underscore.
  const Case cases[] = {
      {1, "2101", "EKSEMPEL01", "01-2101-EKSEMPEL01"},
      {12, "2101", "F2", "12-2101-F2"},
      {123, "2102", "17", "123-2102-17"},
      {3, "2101", "", "03-2101"},
      {4, "2101", "  ", "04-2101"},
      {5, "2101", "A/B:C*", "05-2101-A_B_C_"},
      {6, "2101", "..", "06-2101-_."},
      {7, "2101", "\xC3\x86V\xC3\x98\xC3\x85", "07-2101-AEVOAA"},  // ÆVØÅ
      {8, "2101", "b\xC3\xA6r", "08-2101-baer"},                    // bær
      {9, "2101", "\xE2\x82\xAC" "1", "09-2101-_1"},                // €1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(liro::exports::fileStem(c.job, c.program, c.computation), c.stem) << c.computation;
  }
  EXPECT_EQ(liro::exports::exportPath("out", "01-2101-1", ".csv"), "out/01-2101-1.csv");
  EXPECT_EQ(liro::exports::exportPath("out/", "01-2101-1", ".xml"), "out/01-2101-1.xml");
}

}  // namespace
