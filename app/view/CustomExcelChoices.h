#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::QST {

// The choices the custom Excel bar and dialogs offer, without their windows.

// The column types of a template column, in the order the types list shows them: "D" default
// format, "@" text format, "-" skip the column.
[[nodiscard]] std::int32_t ColumnTypeIndex(std::u16string_view type);
[[nodiscard]] std::u16string_view ColumnTypeCode(std::int32_t index);
// A line of the columns list: "Column N " and the type's text (an unknown or empty type is
// the default format).
[[nodiscard]] std::u16string ColumnLineText(std::int32_t number, std::u16string_view type);

// The split rule of the bar's combo box entry (0 .. 4): iVLinesSplit and, where the entry sets
// it, iKSpacesToCutTokens.
struct S_SplitRule {
    std::int32_t vLinesSplit = 0;
    std::optional<std::int32_t> spacesToCut;
};
inline constexpr std::int32_t kSplitEntries = 5;
[[nodiscard]] S_SplitRule SplitRuleOfEntry(std::int32_t entry);
// The entry showing a document's values; nullopt for values no entry stands for.
[[nodiscard]] std::optional<std::int32_t> SplitEntryOf(std::int32_t vLinesSplit,
                                                       std::int32_t spacesToCut);

// The name a template is saved under: ".tqst" appended unless the name holds it anywhere.
[[nodiscard]] std::filesystem::path TemplateSaveName(const std::filesystem::path& chosen);

} // namespace Vantrel::QST
