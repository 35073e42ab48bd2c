/*
 * Turns a requested list of recognition languages into the one string the engine loads, or into a
 * message saying why it cannot. ChooseOcrLanguages takes the entries in order through the name
 * check, the code table and a file test in the data folder, and stops at the first that fails. The
 * folder comes in as an argument, normally what FindOcrDataFolder returned. Nothing is cached, so
 * each call looks at the disk again.
 */
#include "platform/ocr/OcrLanguages.h"

#include <array>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace Vantrel::Platform::Ocr {

namespace {

// The program's interface languages (its language libraries are named after these codes) and
// the engine's data for each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kProgramLanguages{{
    {"eng", "eng"},
    {"deu", "deu"},
    {"fra", "fra"},
    {"spa", "spa"},
    {"zho", "chi_sim"},
    {"jpn", "jpn"},
}};

// Debian's tesseract-ocr-* packages put their data here (5 first, the 4.x layout after).
constexpr std::array<std::string_view, 2> kDebianDataFolders{
    "/usr/share/tesseract-ocr/5/tessdata",
    "/usr/share/tesseract-ocr/4.00/tessdata",
};

// Engine language names are short words; anything else could reach a path.
constexpr std::size_t kMaxNameLength = 32;

// Letters, digits and underscore only: with no dot or slash, a name joined to the data folder
// stays a file directly inside it.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) {
        return false;
    }
    for (const char c : name) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The error_code overload makes a missing or unreadable folder count as false instead of throwing.
bool IsFolder(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error);
}

} // namespace

// The view returned points into the static table or at the caller's own characters, so it must not
// outlive the argument.
std::string_view EngineLanguageName(std::string_view language) {
    for (const auto& [program, engine] : kProgramLanguages) {
        if (program == language) {
            return engine;
        }
    }
    return language;
}

std::string LanguagePackage(std::string_view engineLanguage) {
    std::string package = "tesseract-ocr-";
    for (const char c : engineLanguage) {
        // Debian package names allow neither underscores nor capitals.
        if (c == '_') {
            package += '-';
        } else if (c >= 'A' && c <= 'Z') {
            package += static_cast<char>(c - 'A' + 'a');
        } else {
            package += c;
        }
    }
    return package;
}

std::filesystem::path FindOcrDataFolder() {
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != 0) {
        if (IsFolder(prefix)) {
            return prefix;
        }
    }
    for (const std::string_view folder : kDebianDataFolders) {
        if (IsFolder(std::filesystem::path(folder))) {
            return std::filesystem::path(folder);
        }
    }
    return {};
}

OcrLanguageChoice ChooseOcrLanguages(std::string_view list,
                                     const std::filesystem::path& dataFolder) {
    // On failure engineLanguages may still hold the names accepted earlier ("eng" for "eng+deu"
    // without deu), so test the choice before using it.
    OcrLanguageChoice choice;
    if (list.empty()) {
        list = "eng";
    }
    if (dataFolder.empty()) {
        choice.message = "no OCR language data is installed (Debian package tesseract-ocr-eng)";
        return choice;
    }
    for (bool more = true; more;) {
        const std::size_t end = list.find_first_of("+,");
        const std::string_view name = list.substr(0, end);
        more = end != std::string_view::npos;
        // After "eng+" the rest is empty but `more` is true, so one more pass sees an empty name
        // and refuses it.
        list = more ? list.substr(end + 1) : std::string_view{};
        if (!IsPlainName(name)) {
            choice.message = std::string("'").append(name) + "' is not an OCR language name";
            return choice;
        }
        const std::string_view engine = EngineLanguageName(name);
        std::error_code error;
        const auto data = dataFolder / (std::string(engine) + ".traineddata");
        if (!std::filesystem::is_regular_file(data, error)) {
            choice.message = "the OCR language '" + std::string(engine) +
                             "' is not installed (Debian package " + LanguagePackage(engine) + ")";
            return choice;
        }
        // Repeats are kept: "zho,chi_sim" gives "chi_sim+chi_sim".
        if (!choice.engineLanguages.empty()) {
            choice.engineLanguages += '+';
        }
        choice.engineLanguages += engine;
    }
    return choice;
}

} // namespace Vantrel::Platform::Ocr
