/*
 * Builds damaged or misleading packages with python3 and checks that each one fails only its own
 * open, with the expected message, an empty work root and nothing written outside. The cases are
 * scripts that WriteHostileZip runs, and each resulting file is given to C_XPS_ConversionSource
 * with a work root inside a temporary directory. A second test drives C_XPS_WorkFolder and
 * ClearWorkRoot directly, to pin down which entries of the root are cleared and which are kept.
 */
#include "sources/xps/C_XPS_ConversionSource.h"
#include "sources/xps/testing/XpsFixture.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::Testing {
namespace {

namespace fs = std::filesystem;

// Writes a hostile archive with python3's zipfile: `script` gets `z` (the open ZipFile) and
// `good` (a function adding the parts of a valid one-page package).
bool WriteHostileZip(const fs::path& file, const std::string& script) {
    // The script is pasted in as the body of the final with block. Lines of it that are not
    // indented run after that block has closed the archive, which is how the 10 GB case can patch
    // the finished file.
    const std::string program =
        "import sys, zipfile, struct\n"
        "out = sys.argv[1]\n"
        "page = '<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"100\" "
        "Height=\"100\"/>'\n"
        "def good(z, source='Pages/1.fpage'):\n"
        "    z.writestr('FixedDocSeq.fdseq', '<FixedDocumentSequence><DocumentReference "
        "Source=\"/Documents/1/FixedDoc.fdoc\"/></FixedDocumentSequence>')\n"
        "    z.writestr('Documents/1/FixedDoc.fdoc', '<FixedDocument><PageContent Source=\"' + "
        "source + '\"/></FixedDocument>')\n"
        "    z.writestr('Documents/1/Pages/1.fpage', page)\n"
        "with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as z:\n" +
        script;
    // The path travels as a program argument rather than inside the source, so it needs no
    // quoting. A python error gives a non-zero exit code and thus false.
    return RunProgram({"python3", "-c", program, file.string()}).exitCode == 0;
}

struct HostileCase {
    const char* name;
    std::string script;  // body of the "with" block, indented four spaces
    const char* message; // part of the document's error
};

std::vector<HostileCase> HostileCases() {
    // The first four cases start from the valid package and add what should be refused, so the
    // error comes from the addition. In the link case create_system 3 marks the entry as made on
    // Unix, where the upper 16 bits of external_attr hold the file mode, here a symbolic link. The
    // last case adds no entry: its page source climbs above the package root, which ReadStructure
    // reports.
    return {
        {"ZipSlip", "    good(z)\n    z.writestr('../../../escaped.txt', 'x')\n", "unsafe"},
        {"AbsoluteName", "    good(z)\n    z.writestr('/tmp/escaped-absolute.txt', 'x')\n",
         "unsafe"},
        {"LinkEntry",
         "    good(z)\n"
         "    info = zipfile.ZipInfo('Documents/1/Pages/link')\n"
         "    info.create_system = 3\n"
         "    info.external_attr = (0o120777 << 16)\n"
         "    z.writestr(info, '/etc/passwd')\n",
         "link"},
        {"HundredThousandEntries",
         "    good(z)\n"
         "    for i in range(100000):\n"
         "        z.writestr('Resources/%d' % i, '')\n",
         "entries"},
        {"PageOutsideThePackage", "    good(z, '../../../../etc/passwd')\n", "not in the package"},
    };
}

// The last entry's central record is given zip64 sizes of 10 GB (its data stays 1000 bytes).
const char* kTenGigabytes = "    good(z)\n"
                            "    z.writestr('Resources/big.bin', b'\\0' * 1000)\n"
                            "data = bytearray(open(out, 'rb').read())\n"
                            "eocd = data.rfind(b'PK\\x05\\x06')\n"
                            "size, start = struct.unpack('<II', data[eocd + 12:eocd + 20])\n"
                            "p = data.rfind(b'PK\\x01\\x02', start, eocd)\n"
                            "n, m = struct.unpack('<HH', data[p + 28:p + 32])\n"
                            "data[p + 20:p + 28] = struct.pack('<II', 0xFFFFFFFF, 0xFFFFFFFF)\n"
                            "data[p + 30:p + 32] = struct.pack('<H', m + 20)\n"
                            "at = p + 46 + n + m\n"
                            "data[at:at] = struct.pack('<HHQQ', 1, 16, 10 << 30, 10 << 30)\n"
                            "data[eocd + 20 + 12:eocd + 20 + 16] = struct.pack('<I', size + 20)\n"
                            "open(out, 'wb').write(bytes(data))\n";

// Every file under `folder`.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Directories are listed as well, so even an empty work folder left behind makes the
        // result non-empty.
        files.push_back(entry.path());
    }
    return files;
}

