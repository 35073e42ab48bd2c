/*
 * Writes packages into a temporary folder and has Python's own zip and XML modules read them back,
 * so the result is judged by independent readers and not by this library. The last test covers
 * refusals and what they leave on disk.
 */
#include "platform/zip/OdfPackageWriter.h"

#include "platform/zip/ZipTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::Platform::Zip {
namespace {

constexpr std::string_view kOdt = "application/vnd.oasis.opendocument.text";

// What an ODF reader checks first: the mimetype entry's place, method and bytes at offset 38,
// the archive's CRCs, and the manifest parsed as XML.
constexpr const char* kDescribe = R"(
import sys, zipfile, xml.etree.ElementTree as ET
raw = open(sys.argv[1], 'rb').read()
with zipfile.ZipFile(sys.argv[1]) as z:
    first = z.infolist()[0]
    print(first.filename, first.compress_type == zipfile.ZIP_STORED, len(first.extra))
    print(raw[38:38 + first.file_size].decode())
    print(z.testzip())
    print(' '.join(z.namelist()))
    ns = '{urn:oasis:names:tc:opendocument:xmlns:manifest:1.0}'
    for e in ET.fromstring(z.read('META-INF/manifest.xml')):
        print(e.get(ns + 'full-path'), e.get(ns + 'media-type'))
)";

TEST(OdfPackageWriterTest, PackageReadByPython) {
    const Vantrel::Testing::TempDir dir;
    const auto file = dir / "doc.odt";
    OdfPackageWriter writer(file, kOdt);
    ASSERT_TRUE(writer.AddXml("content.xml", "<office:document-content/>"));
    // The quotes, "&" and "<" in the name and media type must survive the escaping in the manifest
    // and come back from the XML parser unchanged.
    ASSERT_TRUE(writer.AddFile("Pictures/a&b\".png", "\x89PNG", "image/png;x=\"<&>\""));
    ASSERT_TRUE(writer.Finish());
    // "True 0" means stored with no extra field, and "None" is testzip's answer when every CRC
    // matches. The manifest lists "/" and the two parts, but neither the type entry nor itself.
    EXPECT_EQ(Testing::RunPython(kDescribe, {file.string()}),
              "mimetype True 0\n" + std::string(kOdt) +
                  "\nNone\n"
                  "mimetype content.xml Pictures/a&b\".png META-INF/manifest.xml\n"
                  "/ " +
                  std::string(kOdt) +
                  "\n"
                  "content.xml text/xml\n"
                  "Pictures/a&b\".png image/png;x=\"<&>\"\n");
}

// Pictures already compressed (JPEG, PNG) are stored as they are; the rest is deflated.
TEST(OdfPackageWriterTest, StoresCompressedPicturesAndDeflatesTheRest) {
    const Vantrel::Testing::TempDir dir;
    const auto file = dir / "doc.odp";
    OdfPackageWriter writer(file, kOdt);
    // The bytes are not real pictures, which shows that the method follows from the media type and
    // not from the content.
    const std::string repeated(4096, 'x');
    ASSERT_TRUE(writer.AddXml("content.xml", "<a>" + repeated + "</a>"));
    ASSERT_TRUE(writer.AddFile("Pictures/1.jpg", repeated, "image/jpeg"));
    ASSERT_TRUE(writer.AddFile("Pictures/2.png", repeated, "image/png"));
    ASSERT_TRUE(writer.AddFile("Thumbnails/t.svg", repeated, "image/svg+xml"));
    ASSERT_TRUE(writer.Finish());
    // The slice skips the type entry and covers content.xml and the two pictures. Method 8 is
    // deflate and 0 is stored, hence "8 0 0".
    EXPECT_EQ(Testing::RunPython(R"(
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    print(z.testzip(), ' '.join(str(i.compress_type) for i in z.infolist()[1:4]),
          z.read('Pictures/1.jpg') == b'x' * 4096)
)",
                                 {file.string()}),
              "None 8 0 0 True\n");
}

TEST(OdfPackageWriterTest, RefusesDuplicateAndReservedNames) {
    // The first name clashes with the part added below, while the other two are reserved by the
    // writer.
    constexpr const char* kNames[] = {"content.xml", "mimetype", "META-INF/manifest.xml"};
    for (const char* name : kNames) {
        SCOPED_TRACE(name);
        const Vantrel::Testing::TempDir dir;
        OdfPackageWriter writer(dir / "doc.odt", kOdt);
        ASSERT_TRUE(writer.AddXml("content.xml", "<a/>"));
        const ZipResult result = writer.AddXml(name, "<b/>");
        EXPECT_FALSE(result);
        EXPECT_NE(result.message.find(name), std::string::npos) << result.message;
        // The refusal sticks: Finish fails although the first part was accepted.
        EXPECT_FALSE(writer.Finish());
        // Checked while the writer still exists, so neither the target nor a temporary file may be
        // left after the failure.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

} // namespace
} // namespace Vantrel::Platform::Zip
