// Counts, offsets, widths and lengths at the edges of 64-bit arithmetic, read by the reader as
// a whole: each file opens (repaired where it must be) or fails with its error, and every
// object of it can then be fetched and decoded. The sanitizer build is what proves that no
// sum overflowed and no conversion lost a value on the way.
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/ReaderTestSupport.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <string>

namespace Vantrel::QST {
namespace {

using namespace Vantrel::Testing;
using Vantrel::Testing::PdfBuilder;

constexpr std::string_view kInt64Max = "9223372036854775807";
constexpr std::string_view kInt64Min = "-9223372036854775808";
constexpr std::string_view kTwoTo64 = "18446744073709551616";
constexpr std::string_view kTwoTo32Plus2 = "4294967298";

// Replaces the first `from` in `bytes`; the fixture is wrong if it is not there.
std::vector<std::uint8_t>
Replace(std::vector<std::uint8_t> bytes, std::string_view from, std::string_view to) {
    std::string text = Text(bytes);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw std::logic_error("fixture lacks " + std::string(from));
    }
    text.replace(at, from.size(), to);
    return Bytes(text);
}

// Catalog 1, an empty page tree 2 and the string "(three)" as object 3.
PdfBuilder ThreeObjects() {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.AddObject("(three)");
    builder.SetTrailer("/Root 1 0 R");
    return builder;
}

// The file with the classic table's subsection header "0 4" and the entry of object 3
// replaced as given (an empty text keeps the original).
std::vector<std::uint8_t> ClassicTable(std::string_view header, std::string_view thirdOffset) {
    std::vector<std::uint8_t> bytes = ThreeObjects().Build();
    const std::string all = Text(bytes);
    const std::size_t third = all.find("\n3 0 obj");
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n", third + 1);
    if (!thirdOffset.empty()) {
        bytes = Replace(bytes, entry, std::string(thirdOffset) + " 00000 n");
    }
    return header.empty() ? bytes
                          : Replace(bytes, "xref\n0 4\n", "xref\n" + std::string(header) + "\n");
}

// The body of `builder` with its classic table and trailer replaced by a cross-reference stream
// (the last object, W [1 4 2]): type 1 entries at each object's offset, type 2 entries for the
// numbers in `compressed` (number to object stream and index). `entries` come first in the
// stream's dictionary, so a /W, /Index or /Size there overrides the one that describes the data.
std::vector<std::uint8_t>
WithXRefStream(const PdfBuilder& builder,
               std::string_view entries,
               const std::map<int, std::pair<int, int>>& compressed = {}) {
    std::string out = Text(builder.Build());
    out.erase(out.rfind("xref\n"));
    std::map<int, std::pair<int, std::size_t>> rows; // number to type and field 2
    for (std::size_t at = out.find(" 0 obj\n"); at != std::string::npos;
         at = out.find(" 0 obj\n", at + 1)) {
        const std::size_t start = out.rfind('\n', at) + 1;
        rows[std::stoi(out.substr(start, at - start))] = {1, start};
    }
    const int self = rows.rbegin()->first + 1 + static_cast<int>(compressed.size());
    rows[self] = {1, out.size()};
    std::string data(7, '\0'); // object 0: free
    auto row = [&data](int type, std::size_t field2, int field3) {
        data += static_cast<char>(type);
        for (int shift = 24; shift >= 0; shift -= 8) {
            data += static_cast<char>((field2 >> shift) & 0xFF);
        }
        data += static_cast<char>((field3 >> 8) & 0xFF);
        data += static_cast<char>(field3 & 0xFF);
    };
    for (const auto& [number, where] : compressed) {
        rows[number] = {2, static_cast<std::size_t>(where.first)};
    }
    for (int number = 1; number <= self; ++number) {
        const auto found = rows.find(number);
        const auto wherePair = compressed.find(number);
        if (found == rows.end()) {
            row(0, 0, 0);
        } else {
            row(found->second.first, found->second.second,
                wherePair == compressed.end() ? 0 : wherePair->second.second);
        }
    }
    const std::size_t xref = out.size();
    out += std::to_string(self) + " 0 obj\n<< " + std::string(entries) + " /Type /XRef /Size " +
           std::to_string(self + 1) + " /W [1 4 2] /Root 1 0 R /Length " +
           std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream\nendobj\n" +
           "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return Bytes(out);
}

// Catalog 1, pages 2, object stream 3 holding objects 4 "(four)" and 5 "(five)" after `header`
// (the pairs of numbers and offsets); `entries` come first in its dictionary, before the /N and
// /First that describe it.
std::vector<std::uint8_t> ObjectStreamFile(std::string_view entries,
                                           std::string_view header = "4 0 5 7\n") {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.AddStream(std::string(entries) + " /Type /ObjStm /N 2 /First " +
                          std::to_string(header.size()),
                      std::string(header) + "(four) (five)");
    builder.SetTrailer("/Root 1 0 R");
    return WithXRefStream(builder, "", {{4, {3, 0}}, {5, {3, 1}}});
}

// Catalog 1, pages 2, object 3 a stream of the bytes "0 g" whose /Length is `length`, and
// object 4 for an indirect /Length to refer to.
std::vector<std::uint8_t> LengthFile(std::string_view length, std::string_view four = "0") {
    PdfBuilder builder = ThreeObjects();
    builder.SetObject(3, "<< /Length " + std::string(length) + " >>\nstream\n0 g\nendstream");
    builder.AddObject(std::string(four));
    return builder.Build();
}

// What the reader makes of a file: "error N" when it refuses it, else each object of `numbers`
// as its text, or "stream:" and its decoded bytes. Every object the table lists is fetched and
// decoded first, so that no entry escapes the sanitizer.
std::string ReadOutcome(std::vector<std::uint8_t> bytes, std::initializer_list<int> numbers) {
    std::unique_ptr<C_PDF_Reader> reader;
    try {
        reader = OpenBytes(std::move(bytes));
    } catch (const C_PDF_Exception& e) {
        return "error " + std::to_string(e.Code());
    }
    for (std::int32_t number = 0; number <= 64; ++number) {
        const auto object = reader->Resolver().FetchObject(number, 0);
        if (object->Is(PdfType::Stream)) {
            (void)reader->Resolver().DecodeStream(*object);
        }
    }
    std::string outcome;
    for (const int number : numbers) {
        const auto object = reader->Resolver().FetchObject(number, 0);
        outcome += outcome.empty() ? "" : " ";
        outcome += object->Is(PdfType::Stream)
                       ? "stream:" + DecodedStream(*reader, number)
                       : std::string(object->Is(PdfType::Null) ? "null" : object->Text());
    }
    return outcome;
}

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> file;
    std::initializer_list<int> objects;
    std::string outcome;
};

