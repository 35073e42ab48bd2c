#include "platform/zip/Zip64Extra.h"

#include "platform/zip/ZipReader.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::Platform::Zip {
namespace {

// Fields the directory marks with 0xFFFFFFFF come from the extra field in their order; a
// missing or short ZIP64 field leaves them as they were.
TEST(Zip64ExtraTest, MarkedFieldsComeFromTheZip64FieldInOrder) {
    const std::vector<std::uint8_t> extra = {0x55, 0x54, 0x01, 0x00, 0x07, // another field first
                                             0x01, 0x00, 0x10, 0x00,       // ZIP64, 16 bytes
                                             0x37, 0x02, 0,    0,    0,    0, 0, 0,  // 567
                                             0xfc, 0x00, 0,    0,    0,    0, 0, 1}; // 2^56 + 252
    Zip64Fields both{0xFFFFFFFFU, 0xFFFFFFFFU, 40};
    ASSERT_TRUE(ApplyZip64Extra(extra, both));
    EXPECT_EQ(both.uncompressedSize, 567U);
    EXPECT_EQ(both.compressedSize, (std::uint64_t{1} << 56) + 252U);
    EXPECT_EQ(both.localHeaderOffset, 40U);
    Zip64Fields three{0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU};
    EXPECT_FALSE(ApplyZip64Extra(extra, three)); // 16 bytes cannot give three fields
    EXPECT_EQ(three.uncompressedSize, 0xFFFFFFFFU);
    Zip64Fields none{5, 6, 7};
    EXPECT_FALSE(ApplyZip64Extra(extra, none));
    Zip64Fields cut{0xFFFFFFFFU, 1, 2};
    EXPECT_FALSE(ApplyZip64Extra(std::span(extra).first(12), cut));
}

// Builds archives whose directory gives sizes and places only in ZIP64 extra fields (as some
// writers do for every entry) into the folder argv[1].
constexpr const char* kMakeZip64 = R"(
import sys, os, struct, zlib
def archive(path, entries):
    body = b''
    directory = b''
    for name, data, method, crc_change in entries:
        packed = data
        if method == 8:
            c = zlib.compressobj(9, zlib.DEFLATED, -15)
            packed = c.compress(data) + c.flush()
        crc = (zlib.crc32(data) ^ crc_change) & 0xffffffff
        offset = len(body)
        local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 45, 0, method, 0, 0, crc,
                            len(packed), len(data), len(name), 0)
        body += local + name + packed
        extra = struct.pack('<HHQQQ', 1, 24, len(data), len(packed), offset)
        directory += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 45, 0, method, 0, 0,
                                 crc, 0xffffffff, 0xffffffff, len(name), len(extra), 0, 0, 0,
                                 0, 0xffffffff) + name + extra
    end = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, len(entries), len(entries),
                      len(directory), len(body), 0)
    open(os.path.join(sys.argv[1], path), 'wb').write(body + directory + end)
archive('wide.zip', [(b'stored.txt', b'plain words', 0, 0),
                     (b'deflated.txt', b'packed words ' * 1000, 8, 0)])
archive('bomb.zip', [(b'zeros', bytes(4 << 20), 8, 0)])
archive('crc.zip', [(b'bad.txt', b'changed words', 8, 1)])
)";

// Entries sized by their ZIP64 fields read in full, stored or deflated; the limits and the CRC
// check still hold for them.
TEST(Zip64ExtraTest, TheReaderReadsEntriesSizedByZip64Fields) {
    Testing::TempDir dir;
    const auto made = Testing::RunProgram({"python3", "-c", kMakeZip64, dir.Path().string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    ZipReader reader;
    ASSERT_TRUE(reader.Open(dir / "wide.zip")) << "wide.zip";
    const ZipEntryInfo* stored = reader.Find("stored.txt");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->size, 11U);
    std::string text;
    ASSERT_TRUE(reader.ReadEntry("stored.txt", text));
    EXPECT_EQ(text, "plain words");
    const ZipResult deflated = reader.ReadEntry("deflated.txt", text);
    EXPECT_TRUE(deflated) << deflated.message;
    EXPECT_EQ(text.size(), 13000U);

    ZipReader bomb;
    ASSERT_TRUE(bomb.Open(dir / "bomb.zip", ZipLimits{100, 1 << 20, 1 << 20}));
    const ZipResult refused = bomb.ReadEntry("zeros", text);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.message.find("declares 4194304 bytes"), std::string::npos) << refused.message;

    ZipReader damaged;
    ASSERT_TRUE(damaged.Open(dir / "crc.zip"));
    const ZipResult crc = damaged.ReadEntry("bad.txt", text);
    EXPECT_FALSE(crc);
    EXPECT_NE(crc.message.find("CRC mismatch"), std::string::npos) << crc.message;
}

} // namespace
} // namespace Vantrel::Platform::Zip
