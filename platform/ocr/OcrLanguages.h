#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::Ocr {

// The recognition languages of a run, as the engine names them ("eng+deu"), or why they cannot
// be used.
struct OcrLanguageChoice {
    std::string engineLanguages;
    std::string message;
    explicit operator bool() const { return message.empty(); }
};

// The engine's name for a language the program knows by its own three-letter code ("deu",
// "zho" gives "chi_sim"); any other name is given back as it is (it may already be the
// engine's).
[[nodiscard]] std::string_view EngineLanguageName(std::string_view language);

// The Debian package that ships a language's data ("chi_sim" gives "tesseract-ocr-chi-sim").
[[nodiscard]] std::string LanguagePackage(std::string_view engineLanguage);

// Where the engine's language data lies: $TESSDATA_PREFIX when it names a folder, else the
// first of Debian's data folders that exists; empty when there is none.
[[nodiscard]] std::filesystem::path FindOcrDataFolder();

// Maps a list of languages separated by "+" or "," (program codes or engine names; empty means
// English) to the engine's names, checking that each has its data file in `dataFolder`. A name
// that is not a plain word, or whose data is missing, gives a message that names the package
// to install.
[[nodiscard]] OcrLanguageChoice ChooseOcrLanguages(std::string_view list,
                                                   const std::filesystem::path& dataFolder);

} // namespace Vantrel::Platform::Ocr
