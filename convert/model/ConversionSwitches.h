#pragma once

#include <cstdint>

namespace Vantrel::QST {

// Process-wide switches that the code starting a conversion sets and the page model, the renderer
// and the writers read. They are plain variables on purpose: they are shared by plain reads and
// writes on the user-interface thread, and nothing else may touch them. Code that
// changes one for the length of a run restores it with ScopedSwitch (convert/model/ScopedSwitch.h).
// Start values are the ones the program has before any conversion ran.

// Set while the batch converter or the direct-conversion mode runs: new text items start
// selected, OCR refuses and the password dialog is never shown. Off at start.
extern std::uint8_t g_bUnattendedConversion;

// On while a spreadsheet conversion analyses pages: wider line-break spacing and no absorption of
// short runs between table lines. Off at start.
extern std::uint8_t g_bSpreadsheetConversion;

// On around a conversion by the layout-preserving writer: the line histogram merges with
// tolerance 5 and applies the small-font rules. Off at start.
extern std::uint8_t g_bDocumentWriterConversion;

// On for the DXF/DWG conversion: tiny glyphs are kept, touching items are not joined and the
// table-bounds pass is skipped. Off at start.
extern bool g_bDxfConversion;

// Link annotations and written web addresses become hyperlinks only while this is on. On at start.
extern bool g_bDetectLinks;

// While false a drawing for conversion neither converts pictures to bitmaps nor draws them.
// Writers set it from the option bImagesToBkgrnd and their page tests. Off at start.
extern bool g_bKeepPagePictures;

// While on, stroke and fill record paths on the page instead of painting them. Off at start.
extern bool g_bRecordVectorPaths;

// Set by the renderer when a page holds an inline image or a text run drawn in the special pass;
// writers clear it before a page is drawn. Off at start.
extern std::uint8_t g_bPageHasTextPicture;

// While on, text angles snap to quarter turns and rotated runs are drawn but not made text.
// Off at start.
extern std::uint8_t g_bRotatedTextApart;

// Shadings and pattern colours are painted only while this is on; the draw object copies it into
// its patternsSwitch when it is made. On at start.
extern std::uint8_t g_bShadingsAndPatterns;

// Set after a go-to-remote action opened another document; the document's frame update reads the
// destination and clears it. Off at start.
extern bool g_bPendingJump;

// The split mode of the document template in force, copied when a spreadsheet conversion starts;
// the custom grid reads this copy. 0 while no spreadsheet conversion has run.
extern std::int32_t g_iVLinesSplit;

// Creation serial of text items: every item constructor takes the current value and adds one.
// There is one counter for the whole process and it is never reset, so serials also order
// items made on different pages. Copies carry their source's serial.
extern std::int32_t g_textItemSerial;

} // namespace Vantrel::QST
