/*
 * Walks a property list's linked entries and gathers their replacement text into a state that
 * outlives the call. Text left there by an earlier call makes later calls do nothing until it is
 * emptied.
 */
#include "pdf/render/draw/ReadActualText.h"

#include "pdf/reader/S_PDF_Object.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Appends UTF-16 text with a byte-order mark; other bytes append nothing.
void AppendUtf16(std::span<const std::uint8_t> bytes, std::u16string& into) {
    // Two bytes hold at most the mark itself, so there is no text to read.
    if (bytes.size() <= 2) {
        return;
    }
    const bool little = bytes[0] == 255 && bytes[1] == 254;
    const bool big = bytes[0] == 254 && bytes[1] == 255;
    if (!little && !big) {
        return;
    }
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // The mark decides which byte of a pair is the upper one: FE FF 00 41 and FF FE 41 00 both
        // give U+0041.
        const unsigned high = little ? bytes[i + 1] : bytes[i];
        const unsigned low = little ? bytes[i] : bytes[i + 1];
        into.push_back(static_cast<char16_t>((high << 8) | low));
    }
}

bool HoldsControl(const std::u16string& text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 32 && c != 9; });
}

} // namespace

void ReadActualText(const S_PDF_Object* properties, S_ActualTextState& state) {
    if (properties == nullptr || !state.text.empty()) {
        return;
    }
    if (!properties->Is(PdfType::Dictionary) || properties->entries == nullptr) {
        state.used = 0;
        return;
    }
    for (const S_PDF_DictEntry* entry = properties->entries.get(); entry != nullptr;
         entry = entry->next.get()) {
        if (entry->key == nullptr || !entry->key->IsName("ActualText") || entry->value == nullptr ||
            entry->value->Payload().empty()) {
            continue;
        }
        AppendUtf16(entry->value->Payload(), state.text);
        // Tests all the text gathered so far, not just this entry's. The return skips both
        // assignments below, so `active` and `used` stay as they were.
        if (HoldsControl(state.text)) {
            state.text.clear();
            return;
        }
        state.active = 1;
    }
    state.used = 0;
}

} // namespace Vantrel::QST
