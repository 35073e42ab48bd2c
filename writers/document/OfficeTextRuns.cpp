/*
 * Converts one item's text into formatted runs of an office text range. InsertOfficeTextRuns walks
 * the characters and cuts a run where the font id changes or a wide character stands; RunText adds
 * the breaks, tabs and blanks that belong to the item's ends, and ApplyOfficeFont derives the
 * format from the font table. The meaning of the scale depends on the application: a percentage
 * for Publisher, a factor on the font size for PowerPoint. The caller's current font is updated
 * along the way and keeps its last value when the range refuses text.
 */
#include "writers/document/OfficeTextRuns.h"

#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "platform/text/Utf.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::QST {

namespace {

using Platform::Office::C_OfficeTextRange;
using Platform::Office::S_OfficeFont;

constexpr std::u16string_view kItalic = u" Italic";
constexpr std::u16string_view kBold = u" Bold";
constexpr char16_t kWideFrom = 0x100;
constexpr std::int32_t kLeastScalePercent = 60;

// The suffixes start with a blank, so only a separate final word is cut, and the comparison
// respects case.
bool CutSuffix(std::u16string& name, std::u16string_view suffix) {
    if (!name.ends_with(suffix)) {
        return false;
    }
    name.resize(name.size() - suffix.size());
    return true;
}

std::int32_t FontIdAt(const S_FixedPosSize_TextItem& item, std::size_t i) {
    return i < item.fontIds.size() ? item.fontIds[i] : 0;
}

// The characters of a run. PowerPoint text has no horizontal scaling that would set a gap the
// page model kept as repeated blanks to its width on the page: such a gap goes in as one
// blank, so that the line keeps near its width instead of spreading its words apart.
void AppendRunCharacters(std::u16string& run, std::u16string_view characters, OfficeApp app) {
    // Blanks are merged within one run only; a blank ending one run and another starting the next
    // are both kept.
    for (const char16_t c : characters) {
        if (app == OfficeApp::PowerPoint && c == u' ' && !run.empty() && run.back() == u' ') {
            continue;
        }
        run += c;
    }
}

// The break, the tabs, the characters [start, end) and what follows the item's last run.
std::u16string RunText(std::u16string_view text,
                       std::size_t start,
                       std::size_t end,
                       OfficeApp app,
                       const S_OfficeRunFlags& flags) {
    std::u16string run;
    // The offsets decide which extras apply: a run from 0 takes the break and tabs, a run reaching
    // the text's end takes the blank and line or paragraph end. An empty item meets both
    // conditions and still gets all of them.
    if (start == 0) {
        if (flags.leadingBreak) {
            run += app == OfficeApp::Publisher ? u'\n' : u'\v';
        }
        // A negative count would turn into a huge unsigned length, hence the lower bound of 0.
        run.append(static_cast<std::size_t>(std::clamp(flags.tabCount, 0, 64)), u'\t');
    }
    AppendRunCharacters(run, text.substr(start, end - start), app);
    if (end == text.size()) {
        if (flags.trailingBlank) {
            run += u' ';
        }
        if (flags.carriageReturn) {
            run += u'\r';
        } else if (flags.trailingBreak) {
            run += u'\n';
        }
    }
    return run;
}

} // namespace

// Swaps the outer two bytes and keeps the middle one: 0x123456 becomes 0x563412. Anything above
// the low 24 bits is dropped.
std::uint32_t OfficeColour(std::uint32_t rgb) {
    return ((rgb & 0xFFU) << 16) | (rgb & 0xFF00U) | ((rgb >> 16) & 0xFFU);
}

std::u16string GetBaseFaceName(const IFontTable& fonts, std::int32_t fontId) {
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId);
    if (entry == nullptr) {
        return {};
    }
    // The order matters: "Times New Roman Bold Italic" loses both words, while "Arial Italic Bold"
    // loses only " Bold".
    std::u16string name = entry->faceName;
    (void)CutSuffix(name, kItalic);
    (void)CutSuffix(name, kBold);
    return name;
}