std::string Join(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) {
        out += part;
    }
    return out;
}

// Classic tables: a subsection whose first + count leaves 64 bits, or whose numbers do not fit
// them, is damage; the objects are found by scanning.
TEST(HostileNumbersTest, ClassicSubsectionsAndOffsets) {
    const HostileCase cases[] = {
        {"Intact", ClassicTable("", ""), {3}, "three"},
        {"FirstInt64Max", ClassicTable(Join({kInt64Max, " 4"}), ""), {3}, "three"},
        {"CountInt64Max", ClassicTable(Join({"0 ", kInt64Max}), ""), {3}, "three"},
        {"BothInt64Max", ClassicTable(Join({kInt64Max, " ", kInt64Max}), ""), {3}, "three"},
        {"FirstTwoTo64", ClassicTable(Join({kTwoTo64, " 4"}), ""), {3}, "three"},
        {"CountTwoTo64", ClassicTable(Join({"0 ", kTwoTo64}), ""), {3}, "three"},
        {"NegativeCount", ClassicTable("0 -4", ""), {3}, "three"},
        {"FirstInt64Min", ClassicTable(Join({kInt64Min, " 4"}), ""), {3}, "three"},
        {"OffsetInt64Max", ClassicTable("", kInt64Max), {3}, "three"},
        {"OffsetTwoTo64", ClassicTable("", kTwoTo64), {3}, "three"},
        {"OffsetNegative", ClassicTable("", "-0000000001"), {3}, "three"},
        {"StartXrefInt64Max", SetStartXref(ThreeObjects().Build(), kInt64Max), {3}, "three"},
        {"StartXrefTwoTo64", SetStartXref(ThreeObjects().Build(), kTwoTo64), {3}, "three"},
        {"StartXrefNegative", SetStartXref(ThreeObjects().Build(), "-1"), {3}, "three"},
        {"PrevInt64Max",
         Replace(ThreeObjects().Build(), "<< /Size 4", Join({"<< /Prev ", kInt64Max, " /Size 4"})),
         {3},
         "three"},
        {"XRefStmInt64Max",
         Replace(ThreeObjects().Build(), "<< /Size 4",
                 Join({"<< /XRefStm ", kInt64Max, " /Size 4"})),
         {3},
         "three"},
        {"SizeInt64Max",
         Replace(ThreeObjects().Build(), "/Size 4", Join({"/Size ", kInt64Max})),
         {3},
         "three"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadOutcome(c.file, c.objects), c.outcome);
    }
}

