/*
 * Finds interface texts by id: a resource module, once set, answers alone, without falling back to
 * the built-in entries.
 */
#include "platform/ui/StringTable.h"

#include <algorithm>

namespace Vantrel::Ui {

std::u16string StringTable::Load(std::uint32_t id) const {
    if (resourceModule != nullptr) {
        const char16_t* text = resourceModule(id);
        return text != nullptr ? std::u16string(text) : std::u16string();
    }
    const auto found = std::lower_bound(
        builtIn.begin(), builtIn.end(), id,
        [](const StringEntry& entry, std::uint32_t wanted) { return entry.id < wanted; });
    // With ids 10 and 30, a search for 20 stops at 30, so the id is compared too.
    if (found == builtIn.end() || found->id != id) {
        return {};
    }
    return std::u16string(found->text);
}

QString StringTable::LoadText(std::uint32_t id) const {
    return ToQString(Load(id));
}

} // namespace Vantrel::Ui
