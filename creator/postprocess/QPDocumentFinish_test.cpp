/*
 * Checks the finishing steps by what ends up in the saved file, not by their return codes alone.
 * Each case writes a small PDF, loads it into a connection, runs a step and reads the result back
 * through qpdf, as JSON or as its encryption report. The table-driven tests give each case a fresh
 * folder and connection, so no state carries over. The encryption cases also collect the log, to
 * show that no password reaches it.
 */
#include "creator/postprocess/QPDocumentFinish.h"

#include "platform/pdfedit/testing/PdfEditTesting.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <gtest/gtest.h>

namespace Vantrel::KRD {
namespace {

using namespace Vantrel::Testing::PdfEdit;
using Vantrel::Testing::TempDir;

// Follows the trailer's /Root reference to the catalog object. Element 1 of the "qpdf" array holds
// the objects and the trailer.
JSON CatalogOf(const JSON& json) {
    const auto trailer = Get(Get(At(Get(json, "qpdf"), 1), "trailer"), "value");
    return ObjectValue(json, StringOf(Member(trailer, "/Root")));
}

TEST(QPDocumentFinishTest, InformationEntries) {
    TempDir dir;
    WritePagesPdf(dir / "doc.pdf", 1);
    CQuickPDF q;
    ASSERT_NE(q.LoadFromFile(dir / "doc.pdf"), 0);
    PostProcessContext context;
    context.productName = u"Produkt \u00e4";
    ASSERT_EQ(QPSetDocInfo(q, dir / "doc.pdf", {u"Ann", u"", u"", u"k1 k2"}, context).code, 0);
    const auto json = QpdfJson(dir / "doc.pdf");
    const auto trailer = Get(Get(At(Get(json, "qpdf"), 1), "trailer"), "value");
    const auto info = ObjectValue(json, StringOf(Member(trailer, "/Info")));
    // qpdf marks text strings with "u:", so "u: " is a title of one space and "u:" an empty
    // subject: an empty title is stored as a space, an empty subject is not.
    EXPECT_EQ(StringOf(Member(info, "/Author")), "u:Ann");
    EXPECT_EQ(StringOf(Member(info, "/Title")), "u: ");
    EXPECT_EQ(StringOf(Member(info, "/Subject")), "u:");
    EXPECT_EQ(StringOf(Member(info, "/Creator")), "u:Vantrel Quillstone 3.0");
    EXPECT_EQ(StringOf(Member(info, "/Producer")), "u:Produkt \u00e4");
}

TEST(QPDocumentFinishTest, DisplayOptions) {
    struct Case {
        const char* name;
        DisplayOptions options;
        std::string destination; // the open action's kind and page
        // Zero-based index into qpdf's page list, while startPage counts from 1.
        int page;
        bool preferences;
    };
    DisplayOptions fullScreen;
    fullScreen.pageMode = 3;
    fullScreen.fullScreenExitMode = 1;
    fullScreen.hideToolbar = 1;
    // Beyond the ten pages of the document: the action must land on the last one, index 9.
    fullScreen.startPage = 50;
    fullScreen.zoomMode = 2;
    DisplayOptions oddZoom;
    // Not one of the modes 0 to 2, so the zoom falls back to 100 percent.
    oddZoom.zoomMode = 7;
    oddZoom.startPage = 3;
    const Case cases[] = {
        {"NothingSet", DisplayOptions{}, "/XYZ", 0, false},
        {"FullScreenAtLastPage", fullScreen, "/FitH", 9, true},
        {"OtherZoomModeIsHundred", oddZoom, "/XYZ", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WritePagesPdf(dir / "doc.pdf", 10);
        CQuickPDF q;
        ASSERT_NE(q.LoadFromFile(dir / "doc.pdf"), 0);
        ASSERT_EQ(QPAddDisplayOptions(q, dir / "doc.pdf", c.options, {}).code, 0);
        EXPECT_TRUE(QpdfCheckPasses(dir / "doc.pdf"));
        const auto json = QpdfJson(dir / "doc.pdf");
        const auto catalog = CatalogOf(json);
        const auto action = Get(catalog, "/OpenAction");
        // The action is a destination array: page reference, kind, then for /XYZ left, top and
        // zoom. That puts the zoom at index 4, as a factor: 1.0 for 100 percent.
        EXPECT_EQ(StringOf(Element(action, 1)), c.destination);
        const auto pages = Get(json, "pages");
        EXPECT_EQ(StringOf(Element(action, 0)),
                  StringOf(Member(At(pages, static_cast<std::size_t>(c.page)), "object")));
        EXPECT_EQ(Member(catalog, "/ViewerPreferences").has_value(), c.preferences);
        if (std::string(c.name) == "FullScreenAtLastPage") {
            EXPECT_EQ(StringOf(Member(catalog, "/PageMode")), "/FullScreen");
            const auto preferences = Get(catalog, "/ViewerPreferences");
            EXPECT_EQ(StringOf(Member(preferences, "/NonFullScreenPageMode")), "/UseOutlines");
            EXPECT_TRUE(BoolOf(Member(preferences, "/HideToolbar")));
        }
        if (std::string(c.name) == "OtherZoomModeIsHundred") {
            EXPECT_EQ(NumberOf(Element(action, 4)), 1.0);
        }
    }
}

TEST(QPDocumentFinishTest, EncryptionRules) {
    struct Case {
        const char* name;
        EncryptOptions options;
        TErrorCode code;
        std::uint32_t eec;
        bool encrypted; // the file is written encrypted
    };
    // Keeps the default 128-bit key but asks for PDF 1.3, a pairing the step must refuse.
    EncryptOptions strongOld;
    strongOld.securePDF = 1;
    strongOld.compatibilityLevel = 1;
    // The same conflict with security off shows that the step is skipped before the options are
    // checked against each other.
    EncryptOptions off = strongOld;
    off.securePDF = 0;
    EncryptOptions equal;
    equal.securePDF = 1;
    equal.openPassword = u"same";
    equal.permissionsPassword = u"same";
    EncryptOptions good;
    good.securePDF = 1;
    good.openPassword = u"open-pw";
    // Both passwords end in "-pw", so one search of the log covers the two.
    good.permissionsPassword = u"master-pw";
    good.allowCopying = 0;
    good.lowResPrintingOnly = 1;
    EncryptOptions weak = good;
    weak.encryption128 = 0;
    const Case cases[] = {
        {"KeyTooLongForVersion", strongOld, TRN::kInternalInconsistency, 0x146F0E, false},
        {"NotSecureIsSkipped", off, TRN::kNoError, 0, false},
        {"EqualPasswords", equal, TRN::kCannotEncryptDocument, 0x146F0D, false},
        {"Rc4Bits128", good, TRN::kNoError, 0, true},
        {"Rc4Bits40", weak, TRN::kNoError, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WritePagesPdf(dir / "doc.pdf", 1);
        CQuickPDF q;
        ASSERT_NE(q.LoadFromFile(dir / "doc.pdf"), 0);
        std::string logged;
        PostProcessContext context;
        context.log = [&](PostProcessLogLevel, const std::string& text, const CError&) {
            logged += text + "\n";
        };
        // Saved under a new name, so the file's existence tells whether the step wrote anything.
        const auto record = QPEncrypt(q, dir / "out.pdf", c.options, context);
        EXPECT_EQ(record.code, c.code);
        EXPECT_EQ(record.EEC, c.eec);
        EXPECT_EQ(std::filesystem::exists(dir / "out.pdf"), c.encrypted);
        EXPECT_EQ(logged.find("same"), std::string::npos);
        EXPECT_EQ(logged.find("-pw"), std::string::npos);
        if (!c.encrypted) {
            continue;
        }
        EXPECT_TRUE(QpdfCheckPasses(dir / "out.pdf", "open-pw"));
        const auto shown = Testing::RunProgram(
            {"qpdf", "--show-encryption", "--password=master-pw", (dir / "out.pdf").string()});
        // Revision 2 of the standard security handler goes with the 40-bit key, revision 3 with
        // the 128-bit one.
        EXPECT_NE(shown.out.find("R = " + std::string(c.options.encryption128 ? "3" : "2")),
                  std::string::npos)
            << shown.out;
        EXPECT_NE(shown.out.find("extract for any purpose: not allowed"), std::string::npos);
        // Revision 2 has no separate permission for high resolution printing, so the 40-bit file
        // is not asked about it.
        if (c.options.encryption128) {
            EXPECT_NE(shown.out.find("print high resolution: not allowed"), std::string::npos);
            EXPECT_NE(shown.out.find("print low resolution: allowed"), std::string::npos);
        }
        // An encrypted document is not encrypted again.
        ASSERT_NE(q.LoadFromFile(dir / "out.pdf"), 0);
        // The master password is applied first, so the refusal below does not come from a document
        // that is still locked.
        ASSERT_EQ(q.ApplyPassword(u"master-pw"), 2);
        EXPECT_EQ(QPEncrypt(q, dir / "again.pdf", c.options, context).code, TRN::kWrongParameter);
    }
}

} // namespace
} // namespace Vantrel::KRD
