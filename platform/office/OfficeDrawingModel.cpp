/*
 * Builds the pages of a drawing in memory: shapes are added to a page, and text put into a box is
 * split into paragraphs and runs. Inserted text ends up in InsertAfter, which charges it to a
 * counter shared through the page. Limits are checked before anything is changed, so a refused
 * call leaves the model as it was. Pages and text ranges keep only pointers to the limits and the
 * counter, which must outlive them.
 */
#include "platform/office/OfficeDrawingModel.h"

#include <algorithm>
#include <cmath>

namespace Vantrel::Platform::Office {

namespace {

constexpr double kMaxPageLengthPt = 14'400.0;
constexpr char16_t kParagraphEnd = u'\r';

} // namespace

double OfficePageLength(double points) {
    // Needed before the clamp, which would let a NaN through unchanged.
    if (!std::isfinite(points)) {
        return 1.0;
    }
    return std::clamp(points, 1.0, kMaxPageLengthPt);
}

// Starts with one empty paragraph, which the calls to back() and the subtraction in Length rely
// on.
C_OfficeTextRange::C_OfficeTextRange(const S_OfficeModelLimits& limits,
                                     C_OfficeTextCounter& counter)
    : limits(&limits), counter(&counter), paragraphs(1) {}

void C_OfficeTextRange::AppendRun(std::u16string_view text, const S_OfficeFont& font) {
    if (text.empty()) {
        return;
    }
    std::vector<S_OfficeRun>& runs = paragraphs.back().runs;
    // A run in the format of the one before it continues that run.
    if (!runs.empty() && runs.back().font == font) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::u16string(text), font});
}

bool C_OfficeTextRange::InsertAfter(std::u16string_view text, const S_OfficeFont& font) {
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), kParagraphEnd));
    // The order matters: Take charges the units as soon as it succeeds, so the paragraph bound has
    // to be checked first. Paragraph ends count as units too.
    if (paragraphs.size() + ends > limits->maxParagraphsPerRange || !counter->Take(text.size())) {
        return false;
    }
    std::size_t start = 0;
    // `<=` lets a text that ends in a paragraph end finish normally: for "ab\r" the second pass
    // starts at 3, finds nothing, appends no run and leaves the new paragraph empty.
    while (start <= text.size()) {
        const std::size_t end = text.find(kParagraphEnd, start);
        AppendRun(text.substr(start, end == std::u16string_view::npos ? end : end - start), font);
        if (end == std::u16string_view::npos) {
            break;
        }
        paragraphs.push_back({paragraphs.back().format, {}});
        start = end + 1;
    }
    return true;
}

bool C_OfficeTextRange::InsertSymbol(std::string_view symbolFont,
                                     char16_t code,
                                     const S_OfficeFont& font) {
    S_OfficeFont symbol = font;
    if (!symbolFont.empty()) {
        symbol.name = symbolFont;
    }
    // As a symbol code this value would split the paragraph, so a space in the symbol's face takes
    // its place.
    if (code == kParagraphEnd) {
        return InsertAfter(u" ", symbol);
    }
    return InsertAfter(std::u16string_view(&code, 1), symbol);
}

// The pointer is good only until paragraphs are added again, since the vector may then move them.
S_OfficeParagraph* C_OfficeTextRange::Paragraph(std::size_t number) {
    if (number == 0 || number > limits->maxParagraphsPerRange) {
        return nullptr;
    }
    while (paragraphs.size() < number) {
        paragraphs.push_back({paragraphs.back().format, {}});
    }
    return &paragraphs[number - 1];
}

std::int32_t C_OfficeTextRange::AddTabStop(double positionPt) {
    std::vector<double>& stops = paragraphs.back().format.tabStopsPt;
    const double at = std::isfinite(positionPt) ? std::max(0.0, positionPt) : 0.0;
    // Searching from 0.01 below finds a stop on either side of the position. With stops 36 and 72,
    // 72.005 returns the existing index 2, while 50 is inserted before 72 and also returns 2,
    // moving 72 to index 3.
    const auto found = std::lower_bound(stops.begin(), stops.end(), at - 0.01);
    if (found != stops.end() && std::abs(*found - at) < 0.01) {
        return static_cast<std::int32_t>(found - stops.begin()) + 1;
    }
    if (stops.size() >= limits->maxTabStopsPerParagraph) {
        return 0;
    }
    const auto placed = stops.insert(found, at);
    return static_cast<std::int32_t>(placed - stops.begin()) + 1;
}

std::size_t C_OfficeTextRange::Length() const {
    // One unit for each paragraph end between two paragraphs; the last has none.
    std::size_t length = paragraphs.size() - 1;
    for (const S_OfficeParagraph& paragraph : paragraphs) {
        for (const S_OfficeRun& run : paragraph.runs) {
            length += run.text.size();
        }
    }
    return length;
}

C_OfficePage::C_OfficePage(double widthPt,
                           double heightPt,
                           const S_OfficeModelLimits& limits,
                           C_OfficeTextCounter& counter)
    : widthPt(OfficePageLength(widthPt)), heightPt(OfficePageLength(heightPt)), limits(&limits),
      counter(&counter) {}

void C_OfficePage::SetSize(double newWidthPt, double newHeightPt) {
    widthPt = OfficePageLength(newWidthPt);
    heightPt = OfficePageLength(newHeightPt);
}

S_OfficeTextBox* C_OfficePage::AddTextBox(const S_OfficeBox& box) {
    if (order.size() >= limits->maxShapesPerPage) {
        return nullptr;
    }
    // The index is taken before the box is added, so it is the new box's place in its own deque.
    // Box, picture, box gives indexes 0, 0 and 1. Growing a deque at its end leaves earlier
    // elements in place, so pointers returned before stay valid.
    order.push_back({false, textBoxes.size()});
    return &textBoxes.emplace_back(box, *limits, *counter);
}

S_OfficePicture*
C_OfficePage::AddPicture(const S_OfficeBox& box, std::string bytes, std::string mediaType) {
    if (order.size() >= limits->maxShapesPerPage || bytes.empty()) {
        return nullptr;
    }
    order.push_back({true, pictures.size()});
    return &pictures.emplace_back(S_OfficePicture{box, std::move(bytes), std::move(mediaType)});
}

} // namespace Vantrel::Platform::Office
