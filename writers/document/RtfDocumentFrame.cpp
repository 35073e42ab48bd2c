/*
 * Writes the RTF words that surround page content: document settings, paper size, bookmarks, page
 * ends, and the font and colour tables. The page and preamble functions append straight to the
 * caller's output. BuildRtfHeader fills a buffer of its own instead, because it needs the finished
 * set of used font ids, and its result has to stand in front of everything else. The group it
 * opens with {\rtf1 stays open until kRtfDocumentEnd closes it.
 */
#include "writers/document/RtfDocumentFrame.h"

#include "convert/model/ConversionOptions.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/C_RunFormatter.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Drops the fraction instead of rounding, so 10.04 points (200.8) become 200. The clamp comes
// before the cast because converting a double outside the int32 range is undefined.
std::int32_t Twips(double points) {
    return static_cast<std::int32_t>(std::clamp(points * kTwipsPerPoint, -1.0e9, 1.0e9));
}

// The margin band of a configured header or footer.
constexpr std::int32_t kBandMarginTwips = -20;

void AppendFaceName(C_RtfOutput& output, std::u16string_view name) {
    for (const char16_t c : name) {
        if (c == u';') {
            output.Append("\\'3b");
        } else if (c == u'\t' || c == u'\n' || c == u'\r') {
            // RTF readers skip a raw line break, which would join the words around it, so an
            // escaped space takes its place.
            output.Append("\\'20");
        } else {
            AppendRtfCharacter(output, c);
        }
    }
}

void AppendColour(C_RtfOutput& output, std::uint32_t colour) {
    output.AppendControl("\\red", (colour >> 16) & 0xFF);
    output.AppendControl("\\green", (colour >> 8) & 0xFF);
    output.AppendControl("\\blue", colour & 0xFF);
    output.Append(';');
}

} // namespace

void WriteRtfPreamble(C_RtfOutput& output, const ConversionOptions& options) {
    output.Append("\\viewkind1\\viewscale100");
    const auto& margins = options.WordPageMargins; // left, right, top, bottom
    // The configured margins are not read here: the sides are 0 and a band that is switched on
    // gets -20. A footer alone gives \margt0 and \margb-20.
    if (options.bDefaultMargins && (options.bHeader || options.bFooter)) {
        output.Append("\\margl0\\margr0");
        output.AppendControl("\\margt", options.bHeader ? kBandMarginTwips : 0);
        output.AppendControl("\\margb", options.bFooter ? kBandMarginTwips : 0);
    } else {
        output.AppendControl("\\margl", Twips(margins[0]));
        output.AppendControl("\\margr", Twips(margins[1]));
        output.AppendControl("\\margt", Twips(margins[2]));
        output.AppendControl("\\margb", Twips(margins[3]));
    }
    output.Append("\\deftab80");
    output.Append("\\dntblnsbdb\\expshrtn");
}

void WriteRtfLandscape(C_RtfOutput& output, std::int32_t pageWidth, std::int32_t pageHeight) {
    if (pageWidth > pageHeight) {
        output.Append("\\landscape");
    }
}

void WriteRtfPageSize(C_RtfOutput& output,
                      std::int32_t pageWidth,
                      std::int32_t pageHeight,
                      bool flowMode,
                      const ConversionOptions& options) {
    output.AppendControl("\\paperw", std::min(Twips(pageWidth), kMaxPageTwips));
    output.AppendControl("\\paperh", std::min(Twips(pageHeight), kMaxPageTwips));
    if (!flowMode) {
        return;
    }
    // A distance below 1 writes no word at all, which leaves the reader's default in force; 36
    // points give \headery720.
    if (options.bHeader && options.iHeader >= 1) {
        output.AppendControl("\\headery", Twips(options.iHeader));
    }
    if (options.bFooter && options.iFooter >= 1) {
        output.AppendControl("\\footery", Twips(options.iFooter));
    }
}

void WriteRtfPageBookmark(C_RtfOutput& output, std::int32_t pageNumber) {
    output.AppendControl("{\\bkmkstart Pg", pageNumber);
    output.AppendControl("}{\\bkmkend Pg", pageNumber);
    output.Append('}');
}

void EndRtfPage(C_RtfOutput& output, bool pictureWithoutText, bool endsDocument) {
    if (pictureWithoutText) {
        output.Append("\\pard");
    }
    output.Append(endsDocument ? "\\par\\pard" : "\\par\\pard\\sect\\sectd\\fs24");
}

std::string BuildRtfHeader(const IFontTable& fonts, const std::set<std::int32_t>& usedFontIds) {
    C_RtfOutput header;
    header.Append("{\\rtf1{\\fonttbl");
    for (const std::int32_t id : usedFontIds) {
        const S_FixedPosSize_FontTableEntry* entry = fonts.Find(id);
        header.AppendControl("\n{\\f", id);
        header.Append(' ');
        AppendFaceName(header, entry != nullptr ? std::u16string_view(entry->faceName)
                                                : std::u16string_view(u"Times New Roman"));
        header.Append(";}");
    }
    // The lone semicolon is slot 0, the reader's automatic colour, so the loop below starts at
    // slot 1 and slot numbers match font ids.
    header.Append("\n}{\\colortbl;");
    // The set is sorted, so its last element is the largest id. Readers find colours by position,
    // so gaps must be filled: ids 2, 3 and 5 give five entries. An empty set gives none.
    const std::int32_t last = usedFontIds.empty() ? 0 : *usedFontIds.rbegin();
    for (std::int32_t id = 1; id <= last; ++id) {
        const S_FixedPosSize_FontTableEntry* entry = fonts.Find(id);
        header.Append('\n');
        AppendColour(header, entry != nullptr ? entry->textColour : 0U);
    }
    header.Append("\n}");
    return header.Take();
}

} // namespace Vantrel::QST
