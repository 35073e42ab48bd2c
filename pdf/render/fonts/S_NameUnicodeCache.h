#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantrel::QST {

// The text the glyph-name rules gave each byte code of one simple font record, before the
// cleaning pass (which depends on the text around it), so that a code's name is looked up in
// the glyph-name tables once and not once per shown glyph. An entry stays valid while the
// code's glyph name and the record's face name, base name and encoding stay as they were:
// the glyph lookup forgets the entry of a code whose name it learns; everything else is set
// before the first lookup. The 256 entries are allocated on the first Add. One thread.
class S_NameUnicodeCache {
  public:
    struct Entry {
        bool notdef = false; // the name is ".notdef": no text at all
        std::u16string text;
        // The text has control values, so the cleaning pass may change it; without them the
        // text is shown as it is kept here.
        bool holdsControls = false;
    };

    [[nodiscard]] const Entry* Find(std::uint8_t code) const;
    const Entry& Add(std::uint8_t code, Entry entry);
    void Forget(std::uint8_t code) { known.reset(code); }

  private:
    std::unique_ptr<std::array<Entry, 256>> entries;
    std::bitset<256> known;
};

} // namespace Vantrel::QST
