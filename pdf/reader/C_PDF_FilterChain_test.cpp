/*
 * Feeds hand-written stream dictionaries and stored bytes to the filter chain and compares what
 * comes back, first with literal expectations and at the end with what qpdf decodes from the same
 * data. ChainFixture holds the limits, the decode context, the work buffers and a table of
 * indirect objects. Its Decode parses a node and runs it through a newly built chain that borrows
 * those members. State that must outlast one decode, such as the damage count, therefore lives in
 * the fixture, and a test starts a new document by making a new fixture.
 */
#include "pdf/reader/C_PDF_FilterChain.h"

#include "common/RecordingMessageListener.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/FilterTestNodes.h"
#include "tests/fixtures/PdfBuilder.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TextFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace Vantrel::QST {
namespace {

using Vantrel::Testing::ReadTextFile;

using Testing::StreamNode;
using Bytes = std::vector<std::uint8_t>;

// Turns a failed decode into a marker text, so a table of cases can hold failures and results in
// one string column. An empty but successful decode gives "" and stays distinct from a failure.
std::string AsText(const std::optional<Bytes>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<failed>");
}

// A chain over a document context, buffers of its own and a table of indirect objects.
struct ChainFixture {
    S_PDF_Limits limits;
    S_PDF_DecodeContext context;
    C_PDF_DecodeBuffers buffers;
    std::map<int, std::string> objects; // object number -> value text
    std::map<int, std::string> streamData;

    // Plays the document's object lookup. A number that is not in the table throws instead of
    // giving null, which exercises the chain's handling of resolver failures: "99 0 R" throws
    // here, the Filter then counts as absent, and the stored bytes come back unchanged.
    std::unique_ptr<S_PDF_Object> Resolve(const S_PDF_Object& reference) const {
        const auto found = objects.find(reference.objectNumber);
        if (found == objects.end()) {
            throw C_PDF_Exception(C_PDF_Exception::kObjectNotFound, "missing");
        }
        const auto data = streamData.find(reference.objectNumber);
        if (data != streamData.end()) {
            return StreamNode(found->second, data->second);
        }
        // The text is parsed anew on each call, so the caller gets a node of its own and the table
        // stays as it was.
        return Testing::ParseValue(found->second);
    }

    // The chain holds references to this fixture's members, and the resolver captures its address.
    // The fixture must outlive the chain and stay where it is while the chain is in use.
    C_PDF_FilterChain Chain() {
        return C_PDF_FilterChain(limits, context, buffers,
                                 [this](const S_PDF_Object& r) { return Resolve(r); });
    }

