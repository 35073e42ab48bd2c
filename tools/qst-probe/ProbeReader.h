#pragma once

#include "pdf/reader/C_PDF_Reader.h"
#include "pdf/reader/S_PDF_Object.h"

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::Probe {

// Arguments shared by the reader verbs: positional ones and an optional "--password PW".
struct ReaderArgs {
    std::vector<std::string> positional;
    std::string password;
};

// Throws UsageError for a --password without a value or a wrong positional count.
[[nodiscard]] ReaderArgs ParseReaderArgs(std::span<const std::string> args,
                                         std::size_t positionalCount);

// Opens the file unattended (no prompt); throws std::runtime_error when it cannot be opened
// and lets C_PDF_Exception through.
[[nodiscard]] std::unique_ptr<QST::C_PDF_Reader> OpenReader(const std::string& path,
                                                            std::string password);

// An object number or generation from the command line; throws UsageError.
[[nodiscard]] std::int32_t ParseObjectNumber(const std::string& text);

// Writes a value in PDF-like syntax, one array element or dictionary entry per line, nested
// values indented by two spaces; strings as (escaped) text when printable, else <hex>.
void PrintObject(std::ostream& out, const QST::S_PDF_Object& object, int indent = 0);

} // namespace Vantrel::Probe
