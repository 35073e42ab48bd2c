// The choices of the custom Excel bar and dialogs: column types, split rules, template names.
#include "app/view/CustomExcelChoices.h"

#include "app/shell/ShellStrings.h"

#include <array>

namespace Vantrel::QST {

namespace {

// The position of a code is its row in the types list, so the order must match the numbers
// ColumnTypeIndex returns.
constexpr std::array<std::u16string_view, 3> kTypeCodes = {u"D", u"@", u"-"};

} // namespace

// Several inputs share index 0, so the way back through ColumnTypeCode is lossy: "N" gives 0, and
// 0 gives "D".
std::int32_t ColumnTypeIndex(std::u16string_view type) {
    if (type == u"@") {
        return 1;
    }
    return type == u"-" ? 2 : 0;
}

std::u16string_view ColumnTypeCode(std::int32_t index) {
    // The range is tested before the cast, because -1 as std::size_t would become a huge index.
    return index >= 0 && index < 3 ? kTypeCodes[static_cast<std::size_t>(index)] : kTypeCodes[0];
}

std::u16string ColumnLineText(std::int32_t number, std::u16string_view type) {
    std::u16string text = LoadResourceText(kStrColumnNumber).arg(number).toStdU16String();
    const std::int32_t index = ColumnTypeIndex(type);
    text += LoadResourceString(index == 1   ? kStrTextFormat
                               : index == 2 ? kStrSkipColumn
                                            : kStrDefaultFormat);
    return text;
}

S_SplitRule SplitRuleOfEntry(std::int32_t entry) {
    switch (entry) {
    case 1:
        return {2, std::nullopt};
    case 2:
        return {1, 0};
    case 3:
        return {1, 1};
    case 4:
        return {1, 2};
    // An entry outside 0 .. 4, such as -1, gets the rule of entry 0.
    default:
        return {0, std::nullopt};
    }
}

std::optional<std::int32_t> SplitEntryOf(std::int32_t vLinesSplit, std::int32_t spacesToCut) {
    if (vLinesSplit == 0) {
        return 0;
    }
    if (vLinesSplit == 2) {
        return 1;
    }
    // The spaces count only for split value 1: (1, 2) gives entry 4, while (1, 3) has none.
    if (vLinesSplit == 1 && spacesToCut >= 0 && spacesToCut <= 2) {
        return 2 + spacesToCut;
    }
    return std::nullopt;
}

std::filesystem::path TemplateSaveName(const std::filesystem::path& chosen) {
    // The whole path is searched, folders included, so "/tmp/a.tqst/lines" comes back unchanged.
    if (chosen.native().find(".tqst") != std::string::npos) {
        return chosen;
    }
    std::filesystem::path named = chosen;
    named += ".tqst";
    return named;
}

} // namespace Vantrel::QST