// Cross-reference streams: widths past eight bytes or negative are damage, subsections whose
// numbers overflow end the section, and /Size is not trusted.
TEST(HostileNumbersTest, CrossReferenceStreams) {
    const PdfBuilder three = ThreeObjects();
    const HostileCase cases[] = {
        {"Intact", WithXRefStream(three, ""), {3}, "three"},
        {"WidthInt64Max", WithXRefStream(three, Join({"/W [1 ", kInt64Max, " 2]"})), {3}, "three"},
        {"WidthTwoTo64", WithXRefStream(three, Join({"/W [1 ", kTwoTo64, " 2]"})), {3}, "three"},
        {"WidthNegative", WithXRefStream(three, "/W [1 -4 2]"), {3}, "three"},
        {"AllWidthsNegative", WithXRefStream(three, "/W [-1 -1 -1]"), {3}, "three"},
        // A subsection past the largest object number ends the section, which then lists
        // nothing: the catalog is missing (error 2, a damaged document).
        {"IndexFirstInt64Max",
         WithXRefStream(three, Join({"/Index [", kInt64Max, " 5]"})),
         {3},
         "error 2"},
        {"IndexCountInt64Max",
         WithXRefStream(three, Join({"/Index [0 ", kInt64Max, "]"})),
         {3},
         "three"},
        {"IndexBothInt64Max",
         WithXRefStream(three, Join({"/Index [", kInt64Max, " ", kInt64Max, "]"})),
         {3},
         "error 2"},
        {"IndexTwoTo64", WithXRefStream(three, Join({"/Index [", kTwoTo64, " 5]"})), {3}, "three"},
        {"IndexNegativeCount", WithXRefStream(three, "/Index [0 -5]"), {3}, "three"},
        {"IndexAfterHugeSubsection",
         WithXRefStream(three, Join({"/Index [0 5 ", kInt64Max, " 2]"})),
         {3},
         "three"},
        {"SizeInt64Max", WithXRefStream(three, Join({"/Size ", kInt64Max})), {3}, "three"},
        {"SizeTwoTo64", WithXRefStream(three, Join({"/Size ", kTwoTo64})), {3}, "three"},
        {"SizeNegative", WithXRefStream(three, "/Size -1"), {3}, "three"},
        {"LengthInt64Max", WithXRefStream(three, Join({"/Length ", kInt64Max})), {3}, "three"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadOutcome(c.file, c.objects), c.outcome);
    }
}

