/*
 * Reads and writes creation options under an open registry key, driven by the kOptionSpecs table
 * rather than by code for each option. LoadOptionValues and SaveOptionValues walk three places:
 * the key itself, its Document sub-key and the watermark list, where each entry has a numbered
 * sub-key. ReadPlace and WritePlace pick a place's options from the table, and ReadOne and
 * WriteOne convert one value by its kind. The table and an OptionValues array share their index,
 * so both have to stay in the same order. Loading passes over bad values, while saving stops at
 * the first failure.
 */
#include "frontend/options/OptionsStore.h"

#include "common/CWinRegKey.h"
#include "frontend/options/PaperSizes.h"

#include <charconv>
#include <cmath>

namespace Vantrel::KRD {

namespace {

using Common::CWinRegKey;

constexpr std::u16string_view kDocumentKey = u"Document";
constexpr std::u16string_view kWatermarksKey = u"Watermarks";
constexpr std::u16string_view kCountValue = u"Count";

// The page size is a code of the size table, not any number of its range.
bool InRange(const S_OptionSpec& spec, double value) {
    if (spec.name == SpecOf(OptionId::PageSize).name) {
        return IsPageSizeCode(static_cast<std::int32_t>(value));
    }
    return std::isfinite(value) && value >= spec.minimum && value <= spec.maximum;
}

// Reads one value into `value` when it is stored, of the right type and in range; true when a
// value of that name was stored at all.
bool ReadOne(CWinRegKey& key, const S_OptionSpec& spec, S_OptionValue& value) {
    const std::u16string name(spec.valueName);
    switch (spec.kind) {
    case OptionKind::Password:
        // Returning false keeps a leftover password out of the count of values found, so a key
        // with nothing else still counts as empty.
        return false;
    case OptionKind::Int: {
        std::uint32_t number = 0;
        if (!key.ReadDWORD(name, number)) {
            // Only a missing value counts as not stored. One of another type also fails to read,
            // but returns true and leaves the caller's number alone.
            return key.GetLastError() != Platform::ERROR_FILE_NOT_FOUND;
        }
        // The DWORD is taken as signed, so 0xFFFFFFFF becomes -1 before the range check.
        const double signedNumber = static_cast<std::int32_t>(number);
        if (InRange(spec, signedNumber)) {
            value.number = signedNumber;
        }
        return true;
    }
    case OptionKind::Text: {
        std::u16string text;
        if (!key.ReadString(name, text)) {
            return key.GetLastError() != Platform::ERROR_FILE_NOT_FOUND;
        }
        value.text = std::move(text);
        return true;
    }
    case OptionKind::Length:
    case OptionKind::Real: {
        std::u16string text;
        if (!key.ReadString(name, text)) {
            return key.GetLastError() != Platform::ERROR_FILE_NOT_FOUND;
        }
        const std::optional<double> number = ParseDecimal(text);
        if (number && InRange(spec, *number)) {
            value.number = *number;
        }
        return true;
    }
    }
    return false;
}

bool WriteOne(CWinRegKey& key, const S_OptionSpec& spec, const S_OptionValue& value) {
    const std::u16string name(spec.valueName);
    switch (spec.kind) {
    case OptionKind::Password:
        // A password stored by an earlier version goes; a missing one is no failure.
        return key.DeleteValue(name) || key.GetLastError() == Platform::ERROR_FILE_NOT_FOUND;
    case OptionKind::Int:
        // Going through int32 first keeps negative numbers defined: -1 becomes 0xFFFFFFFF, which
        // ReadOne turns back into -1. Converting a negative double straight to unsigned is
        // undefined.
        return key.WriteDWORD(name,
                              static_cast<std::uint32_t>(static_cast<std::int32_t>(value.number)));
    case OptionKind::Text:
        return key.WriteString(name, value.text);
    case OptionKind::Length:
    case OptionKind::Real:
        return key.WriteString(name, FormatDecimal(value.number));
    }
    return false;
}

// Reads every value of one place from the key; the number of values found.
int ReadPlace(CWinRegKey& key, OptionPlace place, OptionValues& values) {
    int found = 0;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        if (kOptionSpecs[i].place == place && ReadOne(key, kOptionSpecs[i], values[i])) {
            ++found;
        }
    }
    return found;
}

CError WritePlace(CWinRegKey& key, OptionPlace place, const OptionValues& values) {
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        if (kOptionSpecs[i].place == place && !WriteOne(key, kOptionSpecs[i], values[i])) {
            return {TRN::kUnknownError, 0, static_cast<std::uint32_t>(key.GetLastError())};
        }
    }
    return {};
}

// Gives a path relative to the options key, not to the list key; index 12 yields Watermarks\12.
std::u16string WatermarkKeyName(std::size_t index) {
    std::u16string name(kWatermarksKey);
    name += u'\\';
    for (const char c : std::to_string(index)) {
        name += static_cast<char16_t>(c);
    }
    return name;
}

