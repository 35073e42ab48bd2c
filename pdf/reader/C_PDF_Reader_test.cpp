#include "pdf/reader/C_PDF_Reader.h"

#include "common/RecordingMessageListener.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/ReaderTestSupport.h"
#include "tests/fixtures/CorpusManifest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace Vantrel::QST {
namespace {

using namespace Vantrel::Testing;
namespace fs = std::filesystem;

// Seconds one corpus file may take to open and be read whole under the sanitizers.
constexpr unsigned kSecondsPerFile = 120;
constexpr int kExitOpened = 0;
constexpr int kExitRefusedBase = 10; // plus the C_PDF_Exception code
constexpr int kExitOther = 99;

// Resolves every object and decodes every stream.
void ReadEverything(C_PDF_Reader& reader) {
    for (const S_PDF_XRefEntry& entry : reader.XRef().SortedEntries()) {
        const auto object = reader.Resolver().FetchObject(entry.objectNumber, entry.generation);
        if (object->Is(PdfType::Stream)) {
            (void)reader.Resolver().DecodeStream(*object);
        }
    }
}

// Reads a file in a child process under an alarm, so that a crash or a hang is seen as such.
// Gives the child's exit status (kExitOpened, kExitRefusedBase + code, kExitOther) or -signal.
int ReadInChild(const fs::path& file, const std::string& password) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(kSecondsPerFile);
        int status = kExitOther;
        try {
            S_PDF_PasswordOptions options;
            options.password = password;
            options.unattendedConversion = true;
            auto reader = C_PDF_Reader::OpenFile(file, options);
            if (reader) {
                ReadEverything(*reader);
                status = kExitOpened;
            }
        } catch (const C_PDF_Exception& e) {
            status = e.what()[0] != '\0' ? kExitRefusedBase + e.Code() : kExitOther;
        } catch (...) {
            status = kExitOther;
        }
        _exit(status);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(CPDFReaderTest, UnopenableFileReportsMessageElevenAndGivesNull) {
    Vantrel::Common::RecordingMessageListener listener;
    Vantrel::Common::ScopedMessageListener installed(listener);
    S_PDF_PasswordOptions options;
    EXPECT_EQ(C_PDF_Reader::OpenFile("/nonexistent/file.pdf", options), nullptr);
    ASSERT_EQ(listener.Entries().size(), 1U);
    EXPECT_EQ(listener.Entries()[0].severity, 1U);
    EXPECT_NE(listener.Entries()[0].text.find(u"Document Could Not be Opened"),
              std::u16string::npos);
}

// Every PDF of one corpus folder (the parameter), read whole in a child process with the
// user password the manifest names: it opens, or it is refused as its known gap says (a
// refused encryption ends with the unsupported-encryption code); never a crash or a hang.
class CPDFReaderCorpusTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CPDFReaderCorpusTest, OpensOrFailsAsTheManifestSays) {
    const auto documents = CorpusDocumentsIn(GetParam(), {".pdf"});
    if (documents.empty()) {
        GTEST_SKIP() << "no PDF of " << GetParam() << " in a corpus beside the source tree";
    }
    for (const CorpusDocument& document : documents) {
        SCOPED_TRACE(document.relative);
        const int status = ReadInChild(document.path, document.userPassword);
        if (document.outcome == CorpusOutcome::Refused) {
            ASSERT_EQ(document.gap, "refused-encryption");
            EXPECT_EQ(status, kExitRefusedBase + C_PDF_Exception::kUnsupportedEncryption);
        } else {
            EXPECT_EQ(status, kExitOpened);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus,
                         CPDFReaderCorpusTest,
                         ::testing::ValuesIn(CorpusFolderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return CorpusFolderCaseName(info.param);
                         });

} // namespace
} // namespace Vantrel::QST
