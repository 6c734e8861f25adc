// CSV files of the exports (RFC 4180) and the names of the files a job
// exports.  Every program that exports a table per job uses these.
//
//   // DIR/02-2102-17.csv for the 2nd job of the run, program 2102, computation 17:
//   const std::string path = exportPath(run.exportFolder, fileStem(run.jobNumber, "2102", computation), ".csv");
//   std::ofstream file(path, std::ios::binary);
//   exports::CsvWriter csv(file);
//   csv.row({"point", "station", "x", "y"});          // the header row
//   csv.field(12).field("P12").field(x).field(y);     // one field at a time ...
//   csv.endRow();                                      // ... and the row's end
//   csv.field(13).empty().field(x2).field(y2).endRow();  // empty(): a value that does not apply
//
// Fields are separated by commas and rows end in CR LF; a text field is put
// in double quotes (inner quotes doubled) when it holds a comma, a quote, a
// CR or an LF, or begins or ends with a blank.  Texts are written as given:
// pass UTF-8 (cards are code page 865: convert with listing::cp865ToUtf8).
// Numbers carry the full precision of the double (the shortest decimal that
// reads back to the same value), '.' as the decimal mark, never an exponent.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

namespace liro::exports {

class CsvWriter {
 public:
  explicit CsvWriter(std::ostream& out) : out_(out) {}

  CsvWriter& field(std::string_view text);
  CsvWriter& field(const char* text) { return field(std::string_view(text)); }
  CsvWriter& field(double value);
  CsvWriter& field(int value);
  CsvWriter& empty();
  CsvWriter& endRow();
  // A whole row of text fields (a header row).
  CsvWriter& row(std::initializer_list<std::string_view> fields);

 private:
  void separator();
  std::ostream& out_;
  bool rowOpen_ = false;
};

// A double with its full precision, '.' as the decimal mark and no exponent
// ("1143.3012701892219", "-0.5", "0"); "NaN", "INF" and "-INF" for the
// values that are no numbers, as XML Schema writes them.
std::string fullPrecision(double value);

// A text made safe for a file name: letters and digits of ASCII, '-', '_'
// and '.' stay, Æ Ø Å æ ø å (UTF-8) become AE O AA ae o aa, everything else
// '_'; surrounding blanks are dropped and a leading '.' becomes '_'.
std::string safeForFileName(std::string_view utf8);

// The common stem of the files a job exports: the job's sequence number in
// the run (two digits or more), the program and the computation number made
// safe for a file name, joined by '-': "01-2101-EKSEMPEL".  A blank
// computation number leaves its part out ("01-2101").
std::string fileStem(int jobNumber, std::string_view program, std::string_view computationUtf8);

// folder/stem + extension (".csv"), with a '/' between folder and stem.
std::string exportPath(const std::string& folder, const std::string& stem, std::string_view extension);

}  // namespace liro::exports