    // The dictionary text includes its own "<<" and ">>". The node is a local that lives until the
    // return value is complete, and the result is a vector with its own bytes, so nothing refers
    // to the node afterwards.
    std::optional<Bytes> Decode(std::string_view dictionary, std::string_view stored) {
        const auto node = StreamNode(dictionary, stored);
        return Chain().Decode(*node);
    }
};

// Covers the forms Filter may take: absent, null, a name, an array, and a reference to a name
// either in place of the value or inside the array.
TEST(CPDFFilterChainTest, FilterNamesAndShapes) {
    const std::string flate = Testing::Deflate("flate data");
    struct Case {
        const char* name;
        std::string dictionary;
        std::string stored;
        std::string expected;
    };
    // In ArrayOfAbbreviations the hex step gives 02 61 62 63 FE 7A 80. Run-length then reads 02 as
    // "copy the next 3 bytes" (abc), FE as "repeat the next byte 257 - 254 = 3 times" (zzz), and
    // 80 as the end of the data.
    const Case cases[] = {
        {"NoFilter", "<< >>", "as stored", "as stored"},
        {"NoFilterEmpty", "<< >>", "", ""},
        {"NullFilter", "<< /Filter null >>", "raw", "raw"},
        {"EmptyArray", "<< /Filter [] >>", "raw", "raw"},
        {"Abbreviation", "<< /Filter /Fl >>", flate, "flate data"},
        {"ArrayOfAbbreviations", "<< /Filter [/AHx /RL] >>", "02616263FE7A80>", "abczzz"},
        {"FilterByReference", "<< /Filter 7 0 R >>", "616263>", "abc"},
        {"NameInArrayByReference", "<< /Filter [8 0 R] >>", "616263>", "abc"},
        {"CaseMatters", "<< /Filter /flatedecode >>", flate, "<failed>"},
        {"NoTrailingCharacters", "<< /Filter /FlateDecodeX >>", flate, "<failed>"},
        {"FilterOfOtherType", "<< /Filter 12 >>", "raw", "<failed>"},
        {"ArrayWithNonName", "<< /Filter [/AHx 3] >>", "61>", "<failed>"},
        {"MissingReference", "<< /Filter 99 0 R >>", "raw", "raw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChainFixture f;
        // Objects 7 and 8 back the two by-reference cases. Number 99 must stay out of the table,
        // because MissingReference depends on the lookup failing.
        f.objects[7] = "/AHx";
        f.objects[8] = "/ASCIIHexDecode";
        EXPECT_EQ(AsText(f.Decode(c.dictionary, c.stored)), c.expected);
    }
}

// The message depends on where the unknown name stands: a lone name gives (1), while array places
// one to four give (2), (3), (4) and (3) again.
TEST(CPDFFilterChainTest, UnknownFilterReportedOncePerDocumentWithItsPlace) {
    struct Case {
        const char* name;
        const char* dictionary;
        std::u16string prefix;
    };
    const Case cases[] = {
        {"Single", "<< /Filter /Foo >>", u"(1)"},
        {"FirstOfArray", "<< /Filter [/Foo /AHx] >>", u"(2)"},
        {"SecondReadsPrimary", "<< /Filter [/AHx /Foo] >>", u"(3)"},
        {"ThirdReadsSecondary", "<< /Filter [/AHx /AHx /Foo] >>", u"(4)"},
        {"FourthReadsPrimary", "<< /Filter [/AHx /AHx /AHx /Foo] >>", u"(3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::RecordingMessageListener listener;
        // Declared after the listener, so it is destroyed first and the listener is still alive
        // when the installation ends.
        const Common::ScopedMessageListener installed(listener);
        ChainFixture document;
        // The hex digits 34 decode to the single character "4", so a second AHx in front of the
        // unknown name still has a hex digit to read.
        EXPECT_FALSE(document.Decode(c.dictionary, "34>").has_value());
        // A different unknown name in the same document still fails but adds no message: the
        // report is limited per document, not per name.
        EXPECT_FALSE(document.Decode("<< /Filter /Bar >>", "").has_value());
        // Must stop the test on a mismatch, since the lines below index the first entry.
        ASSERT_EQ(listener.Entries().size(), 1U);
        EXPECT_EQ(listener.Entries()[0].severity, 2U);
        EXPECT_EQ(listener.Entries()[0].text.substr(0, 3), c.prefix);
        EXPECT_NE(listener.Entries()[0].text.find(u"Foo"), std::u16string::npos);
        // A new fixture brings a new context, so Bar is reported this time and the listener, which
        // is shared by both documents, reaches two entries.
        ChainFixture nextDocument;
        EXPECT_FALSE(nextDocument.Decode("<< /Filter /Bar >>", "").has_value());
        EXPECT_EQ(listener.Entries().size(), 2U);
    }
}

TEST(CPDFFilterChainTest, DecodeParmsPairing) {
    // Two rows of 5 bytes under PNG Up: [1 2 3 4 5] and [1 1 1 1 1] give 1..5 and 2..6.
    const std::string rows("\x02\x01\x02\x03\x04\x05\x02\x01\x01\x01\x01\x01", 12);
    // With Columns 5, a row is one tag byte plus 5 data bytes, so the 12 bytes make exactly two
    // rows and undoing the predictor leaves 10.
    const std::string flate = Testing::Deflate(rows);
    const std::string decoded("\x01\x02\x03\x04\x05\x02\x03\x04\x05\x06", 10);
    struct Case {
        const char* name;
        std::string dictionary;
        std::string expected;
    };
    // Expecting `decoded` means the parameters reached the filter. Expecting `rows` means they did
    // not, or were not usable: the Flate output then comes back with its 02 tag bytes still in
    // place. Columns 0 belongs to the second group, so a bad predictor leaves the data as it is
    // and does not fail the stream.
    const Case cases[] = {
        {"SingleDictionary", "<< /Filter /Fl /DecodeParms << /Predictor 12 /Columns 5 >> >>",
         decoded},
        {"SingleByReference", "<< /Filter /Fl /DecodeParms 5 0 R >>", decoded},
        {"ValueByReference", "<< /Filter /Fl /DecodeParms << /Predictor 12 /Columns 6 0 R >> >>",
         decoded},
        {"DecodeParamsForSingle", "<< /Filter /Fl /DecodeParams << /Predictor 12 /Columns 5 >> >>",
         decoded},
        {"DecodeParamsNotForArray",
         "<< /Filter [/Fl] /DecodeParams [<< /Predictor 12 /Columns 5 >>] >>", rows},
        {"ArrayElement", "<< /Filter [/Fl] /DecodeParms [<< /Predictor 12 /Columns 5 >>] >>",
         decoded},
        {"ArrayElementByReference", "<< /Filter [/Fl] /DecodeParms [5 0 R] >>", decoded},
        {"LoneDictionaryOneFilter",
         "<< /Filter [/Fl] /DecodeParms << /Predictor 12 /Columns 5 >> >>", decoded},
        {"NullElement", "<< /Filter [/Fl] /DecodeParms [null] >>", rows},
        {"ShortArray", "<< /Filter [/Fl] /DecodeParms [] >>", rows},
        {"InvalidPredictorSkipped", "<< /Filter /Fl /DecodeParms << /Predictor 12 /Columns 0 >> >>",
         rows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChainFixture f;
        // Object 5 is a whole parameter dictionary and object 6 a single value inside one, so
        // references are followed at both levels.
        f.objects[5] = "<< /Predictor 12 /Columns 5 >>";
        f.objects[6] = "5";
        EXPECT_EQ(AsText(f.Decode(c.dictionary, flate)), c.expected);
    }
}

TEST(CPDFFilterChainTest, LoneDictionaryDoesNotSpreadOverSeveralFilters) {
    // Which filter a lone dictionary belongs to is ambiguous with two filters: none gets it.
    const std::string rows("\x02\x01\x02\x03\x04\x05", 6);
    std::string hex;
    // The loop variable is unsigned so that the shift and the mask give indexes 0 to 15. The byte
    // 9C gives 9 and 12, hence "9C"; as a negative signed char its shifted value would index
    // before the table.
    for (const unsigned char c : Testing::Deflate(rows)) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    // Had the Flate step been given the dictionary, the leading 02 would be gone and the result
    // would be 01 to 05.
    ChainFixture f;
    EXPECT_EQ(
        AsText(f.Decode("<< /Filter [/AHx /Fl] /DecodeParms << /Predictor 12 /Columns 5 >> >>",
                        hex + ">")),
        rows);
}

// The limits are changed on one fixture between decodes. This works because each Decode builds a
// chain that refers to the fixture's current limits.
TEST(CPDFFilterChainTest, LimitsAtValueAndOnePast) {
    ChainFixture f;
    f.limits.maxFiltersPerStream = 3;
    // Empty input decodes to an empty vector, not to nullopt, so has_value() here tells only
    // whether the filter count was accepted.
    EXPECT_TRUE(f.Decode("<< /Filter [/AHx /AHx /AHx] >>", "").has_value());
    EXPECT_FALSE(f.Decode("<< /Filter [/AHx /AHx /AHx /AHx] >>", "").has_value());

    const std::string flate = Testing::Deflate(std::string(1000, 'x'));
    f.limits.maxDecodedBytesPerStream = 1000;
    EXPECT_EQ(AsText(f.Decode("<< /Filter /Fl >>", flate)), std::string(1000, 'x'));
    // One byte over the cap fails the stream and does not give a shortened result. In the
    // two-filter case below, "x" is no hex digit, so the AHx output would fit under the cap; the
    // failure comes from the 1000 bytes of the Flate step.
    f.limits.maxDecodedBytesPerStream = 999;
    EXPECT_FALSE(f.Decode("<< /Filter /Fl >>", flate).has_value());
    // Every step is capped, not only the last.
    EXPECT_FALSE(f.Decode("<< /Filter [/Fl /AHx] >>", flate).has_value());
}

TEST(CPDFFilterChainTest, DamageIsCountedNotFatal) {
    const std::string flate = Testing::Deflate(std::string(5000, 'y'));
    ChainFixture f;
    // A zlib stream ends in a four-byte checksum, so cutting eight bytes also removes the end of
    // the compressed data itself.
    const auto decoded = f.Decode("<< /Filter /Fl >>", flate.substr(0, flate.size() - 8));
    ASSERT_TRUE(decoded.has_value());
    // How much text survives is left open; the test asks only that some does.
    EXPECT_FALSE(decoded->empty());
    EXPECT_EQ(f.context.damagedStreamCount, 1);
}

// The overload for inline data takes the Filter value directly, without a dictionary around it.
// The parsed node stays owned by the test and is only lent for the call.
TEST(CPDFFilterChainTest, InlineDataWithGivenValues) {
    ChainFixture f;
    const auto filter = Testing::ParseValue("[/AHx]");
    const Bytes data = {'4', '1', '>'};
    // The digits 41 make the byte 0x41, which is "A". With a null filter the same three bytes pass
    // through, closing ">" included.
    EXPECT_EQ(AsText(f.Chain().Decode(data, filter.get(), nullptr)), "A");
    EXPECT_EQ(AsText(f.Chain().Decode(data, nullptr, nullptr)), "41>");
}

// Stream fixtures encoded by an outside encoder (Python's standard library, plus LZW, PNG and
// TIFF predictor encoders written from the format's description) and decoded by qpdf.
constexpr const char* kEncoderScript = R"PY(
import base64, os, sys, zlib
out = sys.argv[1]
text = b"".join(b"%d: the quick brown fox jumps over the lazy dog\n" % i for i in range(400))
pixels = bytes((x * 7 + y * 13 + (x * y) % 11) & 255 for y in range(40) for x in range(21))

def lzw(data, early=1):
    acc, nbits, res = 0, 0, bytearray()
    def emit(code, width):
        nonlocal acc, nbits
        acc = (acc << width) | code
        nbits += width
        while nbits >= 8:
            nbits -= 8
            res.append((acc >> nbits) & 255)
    def width(i):
        v = (258 if i == 0 else 257 + i) + early
        return 9 if v < 512 else 10 if v < 1024 else 11 if v < 2048 else 12
    table = {bytes([b]): b for b in range(256)}
    i, w = 0, b""
    emit(256, 9)
    for b in data:
        wc = w + bytes([b])
        if wc in table:
            w = wc
            continue
        emit(table[w], width(i))
        table[wc] = 258 + i
        i += 1
        w = bytes([b])
        if 258 + i >= 4000:
            emit(256, width(i))
            table = {bytes([b]): b for b in range(256)}
            i = 0
    if w:
        emit(table[w], width(i))
        i += 1
    emit(257, width(i))
    if nbits:
        res.append((acc << (8 - nbits)) & 255)
    return bytes(res)

def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c

def png(data, row, bpp, tags):
    res, prev = bytearray(), bytes(row)
    for n, start in enumerate(range(0, len(data), row)):
        cur, tag = data[start:start + row], tags[n % len(tags)]
        res.append(tag)
        for i, x in enumerate(cur):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][tag]
            res.append((x - pred) & 255)
        prev = cur
    return bytes(res)

def tiff8(data, row, colors):
    res = bytearray(data)
    for start in range(0, len(data) - len(data) % row, row):
        for i in range(row - 1, colors - 1, -1):
            res[start + i] = (data[start + i] - data[start + i - colors]) & 255
    return bytes(res)

def runlength(data):
    res, i = bytearray(), 0
    while i < len(data):
        j = i
        while j < len(data) and j - i < 128 and data[j] == data[i]:
            j += 1
        if j - i >= 3:
            res += bytes([257 - (j - i), data[i]])
            i = j
            continue
        j = i
        while j < len(data) and j - i < 128 and not data[j:j + 3] == bytes([data[j]]) * 3:
            j += 1
        j = max(j, i + 1)
        res += bytes([j - i - 1]) + data[i:j]
        i = j
    return bytes(res + b"\x80")

cases = {
    "flate": (b"/Filter /FlateDecode", zlib.compress(text)),
    "lzw": (b"/Filter /LZWDecode", lzw(text)),
    "lzw_early0": (b"/Filter /LZWDecode /DecodeParms << /EarlyChange 0 >>", lzw(text, 0)),
    "lzw_png": (b"/Filter /LZWDecode /DecodeParms << /Predictor 15 /Columns 7 /Colors 3 >>",
                lzw(png(pixels, 21, 3, [0, 1, 2, 3, 4]))),
    "a85": (b"/Filter /ASCII85Decode", base64.a85encode(text, wrapcol=70) + b"~>"),
    "ahx": (b"/Filter /ASCIIHexDecode", text.hex().encode() + b">"),
    "rl": (b"/Filter /RunLengthDecode", runlength(text + bytes(300) + pixels)),
    "a85_flate": (b"/Filter [/A85 /Fl] /DecodeParms [null << /Predictor 12 /Columns 21 >>]",
                  base64.a85encode(zlib.compress(png(pixels, 21, 1, [2]))) + b"~>"),
    "ahx_rl": (b"/Filter [/AHx /RL]", runlength(text).hex().encode() + b">"),
    "tiff": (b"/Filter /FlateDecode /DecodeParms << /Predictor 2 /Colors 3 /Columns 7 >>",
             zlib.compress(tiff8(pixels, 21, 3))),
}
for tag in range(5):
    cases["png%d" % tag] = (
        b"/Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 7 >>",
        zlib.compress(png(pixels, 21, 3, [tag])))
for name, (entries, data) in cases.items():
    with open(os.path.join(out, name + ".dict"), "wb") as f:
        f.write(entries)
    with open(os.path.join(out, name + ".bin"), "wb") as f:
        f.write(data)
)PY";

// Compares the chain with qpdf on 15 encoded streams. Both read the same dictionary entries and
// stored bytes: qpdf from a PDF built here, the chain from a node.
TEST(CPDFFilterChainTest, MatchesQpdfOnEncodedFixtures) {
    if (!Testing::PeerAvailable("qpdf") || !Testing::PeerAvailable("python3")) {
        // A machine without the two tools skips the comparison and does not fail it.
        GTEST_SKIP() << "qpdf or python3 not installed";
    }
    const Testing::TempDir dir;
    {
        // The inner scope closes the file, and so flushes it, before python3 reads it.
        std::ofstream script(dir / "encode.py");
        script << kEncoderScript;
    }
    // The directory is the script's output path. Each case becomes a pair of files with the same
    // stem: .dict for the dictionary entries and .bin for the encoded bytes.
    ASSERT_TRUE(Testing::RunPeer({"python3", (dir / "encode.py").string(), dir.Path().string()}));
    Testing::PdfBuilder builder;
    // The catalog and the page tree go in before the streams because the references "1 0 R" and "2
    // 0 R" name them by number.
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.SetTrailer("/Root 1 0 R");
    std::map<std::string, int> numbers;
    // Directory order is unspecified, so each stream's object number is kept under its case name.
    // Matching on .dict takes each pair once and passes over encode.py.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        if (entry.path().extension() == ".dict") {
            const std::string name = entry.path().stem().string();
            numbers[name] =
                builder.AddStream(ReadTextFile(entry.path()), ReadTextFile(dir / (name + ".bin")));
        }
    }
    // Without a lower bound, an empty directory would leave the loop below with nothing to compare
    // and the test would pass.
    ASSERT_GE(numbers.size(), 10U);
    const auto pdf = dir / "fixtures.pdf";
    builder.WriteTo(pdf);
    for (const auto& [name, number] : numbers) {
        SCOPED_TRACE(name);
        const auto expected = Testing::RunPeer({"qpdf", "--show-object=" + std::to_string(number),
                                                "--filtered-stream-data",
                                                "--decode-level=generalized", pdf.string()});
        ASSERT_TRUE(expected.has_value());
        // An empty reference output would agree with a chain that decoded nothing, so it is ruled
        // out before the comparison.
        ASSERT_FALSE(expected->empty());
        ChainFixture f;
        // The .dict file holds bare entries, so the brackets are added here.
        const auto decoded = f.Decode("<< " + ReadTextFile(dir / (name + ".dict")) + " >>",
                                      ReadTextFile(dir / (name + ".bin")));
        // Has to stop the test on failure, because the next line dereferences the result.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, *expected);
    }
}

} // namespace
} // namespace Vantrel::QST
