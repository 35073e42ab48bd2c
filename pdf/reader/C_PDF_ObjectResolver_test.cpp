/*
 * Tests object resolving end to end: each test builds a small PDF in memory, opens it with a
 * reader and checks the nodes, decoded bytes and warnings that come back. Most files are damaged
 * or awkward on purpose, with wrong lengths, reference cycles, unclosed strings, stray "endobj"
 * bytes or a false table entry. The tests check both that the damaged object gives what can be
 * saved and that its neighbours still read correctly. The last test instead compares against files
 * written by the qpdf tool, which must be installed.
 */
#include "pdf/reader/C_PDF_ObjectResolver.h"

#include "pdf/reader/testing/ReaderTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

using namespace Vantrel::Testing;
using Vantrel::Testing::PdfBuilder;

// Takes up object numbers 1 and 2, so the first object a test adds is number 3. The references
// written out in the tests, such as "4 0 R", depend on this order.
PdfBuilder WithCatalog() {
    PdfBuilder builder;
    builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    builder.SetTrailer("/Root 1 0 R");
    return builder;
}

TEST(CPDFObjectResolverTest, StreamLengthIsTakenOrRepaired) {
    struct Case {
        const char* name;
        std::string_view length; // the /Length entry
        std::string_view afterKeyword;
        std::string_view beforeEndstream;
        // True when the length had to be repaired, which the test sees only as at least one
        // recorded warning.
        bool repaired;
    };
    // The data is "hello", five bytes. Length 6 also takes the line feed and is accepted, because
    // "endstream" follows directly; Length 2 leaves "llo" before the keyword, so the end is
    // searched for. The repaired cases end in LF, CR LF or CR, and none of these may enter the
    // data.
    const Case cases[] = {
        {"Exact", "/Length 5", "\n", "\n", false},
        {"ExactCrLf", "/Length 5", "\r\n", "\r\n", false},
        {"ExactLoneCr", "/Length 5", "\r", "\n", false},
        {"SpacesBeforeEol", "/Length 5", "  \n", "\n", false},
        {"LengthIncludesEol", "/Length 6", "\n", "\n", false},
        {"TooShort", "/Length 2", "\n", "\n", true},
        {"TooLongCrLf", "/Length 300", "\n", "\r\n", true},
        {"Negative", "/Length -7", "\n", "\n", true},
        {"Huge", "/Length 99999999999999999", "\n", "\n", true},
        {"Missing", "", "\n", "\n", true},
        {"NotANumber", "/Length /Five", "\n", "\n", true},
        {"IndirectAfterTheStream", "/Length 4 0 R", "\n", "\n", false},
        {"IndirectToNothing", "/Length 40 0 R", "\n", "\r", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = WithCatalog();
        // The stream is object 3 and the "5" added next is object 4, the target of "/Length 4 0
        // R". Since it lies behind the stream, resolving it moves the shared lexer away, and the
        // data is right only if the position is restored. Object 40 does not exist.
        const int stream = builder.AddObject("<< " + std::string(c.length) + " >>\nstream" +
                                             std::string(c.afterKeyword) + "hello" +
                                             std::string(c.beforeEndstream) + "endstream");
        builder.AddObject("5");
        auto reader = OpenBytes(builder.Build());
        // The exact length 6 is honoured as written, so this is the one case that keeps the line
        // feed.
        const std::string expected = c.length == "/Length 6" ? "hello\n" : "hello";
        EXPECT_EQ(DecodedStream(*reader, stream), expected);
        EXPECT_EQ(reader->Warnings().Texts().empty(), !c.repaired);
    }
}

TEST(CPDFObjectResolverTest, MissingAndCyclicObjectsAreNullAndTheFileStaysOpen) {
    PdfBuilder builder = WithCatalog();
    // Objects 3 and 4 name each other. Fetching 3 leads to 4 and back to 3, which is still in
    // progress, so the result is Null rather than endless recursion.
    const int a = builder.AddObject("4 0 R");
    builder.AddObject("3 0 R");
    const int value = builder.AddObject("(still here)");
    auto reader = OpenBytes(builder.Build());
    // Number 77 is in no table entry, so it is reported as missing without a rebuild.
    EXPECT_TRUE(reader->Resolver().FetchObject(77, 0)->Is(PdfType::Null));
    EXPECT_TRUE(reader->Resolver().FetchObject(a, 0)->Is(PdfType::Null));
    EXPECT_TRUE(reader->Resolver().Resolve(nullptr)->Is(PdfType::Null));
    // Fetching a good object after the failures shows that they left the resolver usable.
    EXPECT_EQ(reader->Resolver().FetchObject(value, 0)->Text(), "still here");
    EXPECT_FALSE(reader->Warnings().Texts().empty());
}

// An unclosed string stops at its object's endobj: the object keeps what came before it, and
// reading does not run on through the rest of the file for every such object.
TEST(CPDFObjectResolverTest, UnclosedStringEndsAtEndobj) {
    PdfBuilder builder = WithCatalog();
    // The string takes in the ">>" as text, so the dictionary is not closed before its "endobj"
    // either.
    const int damaged = builder.AddObject("<< /Kept 1 /Open (no end >>");
    const int next = builder.AddObject("<< /Fine (closed) >>");
    builder.AddObject("[ 1 ) ]"); // a stray parenthesis that would close the string late
    auto reader = OpenBytes(builder.Build());
    const auto object = reader->Resolver().FetchObject(damaged, 0);
    ASSERT_TRUE(object->Is(PdfType::Dictionary));
    EXPECT_EQ(object->Lookup("Kept")->Text(), "1");
    // The value of Open was never complete, so the key is absent rather than present with part of
    // the text.
    EXPECT_EQ(object->Lookup("Open"), nullptr);
    EXPECT_EQ(reader->Resolver().FetchObject(next, 0)->Lookup("Fine")->Text(), "closed");
}

// The bytes "endobj" inside an object's syntax (strings, names, comments) do not end it: the
// object keeps its full value, read through its table entry or through a rebuilt table.
std::string RepeatedEndobj(int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += "endobj ";
    }
    return text;
}

