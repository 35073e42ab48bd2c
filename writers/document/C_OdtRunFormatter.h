#pragma once

#include "writers/document/C_OdtDocument.h"

#include <cstdint>
#include <string>

namespace Vantrel::QST {

class IFontTable;
class S_FixedPosSize_TextItem;

// Writes the characters of text items into an OpenDocument text as spans: each item starts a
// span in a text style of its own (its font, size and colour, with the horizontal scale and
// letter spacing the emitters set for it), and a change of font, size or colour inside the
// item starts another. A character in a raised or lowered range keeps the current run's font
// and is written raised (superscript) or lowered (subscript) at 58% of its size. The
// text is escaped by C_OdtDocument (controls dropped, characters beyond the BMP as one UTF-8
// sequence); a surrogate pair is never split between two spans. The font table and the
// document are borrowed. One thread; throws what C_OdtDocument throws.
class C_OdtRunFormatter {
  public:
    C_OdtRunFormatter(const IFontTable& fonts, C_OdtDocument& odt);

    // A new page: its text styles are numbered anew, so the next character writes its style.
    void StartPage();

    // How the next item's runs are fitted to their width on the page: style:text-scale in
    // percent and fo:letter-spacing in twips.
    void SetRunFit(std::int32_t scale, double spacingTwips);

    // Writes the item's characters at the end of the last paragraph.
    void WriteItemText(const S_FixedPosSize_TextItem& item);

    // Writes a text style of the item's first font at `sizePt` (text that a shape holds on its
    // own); returns its name. The next item's text writes its style anew.
    [[nodiscard]] std::string WriteShapeTextStyle(const S_FixedPosSize_TextItem& item,
                                                  double sizePt);

  private:
    void SwitchRunFont(std::int32_t fontId);
    void WriteStyle();

    const IFontTable& fonts;
    C_OdtDocument& odt;
    S_OdtRunStyle style;
    std::int32_t currentRunFont = 0;
    // The run's font, size or colour changed since the last text style.
    bool newTextStyle = true;
    // The last text style of the page; empty at a page's start.
    std::string lastStyleName;
};

} // namespace Vantrel::QST
