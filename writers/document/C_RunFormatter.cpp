/*
 * Turns text items into RTF. WriteItemText walks an item's characters, opens and closes link
 * fields around them, has SwitchRunFont write a run header where the font changes, and hands each
 * character to AppendRtfCharacter. currentRunFont ties these steps together: it carries over from
 * one item to the next, so an unchanged font writes no new header, and setting it to 0 forces one.
 * DetectHyperlink has to run before the walk, which reads the links from the item.
 */
#include "writers/document/C_RunFormatter.h"

#include "common/CheckedMath.h"
#include "convert/model/DetectHyperlink.h"
#include "convert/model/IFontTable.h"
#include "convert/model/S_FixedPosSize_FontTableEntry.h"
#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/fonts/FaceSubstitute.h"
#include "platform/text/Utf.h"
#include "writers/document/C_RtfOutput.h"
#include "writers/document/TextItemFields.h"

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
constexpr std::array<char, 16> kUpperHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                            '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};

void AppendHexEscape(C_RtfOutput& output, unsigned byte) {
    output.Append("\\'");
    output.Append(kHex[(byte >> 4) & 0xF]);
    output.Append(kHex[byte & 0xF]);
}

void AppendUnicodeEscape(C_RtfOutput& output, char16_t code) {
    output.AppendControl("\\u", static_cast<std::int16_t>(code));
    output.Append('?');
}

// The percent sign counts as plain, so a target that already holds "%20" is not escaped a second
// time.
bool IsPlainUrlByte(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    return std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) !=
           std::string_view::npos;
}

} // namespace

void AppendRtfCharacter(C_RtfOutput& output, char16_t code) {
    switch (code) {
    case u'\\':
    case u'{':
    case u'}':
        output.Append('\\');
        output.Append(static_cast<char>(code));
        return;
    case u'\t':
        output.Append("\\tab ");
        return;
    case u'\n':
    case u'\r':
        output.Append("\\line ");
        return;
    default:
        break;
    }
    // An escape keeps the byte itself out of the output: 0x0B becomes \'0b.
    if (code < 0x20) {
        AppendHexEscape(output, code);
    } else if (code >= 0x80 && code < 0xA0) {
        AppendUnicodeEscape(output, code);
    } else if (code < 0xFF) {
        output.Append(static_cast<char>(static_cast<unsigned char>(code)));
    } else {
        AppendUnicodeEscape(output, code);
    }
}

std::string EscapeFieldTarget(std::u16string_view target) {
    const std::string utf8 = Platform::Utf16ToUtf8(target);
    std::string escaped;
    escaped.reserve(utf8.size());
    // The loop works on UTF-8 bytes, not characters, so U+00E9 becomes %C3%A9.
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsPlainUrlByte(byte)) {
            escaped.push_back(c);
        } else {
            escaped.push_back('%');
            escaped.push_back(kUpperHex[byte >> 4]);
            escaped.push_back(kUpperHex[byte & 0xF]);
        }
    }
    return escaped;
}

C_RunFormatter::C_RunFormatter(const IFontTable& fonts, C_RtfOutput& output)
    : fonts(fonts), output(output) {}

bool C_RunFormatter::RunUnderlined() const {
    const S_FixedPosSize_FontTableEntry* entry =
        currentRunFont != 0 ? fonts.Find(currentRunFont) : nullptr;
    return entry != nullptr && entry->mark == 1;
}

