#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::QST {

class IFontTable;

// The CSS classes of one HTML document's fonts: one class "cls_NNN" per font id, with a
// "span." and a "div." rule giving family, size, colour, weight and style, written the first
// time the id is met. Face names reach the style sheet only through SafeCssFontName; ids
// without a table entry get a plain rule. One thread; the font table is borrowed.
class C_HtmlFontClasses {
  public:
    explicit C_HtmlFontClasses(const IFontTable* fontTable) : fontTable(fontTable) {}

    // Adds the rules of `fontId` to the style sheet when the id is new.
    void Register(std::int32_t fontId);
    // The class name of an id ("cls_" and at least three digits); ids below 0 count as 0.
    [[nodiscard]] static std::string ClassName(std::int32_t fontId);
    // The rules written so far, in the order the ids were met.
    [[nodiscard]] const std::string& StyleRules() const { return rules; }
    [[nodiscard]] std::size_t Count() const { return ids.size(); }

  private:
    const IFontTable* fontTable;
    std::vector<std::int32_t> ids;
    std::string rules;
};

// The CSS font-family value of a face name: a known family for the common faces (Times,
// Courier New, Arial, Tahoma, Garamond, Symbol), else the cleaned name in double quotes, and
// ",serif" after it in every case.
[[nodiscard]] std::string CssFontFamily(std::u16string_view faceName);

} // namespace Vantrel::QST
