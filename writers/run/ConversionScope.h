#pragma once

#include "convert/model/ConversionOptions.h"
#include "convert/model/ScopedSwitch.h"

#include <cstdint>
#include <optional>

namespace Vantrel::QST {

class IConversionSource;

// What a conversion writes, as the viewer's commands name it.
enum class OutputKind { Word, Excel, Html, PowerPoint, Publisher, Images, Dxf };

// The process-wide switches a conversion of a kind sets for its run.
struct S_ConversionSwitchValues {
    std::uint8_t spreadsheet = 0;    // g_bSpreadsheetConversion
    std::uint8_t documentWriter = 0; // g_bDocumentWriterConversion
    bool dxf = false;                // g_bDxfConversion
    bool detectLinks = true;         // g_bDetectLinks
    std::uint8_t patterns = 1;       // g_bShadingsAndPatterns
};

// The switches of a kind's run, starting from the values in force now.
[[nodiscard]] S_ConversionSwitchValues SwitchesFor(OutputKind kind);
// The options a kind's run converts with, from the document's: the Word layout puts the
// graphics in the background when graphics are anchored to paragraphs and zeroes the page
// margins with the default margins; DXF takes vectors as lines, no OCR and no pictures in the
// background.
[[nodiscard]] ConversionOptions OptionsFor(OutputKind kind, const ConversionOptions& document);

// Sets the options and switches of one conversion for the length of a scope and gives every
// one of them its earlier value back when the scope ends, also by an exception: the program's
// options, the source document's copy, and the process-wide switches. One thread.
class C_ConversionScope {
  public:
    C_ConversionScope(IConversionSource& source, OutputKind kind, const ConversionOptions& options);
    C_ConversionScope(const C_ConversionScope&) = delete;
    C_ConversionScope& operator=(const C_ConversionScope&) = delete;

  private:
    ScopedSwitch<ConversionOptions> programOptions;
    ScopedSwitch<ConversionOptions> documentOptions;
    ScopedSwitch<std::uint8_t> spreadsheet;
    ScopedSwitch<std::uint8_t> documentWriter;
    ScopedSwitch<bool> dxf;
    ScopedSwitch<bool> detectLinks;
    ScopedSwitch<std::uint8_t> patterns;
};

} // namespace Vantrel::QST