S_OfficeFont
ApplyOfficeFont(const IFontTable& fonts, std::int32_t fontId, OfficeApp app, double scale) {
    S_OfficeFont font;
    const bool publisher = app == OfficeApp::Publisher;
    if (publisher) {
        // The range is limited before the cast to an integer. A scale of 103.7 gives 103, 45 gives
        // 60, and a value that is not finite counts as 100.
        const double percent = std::isfinite(scale) ? std::clamp(scale, -1.0e6, 1.0e6) : 100.0;
        font.scalePercent = std::max(kLeastScalePercent, static_cast<std::int32_t>(percent));
    }
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId);
    if (entry == nullptr) {
        return font;
    }
    std::u16string name = entry->faceName;
    const double size = std::isfinite(entry->size) ? std::clamp(entry->size, 0.0, 4000.0) : 10.0;
    // Rounds up only from 0.3 of a point past a half-point step: 10.4 gives trunc(21.2) / 2 =
    // 10.5, but 10.2 gives trunc(20.8) / 2 = 10.
    const double halfPoints = std::trunc(size * 2.0 + 0.4) / 2.0;
    if (publisher) {
        font.sizePt = halfPoints;
    } else {
        // Here the half-point size only decides whether the type is small; the final size uses the
        // unrounded one. Arial of 10 points at 0.85 becomes Arial Narrow at 0.91 * 10 + 0.1 = 9.2.
        // The name still carries its style words at this point, so only plain Arial is replaced.
        double s = std::isfinite(scale) ? scale : 1.0;
        if (s < 0.9 && name == u"Arial" && halfPoints < 11.0) {
            name = u"Arial Narrow";
            s += 0.06;
        }
        font.sizePt = static_cast<float>(s * size + 0.1);
    }
    font.italic = CutSuffix(name, kItalic);
    font.bold = CutSuffix(name, kBold);
    // Compared after the style words are cut, so a bold or italic variant is mapped as well and
    // keeps its style.
    if (publisher && name == u"Arial Unicode MS") {
        name = u"Arial";
    }
    font.name = Platform::Utf16ToUtf8(name);
    font.colourBgr = OfficeColour(entry->textColour & 0x00FFFFFFU);
    return font;
}

bool InsertOfficeTextRuns(const IFontTable& fonts,
                          std::int32_t& currentRunFont,
                          const S_FixedPosSize_TextItem& item,
                          C_OfficeTextRange& range,
                          OfficeApp app,
                          double scale,
                          const S_OfficeRunFlags& flags) {
    const std::u16string_view text = ItemText(item);
    // An item whose factor the page model never set keeps its size.
    const double itemScale = item.sizeScale > 0.0 ? item.sizeScale : 1.0;
    const double runScale = app == OfficeApp::PowerPoint ? itemScale : scale;
    const std::size_t n = text.size();
    currentRunFont = FontIdAt(item, 0);
    std::size_t start = 0;
    const auto insert = [&](std::size_t end, std::int32_t fontId) {
        return range.InsertAfter(RunText(text, start, end, app, flags),
                                 ApplyOfficeFont(fonts, fontId, app, runScale));
    };
    // The loop runs one step past the last character to flush the remaining run. At the top of
    // each step `currentRunFont` is the font of the character at `start`. For "a", U+2192, "b" the
    // arrow flushes "a" and goes in as a symbol, `start` moves to 2, and the extra step inserts
    // "b".
    for (std::size_t i = 0; i <= n; ++i) {
        const bool wide = i < n && text[i] >= kWideFrom;
        const bool ends = i == n || (i > start && (FontIdAt(item, i) != currentRunFont || wide));
        if (ends && (i > start || i == n)) {
            const std::int32_t runFont = i == n ? currentRunFont : FontIdAt(item, start);
            if (i < n) {
                currentRunFont = FontIdAt(item, i);
            }
            if (!insert(i, runFont)) {
                return false;
            }
            start = i;
        }
        if (!wide) {
            continue;
        }
        // When the text opens with a wide character, no run from 0 exists to carry the break and
        // tabs, so they go in alone ahead of the symbol.
        if (start == 0 && i == 0 && (flags.leadingBreak || flags.tabCount > 0) &&
            !range.InsertAfter(RunText(text, 0, 0, app, {flags.leadingBreak, flags.tabCount}),
                               ApplyOfficeFont(fonts, currentRunFont, app, runScale))) {
            return false;
        }
        const std::string face =
            app == OfficeApp::Publisher
                ? std::string("Symbol")
                : Platform::Utf16ToUtf8(GetBaseFaceName(fonts, currentRunFont));
        if (!range.InsertSymbol(face, text[i],
                                ApplyOfficeFont(fonts, currentRunFont, app, runScale))) {
            return false;
        }
        // If the symbol was the last character, `start` now equals the text length, and the final
        // step adds just the trailing blank and line or paragraph end.
        start = i + 1;
        if (i + 1 < n) {
            currentRunFont = FontIdAt(item, i + 1);
        }
    }
    return true;
}

} // namespace Vantrel::QST
