/*
 * Checks destination and action reading against a small PDF built in memory. A Fixture puts the
 * value under test into the catalog, opens the document and prepares both sources of named
 * destinations, so that a case needs just one line of PDF syntax. Two tables drive the destination
 * kinds and the Launch paths, and a last test compares GoTo with GoToR.
 */
#include "pdf/reader/S_PDF_Destination.h"

#include "pdf/reader/C_PDF_NameDictionary.h"
#include "pdf/reader/S_PDF_Action.h"
#include "pdf/reader/testing/TestPdfDocument.h"
#include "platform/text/Utf.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>

namespace Vantrel::QST {
namespace {

using Testing::PdfBuilder;
using Testing::TestPdfDocument;

// The value under test is the catalog's /Probe entry; object 2 is a page, 3 the Dests tree, 4 a
// destination array and 5 a number.
class Fixture {
  public:
    explicit Fixture(const std::string& probe) {
        // The order of the AddObject calls matters because the bodies refer to one another by
        // number: 3 0 R is the third object added, the name tree. The catalog also holds the
        // old-style Dests dictionary, so both lookup sources have an entry the other lacks.
        builder.AddObject("<< /Type /Catalog /Probe " + probe +
                          " /Names << /Dests 3 0 R >> /Dests << /Old [2 0 R /FitH 500] >> >>");
        builder.AddObject("<< /Type /Page >>");
        builder.AddObject("<< /Names [(Chapter1) << /D [2 0 R /XYZ 72 700 0] >> "
                          "(Indirect) 4 0 R] >>");
        builder.AddObject("[2 0 R /FitB]");
        builder.AddObject("-90");
        document = std::make_unique<TestPdfDocument>(builder);
        names = std::make_unique<C_PDF_NameDictionary>(document->Catalog("Names"),
                                                       document->Resolver(), document->Limits());
        // The lookup expects a dictionary that is already resolved, and it borrows it, so the
        // fixture keeps the object.
        dests = document->Resolver().Resolve(document->Catalog("Dests"));
    }

    [[nodiscard]] S_PDF_Destination Destination() {
        return S_PDF_Destination::Read(document->Catalog("Probe"), document->Resolver(),
                                       {names.get(), dests.get()});
    }
    [[nodiscard]] S_PDF_Action Action() {
        return S_PDF_Action::Read(document->Catalog("Probe"), document->Resolver(),
                                  {names.get(), dests.get()});
    }

