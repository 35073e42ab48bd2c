#pragma once

#include "common/CError.h"

#include <ctime>
#include <string>

// The texts of text watermarks: page stamps ("Page 2 of 5") and the "&" macros of a fixed text.
namespace Vantrel::KRD {

// The page stamp of format 0 "%d", 1 "%d of %d", 2 "%d / %d", 3 "Page %d", 4 "Page %d of %d";
// a format outside 0..4 gives the page number alone.
[[nodiscard]] std::u16string PageStampText(int format, int page, int pageCount);

struct S_MacroValues {
    int macros = 0; // 1: the macros are replaced
    std::u16string title;
    std::u16string author;
};

// Replaces "&&", "&p" (page), "&P" (page count), "&d" and "&D" (short and long date), "&t" and
// "&T" (time, and in 24-hour form), "&l" (title) and "&a" (author) when macros are on; another
// character after "&" is kept without it and a final "&" is dropped. The date and time are
// `now`'s, written the way the user's locale writes them. Code 3 for a page count or a page
// below 1 (the text is unchanged).
[[nodiscard]] CError ExpandMacros(
    const S_MacroValues& values, int pageCount, int page, const std::tm& now, std::u16string& text);

} // namespace Vantrel::KRD
