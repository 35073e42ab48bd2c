/*
 * Holds the output kinds in one constant table and finds a row by its dialog text or its short
 * name. The spans and pointers handed out refer to the table itself, so they stay valid for the
 * whole run and callers own nothing. An extension does not identify a row, since three rows share
 * ".doc"; rows with the same writer differ in their arguments, as "RTF Standard" and "RTF Frames"
 * do in framesMode.
 */
#include "writers/batch/BatchKinds.h"

#include <array>

namespace Vantrel::QST {

namespace {

using W = BatchWriter;
using K = OutputKind;
using F = SpreadsheetFileKind;

// The kinds whose run sets no switch use the HTML kind's scope, which sets none.
constexpr std::array<S_BatchKind, 17> kKinds{{
    {u"Excel", "excel", ".xls", W::Spreadsheet, K::Excel, false, false, 0, F::Biff, false},
    {u"Word Standard", "word-standard", ".doc", W::Layout, K::Word, false, false, 0, F::Biff, true},
    {u"Word Frames", "word-frames", ".doc", W::Layout, K::Word, true, false, 0, F::Biff, true},
    {u"Word Text", "word-text", ".doc", W::RtfText, K::Html, false, false, 0, F::Biff, true},
    {u"RTF Standard", "rtf-standard", ".rtf", W::Layout, K::Word, false, false, 0, F::Biff, false},
    {u"RTF Frames", "rtf-frames", ".rtf", W::Layout, K::Word, true, false, 0, F::Biff, false},
    {u"RTF Text", "rtf-text", ".rtf", W::RtfText, K::Html, false, false, 0, F::Biff, false},
    {u"HTML", "html", ".html", W::Html, K::Html, false, false, 0, F::Biff, false},
    {u"Text", "text", ".txt", W::Text, K::Html, false, false, 0, F::Biff, false},
    {u"Excel Workbook", "xlsx", ".xlsx", W::Spreadsheet, K::Excel, false, false, 0, F::Xlsx, false},
    {u"ODF Writer", "odf-writer", ".odt", W::Layout, K::Word, false, true, 0, F::Biff, false},
    {u"ODF Calc", "odf-calc", ".ods", W::Spreadsheet, K::Excel, false, false, 0, F::Ods, false},
    {u"ODF Impress", "odf-impress", ".odp", W::Presentation, K::Html, false, false, 0, F::Biff,
     false},
    {u"DXF Standard", "dxf-standard", ".dxf", W::Layout, K::Dxf, false, false, 1, F::Biff, false},
    {u"DXF RGB", "dxf-rgb", ".dxf", W::Layout, K::Dxf, false, false, 2, F::Biff, false},
    {u"DWG Standard", "dwg-standard", ".dwg", W::Layout, K::Dxf, false, false, 3, F::Biff, false},
    {u"DWG RGB", "dwg-rgb", ".dwg", W::Layout, K::Dxf, false, false, 4, F::Biff, false},
}};

bool SameAscii(std::u16string_view wide, std::string_view narrow) {
    if (wide.size() != narrow.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed. The
        // table's texts and names are all ASCII, so such a byte matches no row.
        if (wide[i] != static_cast<unsigned char>(narrow[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const S_BatchKind> BatchKinds() {
    return kKinds;
}

// Compares `text` directly and widens the ASCII name: "RTF Text" and "rtf-text" find the same row,
// while "Rtf Text" or an empty string gives null.
const S_BatchKind* BatchKindNamed(std::u16string_view text) {
    for (const S_BatchKind& kind : kKinds) {
        if (kind.text == text || SameAscii(text, kind.name)) {
            return &kind;
        }
    }
    return nullptr;
}

// The mirror of the wide overload, with the table's wide text as the converted side; the same
// ASCII input gives the same row from both.
const S_BatchKind* BatchKindNamed(std::string_view text) {
    for (const S_BatchKind& kind : kKinds) {
        if (SameAscii(kind.text, text) || kind.name == text) {
            return &kind;
        }
    }
    return nullptr;
}

} // namespace Vantrel::QST