TEST(CPDFObjectResolverTest, EndobjInsideAnObjectDoesNotEndIt) {
    // Uses the default limit itself, so the case stays exactly on the boundary if the limit
    // changes.
    const std::string atTheBound = RepeatedEndobj(S_PDF_Limits{}.maxEndobjInsideObject);
    struct Case {
        const char* name;
        std::string body;
        const char* outerKey; // empty: the object itself is the value
        const char* innerKey; // empty: the outer value is the value
        std::string expected;
    };
    // Each body holds "endobj" where a plain search for the keyword would cut the object short.
    // Where the keyword is in a hex string, comment or array, the test looks up an entry that
    // comes after it, which proves that parsing went on. In EscapedParens the file holds "\)" and
    // "\(", which read as plain parentheses.
    const Case cases[] = {
        {"LinkTarget",
         "<< /Type /Annot /Subtype /Link /A << /S /URI /URI "
         "(http://example.com/endobj/x) >> >>",
         "A", "URI", "http://example.com/endobj/x"},
        {"TopLevelString", "(a endobj b)", "", "", "a endobj b"},
        {"EscapedParens", "<< /T (close \\) endobj \\( open) >>", "T", "", "close ) endobj ( open"},
        {"NestedParens", "<< /T (a (endobj) b) /U 2 >>", "T", "", "a (endobj) b"},
        {"KeywordFirstInString", "<< /T (endobj) >>", "T", "", "endobj"},
        {"ClosedRightAtTheKeyword", "<< /T (x) >>endobj", "T", "", "x"},
        {"HexStringGoesOn", "<< /H <41 endobj 42> /After (x) >>", "After", "", "x"},
        {"Comment", "<< /A 1 % endobj in a comment\n /B (after) >>", "B", "", "after"},
        {"Name", "<< /Kendobj (v) >>", "Kendobj", "", "v"},
        {"ArrayGoesOn", "<< /K [(endobj) (y)] /After (z) >>", "After", "", "z"},
        {"AtTheBound", "<< /T (" + atTheBound + ") >>", "T", "", atTheBound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = WithCatalog();
        const int number = builder.AddObject(c.body);
        builder.AddObject("(after it)");
        const std::vector<std::uint8_t> good = builder.Build();
        // The rebuilt table finds objects by scanning the file instead of by stored offsets, so
        // the keyword inside an object must not mislead that path either.
        for (const bool rebuilt : {false, true}) {
            SCOPED_TRACE(rebuilt ? "rebuilt table" : "table");
            // A false start offset forces the rebuild; the check on Rebuilt confirms that each
            // round takes the path it is meant to.
            auto reader = OpenBytes(rebuilt ? SetStartXref(good, "7") : good);
            EXPECT_EQ(reader->XRef().Rebuilt(), rebuilt);
            const auto object = reader->Resolver().FetchObject(number, 0);
            const S_PDF_Object* value = object.get();
            // Walks down at most two levels. An empty key is skipped, so with both empty the
            // object itself is compared, and a failed lookup leaves null for the assertion below.
            for (const char* key : {c.outerKey, c.innerKey}) {
                if (*key != '\0' && value != nullptr) {
                    value = value->Lookup(key);
                }
            }
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->Text(), c.expected);
            // The next object must be intact as well, since a wrong end could swallow it or start
            // it in the wrong place.
            EXPECT_EQ(reader->Resolver().FetchObject(number + 1, 0)->Text(), "after it");
        }
    }
}

