#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces that slides of a presentation and pages of a publication are made of, as the
// layout writer fills them through the roles of a presentation or publishing application's
// object model: pages with their own size, text boxes with a text frame (inner margins) and a
// text range of paragraphs and runs, and pictures. Lengths in points from the page's top left
// corner. Every part that grows from input has a bound (S_OfficeModelLimits); a call past it
// fails (returns null or false) and changes nothing. Plain values; one thread.
namespace Vantrel::Platform::Office {

// Bounds of one presentation or publication that do not come from the document.
struct S_OfficeModelLimits {
    // Pages or slides: far above any document that is converted in one run (the layout
    // writer's page list is bounded by the document), yet a bound on a run that goes wrong.
    std::size_t maxPages = 100'000;
    // Shapes on one page: the Publisher "Object" mode makes one per text item, and a page
    // holds at most some thousands of items that the writers do not drop as overprinted.
    std::size_t maxShapesPerPage = 20'000;
    // Characters of the whole document's text (UTF-16 units): 64 Mi units, some 40,000 dense
    // pages, keeps the XML written from it within a few hundred MiB.
    std::size_t maxTextUnits = 64u * 1024u * 1024u;
    // Paragraphs and tab stops of one text range and one paragraph.
    std::size_t maxParagraphsPerRange = 50'000;
    std::size_t maxTabStopsPerParagraph = 64;
};

// The character format of a run. Colour as the applications take it: 0x00BBGGRR.
struct S_OfficeFont {
    std::string name = "Arial"; // UTF-8
    double sizePt = 18.0;
    bool bold = false;
    bool italic = false;
    std::uint32_t colourBgr = 0;
    // Horizontal scaling in percent (the publication's character scaling).
    std::int32_t scalePercent = 100;

    bool operator==(const S_OfficeFont&) const = default;
};

// A piece of text in one format. Its text holds no paragraph end: U+0009 is a tab, U+000A
// and U+000B a line break within the paragraph.
struct S_OfficeRun {
    std::u16string text;
    S_OfficeFont font;
};

enum class OfficeAlignment { Left, Centre, Right, Justify };

// Indents, spacing (points; a line spacing of 0 is single spacing, another the least height of
// each line, or its exact height when `exactLineSpacing`) and tab stops (points from the
// paragraph's left indent, kept in ascending order without repeats).
struct S_OfficeParagraphFormat {
    double leftIndentPt = 0.0;
    double rightIndentPt = 0.0;
    double firstLineIndentPt = 0.0;
    double spaceBeforePt = 0.0;
    double spaceAfterPt = 0.0;
    double lineSpacingPt = 0.0;
    bool exactLineSpacing = false;
    OfficeAlignment alignment = OfficeAlignment::Left;
    std::vector<double> tabStopsPt;
};

struct S_OfficeParagraph {
    S_OfficeParagraphFormat format;
    std::vector<S_OfficeRun> runs;
};

class C_OfficeTextCounter;

// The text range of a text frame: its paragraphs, always at least one. Text goes in at the
// end; a U+000D in it ends the paragraph and starts the next one in the same format.
class C_OfficeTextRange {
  public:
    C_OfficeTextRange(const S_OfficeModelLimits& limits, C_OfficeTextCounter& counter);

    // Appends `text` in `font` ("InsertAfter" of the range's end). False, with nothing added,
    // when the document's text or the range's paragraphs would pass their bounds.
    [[nodiscard]] bool InsertAfter(std::u16string_view text, const S_OfficeFont& font);
    // Appends one character of `symbolFont` (a symbol insertion) in the format `font` with
    // the symbol's face.
    [[nodiscard]] bool
    InsertSymbol(std::string_view symbolFont, char16_t code, const S_OfficeFont& font);
    // Paragraph `number` (from 1); paragraphs up to it are added (empty, in the format of the
    // last one) when the range has fewer. Null past the bound.
    [[nodiscard]] S_OfficeParagraph* Paragraph(std::size_t number);
    // A tab stop at `positionPt` in the last paragraph; returns its index from 1 (the index of
    // the stop already there at that position), or 0 when the paragraph holds its most.
    std::int32_t AddTabStop(double positionPt);
    // The characters the range holds (paragraph ends counted as one).
    [[nodiscard]] std::size_t Length() const;

