/*
 * Works out the options and switches one conversion runs with and keeps them in force for the life
 * of a scope object. SwitchesFor begins from the current globals and OptionsFor from the caller's
 * options, and each changes what the kind of output needs. The constructor hands the results to
 * ScopedSwitch members.
 */
#include "writers/run/ConversionScope.h"

#include "convert/model/C_FixedPosSize_Document.h"
#include "convert/model/ConversionSwitches.h"
#include "convert/model/IConversionSource.h"

namespace Vantrel::QST {

S_ConversionSwitchValues SwitchesFor(OutputKind kind) {
    S_ConversionSwitchValues values{g_bSpreadsheetConversion, g_bDocumentWriterConversion,
                                    g_bDxfConversion, g_bDetectLinks, g_bShadingsAndPatterns};
    switch (kind) {
    case OutputKind::Word:
    case OutputKind::PowerPoint:
    case OutputKind::Publisher:
        values.documentWriter = 1;
        values.spreadsheet = 0;
        break;
    case OutputKind::Excel:
        values.spreadsheet = 1;
        break;
    case OutputKind::Dxf:
        values.dxf = true;
        values.detectLinks = false;
        values.patterns = 0;
        break;
    // These kinds change nothing, so a run keeps the values already in force, including those an
    // enclosing scope has set.
    case OutputKind::Html:
    case OutputKind::Images:
        break;
    }
    return values;
}

ConversionOptions OptionsFor(OutputKind kind, const ConversionOptions& document) {
    ConversionOptions options = document;
    if (kind == OutputKind::Word) {
        // With one of the two anchor flags off, the vector and background options pass through as
        // given.
        if (options.bSmartVectGr && options.bAnchorGraphicsToPar &&
            options.bAnchorGraphicsToParMirror) {
            options.bSmartVectGr = false;
            options.bImagesToBkgrnd = true;
            options.bLinesToRTF = false;
        }
        if (options.bDefaultMargins) {
            options.WordPageMargins = {};
        }
    } else if (kind == OutputKind::Dxf) {
        options.bSmartVectGr = false;
        options.bLinesToRTF = true;
        options.bImagesToBkgrnd = false;
        options.OCR_mode = 3;
    }
    return options;
}

// The helpers run anew for each member, when earlier members have already been set. That is
// harmless: each switch is derived from its own global alone, and applying OptionsFor twice gives
// the same options as once, even if `options` refers to one of the two objects being changed.
C_ConversionScope::C_ConversionScope(IConversionSource& source,
                                     OutputKind kind,
                                     const ConversionOptions& options)
    : programOptions(g_conversionOptions, OptionsFor(kind, options)),
      documentOptions(source.Document().options, OptionsFor(kind, options)),
      spreadsheet(g_bSpreadsheetConversion, SwitchesFor(kind).spreadsheet),
      documentWriter(g_bDocumentWriterConversion, SwitchesFor(kind).documentWriter),
      dxf(g_bDxfConversion, SwitchesFor(kind).dxf),
      detectLinks(g_bDetectLinks, SwitchesFor(kind).detectLinks),
      patterns(g_bShadingsAndPatterns, SwitchesFor(kind).patterns) {}

} // namespace Vantrel::QST
