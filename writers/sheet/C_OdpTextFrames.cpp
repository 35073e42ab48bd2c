#include "writers/sheet/C_OdpTextFrames.h"

#include "convert/model/S_FixedPosSize_TextItem.h"
#include "platform/text/XmlText.h"
#include "writers/sheet/C_OdpTextStyles.h"
#include "writers/sheet/OdpLengths.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// An item whose text is narrower than this share of its paragraph's frame ends its line; the
// paragraph's last item gets a break only when it is nearly empty.
constexpr double kFullLineShare = 0.9;
constexpr double kLastLineShare = 0.1;
// A frame of its own is made wider than its item, so the fitted text never wraps, and set a
// quarter of the item's height lower, where the reader's text box puts the baseline.
constexpr double kItemFrameWidening = 1.1;
// A paragraph's frame is as much wider than its widest line as the reader's text may come out
// wider than measured (a percent or two), so that line still wraps at a blank and never
// inside a word; lines are broken by the share of the box they fill, not of the frame.
constexpr double kParagraphFrameWidening = 1.03;
constexpr double kItemFrameDrop = 0.25;
// The least line height of a one-line paragraph: this much of a centimetre per 12 points.
constexpr double kOneLineHeightCmPer12Pt = 0.08;

bool InParagraphOf(const S_FixedPosSize_TextItem& item, const S_FixedPosSize_TextItem& first) {
    return item.selected != 0 && item.isGraphic == 0 && item.textLine != 0 &&
           item.lineGroup == first.lineGroup;
}

bool Visible(const S_FixedPosSize_TextItem& item) {
    return item.empty == 0 && item.angle == 0 && UsableLength(item) > 0;
}

bool StartsWithBlank(const S_FixedPosSize_TextItem& item) {
    return UsableLength(item) > 0 && item.text[0] == u' ';
}

// Whether the item's line ends where the next may follow without a blank: at a blank, or at a
// hyphen (the reader breaks the joined lines after it, and a word divided at the end of a line
// stays one word).
bool EndsJoinable(const S_FixedPosSize_TextItem& item) {
    const std::size_t length = UsableLength(item);
    if (length == 0) {
        return false;
    }
    const char16_t last = item.text[length - 1];
    return last == u' ' || last == u'-' || last == 0x00AD || last == 0x2010;
}

} // namespace

std::vector<const S_FixedPosSize_TextItem*> ParagraphItems(const S_FixedPosSize_TextItem& first,
                                                           std::size_t budget,
                                                           const S_FixedPosSize_TextItem*& last) {
    std::vector<const S_FixedPosSize_TextItem*> items;
    last = &first;
    for (const S_FixedPosSize_TextItem* item = &first;
         item != nullptr && budget > 0 && InParagraphOf(*item, first);
         item = item->next, --budget) {
        last = item;
        if (Visible(*item)) {
            items.push_back(item);
        }
    }
    return items;
}

C_OdpTextFrames::C_OdpTextFrames(C_OdpTextStyles& styles, std::string& body)
    : styles(styles), body(body) {}

void C_OdpTextFrames::OpenFrame(bool oneLine,
                                const std::string& paragraphStyle,
                                double leftPt,
                                double topPt,
                                double widthPt,
                                double heightPt) {
    body += std::string("<draw:frame presentation:style-name=\"") + (oneLine ? "pr2" : "pr1") +
            "\" draw:text-style-name=\"" + paragraphStyle +
            "\" draw:layer=\"layout\" svg:width=\"" + CentimetresOf(std::max(widthPt, 0.0)) +
            "\" svg:height=\"" + CentimetresOf(std::max(heightPt, 0.0)) + "\" svg:x=\"" +
            CentimetresOf(leftPt) + "\" svg:y=\"" + CentimetresOf(topPt) +
            "\" presentation:class=\"subtitle\" presentation:user-transformed=\"true\">\n"
            "<draw:text-box><text:p text:style-name=\"" +
            paragraphStyle + "\">";
}

void C_OdpTextFrames::CloseFrame() {
    body += "</text:p>\n</draw:text-box>\n</draw:frame>\n";
    ++framesWritten;
}