  private:
    // Members are destroyed in reverse order, so names, which was built with the document's
    // resolver and limits, goes before the document.
    PdfBuilder builder;
    std::unique_ptr<TestPdfDocument> document;
    std::unique_ptr<C_PDF_NameDictionary> names;
    std::unique_ptr<S_PDF_Object> dests;
};

// Writes the five positions in a fixed order with "-" for an empty one and a space after each. For
// /XYZ 10 20 1.5 that is "10 - - 20 1.5 ", including the space at the end, which the expected
// texts must have too.
std::string Values(const S_PDF_Destination& d) {
    std::string text;
    for (const std::optional<float>& value : {d.left, d.bottom, d.right, d.top, d.zoom}) {
        char number[32] = "-";
        char* end = number + 1;
        if (value) {
            // std::to_chars writes the shortest text that gives the same float back (700, not
            // 700.000000) and adds no terminator, hence the end pointer.
            end = std::to_chars(number, number + sizeof number, *value).ptr;
        }
        text.append(number, end);
        text += ' ';
    }
    return text;
}

struct DestinationCase {
    const char* name;
    const char* value;
    const char* kind;   // nullptr: empty record
    const char* values; // left bottom right top zoom
};

// An empty kind text and a null one differ: "" expects a record with a page but an unknown kind,
// nullptr expects no destination at all. XyzReferencedNumber reaches -90 through object 5, and
// NameFallsBackToTree finds a tree entry by a name instead of a string.
const DestinationCase kDestinationCases[] = {
    {"Xyz", "[2 0 R /XYZ 10 20 1.5]", "XYZ", "10 - - 20 1.5 "},
    {"XyzNullsKeepTheView", "[2 0 R /XYZ null 20 null]", "XYZ", "- - - 20 - "},
    {"XyzReferencedNumber", "[2 0 R /XYZ 5 0 R 20 0]", "XYZ", "-90 - - 20 0 "},
    {"UnknownKind", "[2 0 R /FitSomething 10]", "", "- - - - - "},
    {"FitR", "[2 0 R /FitR 10 20 300 400]", "FitR", "10 20 300 400 - "},
    {"FitHTakesTop", "[2 0 R /FitH 500]", "FitH", "- - - 500 - "},
    {"FitVTakesNothing", "[2 0 R /FitV 30]", "FitV", "- - - - - "},
    {"ShortArrayStopsEarly", "[2 0 R /FitR 10 20]", "FitR", "10 20 - - - "},
    {"NamedInTreeAsDictionary", "(Chapter1)", "XYZ", "72 - - 700 0 "},
    {"NamedInTreeAsReference", "(Indirect)", "FitB", "- - - - - "},
    {"NameInDestsDictionary", "/Old", "FitH", "- - - 500 - "},
    {"NameFallsBackToTree", "/Chapter1", "XYZ", "72 - - 700 0 "},
    {"NullPage", "[null /Fit]", nullptr, ""},
    {"UnknownName", "(Nowhere)", nullptr, ""},
    {"NotADestination", "42", nullptr, ""},
};

TEST(SPDFDestinationTest, ReadsKindsAndNamedDestinations) {
    for (const auto& c : kDestinationCases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.value);
        const S_PDF_Destination destination = fixture.Destination();
        // Handled first because c.kind is compared with a string_view below, and a null pointer
        // must not be turned into one.
        if (c.kind == nullptr) {
            EXPECT_TRUE(destination.IsEmpty());
            continue;
        }
        // A failed ASSERT leaves the whole test, so the later cases do not run; the trace tells
        // which case it was.
        ASSERT_FALSE(destination.IsEmpty());
        EXPECT_EQ(destination.pageType, PdfType::Reference);
        EXPECT_EQ(destination.pageObject, 2);
        EXPECT_EQ(destination.KindName(), c.kind);
        EXPECT_EQ(Values(destination), c.values);
    }
}

struct ActionCase {
    const char* name;
    const char* value;
    const char* kind;
    const char* launchPath; // nullptr: no path
};

// LaunchWithoutFile has a file name just inside Win, which is not read. NoKind has a D entry,
// which is ignored because no S says GoTo.
const ActionCase kActionCases[] = {
    {"LaunchDrivePath", "<< /S /Launch /F (/d/docs/report.pdf) >>", "Launch",
     "d:\\docs\\report.pdf"},
    {"LaunchRelative", "<< /S /Launch /F (report.pdf) >>", "Launch", "report.pdf"},
    {"LaunchRooted", "<< /S /Launch /F (/report.pdf) >>", "Launch", "report.pdf"},
    {"LaunchFileSpecification", "<< /S /Launch /F << /F (a/b.txt) >> >>", "Launch", "a\\b.txt"},
    {"LaunchWithoutFile", "<< /S /Launch /Win << /F (calc.exe) >> >>", "Launch", nullptr},
    {"NoKind", "<< /D [2 0 R /Fit] >>", "", nullptr},
};

TEST(SPDFActionTest, LaunchActionsConvertTheirPathAndRunNothing) {
    for (const auto& c : kActionCases) {
        SCOPED_TRACE(c.name);
        Fixture fixture(c.value);
        const S_PDF_Action action = fixture.Action();
        EXPECT_EQ(action.Kind(), c.kind);
        EXPECT_FALSE(action.destination.has_value());
        if (c.launchPath == nullptr) {
            // Covers both ways of having no path: NoKind has no launchFile, while
            // LaunchWithoutFile has one with an empty path.
            EXPECT_TRUE(!action.launchFile || !action.launchFile->path);
            continue;
        }
        ASSERT_TRUE(action.launchFile && action.launchFile->path);
        EXPECT_EQ(Platform::Utf16ToUtf8(*action.launchFile->path), c.launchPath);
    }
}

TEST(SPDFActionTest, GoToResolvesLocallyAndGoToRKeepsTheRemotePage) {
    Fixture local("<< /S /GoTo /D (Chapter1) >>");
    const S_PDF_Action goTo = local.Action();
    ASSERT_TRUE(goTo.destination.has_value());
    EXPECT_EQ(goTo.destination->pageObject, 2);

    // A number as page element goes to pageIndex, here 4, and is not turned into a page object.
    Fixture remote("<< /S /GoToR /F (other.pdf) /D [4 /Fit] /NewWindow true >>");
    const S_PDF_Action goToR = remote.Action();
    ASSERT_TRUE(goToR.destination.has_value());
    EXPECT_EQ(goToR.destination->pageIndex, 4);
    ASSERT_TRUE(goToR.file.has_value());
    EXPECT_EQ(Platform::Utf16ToUtf8(*goToR.file), "other.pdf");

    // The name that the local GoTo finds above must stay unresolved here: the destination member
    // is set, but its record is empty.
    Fixture remoteNamed("<< /S /GoToR /F (other.pdf) /D (Chapter1) >>");
    EXPECT_TRUE(remoteNamed.Action().destination->IsEmpty());
}

} // namespace
} // namespace Vantrel::QST