// Returns 1 when a Count value was read, even a count of 0, which empties the list. Without one it
// returns 0 and leaves the list alone.
int ReadWatermarks(CWinRegKey& options,
                   std::vector<OptionValues>& watermarks,
                   std::int32_t maxWatermarks) {
    CWinRegKey list;
    std::uint32_t count = 0;
    if (!list.Open(options, std::u16string(kWatermarksKey), Platform::KEY_READ) ||
        !list.ReadDWORD(std::u16string(kCountValue), count)) {
        return 0;
    }
    std::vector<OptionValues> loaded;
    // Whichever limit is smaller ends the loop: a count of 5 with a maximum of 3 reads entries 0
    // to 2.
    for (std::uint32_t i = 0; i < count && i < static_cast<std::uint32_t>(maxWatermarks); ++i) {
        OptionValues entry = DefaultOptionValues();
        CWinRegKey one;
        // An entry whose sub-key cannot be opened stays at its defaults, so later entries keep
        // their positions.
        if (one.Open(options, WatermarkKeyName(i), Platform::KEY_READ)) {
            ReadPlace(one, OptionPlace::Watermark, entry);
        }
        loaded.push_back(std::move(entry));
    }
    watermarks = std::move(loaded);
    return 1;
}

} // namespace

// std::to_chars uses a point whatever the locale and the fewest digits that still identify the
// double: 0.1 gives "0.1". The buffer is larger than the longest such text, so the result's error
// code is not looked at.
std::u16string FormatDecimal(double value) {
    char buffer[64];
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value);
    return std::u16string(buffer, result.ptr);
}

std::optional<double> ParseDecimal(std::u16string_view text) {
    std::string narrow;
    for (const char16_t c : text) {
        // Refuses exponents, spaces, a plus sign and a decimal comma. The length is tested before
        // adding, so 41 characters pass and the 42nd is refused.
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-';
        if (!allowed || narrow.size() > 40) {
            return std::nullopt;
        }
        narrow += static_cast<char>(c);
    }
    double value = 0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value,
                                        std::chars_format::fixed);
    // Requires the whole text to be used: "1-2" passes the filter, but parsing stops after the 1
    // and nothing is returned.
    if (narrow.empty() || result.ec != std::errc() || result.ptr != narrow.data() + narrow.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CError LoadOptionValues(Platform::HKEY key,
                        OptionValues& values,
                        std::vector<OptionValues>& watermarks,
                        std::int32_t maxWatermarks,
                        std::int32_t& selected) {
    CWinRegKey options;
    options.Attach(key);
    int found = ReadPlace(options, OptionPlace::Main, values);
    CWinRegKey document;
    if (document.Open(options, std::u16string(kDocumentKey), Platform::KEY_READ)) {
        found += ReadPlace(document, OptionPlace::Document, values);
    }
    // A Count alone counts as one found value, and the selection changes only when a list was
    // read.
    if (ReadWatermarks(options, watermarks, maxWatermarks) > 0) {
        ++found;
        selected = watermarks.empty() ? -1 : 0;
    }
    if (found == 0) {
        return {TRN::kFileDamaged, 0, 0};
    }
    return {};
}

CError SaveOptionValues(Platform::HKEY key,
                        const OptionValues& values,
                        const std::vector<OptionValues>& watermarks) {
    CWinRegKey options;
    options.Attach(key);
    // Takes the key that failed, since each key object is asked for its own last error.
    const auto failed = [](CWinRegKey& at) {
        return CError{TRN::kUnknownError, 0, static_cast<std::uint32_t>(at.GetLastError())};
    };
    if (CError error = WritePlace(options, OptionPlace::Main, values); error.code != 0) {
        return error;
    }
    CWinRegKey document;
    if (!document.Create(options, std::u16string(kDocumentKey), Platform::REG_OPTION_NON_VOLATILE,
                         Platform::KEY_ALL_ACCESS)) {
        return failed(document);
    }
    if (CError error = WritePlace(document, OptionPlace::Document, values); error.code != 0) {
        return error;
    }
    // The list is written anew, so no entry of a longer earlier list stays behind.
    if (!options.DeleteSubKeyTree(std::u16string(kWatermarksKey)) &&
        options.GetLastError() != Platform::ERROR_FILE_NOT_FOUND) {
        return failed(options);
    }
    CWinRegKey list;
    if (!list.Create(options, std::u16string(kWatermarksKey), Platform::REG_OPTION_NON_VOLATILE,
                     Platform::KEY_ALL_ACCESS) ||
        !list.WriteDWORD(std::u16string(kCountValue),
                         static_cast<std::uint32_t>(watermarks.size()))) {
        return failed(list);
    }
    // Count is already written, so if an entry cannot be created here, a later load fills the
    // missing ones within its limit with defaults.
    for (std::size_t i = 0; i < watermarks.size(); ++i) {
        CWinRegKey one;
        if (!one.Create(options, WatermarkKeyName(i), Platform::REG_OPTION_NON_VOLATILE,
                        Platform::KEY_ALL_ACCESS)) {
            return failed(one);
        }
        if (CError error = WritePlace(one, OptionPlace::Watermark, watermarks[i]);
            error.code != 0) {
            return error;
        }
    }
    return {};
}

} // namespace Vantrel::KRD