// Object streams: a count, a first offset or an object's offset that cannot be added to the
// others leaves that object unreadable (null), never read from a wrapped position.
TEST(HostileNumbersTest, ObjectStreams) {
    const HostileCase cases[] = {
        {"Intact", ObjectStreamFile(""), {4, 5}, "four five"},
        {"CountInt64Max", ObjectStreamFile(Join({"/N ", kInt64Max})), {4, 5}, "four five"},
        {"CountTwoTo64", ObjectStreamFile(Join({"/N ", kTwoTo64})), {4, 5}, "null null"},
        {"CountNegative", ObjectStreamFile("/N -1"), {4, 5}, "null null"},
        {"FirstInt64Max", ObjectStreamFile(Join({"/First ", kInt64Max})), {4, 5}, "null null"},
        {"FirstTwoTo64", ObjectStreamFile(Join({"/First ", kTwoTo64})), {4, 5}, "null null"},
        {"FirstNegative", ObjectStreamFile("/First -8"), {4, 5}, "null null"},
        {"OffsetInt64Max",
         ObjectStreamFile("", Join({"4 0 5 ", kInt64Max, "\n"})),
         {4, 5},
         "four null"},
        {"OffsetTwoTo64",
         ObjectStreamFile("", Join({"4 0 5 ", kTwoTo64, "\n"})),
         {4, 5},
         "four null"},
        {"OffsetNegative", ObjectStreamFile("", "4 0 5 -7\n"), {4, 5}, "four null"},
        {"OffsetInt64Min",
         ObjectStreamFile("", Join({"4 0 5 ", kInt64Min, "\n"})),
         {4, 5},
         "four null"},
        {"NumberTwoTo64", ObjectStreamFile("", Join({kTwoTo64, " 0 5 7\n"})), {4, 5}, "null five"},
        {"LengthInt64Max", ObjectStreamFile(Join({"/Length ", kInt64Max})), {4, 5}, "four five"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadOutcome(c.file, c.objects), c.outcome);
    }
}

// A /Length that cannot be the stream's is measured to "endstream" instead.
TEST(HostileNumbersTest, StreamLengths) {
    const HostileCase cases[] = {
        {"Intact", LengthFile("3"), {3}, "stream:0 g"},
        {"Int64Max", LengthFile(kInt64Max), {3}, "stream:0 g"},
        {"Int64Min", LengthFile(kInt64Min), {3}, "stream:0 g"},
        {"TwoTo64", LengthFile(kTwoTo64), {3}, "stream:0 g"},
        {"Negative", LengthFile("-3"), {3}, "stream:0 g"},
        {"IndirectInt64Max", LengthFile("4 0 R", kInt64Max), {3}, "stream:0 g"},
        {"IndirectTwoTo64", LengthFile("4 0 R", kTwoTo64), {3}, "stream:0 g"},
        {"IndirectNegative", LengthFile("4 0 R", "-3"), {3}, "stream:0 g"},
        {"Huge", LengthFile("1" + std::string(300, '0')), {3}, "stream:0 g"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadOutcome(c.file, c.objects), c.outcome);
    }
}

// V and R are compared as read: cut to 32 bits, 2^32 + 2 would pass for 2.
TEST(HostileNumbersTest, EncryptVersionAndRevision) {
    const std::string o32 = "<" + std::string(64, 'A') + ">";
    const std::string rest = " /Length 128 /O " + o32 + " /U " + o32 + " /P -4";
    const std::string wrongPassword = "error " + std::to_string(C_PDF_Exception::kPasswordNotGiven);
    const std::string unsupported =
        "error " + std::to_string(C_PDF_Exception::kUnsupportedEncryption);
    struct Case {
        const char* name;
        std::string entries;
        std::string outcome;
    };
    const Case cases[] = {
        {"Plain", "/V 2 /R 3", wrongPassword},
        {"VersionTwoTo32Plus2", Join({"/V ", kTwoTo32Plus2, " /R 3"}), unsupported},
        {"RevisionTwoTo32Plus2", Join({"/V 2 /R ", kTwoTo32Plus2}), unsupported},
        {"VersionInt64Min", Join({"/V ", kInt64Min, " /R 3"}), unsupported},
        {"RevisionInt64Max", Join({"/V 2 /R ", kInt64Max}), unsupported},
        {"KeyLengthInt64Max", Join({"/V 2 /R 3 /Length ", kInt64Max}), unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
        builder.AddObject("<< " + c.entries + " /Filter /Standard" + rest + " >>");
        builder.SetTrailer(
            "/Root 1 0 R /Encrypt 3 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> <00>]");
        EXPECT_EQ(ReadOutcome(builder.Build(), {}), c.outcome);
    }
}

} // namespace
} // namespace Vantrel::QST
