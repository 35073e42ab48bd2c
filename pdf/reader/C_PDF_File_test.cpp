#include "pdf/reader/C_PDF_File.h"

#include "common/RecordingMessageListener.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "tests/fixtures/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::TempDir;

std::string Text(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A pipe whose writing end has already given `text` and been closed; the reading end is
// reached by its /dev/fd name, as a shell's process substitution hands one over.
class FilledPipe {
  public:
    explicit FilledPipe(const std::string& text) {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::pipe(ends), 0);
        readEnd = ends[0];
        EXPECT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
    }
    ~FilledPipe() { ::close(readEnd); }
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;
    [[nodiscard]] std::filesystem::path Path() const {
        return "/dev/fd/" + std::to_string(readEnd);
    }

  private:
    int readEnd = -1;
};

// Files and pipes are read whole up to the size bound, at the bound and one past it.
TEST(CPDFFileTest, ReadsFilesAndPipesUpToTheSizeBound) {
    struct Case {
        const char* name;
        bool pipe;
        std::int64_t contentBytes;
        std::int64_t maxBytes;
        bool refused;
    };
    constexpr Case kCases[] = {
        {"FileBelowTheBound", false, 1000, 4096, false},
        {"FileAtTheBound", false, 1000, 1000, false},
        {"FileOnePast", false, 1000, 999, true},
        {"EmptyFile", false, 0, 0, false},
        {"PipeAtTheBound", true, 1000, 1000, false},
        {"PipeOnePast", true, 1000, 999, true},
        // More than one read piece from a pipe.
        {"PipeOfSeveralPieces", true, 60000, 60000, false},
    };
    TempDir dir;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string content(static_cast<std::size_t>(c.contentBytes), 'x');
        for (std::size_t i = 0; i < content.size(); i += 97) {
            content[i] = static_cast<char>('a' + i % 26);
        }
        WriteFile(dir / "in.pdf", content);
        FilledPipe pipe(c.pipe ? content : std::string());
        const std::filesystem::path path = c.pipe ? pipe.Path() : dir / "in.pdf";
        if (c.refused) {
            try {
                C_PDF_File file(path, c.maxBytes);
                ADD_FAILURE() << "opened a file past the bound";
            } catch (const C_PDF_Exception& e) {
                EXPECT_EQ(e.Code(), C_PDF_Exception::kDamagedDocument);
                EXPECT_NE(std::string(e.what()).find(std::to_string(c.maxBytes)),
                          std::string::npos);
            }
            continue;
        }
        const C_PDF_File file(path, c.maxBytes);
        EXPECT_EQ(file.Length(), c.contentBytes);
        EXPECT_EQ(Text(file.Bytes()), content);
    }
}

TEST(CPDFFileTest, UnreadableFileReportsMessageEleven) {
    TempDir dir;
    for (const std::filesystem::path& path : {dir / "missing.pdf", dir.Path()}) {
        SCOPED_TRACE(path.string());
        Vantrel::Common::RecordingMessageListener listener;
        Vantrel::Common::ScopedMessageListener installed(listener);
        const C_PDF_File file(path, 4096);
        EXPECT_EQ(file.Length(), -1);
        EXPECT_TRUE(file.Bytes().empty());
        EXPECT_EQ(listener.Entries().size(), 1U);
    }
}

// The bytes are the file as it was when opened: truncating it or writing it anew in place
// (same inode) changes nothing that was read, and touching the bytes cannot fault.
TEST(CPDFFileTest, KeepsTheContentWhenTheFileIsTruncatedOrRewritten) {
    TempDir dir;
    const std::string content(3 * 65536 + 17, 'p');
    WriteFile(dir / "in.pdf", content);
    const C_PDF_File file(dir / "in.pdf", 1 << 20);
    ASSERT_EQ(::truncate((dir / "in.pdf").c_str(), 0), 0);
    EXPECT_EQ(Text(file.Bytes()), content);
    WriteFile(dir / "in.pdf", "short");
    EXPECT_EQ(Text(file.Bytes()), content);
}

} // namespace
} // namespace Vantrel::QST