TEST(CXPSHostileTest, EachHostilePackageFailsItsDocumentAndWritesNothingOutside) {
    if (!PeerAvailable("python3")) {
        GTEST_SKIP() << "python3 missing";
    }
    TempDir dir;
    // The work root is a subfolder of dir, so an escaped.txt found directly in dir would have been
    // written outside it.
    const fs::path root = dir / "root";
    fs::create_directories(dir / "in");
    std::vector<HostileCase> cases = HostileCases();
    // Both 32-bit sizes become 0xFFFFFFFF, which sends a ZIP reader to the zip64 extra field: 4
    // bytes of header and two 8-byte sizes, 20 in all. The record's extra length and the directory
    // size in the end record therefore grow by 20, and the end record itself moves 20 bytes on.
    cases.push_back({"TenGigabytesDeclared", kTenGigabytes, "declares"});
    // Written as a valid package; the damage is done in the loop, after the file is complete.
    cases.push_back({"TruncatedArchive", "    good(z)\n", ""});
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "in" / (std::string(c.name) + ".xps");
        // Asserted, so that a file python3 failed to write is not mistaken for a package that was
        // refused.
        ASSERT_TRUE(WriteHostileZip(file, c.script));
        if (std::string(c.name) == "TenGigabytesDeclared") {
            // The peer listing agrees that the archive claims 10 GB.
            const ProgramRun listed =
                RunProgram({"python3", "-c",
                            "import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).getinfo("
                            "'Resources/big.bin').file_size)",
                            file.string()});
            // 10 << 30 is 10,737,418,240; the line break is the one python's print adds.
            EXPECT_EQ(listed.out, std::to_string(10ULL << 30) + "\n") << listed.err;
        }
        if (std::string(c.name) == "TruncatedArchive") {
            // Cutting the file in half removes its tail, where a ZIP archive keeps its central
            // directory and end record.
            fs::resize_file(file, fs::file_size(file) / 2);
        }
        try {
            // Opening happens in the constructor, so the next line is reached only if the package
            // was accepted. C_XPS_Exception is a std::runtime_error and lands in the handler
            // below.
            QST::C_XPS_ConversionSource source(file, {}, root);
            ADD_FAILURE() << "opened";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // The work folder went with the failed document; nothing landed beside it.
        EXPECT_TRUE(FilesUnder(root).empty());
        EXPECT_FALSE(fs::exists(dir / "escaped.txt"));
        EXPECT_FALSE(fs::exists("/tmp/escaped-absolute.txt"));
    }
    // The process goes on: a sound package opens after them.
    const fs::path sound = dir / "in" / "sound.xps";
    // Uses the same work root as the failed cases, which shows that they left it usable.
    ASSERT_TRUE(WriteHostileZip(sound, "    good(z)\n"));
    QST::C_XPS_ConversionSource source(sound, {}, root);
    EXPECT_EQ(source.PageCount(), 1);
    EXPECT_NE(source.DrawPageForConversion(1), nullptr);
}

TEST(CXPSHostileTest, WorkFoldersArePrivateLockedAndClearedOnlyWhenStale) {
    TempDir dir;
    const fs::path root = dir / "root";
    auto live = std::make_unique<QST::C_XPS_WorkFolder>(root);
    struct stat status {};
    // lstat does not follow links, so the mode checked is that of the root itself. Masking with
    // 0777 drops the file type bits, and 0700 leaves access to the owner alone.
    ASSERT_EQ(::lstat(root.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    // A stale folder (old, marker not locked), a link to a folder outside and a loose file.
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside" / "keep.txt") << "x";
    fs::create_directories(root / "xps-stale");
    // The temporary stream creates the marker and closes it at once, so nothing holds a lock on
    // it.
    std::ofstream(root / "xps-stale" / QST::kXpsMarkerName) << "";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Comes after the marker is written, because creating a file in a folder renews the folder's
    // modification time.
    fs::last_write_time(root / "xps-stale", old);
    fs::create_directory_symlink(dir / "outside", root / "link");
    std::ofstream(root / "loose.txt") << "x";
    QST::ClearWorkRoot(root);
    EXPECT_TRUE(fs::exists(live->Folder() / QST::kXpsMarkerName));
    EXPECT_FALSE(fs::exists(root / "xps-stale"));
    // exists follows links, and the target folder is still there, so false means that the link
    // itself was removed.
    EXPECT_FALSE(fs::exists(root / "link", *std::make_unique<std::error_code>()));
    EXPECT_FALSE(fs::exists(root / "loose.txt"));
    EXPECT_TRUE(fs::exists(dir / "outside" / "keep.txt"));
    // A live folder is kept even when old; it goes with its owner.
    fs::last_write_time(live->Folder(), old);
    // Age alone must not be enough: this folder is now an hour old as well, but its owner is still
    // alive.
    QST::ClearWorkRoot(root);
    EXPECT_TRUE(fs::exists(live->Folder()));
    // The path is copied out first, because live is gone by the time it is checked.
    const fs::path folder = live->Folder();
    live.reset();
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
} // namespace Vantrel::Testing
