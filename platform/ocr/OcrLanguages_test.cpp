#include "platform/ocr/OcrLanguages.h"

#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Vantrel::Platform::Ocr {

namespace {

TEST(OcrLanguagesTest, ProgramCodesMapToTheEngineAndItsPackages) {
    EXPECT_EQ(EngineLanguageName("zho"), "chi_sim");
    EXPECT_EQ(EngineLanguageName("deu"), "deu");
    // A name outside the table comes back unchanged.
    EXPECT_EQ(EngineLanguageName("chi_tra"), "chi_tra");
    EXPECT_EQ(LanguagePackage("chi_sim"), "tesseract-ocr-chi-sim");
    EXPECT_EQ(LanguagePackage("eng"), "tesseract-ocr-eng");
}

TEST(OcrLanguagesTest, ChoosesInstalledLanguagesAndNamesThePackageOfAMissingOne) {
    const Testing::TempDir data;
    // The unnamed stream closes at the end of the statement, so the file is on disk before any
    // case runs. One byte is enough, as only the file's existence is tested.
    std::ofstream(data / "eng.traineddata") << "x";
    std::ofstream(data / "chi_sim.traineddata") << "x";
    // Each case sets exactly one of `engine` and `mentioned`; a null `engine` means a refusal is
    // expected.
    struct Case {
        const char* name;
        const char* list;
        const char* engine;    // when chosen
        const char* mentioned; // in the message otherwise
    };
    const Case cases[] = {
        {"EmptyIsEnglish", "", "eng", nullptr},
        {"ProgramCode", "zho", "chi_sim", nullptr},
        {"Two", "eng+zho", "eng+chi_sim", nullptr},
        {"CommaSeparated", "eng,chi_sim", "eng+chi_sim", nullptr},
        {"MissingData", "eng+deu", nullptr, "tesseract-ocr-deu"},
        {"NotAName", "../eng", nullptr, "not an OCR language"},
        {"EmptyPart", "eng+", nullptr, "not an OCR language"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OcrLanguageChoice choice = ChooseOcrLanguages(c.list, data.Path());
        if (c.engine != nullptr) {
            EXPECT_TRUE(choice) << choice.message;
            EXPECT_EQ(choice.engineLanguages, c.engine);
        } else {
            EXPECT_FALSE(choice);
            EXPECT_NE(choice.message.find(c.mentioned), std::string::npos) << choice.message;
        }
    }
    // An empty folder path is refused before the list is read.
    EXPECT_NE(ChooseOcrLanguages("eng", {}).message.find("tesseract-ocr-eng"), std::string::npos);
}

} // namespace

} // namespace Vantrel::Platform::Ocr
