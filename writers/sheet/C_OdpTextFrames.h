#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_OdpTextStyles;
class S_FixedPosSize_TextItem;

// The text of a slide as absolutely placed text frames, appended to the slide's body: a run of
// items that the analysis made one paragraph (consecutive selected text items of one text-line
// group) becomes one frame over their box with its own paragraph style, each item's font runs
// as spans and a line break after every item that does not fill nine tenths of the box; any
// other item becomes a frame of its own. Positions are page units (points from the page's top
// left), written in centimetres. Each span is closed after its run; lines the reader is to join
// keep a blank between them (none after a hyphen). A frame of one line grows to the right
// rather than wrap, and a paragraph's frame is a little wider than its box, so the reader never
// breaks a word that came out a little wider than measured. Borrows the styles and the body.
// One thread; throws only std::bad_alloc.
class C_OdpTextFrames {
  public:
    C_OdpTextFrames(C_OdpTextStyles& styles, std::string& body);

    // Writes the paragraph frame that starts with `first` (a selected text item of a text
    // line) and returns the paragraph's last item; the caller goes on after it. At most
    // `budget` items are walked.
    const S_FixedPosSize_TextItem* AddParagraphFrame(const S_FixedPosSize_TextItem& first,
                                                     std::size_t budget);

    // Writes one item as a frame of its own: a tenth wider than its box and a quarter of its
    // height lower, with the fixed paragraph style "P1".
    void AddItemFrame(const S_FixedPosSize_TextItem& item);

    [[nodiscard]] std::int32_t FramesWritten() const { return framesWritten; }

  private:
    // The item's font runs as spans; `lineCount` as AddTextStyle takes it.
    void WriteItemRuns(const S_FixedPosSize_TextItem& item, std::optional<std::int32_t> lineCount);
    // The run's characters as paragraph text, TAB as a tab and line ends as line breaks;
    // blanks stand as they are, so a reader shows a run of them as one, as on the page.
    void WriteRunText(const S_FixedPosSize_TextItem& item, std::size_t first, std::size_t end);
    // A frame of one line grows to the right rather than wrap (pr2); others wrap (pr1).
    void OpenFrame(bool oneLine,
                   const std::string& paragraphStyle,
                   double leftPt,
                   double topPt,
                   double widthPt,
                   double heightPt);
    void CloseFrame();

    C_OdpTextStyles& styles;
    std::string& body;
    std::int32_t framesWritten = 0;
};

// The visible items of the paragraph that starts with `first`: it goes on while the items are
// selected text items of a text line in the line group of `first`; hidden (empty) items are
// passed over. At most `budget` items are walked; `last` receives the last item walked that
// belongs to the paragraph.
[[nodiscard]] std::vector<const S_FixedPosSize_TextItem*> ParagraphItems(
    const S_FixedPosSize_TextItem& first, std::size_t budget, const S_FixedPosSize_TextItem*& last);

} // namespace Vantrel::QST
