/*
 * Rewrites number texts in place into forms that the number tests and the cell writer can take.
 * Each of the three public steps first asks the classifiers whether its case applies and otherwise
 * returns with the text unchanged. The minus is moved while European separators and grouping
 * blanks are still present, so ReadsAsNumber has to accept those forms too. Steps that change the
 * length compare the font id count with the text beforehand and edit both alike.
 */
#include "writers/sheet/CellTextPreparation.h"

#include "convert/model/GlyphCodes.h"

#include <optional>
#include <span>

namespace Vantrel::QST {

namespace {

constexpr char16_t kMinusSign = u'\u2212';

// The position of a trailing minus, or none.
std::optional<std::size_t> TrailingMinus(std::u16string_view text, bool courierMinus) {
    // The loop ends at index 1, so a minus at the very start is never taken for a trailing one,
    // and texts shorter than two characters give none.
    for (std::size_t k = text.size(); k-- > 1;) {
        const char16_t c = text[k];
        if (c == u'-' || (courierMinus && c == kMinusSign)) {
            return k;
        }
        if (IsDigitCode(c) || IsLetterCode(c)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool ReadsAsNumber(std::u16string_view text, bool europeanNumbers, NumberConventions conventions) {
    std::u16string probe(text);
    std::span<char16_t> units(probe.data(), probe.size());
    const auto count = static_cast<std::int32_t>(probe.size());
    // One matching reading is enough. The European one counts only when the caller allows it, and
    // there every nonzero class passes.
    return ClassifyNumberText(0, units, count, false, conventions) == 1 ||
           ClassifySpaceGroupedNumber(text, count, conventions) == 1 ||
           (europeanNumbers && ClassifyEuropeanNumber(text, count) != 0);
}

} // namespace

void MoveTrailingMinusToFront(std::u16string& text,
                              std::vector<std::int32_t>& fontIds,
                              bool europeanNumbers,
                              bool courierMinus,
                              NumberConventions conventions) {
    const std::optional<std::size_t> minus = TrailingMinus(text, courierMinus);
    if (!minus ||
        !ReadsAsNumber(std::u16string_view(text).substr(0, *minus), europeanNumbers, conventions)) {
        return;
    }
    // Has to be decided before the erase, which would make the two sizes differ. Ids that do not
    // match the text are left alone.
    const bool ids = fontIds.size() == text.size();
    text.erase(*minus, 1);
    if (ids) {
        fontIds.erase(fontIds.begin() + static_cast<std::ptrdiff_t>(*minus));
    }
    const std::size_t first = text.find_first_not_of(u' ');
    const std::size_t at = first == std::u16string::npos ? 0 : first;
    // The minus goes after leading blanks: "  12.5-" becomes "  -12.5". A U+2212 also comes back
    // as a plain "-".
    text.insert(at, 1, u'-');
    if (ids && !fontIds.empty()) {
        // The minus takes the font id of the character it now stands before.
        const std::int32_t id = fontIds[std::min(at, fontIds.size() - 1)];
        fontIds.insert(fontIds.begin() + static_cast<std::ptrdiff_t>(at), id);
    } else if (ids) {
        fontIds.push_back(0);
    }
}

void SwapEuropeanSeparators(std::u16string& text) {
    if (ClassifyEuropeanNumber(text, static_cast<std::int32_t>(text.size())) == 0) {
        return;
    }
    for (char16_t& c : text) {
        // Both swaps happen in one expression, so no character is changed twice: "1.234,56"
        // becomes "1,234.56". The length stays, so font ids need no update.
        c = c == u'.' ? u',' : c == u',' ? u'.' : c;
    }
}

void DropBlanksOfGroupedNumber(std::u16string& text,
                               std::vector<std::int32_t>& fontIds,
                               NumberConventions conventions) {
    if (ClassifySpaceGroupedNumber(text, static_cast<std::int32_t>(text.size()), conventions) !=
        1) {
        return;
    }
    const bool ids = fontIds.size() == text.size();
    std::u16string kept;
    std::vector<std::int32_t> keptIds;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u' ') {
            continue;
        }
        // Character and id are kept together, so "1 234" becomes "1234" with the ids of its four
        // digits.
        kept += text[i];
        if (ids) {
            keptIds.push_back(fontIds[i]);
        }
    }
    text = std::move(kept);
    if (ids) {
        fontIds = std::move(keptIds);
    }
}

} // namespace Vantrel::QST
