#pragma once

#include "frontend/creator/ICreatorUi.h"

#include <span>
#include <string>

// The creator program qsTRNCreator: one PDF per run, from a print job ("-j <JobId>", the
// record the virtual printer's backend wrote) or from a file ("-c <file>", with "-s" for the
// security wizard and "-d" to delete the file once the PDF is made). The value is the argument
// after the last switch, so "-d" and "-s" come before "-c". A job is taken only when its JobId
// is valid, its record is handed over (StatusCode 2) and its PostScript file is the user's
// own; its record and file are removed at the end of the run, whatever happened, and nothing
// else is ever deleted. Errors are shown as error boxes; the exit code is 0. One thread.
namespace Vantrel::TRN {

// `args` without the program's own name.
int RunCreatorProgram(std::span<const std::string> args, ICreatorUi& ui);

} // namespace Vantrel::TRN
