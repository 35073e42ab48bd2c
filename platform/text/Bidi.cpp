#include "platform/text/Bidi.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

namespace Vantrel::Platform {
namespace {

struct BidiClose {
    void operator()(UBiDi* bidi) const noexcept { ubidi_close(bidi); }
};
using BidiHandle = std::unique_ptr<UBiDi, BidiClose>;

std::vector<S_LogicalPlace> InOrder(std::size_t size) {
    std::vector<S_LogicalPlace> places(size);
    for (std::size_t i = 0; i < size; ++i) {
        places[i].position = static_cast<std::int32_t>(i);
    }
    return places;
}

bool HoldsRightToLeft(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) {
        // A surrogate alone has no class; the supplementary scripts that run right to left
        // are rare enough on pages to be read as their units' neutral class.
        return StrongDirection(c) < 0;
    });
}

// Reversing a right-to-left run reverses the two units of a pair; put them back in order.
void KeepSurrogatePairsInOrder(std::u16string_view visual, std::vector<S_LogicalPlace>& places) {
    for (std::size_t i = 0; i + 1 < visual.size(); ++i) {
        const bool pair = U16_IS_LEAD(visual[i]) && U16_IS_TRAIL(visual[i + 1]);
        if (pair && places[i].position == places[i + 1].position + 1) {
            std::swap(places[i].position, places[i + 1].position);
        }
    }
}

} // namespace

int StrongDirection(char32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_LEFT_TO_RIGHT:
        return 1;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
        return -1;
    default:
        return 0;
    }
}

char32_t MirroredCharacter(char32_t c) {
    return static_cast<char32_t>(u_charMirror(static_cast<UChar32>(c)));
}

BracketType PairedBracketType(char32_t c) {
    switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_BIDI_PAIRED_BRACKET_TYPE)) {
    case U_BPT_OPEN:
        return BracketType::Open;
    case U_BPT_CLOSE:
        return BracketType::Close;
    default:
        return BracketType::None;
    }
}

std::vector<S_LogicalPlace> LogicalOrderOfVisualLine(std::u16string_view visual,
                                                     LineDirection direction) {
    if (visual.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
        !HoldsRightToLeft(visual)) {
        return InOrder(visual.size());
    }
    const auto length = static_cast<std::int32_t>(visual.size());
    UErrorCode status = U_ZERO_ERROR;
    const BidiHandle bidi(ubidi_openSized(length, 0, &status));
    if (U_FAILURE(status) || !bidi) {
        return InOrder(visual.size());
    }
    // The inverse algorithm: the text is what the forward algorithm would have displayed, and
    // the map leads from each displayed unit to its place in the text that displays so.
    ubidi_setReorderingMode(bidi.get(), UBIDI_REORDER_INVERSE_LIKE_DIRECT);
    const UBiDiLevel level = direction == LineDirection::RightToLeft ? 1 : 0;
    ubidi_setPara(bidi.get(), visual.data(), length, level, nullptr, &status);
    std::vector<std::int32_t> map(visual.size());
    ubidi_getLogicalMap(bidi.get(), map.data(), &status);
    if (U_FAILURE(status)) {
        return InOrder(visual.size());
    }
    std::vector<S_LogicalPlace> places(visual.size());
    std::vector<bool> taken(visual.size(), false);
    for (std::size_t i = 0; i < visual.size(); ++i) {
        const std::int32_t to = map[i];
        if (to < 0 || to >= length || taken[static_cast<std::size_t>(to)]) {
            return InOrder(visual.size()); // no permutation: leave the line as drawn
        }
        taken[static_cast<std::size_t>(to)] = true;
        places[i].position = to;
        places[i].rightToLeft =
            (ubidi_getLevelAt(bidi.get(), static_cast<std::int32_t>(i)) & 1) != 0;
    }
    KeepSurrogatePairsInOrder(visual, places);
    return places;
}

} // namespace Vantrel::Platform
