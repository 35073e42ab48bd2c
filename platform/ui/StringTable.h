#pragma once

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Vantrel::Ui {

struct StringEntry {
    std::uint32_t id;
    std::u16string_view text;
};

// The program's interface texts by number: its own table, or the table of a language library
// that was made the resource module (asked first; a text it lacks is empty, as a resource
// module without that string would give). The built-in entries are borrowed constant data,
// sorted by id. One thread.
class StringTable {
  public:
    // A language library's string lookup: null for an id it has no text for.
    using Lookup = const char16_t* (*)(std::uint32_t id);

    explicit StringTable(std::span<const StringEntry> builtIn) : builtIn(builtIn) {}

    void SetResourceModule(Lookup lookup) { resourceModule = lookup; }
    [[nodiscard]] bool HasResourceModule() const { return resourceModule != nullptr; }

    // The text of the id; empty when the table has none.
    [[nodiscard]] std::u16string Load(std::uint32_t id) const;
    [[nodiscard]] QString LoadText(std::uint32_t id) const;

  private:
    std::span<const StringEntry> builtIn;
    Lookup resourceModule = nullptr;
};

[[nodiscard]] inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::u16string ToU16(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

} // namespace Vantrel::Ui
