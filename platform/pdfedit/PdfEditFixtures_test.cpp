/*
 * Crosses every input file with every editing operation and judges the saved file, not the
 * library's own state. An input is written once, then each operation gets a new library, loads it,
 * runs its calls, saves, and has the output read back through qpdf. The same page count goes to
 * both the run and the check function, so expectations are written in terms of n and hold for 3
 * pages as for 1000. The encrypting operation takes a route of its own, because its output cannot
 * be read without a password.
 */
#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/TempDir.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

// Each operation of the library on a table of fixtures (a plain file, an encrypted one, a
// damaged one, a 1,000-page one generated here), each result checked by qpdf --check and the
// qpdf --json fields the operation changes.
namespace Vantrel::Platform::PdfEdit {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// One input file. `pages` must equal what `make` writes, since the test compares it with PageCount
// after loading; an empty password means that none is applied.
struct Fixture {
    const char* name;
    int pages;
    std::string password;
    std::function<void(const std::filesystem::path&)> make;
};

// The checks find pages by their text, "Page 1", "Page 2" and so on, and CropBox counts on a page
// height of 792 points, so a new fixture has to keep to both.
std::vector<Fixture> Fixtures() {
    return {
        {"Plain", 3, "", [](const auto& f) { WritePagesPdf(f, 3); }},
        {"Encrypted", 3, "secret",
         [](const auto& f) { WriteEncryptedPdf(f, 3, "secret", "boss"); }},
        {"Damaged", 3, "", [](const auto& f) { WriteDamagedPdf(f, 3); }},
        {"ThousandPages", 1000, "", [](const auto& f) { WritePagesPdf(f, 1000); }},
    };
}

// One row of the table: the calls to make and what they must leave in the file. State cannot be
// handed from `run` to `check` except through the saved file and n.
struct Operation {
    const char* name;
    // Runs on the loaded fixture (selected, page count n); false when a call failed.
    std::function<bool(PdfEditLibrary&, int n)> run;
    // Checks the saved result.
    std::function<void(const JSON&, const std::filesystem::path&, int n)> check;
};

JSON Trailer(const JSON& json) {
    // In qpdf's JSON the "qpdf" entry is an array whose second element holds the objects and the
    // trailer. The trailer's own keys lie one level down, under "value", which is why callers ask
    // for that first.
    return Get(At(Get(json, "qpdf"), 1), "trailer");
}
JSON Catalog(const JSON& json) {
    // /Root is a reference written as a string; ObjectValue looks up the object it names.
    return ObjectValue(json, StringOf(Member(Get(Trailer(json), "value"), "/Root")));
}

// The lambdas that write extra files capture `folder` by copy, so they do not depend on the
// reference passed in here still being valid when they run.
std::vector<Operation> Operations(const std::filesystem::path& folder) {
    return {
        {"RotateEveryPage",
         [](PdfEditLibrary& l, int n) {
             for (int p = 1; p <= n; ++p) {
                 // The rotation is read and set on the selected page, so each page has to be
                 // selected first. The fixtures' pages start at 0, which makes 90 the expected
                 // result.
                 if (!l.SelectPage(p) || !l.SetPageRotation(l.PageRotation() + 90)) {
                     return false;
                 }
             }
             return true;
         },
         [](const JSON& json, const auto&, int n) {
             // The page index counts from 0 here, so these are the first and the last page; with
             // 1000 pages, 0 and 999.
             for (int p : {0, n - 1}) {
                 EXPECT_EQ(
                     NumberOf(Member(PageDictionary(json, static_cast<std::size_t>(p)), "/Rotate")),
                     90);
             }
         }},
        {"ResizeFirstPageThroughACapture",
         [](PdfEditLibrary& l, int) {
             // Unit 1 is millimetres: 210 x 297 becomes 595.276 x 841.89 points, the numbers
             // checked below.
             l.SetMeasurementUnit(1);
             // The new page goes in front, so the old first page is now page 2. Capturing takes it
             // out of the document and gives id 1, the first of a new document; it is then drawn
             // on the new page at half its width and a quarter of its height.
             const bool ok = l.SelectPage(1) && l.InsertPages(1, 1) && l.CapturePage(2) == 1 &&
                             l.SelectPage(1) && l.SetPageDimensions(210, 297) &&
                             l.DrawCapturedPage(1, 50, 200, 105, 74.25);
             // The unit is put back even when a call failed, which is why the result is held in
             // `ok` first.
             l.SetMeasurementUnit(0);
             return ok;
         },
         [](const JSON& json, const auto& file, int n) {
             // One page came in and one was captured away, so the count is n again and the old
             // page 2 is still second.
             EXPECT_EQ(ArraySize(Get(json, "pages")), static_cast<std::size_t>(n));
             const auto box = NumbersOf(json, Get(PageDictionary(json, 0), "/MediaBox"));
             ASSERT_EQ(box.size(), 4u);
             EXPECT_NEAR(box[2], 595.276, 0.01);
             EXPECT_NEAR(box[3], 841.89, 0.01);
             EXPECT_NE(PdfText(file, 1, 1).find("Page 1"), std::string::npos);
             EXPECT_NE(PdfText(file, 2, 2).find("Page 2"), std::string::npos);
         }},
        {"CropBox",
         [](PdfEditLibrary& l, int) {
             // Origin 1 measures from the top left: 20 + 200 = 220 is the right edge and 30 + 100
             // = 130 the bottom one.
             l.SetOrigin(1);
             const bool ok = l.SelectPage(1) && l.SetCropBox(20, 30, 200, 100) &&
                             l.HasPageBox(2) == 1 && l.PageBoxValue(2, 4) == 220 &&
                             l.PageBoxValue(2, 5) == 130;
             l.SetOrigin(0);
             return ok;
         },
         [](const JSON& json, const auto&, int) {
             const auto box = NumbersOf(json, Get(PageDictionary(json, 0), "/CropBox"));
             // The file counts from the bottom: on a page 792 high, 792 - 130 = 662 and 792 - 30 =
             // 762.
             EXPECT_EQ(box, (std::vector<double>{20, 662, 220, 762}));
         }},
        {"DeleteMoveAndCopyPages",
         [](PdfEditLibrary& l, int n) {
             // page n moves to the front, then the old page 1 (now 2) goes.
             return l.SelectPage(n) && l.MovePage(1) && l.DeletePages(2, 1);
         },
         [](const JSON& json, const auto& file, int n) {
             // With n = 3 the order goes from 1, 2, 3 to 3, 1, 2 and, after the deletion, to 3, 2.
             EXPECT_EQ(ArraySize(Get(json, "pages")), static_cast<std::size_t>(n - 1));
             EXPECT_NE(PdfText(file, 1, 1).find("Page " + std::to_string(n)), std::string::npos);
             EXPECT_NE(PdfText(file, 2, 2).find("Page 2"), std::string::npos);
         }},
        {"MergeItselfAndAnotherFile",
         [folder](PdfEditLibrary& l, int) {
             // Loading selects the loaded file, so the id of the fixture has to be remembered
             // before that.
             const int target = l.SelectedDocument();
             WritePagesPdf(folder / "two.pdf", 2);
             if (!l.LoadFromFile(folder / "two.pdf")) {
                 return false;
             }
             const int other = l.SelectedDocument();
             // The merged pages stay readable after their document is removed.
             return l.SelectDocument(target) && l.MergeDocument(other) && l.RemoveDocument(other) &&
                    l.SelectDocument(target) && l.MergeDocument(target);
         },
         [](const JSON& json, const auto& file, int n) {
             // The first merge gives n + 2 pages and merging the document with itself doubles
             // them: 10 for n = 3, where page 5 is the second page of two.pdf.
             EXPECT_EQ(ArraySize(Get(json, "pages")), static_cast<std::size_t>(2 * (n + 2)));
             EXPECT_NE(PdfText(file, n + 2, n + 2).find("Page 2"), std::string::npos);
         }},
        {"InformationAndViewerSettings",
         [](PdfEditLibrary& l, int n) {
             // Texts with characters outside Latin must read back unchanged, and the last call
             // must be refused without disturbing the mode set before it, which the check expects
             // as /FullScreen.
             return l.SetInformation(2, u"Titel \u00fc\u4e2d") && l.SetInformation(1, u"A") &&
                    l.GetInformation(2) == u"Titel \u00fc\u4e2d" && l.SetPageMode(3) &&
                    l.SetPageLayout(1) && l.SetViewerPreferences(1, 1) == 1 &&
                    l.SetViewerPreferences(7, 1) && l.SetOpenActionDestination(n, -2) == 1 &&
                    !l.SetPageMode(9);
         },
         [](const JSON& json, const auto&, int) {
             const auto catalog = Catalog(json);
             EXPECT_EQ(StringOf(Member(catalog, "/PageMode")), "/FullScreen");
             EXPECT_EQ(StringOf(Member(catalog, "/PageLayout")), "/OneColumn");
             const auto preferences = Get(catalog, "/ViewerPreferences");
             EXPECT_TRUE(BoolOf(Member(preferences, "/HideToolbar")));
             EXPECT_EQ(StringOf(Member(preferences, "/NonFullScreenPageMode")), "/UseOutlines");
             const auto action = Get(catalog, "/OpenAction");
             // Element 0 of a destination is the page; element 1 names how the page is fitted.
             EXPECT_EQ(StringOf(Element(action, 1)), "/FitH");
             const auto info =
                 ObjectValue(json, StringOf(Member(Get(Trailer(json), "value"), "/Info")));
             // qpdf's JSON marks text strings with the prefix "u:".
             EXPECT_EQ(StringOf(Member(info, "/Title")), "u:Titel \u00fc\u4e2d");
         }},
        {"OutlinesAndAttachment",
         [folder](PdfEditLibrary& l, int n) {
             // The temporary stream closes at the end of this statement, so the text is on disk
             // before EmbedFile reads it.
             std::ofstream(folder / "note.txt") << "attached text";
             const int first = l.NewOutline(0, u"First");
             const int web = l.NewOutline(0, u"Web");
             const int gone = l.NewOutline(0, u"Gone");
             // Removing the same item a second time must fail; the two others stay, in the order
             // they were made.
             return first && web && gone && l.SetOutlineDestination(first, n, 0) &&
                    l.SetOutlineWebLink(web, u"https://example.org/") && l.RemoveOutline(gone) &&
                    !l.RemoveOutline(gone) && l.EmbedFile(u"note.txt", folder / "note.txt", u"");
         },
         [](const JSON& json, const auto&, int) {
             const auto outlines = Get(json, "outlines");
             ASSERT_EQ(ArraySize(outlines), 2u);
             EXPECT_EQ(StringOf(Member(At(outlines, 0), "title")), "First");
             EXPECT_EQ(StringOf(Member(At(outlines, 1), "title")), "Web");
             EXPECT_TRUE(Member(Get(json, "attachments"), "note.txt"));
         }},
        {"Encrypt40Bits",
         [](PdfEditLibrary& l, int) {
             // An encrypted input is encrypted anew (the creation steps refuse it earlier).
             return l.Encrypt(u"master", u"open", 0,
                              PdfEditLibrary::PermissionValue(1, 0, 0, 0, 0, 1, 0, 1));
         },
         [](const JSON&, const auto&, int) {}},
    };
}

// qpdf's view of an encrypted result.
void CheckEncryption(const std::filesystem::path& file) {
    // The check without a password has to fail: that shows the file really needs one to open.
    EXPECT_FALSE(QpdfCheckPasses(file));
    EXPECT_TRUE(QpdfCheckPasses(file, "open"));
    // The check above used the user password and this reads with the owner password, so both are
    // shown to work.
    const auto json = QpdfJson(file, "master");
    const auto encrypt = Get(json, "encrypt");
    const auto parameters = Get(encrypt, "parameters");
    EXPECT_EQ(NumberOf(Member(parameters, "bits")), 40);
    EXPECT_EQ(StringOf(Member(parameters, "method")), "RC4");
    const auto capabilities = Get(encrypt, "capabilities");
    // Printing was allowed in the permission value; copying text out and modifying must come back
    // as denied.
    EXPECT_TRUE(BoolOf(Member(capabilities, "printhigh")));
    EXPECT_FALSE(BoolOf(Member(capabilities, "extract")));
    EXPECT_FALSE(BoolOf(Member(capabilities, "modify")));
}

TEST(PdfEditFixturesTest, EveryOperationOnEveryFixture) {
    TempDir dir;
    for (const auto& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.name);
        const auto input = dir / (std::string(fixture.name) + ".pdf");
        fixture.make(input);
        // Each operation loads the untouched input into its own library, so no result depends on
        // the rows before it.
        for (const auto& operation : Operations(dir.Path())) {
            SCOPED_TRACE(operation.name);
            PdfEditLibrary library;
            ASSERT_NE(library.LoadFromFile(input), 0) << library.LastError();
            // This must come before the page count is compared, because a locked document reports
            // 0 pages. Widening char by char is enough for an ASCII password.
            if (!fixture.password.empty()) {
                ASSERT_EQ(library.ApplyPassword(
                              std::u16string(fixture.password.begin(), fixture.password.end())),
                          1);
            }
            ASSERT_EQ(library.PageCount(), fixture.pages);
            ASSERT_TRUE(operation.run(library, fixture.pages)) << library.LastError();
            // The same name is overwritten by each operation, so a result has to be checked before
            // the next one runs.
            const auto output = dir / "out.pdf";
            ASSERT_EQ(library.SaveToFile(output), 1) << library.LastError();
            // The row is recognised by its name; if it were renamed here or in the table alone,
            // its output would meet the check without a password below and fail.
            if (std::string(operation.name) == "Encrypt40Bits") {
                CheckEncryption(output);
                continue;
            }
            // No password is given even for the encrypted fixture, so this also requires that a
            // file opened with its password is saved readable without one.
            EXPECT_TRUE(QpdfCheckPasses(output));
            operation.check(QpdfJson(output), output, fixture.pages);
        }
    }
}

} // namespace
} // namespace Vantrel::Platform::PdfEdit
