/*
 * Checks the poppler-backed decoders in two ways: small inputs built by hand for failures, caps
 * and diagnostics, and real images whose decoded samples must equal what pdfimages extracts from
 * the same PDF. The comparisons go through one path: pdfimages writes PNM files, FindPnm and
 * ReadPnm load them, and SameSamples decides whether they agree with the decoder's bytes. The JPEG
 * test calls DecodeDct directly on a picture made by gs, while the corpus test sends whole stream
 * objects, fetched with qpdf, through C_PDF_FilterChain. Tests that need outside programs or the
 * corpus skip themselves when these are absent.
 */
#include "pdf/reader/PopplerBridge.h"

#include "common/Log.h"
#include "pdf/reader/C_PDF_FilterChain.h"
#include "pdf/reader/testing/FilterTestNodes.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace Vantrel::QST {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as empty, so callers see the problem as missing content:
    // ReadPnm then gives nullopt and JpegSize gives 0 by 0.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A decoded PNM file of pdfimages: kind (4 bitmap, 5 grey, 6 RGB), size and samples.
struct Pnm {
    int kind = 0;
    int width = 0;
    int height = 0;
    Bytes samples;
};

std::optional<Pnm> ReadPnm(const Bytes& file) {
    Pnm pnm;
    std::size_t at = 0;
    // Reads one decimal header number after any white space and leaves `at` on the byte behind its
    // last digit. Where no digits follow, it returns 0 and consumes only the white space.
    auto next = [&]() -> int {
        while (at < file.size() && (file[at] == ' ' || file[at] == '\n' || file[at] == '\r')) {
            ++at;
        }
        int value = 0;
        const auto* start = reinterpret_cast<const char*>(file.data()) + at;
        const auto result =
            std::from_chars(start, reinterpret_cast<const char*>(file.data()) + file.size(), value);
        at += static_cast<std::size_t>(result.ptr - start);
        return value;
    };
    if (file.size() < 3 || file[0] != 'P') {
        return std::nullopt;
    }
    pnm.kind = file[1] - '0';
    at = 2;
    pnm.width = next();
    pnm.height = next();
    // A bitmap header ends after the height; only grey and RGB files carry a third number, which
    // has to be consumed to reach the samples.
    if (pnm.kind != 4) {
        next(); // maximum sample value
    }
    // Exactly one byte is skipped, because a first sample of 0x0A or 0x20 would look like more
    // white space. With the header "P4\n10 2\n", `at` is 7 after the height and the samples start
    // at 8.
    ++at; // the single white-space byte before the samples
    // A file that ends directly after its last header number leaves `at` one past the size, which
    // must not reach the iterator arithmetic below.
    if (at > file.size()) {
        return std::nullopt;
    }
    pnm.samples.assign(file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
    return pnm;
}

// One-bit rows compared without their padding bits; the bitmap may be stored either way up
// (0 black in the decoder, 1 black in PBM), so the inverse also matches.
bool SameBitmap(const Bytes& decoded, const Pnm& pbm) {
    const std::size_t rowBytes = (static_cast<std::size_t>(pbm.width) + 7) / 8;
    if (decoded.size() != pbm.samples.size() || rowBytes == 0) {
        return false;
    }
    // A width of 10 gives rowBytes 2, padBits 6 and lastMask 0xC0, so only the top two bits of
    // each row's second byte are compared.
    const unsigned padBits =
        static_cast<unsigned>(rowBytes * 8 - static_cast<std::size_t>(pbm.width));
    const auto lastMask = static_cast<std::uint8_t>(0xFF << padBits);
    // The first pass wants equal bits, the second wants every bit inverted. The flip is fixed for
    // a whole pass, so a bitmap that matches partly one way and partly the other is rejected.
    for (const std::uint8_t flip : {std::uint8_t{0}, std::uint8_t{0xFF}}) {
        bool same = true;
        for (std::size_t i = 0; same && i < decoded.size(); ++i) {
            const std::uint8_t mask = (i % rowBytes == rowBytes - 1) ? lastMask : 0xFF;
            same = ((decoded[i] ^ flip ^ pbm.samples[i]) & mask) == 0;
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// The file pdfimages wrote for image `index` under `prefix`, whichever PNM kind it chose.
std::optional<Pnm> FindPnm(const std::filesystem::path& prefix, std::size_t index) {
    char suffix[16] = {};
    // The number is padded to at least three digits, so index 0 under prefix "img" looks for
    // "img-000.pbm", then .pgm, then .ppm.
    std::snprintf(suffix, sizeof suffix, "-%03zu", index);
    for (const char* ext : {".pbm", ".pgm", ".ppm"}) {
        const auto file = prefix.string() + suffix + ext;
        if (std::filesystem::exists(file)) {
            return ReadPnm(ReadBytes(file));
        }
    }
    return std::nullopt;
}

// pdfimages writes grey images as RGB when their colour space is not DeviceGray.
bool SameSamples(const Bytes& decoded, const Pnm& pnm) {
    if (pnm.kind == 4) {
        return SameBitmap(decoded, pnm);
    }
    // A size ratio of exactly three means one decoded grey sample per RGB pixel, so each sample
    // must appear in all three channels. Any other size falls through to the plain comparison,
    // which also covers true RGB.
    if (pnm.kind == 6 && decoded.size() * 3 == pnm.samples.size()) {
        for (std::size_t i = 0; i < decoded.size(); ++i) {
            for (std::size_t c = 0; c < 3; ++c) {
                if (pnm.samples[3 * i + c] != decoded[i]) {
                    return false;
                }
            }
        }
        return true;
    }
    return decoded == pnm.samples;
}

class RecordingSink : public Common::ILogSink {
  public:
    void Write(Common::LogLevel, std::string_view text) noexcept override {
        // The text is copied, since the view handed over by the decoder's error callback points
        // into a string that ends with that callback.
        lines.emplace_back(text);
    }
    std::vector<std::string> lines;
};

TEST(PopplerBridgeTest, DecoderDiagnosticsGoToTheLog) {
    RecordingSink sink;
    Common::SetLogSink(&sink);
    // A JPEG start marker followed by a frame header whose length of 2 covers only the length
    // field itself, leaving no room for the picture size.
    const Bytes garbage = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x02, 0x11, 0x22};
    Bytes out;
    EXPECT_EQ(DecodeDct(garbage, std::nullopt, out, 1 << 20), DecodeStatus::Failed);
    const Bytes notJpx = {0x0A, 0x0B, 0x0C, 0x0D, 1, 2, 3, 4, 5, 6, 7, 8};
    // The status is ignored on purpose here: this call only gives the decoder another chance to
    // report something.
    static_cast<void>(DecodeJpx(notJpx, {}, out, 1 << 20));
    // The sink lives on this test's stack and a failing ASSERT returns at once, so it is
    // disconnected before the first assertion.
    Common::SetLogSink(nullptr);
    ASSERT_FALSE(sink.lines.empty());
    EXPECT_EQ(sink.lines.front().rfind("stream decoder: ", 0), 0U);
}

TEST(PopplerBridgeTest, FailuresAndCaps) {
    Bytes out;
    // With no input the filter produces no sample, and the DCT decoder turns an otherwise
    // successful run with empty output into Failed.
    EXPECT_EQ(DecodeDct({}, std::nullopt, out, 1 << 20), DecodeStatus::Failed);
    S_PDF_CcittParams wide;
    // One past the limit, 1048577 columns, is refused by the parameter check before any poppler
    // stream is built.
    wide.columns = kMaxCcittColumns + 1;
    EXPECT_EQ(DecodeCcittFax(Bytes{0, 1}, wide, out, 1 << 20), DecodeStatus::Failed);
    // "zzzz" is four zero bytes in ASCII85: the cap holds at its value and one below.
    const std::string a85 = "zzzz~>";
    const Bytes in(a85.begin(), a85.end());
    EXPECT_EQ(DecodeAscii85(in, out, 16), DecodeStatus::Complete);
    EXPECT_EQ(out, Bytes(16, 0));
    EXPECT_EQ(DecodeAscii85(in, out, 15), DecodeStatus::TooLarge);
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("QST_SOURCE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::current_path();
}

// Finds the width and height in a JPEG's start-of-frame marker.
std::pair<int, int> JpegSize(const Bytes& jpeg) {
    // Starts behind the two-byte start marker. The bound keeps i + 8, the last byte read for a
    // frame header, inside the data.
    for (std::size_t i = 2; i + 8 < jpeg.size();) {
        if (jpeg[i] != 0xFF) {
            break;
        }
        const int marker = jpeg[i + 1];
        const std::size_t length = (std::size_t{jpeg[i + 2]} << 8) | jpeg[i + 3];
        if (marker == 0xC0 || marker == 0xC2) {
            // The frame header stores a precision byte at i + 4, then the height, then the width,
            // both big-endian; the pair is returned the other way round, width first.
            return {(jpeg[i + 7] << 8) | jpeg[i + 8], (jpeg[i + 5] << 8) | jpeg[i + 6]};
        }
        // A segment's length counts its own two bytes but not the marker's two: a segment at 2
        // with length 16 puts the next marker at 20.
        i += 2 + length;
    }
    return {0, 0};
}

TEST(PopplerBridgeTest, DctMatchesPdfimages) {
    if (!Testing::PeerAvailable("gs") || !Testing::PeerAvailable("pdfimages")) {
        GTEST_SKIP() << "gs or pdfimages not installed";
    }
    const Testing::TempDir dir;
    Testing::PdfBuilder::OnePageText("Filters").WriteTo(dir / "text.pdf");
    for (const char* device : {"jpeg", "jpeggray"}) {
        SCOPED_TRACE(device);
        const auto jpegFile = dir / (std::string(device) + ".jpg");
        ASSERT_TRUE(Testing::RunPeer(
            {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", std::string("-sDEVICE=") + device,
             "-r24", "-sOutputFile=" + jpegFile.string(), (dir / "text.pdf").string()}));
        const Bytes jpeg = ReadBytes(jpegFile);
        const auto [width, height] = JpegSize(jpeg);
        ASSERT_GT(width, 0);
        const bool gray = std::string(device) == "jpeggray";
        Testing::PdfBuilder builder;
        // The dictionaries refer to each other by fixed numbers, catalog 1 to image 5, so the
        // order of these Add calls has to match them.
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        builder.AddObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] "
                          "/Resources << /XObject << /Im 5 0 R >> >> /Contents 4 0 R >>");
        builder.AddStream("", "q 100 0 0 100 0 0 cm /Im Do Q");
        const std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                 " /Height " + std::to_string(height) + " /ColorSpace " +
                                 (gray ? "/DeviceGray" : "/DeviceRGB") +
                                 " /BitsPerComponent 8 /Filter /DCTDecode";
        // The JPEG bytes are embedded unchanged, so pdfimages and DecodeDct below decode the same
        // data.
        builder.AddStream(dict, std::string(jpeg.begin(), jpeg.end()));
        builder.SetTrailer("/Root 1 0 R");
        builder.WriteTo(dir / "image.pdf");
        ASSERT_TRUE(
            Testing::RunPeer({"pdfimages", (dir / "image.pdf").string(), (dir / device).string()}));
        const auto pnm = FindPnm(dir / device, 0);
        ASSERT_TRUE(pnm.has_value());
        Bytes decoded;
        EXPECT_EQ(DecodeDct(jpeg, std::nullopt, decoded, std::size_t{1} << 26),
                  DecodeStatus::Complete);
        EXPECT_EQ(decoded.size(), static_cast<std::size_t>(width * height * (gray ? 1 : 3)));
        EXPECT_TRUE(SameSamples(decoded, *pnm));
    }
}

// Raw stream data and dictionaries of a corpus file, as qpdf reads them.
struct QpdfObjects {
    std::filesystem::path file;

    // Rebuilds one object from qpdf's printed form; null means that qpdf failed or the text did
    // not parse. For a stream, the dictionary is parsed first and the still encoded bytes are
    // attached afterwards, which leaves all decoding to the filter chain under test. qpdf's exit
    // status 3 means it finished with warnings.
    std::unique_ptr<S_PDF_Object> Object(int number) const {
        const auto text = Testing::RunPeer(
            {"qpdf", "--show-object=" + std::to_string(number), file.string()}, {3});
        if (!text) {
            return nullptr;
        }
        const std::string value(text->begin(), text->end());
        const bool stream = value.rfind("Object is stream.", 0) == 0;
        const auto node = Testing::ParseValue(stream ? value.substr(value.find("<<")) : value);
        if (!stream || node == nullptr) {
            return node == nullptr ? nullptr : node->CloneValue();
        }
        const auto raw = Testing::RunPeer(
            {"qpdf", "--show-object=" + std::to_string(number), "--raw-stream-data", file.string()},
            {3});
        node->type = PdfType::Stream;
        node->SetPayload(raw.value_or(Bytes{}));
        return node->CloneValue();
    }
};

// One row of the pdfimages listing: `index` leads to the extracted file, `object` to the stream in
// the PDF, which is how the two sides of a comparison are paired.
struct ListedImage {
    std::size_t index = 0;
    std::string type;
    std::string color;
    std::string encoding;
    int object = 0;
};

std::vector<ListedImage> ListImages(const std::filesystem::path& file) {
    const auto listing = Testing::RunPeer({"pdfimages", "-list", file.string()});
    std::vector<ListedImage> images;
    if (!listing) {
        return images;
    }
    std::istringstream lines(std::string(listing->begin(), listing->end()));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        fields >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >>
            object;
        int number = 0;
        std::size_t index = 0;
        // Rows without a number in both columns are dropped, which removes the heading and the
        // dashed line beneath it.
        if (std::from_chars(object.data(), object.data() + object.size(), number).ec !=
                std::errc() ||
            std::from_chars(num.data(), num.data() + num.size(), index).ec != std::errc()) {
            continue;
        }
        images.push_back({index, type, color, enc, number});
    }
    return images;
}

TEST(PopplerBridgeTest, CorpusImagesMatchPdfimages) {
    const auto corpus = SourceDir() / ".." / "shared" / "corpus";
    if (!std::filesystem::is_directory(corpus) || !Testing::PeerAvailable("qpdf") ||
        !Testing::PeerAvailable("pdfimages")) {
        GTEST_SKIP() << "corpus or peer tools absent";
    }
    int compared = 0;
    for (const char* folder : {"ccitt", "jbig2", "jpx", "dct"}) {
        for (const auto& entry : std::filesystem::directory_iterator(corpus / folder)) {
            if (entry.path().extension() != ".pdf") {
                continue;
            }
            SCOPED_TRACE(entry.path().filename().string());
            const Testing::TempDir dir;
            // The exit status is not checked, because a damaged corpus file may still yield some
            // pictures; FindPnm later decides image by image.
            static_cast<void>(Testing::RunPeer(
                {"pdfimages", entry.path().string(), (dir / "img").string()}, {1, 2, 3, 99}));
            const QpdfObjects objects{entry.path()};
            for (const auto& image : ListImages(entry.path())) {
                // Leaves out masks and soft masks, and images that pdfimages lists with the
                // encoding "image", meaning they use no dedicated image codec.
                if (image.type != "image" || image.encoding == "image") {
                    continue;
                }
                SCOPED_TRACE(image.object);
                const auto stream = objects.Object(image.object);
                ASSERT_NE(stream, nullptr);
                S_PDF_Limits limits;
                S_PDF_DecodeContext context;
                C_PDF_DecodeBuffers buffers;
                // The chain calls back for indirect references, such as a JBIG2Globals stream, and
                // each is fetched from the same PDF through qpdf.
                C_PDF_FilterChain chain(limits, context, buffers, [&](const S_PDF_Object& r) {
                    return objects.Object(r.objectNumber);
                });
                const auto decoded = chain.Decode(*stream);
                // CMYK images reach pdfimages' output only after a colour conversion, and images
                // with their alpha inside the JPEG 2000 data come out of it mixed with the alpha.
                const S_PDF_Object* alphaInData = stream->Lookup("SMaskInData");
                const bool comparable =
                    image.color != "cmyk" && (alphaInData == nullptr || alphaInData->Text() == "0");
                const auto pnm = comparable ? FindPnm(dir / "img", image.index) : std::nullopt;
                if (!pnm) {
                    continue;
                }
                // Checked only once a reference picture exists, so a stream that pdfimages could
                // not extract either may fail to decode without failing the test.
                ASSERT_TRUE(decoded.has_value());
                EXPECT_TRUE(SameSamples(*decoded, *pnm));
                ++compared;
            }
        }
    }
    // Without this, a corpus in which every image was skipped would pass with nothing compared.
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace Vantrel::QST
