/*
 * Feeds SniffImageFormat a table of file heads, real signatures as well as near misses, and
 * compares the format it reports.
 */
#include "platform/image/SniffImageFormat.h"

#include "platform/image/ImageTestSupport.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Image {
namespace {

using namespace std::string_literals;

TEST(SniffImageFormatTest, ByContentOnly) {
    // The s suffix keeps zero bytes inside the heads, which the TIFF cases need. PngCutShort holds
    // 6 of the signature's 8 bytes, so it fails on length; PngSignatureDamaged has all 8 but a \n
    // where \r belongs, so it fails on the fifth byte.
    const struct {
        const char* name;
        std::string head;
        ImageFileFormat format;
    } cases[] = {
        {"Bmp", "BM\x36\0\0\0"s, ImageFileFormat::Bmp},
        {"Jpeg", "\xFF\xD8\xFF\xE0"s, ImageFileFormat::Jpeg},
        {"Png", "\x89PNG\r\n\x1A\n\0\0"s, ImageFileFormat::Png},
        {"Gif87", "GIF87a"s, ImageFileFormat::Gif},
        {"Gif89", "GIF89a\x01"s, ImageFileFormat::Gif},
        {"TiffIntel", "II*\0\x08\0\0\0"s, ImageFileFormat::Tiff},
        {"TiffMotorola", "MM\0*\0\0\0\x08"s, ImageFileFormat::Tiff},
        {"BigTiff", "II+\0\x08\0\0\0"s, ImageFileFormat::Tiff},
        {"PngCutShort", "\x89PNG\r\n"s, ImageFileFormat::Unknown},
        {"PngSignatureDamaged", "\x89PNG\n\n\x1A\n"s, ImageFileFormat::Unknown},
        {"Gif88", "GIF88a"s, ImageFileFormat::Unknown},
        {"Pdf", "%PDF-1.7"s, ImageFileFormat::Unknown},
        {"Svg", "<svg xmlns"s, ImageFileFormat::Unknown},
        {"Empty", ""s, ImageFileFormat::Unknown},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, since all cases share one EXPECT_EQ.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SniffImageFormat(Testing::AsBytes(c.head)), c.format);
    }
}

} // namespace
} // namespace Vantrel::Platform::Image
