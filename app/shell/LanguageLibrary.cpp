/*
 * Turns the user's language setting into a loaded library and connects its exports to the program.
 * The setting is matched against a fixed list of codes, the code gives the file name, and the
 * symbols found go to the string table and the message catalogue. A missing or unknown setting
 * ends quietly, while a configured library that cannot be used gives a failure text.
 */
#include "app/shell/LanguageLibrary.h"

#include "app/shell/ShellStrings.h"
#include "common/CWinRegKey.h"
#include "common/MessageCatalogue.h"
#include "common/ProgramFolder.h"
#include "platform/module/LoadModule.h"
#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"
#include "platform/ui/StringTable.h"

#include <array>
#include <cstdint>

namespace Vantrel::QST {

namespace {

constexpr std::array<std::string_view, 6> kCodes{"eng", "deu", "fra", "spa", "zho", "jpn"};
// Seven characters and the terminator fit the setting's buffer; a longer value fails.
constexpr std::size_t kMaxSettingChars = 7;

char16_t Lower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

std::u16string Failure(std::string_view what, std::string_view why) {
    std::string text(what);
    text.append(why);
    return Platform::Utf8ToUtf16Replacing(text);
}

using GetTranslatorEntry = Common::IMessageTranslator* (*)();

} // namespace

// Only the first three characters are compared, in either case: "DEU-de" gives "deu", while "de"
// is too short and the eight characters of "deutsch1" are too many.
std::optional<std::string> LanguageCodeFor(std::u16string_view setting) {
    if (setting.size() < 3 || setting.size() > kMaxSettingChars) {
        return std::nullopt;
    }
    for (const std::string_view code : kCodes) {
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i) {
            same = same && Lower(setting[i]) == static_cast<char16_t>(code[i]);
        }
        if (same) {
            return std::string(code);
        }
    }
    return std::nullopt;
}

std::string LanguageLibraryFileName(std::string_view code) {
    std::string name("qstpro_");
    name.append(code);
    name.append(".so");
    return name;
}

S_LanguageResult LoadLanguageLibrary() {
    Common::CWinRegKey key;
    if (!key.Open(Platform::HKEY_CURRENT_USER, u"Software\\Vantrel\\Quillstone\\Settings\\i18n",
                  Platform::KEY_READ)) {
        return {};
    }
    std::u16string setting;
    if (!key.ReadString(u"Language", setting)) {
        return {};
    }
    const std::optional<std::string> code = LanguageCodeFor(setting);
    if (!code) {
        return {};
    }
    const std::string fileName = LanguageLibraryFileName(*code);
    std::string error;
    void* library = nullptr;
    // An exception while the path is built or the library opened becomes the error text, so it is
    // reported like a failed load.
    try {
        library = Platform::Module::OpenSystemLibrary(
            (Common::GetProgramFolder() / fileName).c_str(), error);
    } catch (const std::exception& cannotTell) {
        error = cannotTell.what();
    }
    if (library == nullptr) {
        return {false,
                Failure("Cannot load language resource library \"" + fileName + "\": ", error)};
    }
    // This export is optional and is connected before the translator is looked up, so the string
    // table keeps using the library even when a failure is returned below.
    if (auto* lookup = reinterpret_cast<Ui::StringTable::Lookup>(
            Platform::Module::LibrarySymbol(library, "GetResourceString"))) {
        ShellStringTable().SetResourceModule(lookup);
    }
    auto* entry = reinterpret_cast<GetTranslatorEntry>(
        Platform::Module::LibrarySymbol(library, "GetMessageTranslator"));
    if (entry == nullptr) {
        return {false, Failure("Cannot get GetMessageTranslator() procedure address: ",
                               "the library does not export it")};
    }
    Common::IMessageTranslator* translator = entry();
    if (translator == nullptr) {
        return {false, u"Cannot load message translator"};
    }
    // The translator comes from the library's code, so the library has to stay loaded while it is
    // installed.
    Common::SetMessageTranslator(translator);
    return {true, std::nullopt};
}

} // namespace Vantrel::QST
