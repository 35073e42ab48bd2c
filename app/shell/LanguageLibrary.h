#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vantrel::Common {
class CWinRegKey;
}

namespace Vantrel::QST {

// The language codes a "Language" setting may start with, and the library each names.
[[nodiscard]] std::optional<std::string> LanguageCodeFor(std::u16string_view setting);
[[nodiscard]] std::string LanguageLibraryFileName(std::string_view code);

struct S_LanguageResult {
    bool translatorInstalled = false;
    // Why a configured library could not be used; nothing when none is configured.
    std::optional<std::u16string> failure;
};

// Reads "Language" from the user's "Software\Vantrel\Quillstone\Settings\i18n" key and loads
// the language library it names ("qstpro_<code>.so" beside the program; the code comes from a
// fixed list, never from the setting's text). The library exports GetMessageTranslator, whose
// translator is installed for the message catalogue, and may export GetResourceString, which
// then answers the string table. No setting, an unknown code or a longer value: English, no
// failure. The library is never unloaded.
[[nodiscard]] S_LanguageResult LoadLanguageLibrary();

} // namespace Vantrel::QST
