#include "convert/model/ComposeAccentPair.h"

bool ComposeAccentPair(char16_t /*earlier*/,
                       std::int32_t /*earlierFontId*/,
                       char16_t /*later*/,
                       std::int32_t /*laterFontId*/,
                       char16_t& /*code*/,
                       std::int32_t& /*fontId*/) {
    return false;
}

char16_t ComposeAccentOnVowel(char16_t /*vowel*/, char16_t /*accent*/) {
    return 0;
}
