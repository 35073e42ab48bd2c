/*
 * Checks ZipReader from two sides: damaged or ill-meant archives must be refused with a telling
 * message, and a good archive must extract with private modes inside its own folder. The first
 * test has a Python script write its archives into a temporary folder, then walks a table in which
 * a row names an archive, the operation to try and a part of the expected message; RunCase turns
 * the operation into reader calls. The second test builds its archive with ZipWriter and extracts
 * it three times with one open reader. The first test needs a working python3.
 */
#include "platform/zip/ZipReader.h"

#include "platform/zip/ZipTestSupport.h"
#include "platform/zip/ZipWriter.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Vantrel::Platform::Zip {
namespace {

// Writes the hostile archives of the table below into the folder argv[1], with python's own
// writer (which takes any name and attributes).
constexpr const char* kMakeHostile = R"(
import sys, os, struct, zipfile
d = sys.argv[1]
def single(file, entry, data=b'x', attr=None):
    with zipfile.ZipFile(os.path.join(d, file), 'w', zipfile.ZIP_DEFLATED) as z:
        i = zipfile.ZipInfo(entry)
        i.compress_type = zipfile.ZIP_DEFLATED
        if attr is not None:
            i.create_system = 3
            i.external_attr = attr << 16
        z.writestr(i, data)
single('dotdot.zip', '../x')
single('absolute.zip', '/abs')
single('backslash.zip', 'a\\b')
single('symlink.zip', 'link', b'/etc/passwd', 0o120777)
single('bomb.zip', 'zeros', bytes(4 << 20))
with zipfile.ZipFile(os.path.join(d, 'many.zip'), 'w') as z:
    for n in range(2000):
        z.writestr('f%d' % n, b'')
with zipfile.ZipFile(os.path.join(d, 'total.zip'), 'w', zipfile.ZIP_DEFLATED) as z:
    for n in range(3):
        z.writestr('part%d' % n, bytes(400 << 10))
# The bomb again, its inflated size declared as 100 bytes in both headers.
raw = bytearray(open(os.path.join(d, 'bomb.zip'), 'rb').read())
struct.pack_into('<I', raw, 22, 100)
cd = raw.rfind(b'PK\x01\x02')
struct.pack_into('<I', raw, cd + 24, 100)
open(os.path.join(d, 'smallbomb.zip'), 'wb').write(raw)
whole = open(os.path.join(d, 'total.zip'), 'rb').read()
open(os.path.join(d, 'truncated.zip'), 'wb').write(whole[:len(whole) // 2])
open(os.path.join(d, 'random.zip'), 'wb').write(os.urandom(3000))
)";

// How far RunCase takes the archive: just opening it, reading its first entry, reading all entries
// with one reader, or extracting the whole.
enum class Action { Open, Read, ReadAll, Extract };

// One row of the table. The name labels failures and also forms the output folder's name, so it
// must differ between rows, or one extraction could find another's folder.
struct HostileCase {
    const char* name;
    const char* file;
    Action action;
    const char* messagePart;
};

// Several rows depend on the limits set in RunCase. The bomb inflates to 4 MiB against 1048576
// bytes. In total.zip two parts of 409600 bytes make 819200, still within the limit, and the third
// makes 1228800, so "part2" is the entry named. The small bomb declares only 100 bytes, which no
// limit refuses, so a CRC mismatch is expected instead.
constexpr HostileCase kHostileCases[] = {
    {"ParentName", "dotdot.zip", Action::Extract, "\"../x\" is unsafe"},
    {"AbsoluteName", "absolute.zip", Action::Extract, "\"/abs\" is unsafe"},
    {"BackslashName", "backslash.zip", Action::Extract, "\"a\\b\" is unsafe"},
    {"SymbolicLink", "symlink.zip", Action::Extract, "\"link\" is a link"},
    {"SymbolicLinkRead", "symlink.zip", Action::Read, "\"link\" is not a file"},
    {"TooManyEntries", "many.zip", Action::Open, "2000 entries, more than the limit of 1000"},
    {"Bomb", "bomb.zip", Action::Read, "more than the limit of 1048576"},
    {"BombExtracted", "bomb.zip", Action::Extract, "more than the limit of 1048576"},
    {"DeclaredSmallBomb", "smallbomb.zip", Action::Read, "CRC mismatch"},
    {"TotalPastLimit", "total.zip", Action::ReadAll, "\"part2\" takes the archive past the limit"},
    {"Truncated", "truncated.zip", Action::Open, "damaged or truncated"},
    {"RandomBytes", "random.zip", Action::Open, "not a ZIP archive"},
};

ZipResult
RunCase(const HostileCase& c, const std::filesystem::path& file, const std::filesystem::path& out) {
    // 1048576 bytes, the number that the expected messages spell out; change both together.
    constexpr std::uint64_t kMiB = 1 << 20;
    ZipReader reader;
    // The limits are in the order of ZipLimits: entries, bytes per entry, bytes in total. A
    // failure here is returned whatever the action, so a row meant to fail later would show the
    // wrong message.
    if (ZipResult opened = reader.Open(file, {1000, kMiB, kMiB}); !opened) {
        return opened;
    }
    std::string bytes;
    switch (c.action) {
    case Action::Open:
        return {};
    case Action::Read:
        // Needs at least one entry; the archives used with Read hold exactly one.
        return reader.ReadEntry(reader.Entries()[0].name, bytes);
    case Action::ReadAll:
        // One reader must read all the parts, as the total is counted per reader. Each part alone
        // is below both byte limits.
        for (const ZipEntryInfo& entry : reader.Entries()) {
            if (ZipResult result = reader.ReadEntry(entry.name, bytes); !result) {
                return result;
            }
        }
        return {};
    case Action::Extract:
        return reader.ExtractTo(out);
    }
    return {};
}

TEST(ZipReaderTest, HostileArchivesAreRefusedWithAMessage) {
    const Vantrel::Testing::TempDir dir;
    // The script prints nothing when it works, so an empty string means success; a failure returns
    // text starting with "FAILED: ".
    ASSERT_EQ(Testing::RunPython(kMakeHostile, {dir.Path().string()}), "");
    for (const auto& c : kHostileCases) {
        SCOPED_TRACE(c.name);
        const auto out = dir / (std::string(c.name) + "-out");
        const ZipResult result = RunCase(c, dir / c.file, out);
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find(c.messagePart), std::string::npos) << result.message;
        // Refused extractions write nothing; a refused bomb leaves no partial file.
        EXPECT_TRUE(!std::filesystem::exists(out) || std::filesystem::is_empty(out));
    }
}

TEST(ZipReaderTest, ExtractsConfinedWithPrivateModesAndNeverThroughALink) {
    const Vantrel::Testing::TempDir dir;
    const auto archive = dir / "tree.zip";
    {
        ZipWriter writer(archive);
        ASSERT_TRUE(writer.AddEntry("top.txt", "top"));
        ASSERT_TRUE(writer.AddEntry("sub/deeper/leaf.txt", "leaf"));
        // The archive appears under its own name only once Finish has succeeded, so this must come
        // before the reader opens it.
        ASSERT_TRUE(writer.Finish());
    }
    ZipReader reader;
    ASSERT_TRUE(reader.Open(archive));
    ASSERT_NE(reader.FindCaseless("SUB/Deeper/LEAF.txt"), nullptr);
    // Find compares case exactly, so the spelling that FindCaseless accepts must not match here.
    EXPECT_EQ(reader.Find("SUB/Deeper/LEAF.txt"), nullptr);

    const auto out = dir / "out";
    ASSERT_TRUE(reader.ExtractTo(out));
    EXPECT_EQ(Testing::ReadFile(out / "sub/deeper/leaf.txt"), "leaf");
    struct stat status {};
    ASSERT_EQ(::stat((out / "sub/deeper").c_str(), &status), 0);
    // ZipWriter stores mode 0644 for its entries, so the 0700 and 0600 expected here come from the
    // extraction and not from the archive. The mask drops the file type bits.
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    ASSERT_EQ(::stat((out / "top.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    // A second extraction finds the files there: created exclusively, never overwritten.
    EXPECT_FALSE(reader.ExtractTo(out));

    // A link planted where a folder of the archive goes is not followed.
    const auto planted = dir / "planted";
    const auto outside = dir / "outside";
    std::filesystem::create_directories(planted);
    std::filesystem::create_directories(outside);
    // With this link, writing sub/deeper/leaf.txt by plain path would create it in the other
    // folder, which is why that folder must still be empty at the end.
    std::filesystem::create_directory_symlink(outside, planted / "sub");
    const ZipResult result = reader.ExtractTo(planted);
    EXPECT_FALSE(result);
    EXPECT_NE(result.message.find("sub/deeper/leaf.txt"), std::string::npos) << result.message;
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

} // namespace
} // namespace Vantrel::Platform::Zip