// The test looks at the font id alone: a change of verticalPosition within one font writes
// nothing, so raised text needs a font id of its own.
void C_RunFormatter::SwitchRunFont(std::int32_t fontId, std::int32_t verticalPosition) {
    if (fontId == currentRunFont) {
        return;
    }
    const S_FixedPosSize_FontTableEntry* entry = fonts.Find(fontId);
    // An id without a table entry still gets a run, at 10 points with no underline.
    const double size = entry != nullptr ? entry->size : 10.0;
    std::int32_t halfPoints = 0;
    if (verticalPosition == 1) {
        output.Append("\\ul0\\super");
        // \fs counts half-points. A raised run is written at one and a half times its font's size:
        // 7.0 points gives 21. The cast cuts off fractions, so the lowered case adds 0.49 and the
        // normal case 0.1: 7.2 points gives 21 raised but 22 lowered, and 9.96 on the line gives
        // 20.
        halfPoints = static_cast<std::int32_t>(size * 3.0);
    } else if (verticalPosition == -1) {
        output.Append("\\ul0\\sub");
        halfPoints = static_cast<std::int32_t>(size * 3.0 + 0.49);
    } else {
        output.Append("\\ul0\\nosupersub");
        halfPoints = static_cast<std::int32_t>(size * 2.0 + 0.1);
    }
    output.AppendControl("\\cf", fontId);
    output.AppendControl("\\f", fontId);
    output.AppendControl("\\fs", halfPoints);
    // The face names carry their style as words ("Arial Bold Italic"); readers that look the
    // family up by name need the style as control words too.
    const Platform::Fonts::FaceRequest style =
        Platform::Fonts::ParseFaceName(entry != nullptr ? entry->faceName : u"");
    output.Append(style.bold ? "\\b" : "\\b0");
    output.Append(style.italic ? "\\i" : "\\i0");
    // The closing space ends the last control word; without it a letter that follows would be read
    // as part of that word.
    output.Append(entry != nullptr && entry->mark == 1 ? "\\ul " : " ");
    usedFontIds.insert(fontId);
    currentRunFont = fontId;
}

// Leaves three groups open, the field, its result and the inner group, so the link's text lands
// inside them. The caller ends them with three closing braces.
void C_RunFormatter::OpenLink(std::u16string_view target) {
    output.Append("{\\field{\\*\\fldinst {HYPERLINK \"");
    output.Append(EscapeFieldTarget(target));
    output.Append("\" }}{\\fldrslt {");
    inHyperlink = true;
}

void C_RunFormatter::WriteItemText(S_FixedPosSize_TextItem& item, bool restartFont) {
    DetectHyperlink(&item);
    const std::int32_t count =
        std::min(item.length, Common::ClampNarrow<std::int32_t>(item.text.size()));
    const std::int32_t links = std::clamp(item.linkCount, 0, S_FixedPosSize_TextItem::kMaxLinks);
    const S_TextItemLink* open = nullptr;
    for (std::int32_t i = 0; i < count; ++i) {
        bool linkStarts = false;
        for (std::int32_t k = 0; k < links; ++k) {
            const S_TextItemLink& link = item.links.at(static_cast<std::size_t>(k));
            // Link positions count from 1, so start 5 matches index 4. A link whose target is
            // refused opens no field, and its characters are written as ordinary text.
            if (i == link.start - 1 && IsAllowedLinkTarget(link.text)) {
                if (open != nullptr) {
                    output.Append("}}}");
                }
                open = &link;
                linkStarts = true;
            }
        }
        if (linkStarts) {
            OpenLink(open->text);
        }
        const auto index = static_cast<std::size_t>(i);
        const std::int32_t fontId = index < item.fontIds.size() ? item.fontIds[index] : 0;
        // True for the first character after a closed field. The closing braces bring back the
        // formatting from before the field, so currentRunFont no longer describes what a reader
        // has in force. A link that ends the item leaves inHyperlink set, which makes the next
        // item's first character name its font.
        const bool closedLink = inHyperlink && open == nullptr;
        if (fontId != currentRunFont || linkStarts || closedLink || restartFont) {
            if (restartFont || linkStarts || closedLink) {
                // Without this, SwitchRunFont would return early when the id is the same as
                // before.
                currentRunFont = 0;
            }
            restartFont = false;
            if (closedLink) {
                inHyperlink = false;
            }
            SwitchRunFont(fontId, ScriptPositionAt(item, i));
        }
        AppendRtfCharacter(output, item.text[index]);
        // The end counts from 1 and includes its character: end 7 closes after index 6. With an
        // end of 0 or less the field stays open until the item's characters run out and is closed
        // after the loop.
        if (open != nullptr && open->end > 0 && i == open->end - 1) {
            output.Append("}}}");
            open = nullptr;
        }
    }
    if (open != nullptr) {
        output.Append("}}}");
    }
}

} // namespace Vantrel::QST