void C_OdpTextFrames::WriteRunText(const S_FixedPosSize_TextItem& item,
                                   std::size_t first,
                                   std::size_t end) {
    std::u16string piece;
    const auto flush = [&] {
        body += Platform::OdfXmlText(piece);
        piece.clear();
    };
    for (std::size_t i = first; i < end; ++i) {
        const char16_t c = item.text[i];
        if (c == u'\t') {
            flush();
            body += "<text:tab/>";
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\n' && i > first && item.text[i - 1] == u'\r') {
                continue; // CR LF is one line end
            }
            flush();
            body += "<text:line-break/>";
        } else {
            piece += c;
        }
    }
    flush();
}

void C_OdpTextFrames::WriteItemRuns(const S_FixedPosSize_TextItem& item,
                                    std::optional<std::int32_t> lineCount) {
    const std::size_t length = UsableLength(item);
    for (std::size_t start = 0; start < length;) {
        const std::int32_t fontId = item.fontIds[start];
        std::size_t end = start + 1;
        while (end < length && item.fontIds[end] == fontId) {
            ++end;
        }
        const std::string style = styles.AddTextStyle(item, start, lineCount);
        body += "<text:span text:style-name=\"" + style + "\">";
        WriteRunText(item, start, end);
        body += "</text:span>";
        start = end;
    }
}

const S_FixedPosSize_TextItem*
C_OdpTextFrames::AddParagraphFrame(const S_FixedPosSize_TextItem& first, std::size_t budget) {
    const S_FixedPosSize_TextItem* last = nullptr;
    const std::vector<const S_FixedPosSize_TextItem*> items = ParagraphItems(first, budget, last);
    if (items.empty()) {
        return last;
    }
    double left = items[0]->left;
    double right = items[0]->right;
    double top = items[0]->top;
    double bottom = items[0]->baseline;
    for (const S_FixedPosSize_TextItem* item : items) {
        left = std::min(left, static_cast<double>(item->left));
        right = std::max(right, static_cast<double>(item->right));
        top = std::min(top, static_cast<double>(item->top));
        bottom = std::max(bottom, static_cast<double>(item->baseline));
    }
    const double frameWidth = right - left;
    const auto count = static_cast<std::int32_t>(items.size());
    double minLineHeightCm = styles.CharacterFontSize(*items[0], 0) * kOneLineHeightCmPer12Pt / 12;
    if (count == 2) {
        minLineHeightCm = (items[1]->top - items[0]->baseline) * kCentimetresPerPoint;
    } else if (count > 2) {
        minLineHeightCm = (items.back()->baseline - items[0]->baseline) /
                          static_cast<float>(count) * kCentimetresPerPoint;
    }
    const std::string style = styles.AddParagraphStyle(
        *items[0], (items[0]->left - left) * kCentimetresPerPoint, minLineHeightCm);
    const bool oneLine = items.size() == 1;
    OpenFrame(oneLine, style, left, top,
              oneLine ? frameWidth : frameWidth * kParagraphFrameWidening, bottom - top);
    for (std::size_t j = 0; j < items.size(); ++j) {
        const S_FixedPosSize_TextItem& item = *items[j];
        WriteItemRuns(item, count);
        const bool lastItem = j + 1 == items.size();
        const double share = lastItem ? kLastLineShare : kFullLineShare;
        if (styles.MeasureTextWidth(item) < share * frameWidth) {
            body += "<text:line-break/>";
        } else if (!lastItem && !EndsJoinable(item) && !StartsWithBlank(*items[j + 1])) {
            // The reader wraps the joined lines; without a blank their words would run together.
            body += ' ';
        }
    }
    CloseFrame();
    return last;
}

void C_OdpTextFrames::AddItemFrame(const S_FixedPosSize_TextItem& item) {
    if (!Visible(item)) {
        return;
    }
    const double height = static_cast<double>(item.baseline) - item.top;
    OpenFrame(true, "P1", item.left, item.top + height * kItemFrameDrop,
              (static_cast<double>(item.right) - item.left) * kItemFrameWidening, height);
    WriteItemRuns(item, std::nullopt);
    CloseFrame();
}

} // namespace Vantrel::QST
