#include "pdf/reader/C_PDF_Reader.h"

#include "common/RecordingMessageListener.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/ReaderTestSupport.h"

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

fs::path CorpusDir() {
    if (const char* dir = std::getenv("QST_CORPUS_DIR")) {
        return dir;
    }
    const char* source = std::getenv("QST_SOURCE_DIR");
    return source ? fs::path(source) / ".." / "shared" / "corpus" : fs::path();
}

// The user password that MANIFEST.tsv names for a file ("user pw 'X'"), by relative path.
std::map<std::string, std::string> ManifestPasswords(const fs::path& corpus) {
    std::map<std::string, std::string> passwords;
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
        const std::size_t tab = line.find('\t');
        const std::size_t mark = line.find("user pw '");
        if (tab == std::string::npos || mark == std::string::npos) {
            continue;
        }
        const std::size_t start = mark + 9;
        passwords[line.substr(0, tab)] = line.substr(start, line.find('\'', start) - start);
    }
    return passwords;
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

TEST(CPDFReaderTest, CorpusOpensOrFailsCleanly) {
    const fs::path corpus = CorpusDir();
    if (corpus.empty() || !fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus folder";
    }
    const auto passwords = ManifestPasswords(corpus);
    for (const auto& item : fs::recursive_directory_iterator(corpus)) {
        if (item.path().extension() != ".pdf") {
            continue;
        }
        const std::string relative = fs::relative(item.path(), corpus).string();
        SCOPED_TRACE(relative);
        const auto known = passwords.find(relative);
        const int status =
            ReadInChild(item.path(), known == passwords.end() ? std::string() : known->second);
        if (relative.starts_with("encrypted-rc4/")) {
            EXPECT_EQ(status, kExitOpened);
        } else if (relative.starts_with("encrypted-aes/")) {
            EXPECT_EQ(status, kExitRefusedBase + C_PDF_Exception::kUnsupportedEncryption);
        } else {
            EXPECT_TRUE(status == kExitOpened ||
                        (status > kExitRefusedBase && status <= kExitRefusedBase + 5))
                << "status " << status;
        }
    }
}

} // namespace
} // namespace Vantrel::QST
