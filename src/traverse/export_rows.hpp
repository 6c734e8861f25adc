// The CSV export of a 2102 job (--export DIR): DIR/<stem>.csv with one row
// per point printed on the result pages, every value with its full
// precision, coordinates true.
#pragma once

#include "job/run.hpp"
#include "traverse/context.hpp"
#include "traverse/export_row.hpp"

namespace liro::traverse {

// Notes the point just printed (Storage::pointStation, pointX, pointY and
// the setting-out in Storage::out) when the run exports.
void notePrintedPoint(Context& c, const char* kind);

// Writes the job's rows (a header row at least) when the run has an export
// folder.  A file that cannot be written is noted in run.exportFailure.
void writeExport(job::Run& run, const ExportRows& rows);

}  // namespace liro::traverse