    [[nodiscard]] const std::vector<S_OfficeParagraph>& Paragraphs() const { return paragraphs; }
    [[nodiscard]] S_OfficeParagraph& Last() { return paragraphs.back(); }

  private:
    void AppendRun(std::u16string_view text, const S_OfficeFont& font);

    const S_OfficeModelLimits* limits;
    C_OfficeTextCounter* counter;
    std::vector<S_OfficeParagraph> paragraphs;
};

// How many text units a document holds, against its bound.
class C_OfficeTextCounter {
  public:
    explicit C_OfficeTextCounter(std::size_t maxUnits) : maxUnits(maxUnits) {}
    [[nodiscard]] bool Take(std::size_t units) {
        if (units > maxUnits - used) {
            return false;
        }
        used += units;
        return true;
    }

  private:
    std::size_t maxUnits;
    std::size_t used = 0;
};

struct S_OfficeBox {
    double leftPt = 0.0;
    double topPt = 0.0;
    double widthPt = 0.0;
    double heightPt = 0.0;
};

// A text box: its box, its text frame's inner margins (points) and its text range. A frame
// that does not wrap its words grows to the right instead.
struct S_OfficeTextBox {
    S_OfficeTextBox(const S_OfficeBox& box,
                    const S_OfficeModelLimits& limits,
                    C_OfficeTextCounter& counter)
        : box(box), text(limits, counter) {}

    S_OfficeBox box;
    double marginLeftPt = 7.2;
    double marginRightPt = 7.2;
    double marginTopPt = 3.6;
    double marginBottomPt = 3.6;
    bool wordWrap = true;
    C_OfficeTextRange text;
};

// A picture inserted from an encoded file (JPEG or PNG bytes) into a box.
struct S_OfficePicture {
    S_OfficeBox box;
    std::string bytes;
    std::string mediaType; // "image/jpeg", "image/png"
};

// A slide or a publication page of its own size, with its shapes in drawing order.
class C_OfficePage {
  public:
    C_OfficePage(double widthPt,
                 double heightPt,
                 const S_OfficeModelLimits& limits,
                 C_OfficeTextCounter& counter);

    // The page's shapes "AddTextbox" and "AddPicture"; null when the page holds its most
    // shapes (or the picture has no bytes). The shapes stay where they are for the page's life.
    [[nodiscard]] S_OfficeTextBox* AddTextBox(const S_OfficeBox& box);
    [[nodiscard]] S_OfficePicture*
    AddPicture(const S_OfficeBox& box, std::string bytes, std::string mediaType);

    void SetSize(double newWidthPt, double newHeightPt);
    [[nodiscard]] double WidthPt() const { return widthPt; }
    [[nodiscard]] double HeightPt() const { return heightPt; }

    // A shape is a text box or a picture; the index tells its place in the drawing order.
    struct S_ShapeRef {
        bool picture = false;
        std::size_t index = 0;
    };
    [[nodiscard]] const std::vector<S_ShapeRef>& Shapes() const { return order; }
    [[nodiscard]] const S_OfficeTextBox& TextBoxAt(std::size_t i) const { return textBoxes.at(i); }
    [[nodiscard]] const S_OfficePicture& PictureAt(std::size_t i) const { return pictures.at(i); }
    [[nodiscard]] std::size_t TextBoxCount() const { return textBoxes.size(); }

  private:
    double widthPt;
    double heightPt;
    const S_OfficeModelLimits* limits;
    C_OfficeTextCounter* counter;
    std::deque<S_OfficeTextBox> textBoxes;
    std::deque<S_OfficePicture> pictures;
    std::vector<S_ShapeRef> order;
};

// A page size that a model takes: finite and within 1 to 14,400 points (200 inches), the
// largest page that presentation and publishing applications make; other values are clamped
// there (not finite: 1).
[[nodiscard]] double OfficePageLength(double points);

} // namespace Vantrel::Platform::Office
