/*
 * Builds the strings that text watermarks show for a given page. Page stamps are put together
 * directly from the numbers, while a fixed text is scanned once for "&" codes and rewritten in
 * place. Dates and times pass through FormatTime, which opens a locale for each call and leaves
 * the process-wide one alone.
 */
#include "creator/postprocess/WatermarkText.h"

#include "platform/text/Utf.h"

#include <array>
#include <clocale>
#include <locale.h>

namespace Vantrel::KRD {

namespace {

// Second-lowest byte of the error's EEC: 0x14, 0x88 and 0x0B combine to 0x14880B.
constexpr std::uint32_t kMacrosMethod = 0x88;

std::u16string Number(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The time in the user's locale (LC_TIME from the environment), or empty.
std::u16string FormatTime(const std::tm& now, const char* format) {
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        // The environment may name a locale that is not installed; the "C" locale then still gives
        // a date.
        user = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
    if (user == static_cast<locale_t>(nullptr)) {
        return {};
    }
    std::array<char, 256> buffer{};
    // strftime_l returns 0 when the result does not fit, and the buffer's content is then
    // unspecified; taking exactly `length` bytes gives an empty text.
    const std::size_t length = strftime_l(buffer.data(), buffer.size(), format, &now, user);
    freelocale(user);
    return Platform::Utf8ToUtf16Replacing(std::string_view(buffer.data(), length));
}

} // namespace

std::u16string PageStampText(int format, int page, int pageCount) {
    switch (format) {
    case 1:
        return Number(page) + u" of " + Number(pageCount);
    case 2:
        return Number(page) + u" / " + Number(pageCount);
    case 3:
        return u"Page " + Number(page);
    case 4:
        return u"Page " + Number(page) + u" of " + Number(pageCount);
    default:
        return Number(page);
    }
}

CError ExpandMacros(const S_MacroValues& values,
                    int pageCount,
                    int page,
                    const std::tm& now,
                    std::u16string& text) {
    // Both numbers are checked before the macro switch, so a bad page is reported even with macros
    // off.
    if (pageCount <= 0) {
        return {TRN::kWrongParameter, 0x14u << 16 | kMacrosMethod << 8 | 0x0B, 0};
    }
    if (page <= 0) {
        return {TRN::kWrongParameter, 0x14u << 16 | kMacrosMethod << 8 | 0x0C, 0};
    }
    if (values.macros != 1) {
        return {};
    }
    // Built apart from the input, so a title that itself contains "&p" is inserted as it stands
    // and not expanded again.
    std::u16string expanded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            expanded += text[i];
            continue;
        }
        // Steps onto the code character; the loop's own increment then passes it. For page 2 of 5,
        // "&p/&P &&" becomes "2/5 &".
        if (++i == text.size()) {
            break; // a final "&" is dropped
        }
        switch (text[i]) {
        case u'&':
            expanded += u'&';
            break;
        case u'p':
            expanded += Number(page);
            break;
        case u'P':
            expanded += Number(pageCount);
            break;
        case u'd':
            expanded += FormatTime(now, "%x");
            break;
        case u'D':
            expanded += FormatTime(now, "%A, %d %B %Y");
            break;
        case u't':
            expanded += FormatTime(now, "%X");
            break;
        case u'T':
            expanded += FormatTime(now, "%H:%M:%S");
            break;
        case u'l':
            expanded += values.title;
            break;
        case u'a':
            expanded += values.author;
            break;
        default:
            expanded += text[i];
            break;
        }
    }
    text = std::move(expanded);
    return {};
}

} // namespace Vantrel::KRD
