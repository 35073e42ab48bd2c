#pragma once

#include <cstdint>
#include <set>
#include <string_view>

namespace Vantrel::QST {

class C_RtfOutput;
class IFontTable;
class S_FixedPosSize_TextItem;

// Writes the characters of text items as RTF runs: the font, colour, size, raised or lowered
// position and underline of each run, every character escaped for RTF, and web links as
// HYPERLINK fields. Remembers the font of the last run, so characters of one font share one
// run, and the font ids it named, for the font and colour tables written at the end. Text,
// face names and link targets come from the PDF and are never trusted: braces, backslashes and
// control characters are escaped, characters beyond Latin-1 are written as "\uN?" (a surrogate
// pair as two), and a NUL is written as an escape, never as a byte. The font table and the
// output are borrowed. One thread; throws only std::bad_alloc.
class C_RunFormatter {
  public:
    C_RunFormatter(const IFontTable& fonts, C_RtfOutput& output);

    // Starts a run in font `fontId` unless it is the current run's font. `verticalPosition` 1
    // raises the run (superscript), -1 lowers it, anything else writes it on the line.
    void SwitchRunFont(std::int32_t fontId, std::int32_t verticalPosition);

    // Writes the item's characters at the end of the output, with its links (found first by
    // DetectHyperlink). With restartFont the first character names its font even when unchanged.
    void WriteItemText(S_FixedPosSize_TextItem& item, bool restartFont);

    // Whether the current run is underlined (a tab ends the underline first).
    [[nodiscard]] bool RunUnderlined() const;

    // The font of the last run; 0 makes the next character name its font again.
    std::int32_t currentRunFont = 0;
    // A HYPERLINK field was written for the current item.
    bool inHyperlink = false;

    // Every font id a run named, for the font and colour tables.
    [[nodiscard]] const std::set<std::int32_t>& UsedFontIds() const { return usedFontIds; }

  private:
    void WriteCharacter(char16_t code);
    void OpenLink(std::u16string_view target);

    const IFontTable& fonts;
    C_RtfOutput& output;
    std::set<std::int32_t> usedFontIds;
};

// Appends a character as RTF text: "\{", "\}", "\\" escaped; TAB "\tab ", LF and CR "\line ";
// other control characters (NUL included) and C1 controls as "\'hh" or "\uN?"; 0x20..0xFE as
// one byte (the document's ANSI code page reads it as Latin-1 there); 0xFF and above as "\uN?"
// with N the signed 16-bit value.
void AppendRtfCharacter(C_RtfOutput& output, char16_t code);

// A link target made safe inside the quotes of a HYPERLINK field instruction: every byte of
// its UTF-8 form that is not a plain URL character (quote, backslash, braces, blanks,
// controls, non-ASCII) becomes "%hh", which names the same address.
[[nodiscard]] std::string EscapeFieldTarget(std::u16string_view target);

} // namespace Vantrel::QST
