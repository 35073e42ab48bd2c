#pragma once

#include "writers/run/ConversionScope.h"
#include "writers/sheet/C_SpreadsheetSession.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Vantrel::QST {

// Which writer a batch kind runs.
enum class BatchWriter { Spreadsheet, Layout, RtfText, Presentation, Html, Text };

// One output kind of the batch converter: the text the dialog shows (and the command line
// takes), a short name for scripts, the output's extension, the writer with its arguments, and
// the kind whose options and switches the run sets. A plain value.
struct S_BatchKind {
    std::u16string_view text;   // "RTF Standard"
    std::string_view name;      // "rtf-standard"
    std::string_view extension; // ".rtf", with its dot
    BatchWriter writer = BatchWriter::Layout;
    OutputKind scope = OutputKind::Html; // Html sets no switch
    bool framesMode = false;
    bool odtOutput = false;
    std::int32_t dxfKind = 0; // 1 DXF, 2 DXF RGB, 3 DWG, 4 DWG RGB
    SpreadsheetFileKind sheet = SpreadsheetFileKind::Biff;
    // A "Word" kind: a real DOC saved by the office layer when LibreOffice can be started,
    // else its RTF named ".rtf" (never RTF under a ".doc" name).
    bool word = false;
};

// Every kind, in the order the dialog lists them: the nine of the list first (Excel, the
// three Word and three RTF kinds, HTML, Text), then the OpenDocument, workbook and drawing
// kinds.
[[nodiscard]] std::span<const S_BatchKind> BatchKinds();

// The kind whose text (exactly, case included) or short name is `text`; null for none.
[[nodiscard]] const S_BatchKind* BatchKindNamed(std::u16string_view text);
[[nodiscard]] const S_BatchKind* BatchKindNamed(std::string_view text);

} // namespace Vantrel::QST