// Past the bound on "endobj" inside one object, and where what seems a string runs over an
// object boundary, the object is taken as damaged: it keeps what came before its first
// "endobj", and the objects after it are read as they stand.
TEST(CPDFObjectResolverTest, EndobjPastTheBoundOrAcrossObjectsIsDamage) {
    // One more than the limit, the smallest count that is treated as damage. Kept comes first so
    // that there is something to save before the first "endobj".
    const std::string pastTheBound =
        "<< /Kept 1 /T (" + RepeatedEndobj(S_PDF_Limits{}.maxEndobjInsideObject + 1) + ") >>";
    struct Case {
        const char* name;
        std::string body;
        std::string next;
    };
    // In the second case the open string runs into the next object, where "(x" opens a nested
    // level, the first ")" closes it and the second closes the string. The syntax alone therefore
    // looks fine, and only the crossed object boundary shows the damage.
    const Case cases[] = {
        {"PastTheBound", pastTheBound, "<< /A (x) >>"},
        // The next object's string closes this one's, and a ">>" ends it well formed.
        {"ClosedByTheNextObject", "<< /Kept 1 /T (no end >>", "<< /A (x)) >>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder = WithCatalog();
        const int damaged = builder.AddObject(c.body);
        const int next = builder.AddObject(c.next);
        auto reader = OpenBytes(builder.Build());
        const auto object = reader->Resolver().FetchObject(damaged, 0);
        ASSERT_TRUE(object->Is(PdfType::Dictionary));
        EXPECT_EQ(object->Lookup("Kept")->Text(), "1");
        // T began before the first "endobj" but was not finished there, so it is dropped whole.
        EXPECT_EQ(object->Lookup("T"), nullptr);
        EXPECT_EQ(reader->Resolver().FetchObject(next, 0)->Lookup("A")->Text(), "x");
    }
}

// A stream whose dictionary names "endobj" keeps its dictionary and its data.
TEST(CPDFObjectResolverTest, StreamDictionaryWithEndobjKeepsItsData) {
    PdfBuilder builder = WithCatalog();
    const int stream = builder.AddStream("/T (endobj)", "hello endobj");
    auto reader = OpenBytes(builder.Build());
    EXPECT_EQ(reader->Resolver().FetchObject(stream, 0)->Lookup("T")->Text(), "endobj");
    EXPECT_EQ(DecodedStream(*reader, stream), "hello endobj");
    // A repaired length would have left a warning, so an empty list shows that the data was taken
    // by its Length.
    EXPECT_TRUE(reader->Warnings().Texts().empty());
}

TEST(CPDFObjectResolverTest, WrongHeaderAtAnOffsetRebuildsOnce) {
    PdfBuilder builder = WithCatalog();
    builder.AddObject("(twelve)");
    builder.AddObject("(thirteen)");
    std::string text = Text(builder.Build());
    // The entry of object 3 points at object 1's header.
    const std::size_t entries = text.find('\n', text.rfind("xref\n0 ") + 5) + 1;
    text.replace(entries + 20 * 3, 10, text.substr(entries + 20, 10));
    auto reader = OpenBytes(Bytes(text));
    // The header found at the false offset says object 1, not 3, so the first read is refused and
    // the rebuilt table supplies the right one.
    EXPECT_EQ(reader->Resolver().FetchObject(3, 0)->Text(), "twelve");
    EXPECT_TRUE(reader->XRef().Rebuilt());
}

TEST(CPDFObjectResolverTest, DirectValuesAreCopiedWithoutTheirSiblings) {
    auto reader = OpenBytes(WithCatalog().Build());
    S_PDF_Object array;
    array.type = PdfType::Array;
    // Array elements are linked through next, so the first element leads to the second. A copy
    // that followed the link would bring "2" along.
    array.AppendChild(std::make_unique<S_PDF_Object>(PdfType::Number, "1"));
    array.AppendChild(std::make_unique<S_PDF_Object>(PdfType::Number, "2"));
    auto copy = reader->Resolver().Resolve(array.firstChild.get());
    EXPECT_EQ(copy->Text(), "1");
    EXPECT_EQ(copy->next, nullptr);
}

// Streams and object streams written by qpdf (Flate with a PNG predictor on the
// cross-reference stream) decode to the bytes qpdf itself gives.
TEST(CPDFObjectResolverTest, DecodedStreamsMatchQpdf) {
    Vantrel::Testing::TempDir dir;
    PdfBuilder builder;
    // Reserves number 1 for the catalog, whose text is set further down once the numbers of the
    // streams it lists are known.
    builder.AddObject("");
    builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
    std::string extra;
    for (int i = 0; i < 3; ++i) {
        // The streams carry 0, 200 and 400 extra bytes, so both short and longer data are decoded.
        const std::string data = "BT /F1 12 Tf (line " + std::to_string(i) + ") Tj ET\n" +
                                 std::string(static_cast<std::size_t>(200 * i), 'x');
        const int stream =
            builder.AddStream("/Filter /FlateDecode", Vantrel::Testing::Deflate(data));
        extra += std::to_string(stream) + " 0 R ";
    }
    const int text = builder.AddObject("<< /Title (in an object stream) /N [1 2 3] >>");
    // Extra and Text make the added objects reachable from the catalog; qpdf leaves out objects
    // that nothing refers to.
    builder.SetObject(1, "<< /Type /Catalog /Pages 2 0 R /Extra [" + extra + "] /Text " +
                             std::to_string(text) + " 0 R >>");
    builder.SetTrailer("/Root 1 0 R");
    builder.WriteTo(dir / "in.pdf");
    bool ok = false;
    // Generating object streams moves plain objects such as the Title dictionary into compressed
    // storage, and with it comes a cross-reference stream.
    RunCommand({"qpdf", "--object-streams=generate", "--compress-streams=y",
                (dir / "in.pdf").string(), (dir / "out.pdf").string()},
               ok);
    ASSERT_TRUE(ok) << "qpdf is needed for this test";
    auto reader = OpenBytes(ReadFile(dir / "out.pdf"));
    EXPECT_TRUE(reader->XRef().UsesStreams());
    EXPECT_FALSE(reader->XRef().Rebuilt());
    // At least the three streams added above must have been compared, so the check cannot pass on
    // an empty set.
    EXPECT_GE(ExpectStreamsMatchQpdf(*reader, (dir / "out.pdf").string(), ""), 3);
    const auto catalog = reader->Resolver().Resolve(reader->Trailer().Root());
    // Goes from the catalog's reference to the dictionary, the path that ends in an object stream.
    const auto dictionary = reader->Resolver().Resolve(catalog->Lookup("Text"));
    ASSERT_NE(dictionary->Lookup("Title"), nullptr);
    EXPECT_EQ(dictionary->Lookup("Title")->Text(), "in an object stream");
    // No warnings means that nothing was repaired or read as null along the way.
    EXPECT_TRUE(reader->Warnings().Texts().empty());
}

} // namespace
} // namespace Vantrel::QST
