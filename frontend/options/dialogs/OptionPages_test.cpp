// The pages of the creation options dialog beyond General and Security, driven on Qt's
// offscreen platform: what each stores in the registry after OK and after Cancel, the range
// checks of the spin edits, the page sizes and lengths, the enabling rules and the watermark
// list.
#include "common/RecordingMessageListener.h"
#include "frontend/options/CCreationOptions.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CColorsDlg.h"
#include "frontend/options/dialogs/CCompressionDlg.h"
#include "frontend/options/dialogs/CFontsDlg.h"
#include "frontend/options/dialogs/CGeneralDlg.h"
#include "frontend/options/dialogs/COptionsDlg.h"
#include "frontend/options/dialogs/COutputDlg.h"
#include "frontend/options/dialogs/CPageDlg.h"
#include "frontend/options/dialogs/CSecurityDlg.h"
#include "frontend/options/dialogs/CViewDlg.h"
#include "frontend/options/dialogs/CWatermarkDlg.h"
#include "frontend/options/dialogs/CWatermarkFileDlg.h"
#include "frontend/options/dialogs/CWatermarkTextDlg.h"
#include "frontend/options/dialogs/CWordExcelDlg.h"
#include "frontend/options/dialogs/OptionsDialogs.h"
#include "frontend/options/dialogs/testing/DialogTesting.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace Vantrel::TRN {
namespace {

using namespace DialogTesting;
using KRD::CCreationOptions;
using KRD::IOptions;

// Adds the Output page's bit to the mask of the option pages, so that the cases can reach
// `Output()` too.
constexpr unsigned kEveryPage = kOptionsPagesMask | kOutputPageBit;

// Looks the control up as QAbstractButton, so one helper serves check boxes, radio buttons and
// push buttons. `click()` does nothing on a disabled button, so a rule that greys a control out
// also makes this call a no-op. The ASSERT leaves this helper only; the calling test goes on.
void Click(const QWidget& page, int id) {
    auto* button = page.findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// A missing control fails the test as well as returning false, so `EXPECT_FALSE(Enabled(...))`
// cannot pass on a wrong id. `isEnabled` also reports false when a parent widget is disabled.
bool Enabled(const QWidget& page, int id) {
    auto* control = page.findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(control, nullptr) << id;
    return control != nullptr && control->isEnabled();
}

// Compares number and text slot by slot. The loop runs over the length of `a` and indexes `b` with
// it, so `b` must be at least as long.
bool SameValues(const KRD::OptionValues& a, const KRD::OptionValues& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].number != b[i].number || a[i].text != b[i].text) {
            return false;
        }
    }
    return true;
}

// The watermark counts are compared before the loop, which keeps the index into `b` in range.
// Watermarks are matched by position, so the same ones in another order count as different.
bool SameOptions(const CCreationOptions& a, const CCreationOptions& b) {
    if (!SameValues(a.MainValues(), b.MainValues()) ||
        a.Watermarks().size() != b.Watermarks().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Watermarks().size(); ++i) {
        if (!SameValues(a.Watermarks()[i], b.Watermarks()[i])) {
            return false;
        }
    }
    return true;
}

// Compares by getter the settings that an edit in the Output case could touch. The units setting
// is not part of the comparison.
bool SameSettings(const COptions& a, const COptions& b) {
    return a.GetShowPDFCreationInfo() == b.GetShowPDFCreationInfo() &&
           a.GetOpenResultInViewer() == b.GetOpenResultInViewer() &&
           a.GetAlwaysSecurePDF() == b.GetAlwaysSecurePDF() &&
           a.GetPromptPDFDestination() == b.GetPromptPDFDestination() &&
           a.GetDefaultFileName() == b.GetDefaultFileName() &&
           a.GetOutputDirectory() == b.GetOutputDirectory() &&
           a.GetReplaceExistingAction() == b.GetReplaceExistingAction();
}

// Gives the tests a way in and a way back: RunDialog edits through an open dialog, and Stored and
// StoredSettings then read the key afresh, so a check sees what was written and not what the
// dialog held in memory.
class OptionPagesTest : public DialogTest {
  protected:
    // The key form (or the object form over the given objects) with every page; `edit` acts
    // on the open dialog, then OK or Cancel closes it.
    CError RunDialog(const std::function<void(COptionsDlg&)>& edit,
                     bool ok,
                     IOptions* edited = nullptr,
                     COptions* editedSettings = nullptr) {
        // The second callable opens the dialog and supplies the returned CError; the first acts on
        // the dialog while it is open and must close it. The tests expect kNoError after OK and
        // kSkipped after Cancel.
        return WhileModal(
            [&](QWidget& modal) {
                auto& dialog = static_cast<COptionsDlg&>(modal);
                edit(dialog);
                if (ok) {
                    dialog.OnOk();
                } else {
                    dialog.OnCancel();
                }
            },
            [&] {
                // `edited` alone picks the form, so `editedSettings` has an effect only when
                // passed together with it. In the key form the same key serves for the options and
                // the settings.
                return edited != nullptr
                           ? ShowOptionsDialog(edited, editedSettings, kEveryPage, nullptr)
                           : ShowOptionsDialog(key, key, kEveryPage, nullptr);
            });
    }
    CCreationOptions Stored() {
        CCreationOptions stored;
        EXPECT_EQ(stored.Load(key.GetHandle()).code, 0);
        return stored;
    }
    COptions StoredSettings() {
        COptions stored;
        EXPECT_EQ(stored.LoadFromKey(key).code, 0);
        return stored;
    }
    // What the message box that the step shows says ("" when it shows none); `expected`
    // tells whether one is due, so that it is answered.
    QString MessageOf(const std::function<void()>& step, bool expected) {
        // The number of boxes seen so far is noted first, so that a box left over from an earlier
        // step is not taken for this one's.
        const std::size_t before = responder.Seen().size();
        if (expected) {
            // The answer has to be queued before the step, because the box is modal and the step
            // cannot return until it is answered. If no box comes, the answer is still pending
            // afterwards and the check below fails.
            responder.Answer("ok");
        }
        step();
        EXPECT_FALSE(responder.HasPendingAnswer());
        if (responder.Seen().size() == before) {
            return {};
        }
        // A box carries several texts. The one with "value is" is the range message the cases
        // compare; without it all texts are joined, so that a failure prints what the box said.
        for (const QString& text : responder.Seen().back().texts) {
            if (text.contains(QStringLiteral("value is"))) {
                return text;
            }
        }
        return responder.Seen().back().texts.join('|');
    }

    Vantrel::Testing::TempDir dir;
    // Declared before `installed`, which refers to it: members are built in this order and
    // destroyed in reverse, so the listener outlives its installation.
    Common::RecordingMessageListener boxes;
    Common::ScopedMessageListener installed{boxes};
    OptionsPtr options = MakeOptions();
    COptions settings;
};

// Runs each case's edit three times: Cancel on the key, Cancel on the caller's objects, then OK on
// the key. The cases share one key, so what one case stores is the starting point of the next.
TEST_F(OptionPagesTest, EveryPageStoresOnOkAndNothingOnCancel) {
    // Stored() insists on a load without error, so an OK with no edits first fills the key.
    ASSERT_EQ(RunDialog([](COptionsDlg&) {}, true).code, kNoError); // the defaults
    const struct {
        const char* page;
        std::function<void(COptionsDlg&)> edit;
        // The options are passed as a non-const reference because the Watermark case has to call
        // SelectWatermark before it can read a watermark's values.
        std::function<bool(CCreationOptions&, const COptions&)> stored;
    } cases[] = {
        {"General",
         [](COptionsDlg& d) {
             Choose(*d.General(), 11005, 2);
             Type(*d.General(), 11013, "Report");
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetCompatibilityLevel() == 2 && o.GetTitle() == u"Report";
         }},
        {"Security", [](COptionsDlg& d) { Click(*d.Security(), 11002); },
         [](CCreationOptions& o, const COptions&) { return o.GetSecurePDF() == 1; }},
        {"Compression",
         [](COptionsDlg& d) {
             QWidget& p = *d.Compression();
             Choose(p, 11045, 3);
             Type(p, 11072, "150");
             Choose(p, 11079, 4);
             Choose(p, 11061, 3);
             Choose(p, 11049, 2);
             Type(p, 11062, "600");
             // The box starts ticked, so this click clears it and the expected value is 0.
             Click(p, 11064);
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetColorCompression() == 3 && o.GetColorResolution() == 150 &&
                    o.GetGrayQuality() == 4 && o.GetMonoDownsample() == 3 &&
                    o.GetMonoCompression() == 2 && o.GetMonoResolution() == 600 &&
                    o.GetCompressText() == 0;
         }},
        {"Colors",
         [](COptionsDlg& d) {
             Click(*d.Colors(), 11067);
             Choose(*d.Colors(), 11068, 2);
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetConvertCmykToRgb() == 1 && o.GetColorModel() == 2;
         }},
        {"Fonts",
         [](COptionsDlg& d) {
             QWidget& p = *d.Fonts();
             // The percentage is typed before embedding is switched off, since the next click
             // disables this edit.
             Type(p, 11075, "60");
             Click(p, 11074);
             Type(p, 11077, "Arial;Courier");
             Type(p, 11080, "Symbol");
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetSubsetPercent() == 60 && o.GetEmbedAllFonts() == 0 &&
                    o.GetAlwaysEmbedFonts() == u"Arial;Courier" &&
                    o.GetNeverEmbedFonts() == u"Symbol";
         }},
        {"Word/Excel",
         [](COptionsDlg& d) {
             Click(*d.WordExcel(), 11137);
             Click(*d.WordExcel(), 11136);
             Click(*d.WordExcel(), 11141);
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetRetainHyperlinks() == 0 && o.GetParagraphBookmarks() == 1 &&
                    o.GetExcelWholeWorkbook() == 1;
         }},
        {"Page",
         [](COptionsDlg& d) {
             QWidget& p = *d.Page();
             Choose(p, 11042, *PageSizeIndexOf(203)); // A3
             Click(p, 11051);
             Type(p, 11134, "80");
             Choose(p, 11056, 1);
             Choose(p, 11055, 0);
             Click(p, 11071);
             // The quotation marks belong to the value: the check below expects them back in the
             // stored text.
             Type(p, 11219, "\"/tmp/cover.pdf\"");
             Click(p, 11222);
         },
         [](CCreationOptions& o, const COptions&) {
             // Only the size was chosen, yet width and height are checked too: picking code 203
             // must also store 297 x 420.
             return o.GetPageSize() == 203 && o.GetPageWidth() == 297 && o.GetPageHeight() == 420 &&
                    o.GetOrientation() == 0 && o.GetScaling() == 80 && o.GetAutoRotate() == 1 &&
                    o.GetResolution() == 0 && o.GetAscii85() == 1 &&
                    o.GetMergeBefore() == u"\"/tmp/cover.pdf\"" && o.GetStitchPages() == 1;
         }},
        {"View",
         [](COptionsDlg& d) {
             QWidget& p = *d.View();
             // Each click toggles one box from off to on, so the six options checked first below
             // must read 1.
             for (int id : {11066, 11037, 11039, 11041, 11047, 11050}) {
                 Click(p, id);
             }
             Choose(p, 11204, 3);
             // Follows the page mode on purpose: mode 3 is what enables this combo. In the same
             // way zoom mode 0 is chosen before the percentage is typed.
             Choose(p, 11205, 2);
             Choose(p, 11052, 3);
             Type(p, 11069, "3");
             Choose(p, 11054, 0);
             Type(p, 5002, "150");
         },
         [](CCreationOptions& o, const COptions&) {
             return o.GetHideToolbar() == 1 && o.GetHideMenubar() == 1 &&
                    o.GetHideWindowUI() == 1 && o.GetFitWindow() == 1 && o.GetCenterWindow() == 1 &&
                    o.GetDisplayDocTitle() == 1 && o.GetPageMode() == 3 &&
                    o.GetFullScreenExitMode() == 2 && o.GetPageLayout() == 3 &&
                    o.GetStartPage() == 3 && o.GetZoomMode() == 0 && o.GetZoomPercent() == 150;
         }},
        {"Watermark",
         [](COptionsDlg& d) {
             CWatermarkDlg& p = *d.Watermark();
             // Adds a watermark and selects it; the edits that follow go to the selected
             // watermark.
             Click(p, 1011);
             Type(p, 1015, "40");
             Type(p, 1017, "1-3");
             Click(p, 1018);
             // The text sub-page exists only while a text watermark is selected, so it is fetched
             // after the click. The ASSERT leaves just this lambda; RunDialog still closes the
             // dialog.
             ASSERT_NE(p.TextPage(), nullptr);
             QWidget& text = *p.TextPage();
             Type(text, 1037, "DRAFT");
             Choose(text, 1038, 9);
             Type(text, 1039, "36");
             Type(text, 1041, "30");
             Choose(text, 1043, 0);
             Type(text, 1044, "1"); // inches
             Click(p, 1011);
             // A new watermark starts as text. Changing its type destroys the text sub-page and
             // puts the file one in its place, so `text` above must not be used from here on.
             Choose(p, 1020, 1);
             ASSERT_NE(p.FilePage(), nullptr);
             QWidget& file = *p.FilePage();
             Type(file, 1066, "/tmp/logo.pdf");
             Choose(file, 1035, 1);
             Type(file, 1068, "2");
         },
         [](CCreationOptions& o, const COptions&) {
             // SelectWatermark changes which watermark the getters read. The count is checked
             // first so that both selections below have a watermark to find.
             if (o.GetWatermarkCount() != 2 || o.SelectWatermark(0).code != 0) {
                 return false;
             }
             // The 1 typed in inches is kept as 25.4 millimetres; the tolerance allows for
             // rounding in the conversion and storage.
             const bool text = o.GetWatermarkType() == 0 && o.GetWatermarkOpacity() == 40 &&
                               o.GetWatermarkPages() == u"1-3" && o.GetWatermarkBackground() == 1 &&
                               o.GetWatermarkText() == u"DRAFT" && o.GetTextWatermarkFont() == 9 &&
                               o.GetTextWatermarkSize() == 36 && o.GetTextWatermarkAngle() == 30 &&
                               o.GetTextWatermarkPosition() == 0 &&
                               std::abs(o.GetTextWatermarkX() - 25.4) < 1e-4;
             // `text` was worked out while watermark 0 was selected. Selecting 1 comes next in the
             // && chain, so the getters after it read the second watermark.
             return text && o.SelectWatermark(1).code == 0 && o.GetWatermarkType() == 1 &&
                    o.GetFileWatermarkPath() == u"/tmp/logo.pdf" &&
                    o.GetFileWatermarkSubtype() == 1 && o.GetFileWatermarkPage() == 2;
         }},
        {"Output",
         [](COptionsDlg& d) {
             QWidget& p = *d.Output();
             Click(p, 132);
             Click(p, 137);
             Click(p, 136);
             Type(p, 1084, "/tmp/out");
             Click(p, 1090);
         },
         [](CCreationOptions&, const COptions& s) {
             // The directory must be stored even with the file-name setting at 1, the value at
             // which ControlsAreEnabledByTheirRules finds the directory edit disabled.
             return s.GetOpenResultInViewer() && !s.GetShowPDFCreationInfo() &&
                    s.GetDefaultFileName() == 1 && s.GetOutputDirectory() == u"/tmp/out" &&
                    s.GetReplaceExistingAction() == 2;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        CCreationOptions before = Stored();
        const COptions settingsBefore = StoredSettings();
        // Makes sure the edit really changes something. If the expected values were already
        // stored, the OK check at the end would prove nothing.
        ASSERT_FALSE(c.stored(before, settingsBefore));
        EXPECT_EQ(RunDialog(c.edit, false).code, kSkipped);
        EXPECT_TRUE(SameOptions(Stored(), before));
        EXPECT_TRUE(SameSettings(StoredSettings(), settingsBefore));
        // The object form: Cancel puts the caller's objects back as they were.
        CCreationOptions working = before;
        // Working copies, because the object form edits what it is given; `before` and
        // `settingsBefore` stay untouched for the comparison.
        COptions workingSettings = settingsBefore;
        EXPECT_EQ(RunDialog(c.edit, false, &working, &workingSettings).code, kSkipped);
        EXPECT_TRUE(SameOptions(working, before));
        EXPECT_TRUE(SameSettings(workingSettings, settingsBefore));
        EXPECT_EQ(RunDialog(c.edit, true).code, kNoError);
        // Kept in a variable because `stored` takes a non-const reference, which cannot bind to
        // the temporary that Stored() returns.
        CCreationOptions after = Stored();
        EXPECT_TRUE(c.stored(after, StoredSettings()));
    }
    EXPECT_TRUE(boxes.Entries().empty());
}

// ShowCreationOptions is given no key, so the test proves that it finds or creates the one under
// kOptionsKeyPath by itself.
TEST_F(OptionPagesTest, ViewerCommandEditsTheUsersOptionsKey) {
    // No options key yet: the command makes it.
    ASSERT_TRUE(key.Close());
    Common::CWinRegKey parent;
    ASSERT_TRUE(parent.Open(Platform::HKEY_CURRENT_USER, u"Software\\Vantrel\\Quillstone\\3.0",
                            Platform::KEY_ALL_ACCESS));
    // The fixture's handle was closed above so that it does not refer to a deleted key; it is
    // opened again after the dialog, because Stored() reads through it.
    ASSERT_TRUE(parent.DeleteSubKeyTree(u"Options"));
    QStringList tabs;
    const CError result = WhileModal(
        [&](QWidget& modal) {
            auto& dialog = static_cast<COptionsDlg&>(modal);
            // The titles are copied while the dialog is open and compared later, when it may no
            // longer exist.
            for (int i = 0; i < dialog.Tabs().count(); ++i) {
                tabs << dialog.Tabs().tabText(i);
            }
            Type(*dialog.General(), 11009, "Ann");
            Click(*dialog.View(), 11066);
            dialog.OnOk();
        },
        [] { return ShowCreationOptions(nullptr); });
    EXPECT_EQ(result.code, kNoError);
    ASSERT_TRUE(key.Open(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                         Platform::KEY_ALL_ACCESS));
    // This command offers seven tabs; Security, Page and Output are not among them.
    EXPECT_EQ(tabs, (QStringList{"General", "Compression", "Colors", "Fonts", "Word/Excel", "View",
                                 "Watermark"}));
    const CCreationOptions stored = Stored();
    EXPECT_EQ(stored.GetAuthor(), u"Ann");
    EXPECT_EQ(stored.GetHideToolbar(), 1);
    EXPECT_TRUE(boxes.Entries().empty());
}

// Works on a dialog that is never run modally, so its edits can be checked in `options` straight
// away, without OK.
TEST_F(OptionPagesTest, SpinEditsKeepToTheOptionRanges) {
    COptionsDlg dialog(options.get(), &settings, kOptionsPagesMask, nullptr);
    const struct {
        // A function rather than a reference, so that a page is fetched from the dialog when its
        // case runs.
        std::function<QWidget&()> page;
        int edit;
        const char* typed;
        const char* message; // "" for none
        // The text shown and the value stored are separate because they can differ. Typing 5000 as
        // the colour resolution shows the limit, 2400, but the option keeps its earlier 300.
        const char* shown;
        std::int32_t (IOptions::*getter)() const;
        std::int32_t stored;
    } cases[] = {
        {[&]() -> QWidget& { return *dialog.Compression(); }, 11072, "5000",
         "Maximum value is: 2400", "2400", &IOptions::GetColorResolution, 300},
        {[&]() -> QWidget& { return *dialog.Compression(); }, 11057, "5", "Minimum value is: 10",
         "10", &IOptions::GetGrayResolution, 300},
        {[&]() -> QWidget& { return *dialog.Compression(); }, 11062, "", "", "1200",
         &IOptions::GetMonoResolution, 1200},
        {[&]() -> QWidget& { return *dialog.Compression(); }, 11072, "150 dpi", "", "150",
         &IOptions::GetColorResolution, 150},
        {[&]() -> QWidget& { return *dialog.Fonts(); }, 11075, "0", "Minimum value is: 1", "1",
         &IOptions::GetSubsetPercent, 100},
        {[&]() -> QWidget& { return *dialog.View(); }, 5002, "900", "Maximum value is: 800", "800",
         &IOptions::GetZoomPercent, 100},
        {[&]() -> QWidget& { return *dialog.Page(); }, 11134, "99999999999",
         "Maximum value is: 10000", "10000", &IOptions::GetScaling, 100},
    };
    // The order of the rows matters: the first expects the colour resolution still at 300, the
    // fourth then sets it to 150. An empty edit goes back to the stored 1200 without a message,
    // "150 dpi" is read as 150, and 99999999999, too large for 32 bits, must count as above the
    // maximum and not wrap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QWidget& page = c.page();
        // An empty expected message means that no box is due, which also tells MessageOf not to
        // queue an answer.
        EXPECT_EQ(MessageOf([&] { Type(page, c.edit, c.typed); }, *c.message != '\0'), c.message);
        EXPECT_EQ(Control<QLineEdit>(page, c.edit)->text(), c.shown);
        EXPECT_EQ((options.get()->*c.getter)(), c.stored);
    }
    // The arrows step inside the range and store at once.
    Type(*dialog.Fonts(), 11075, "100");
    Click(*dialog.Fonts(), 11076); // up, at the top already
    EXPECT_EQ(options->GetSubsetPercent(), 100);
    // The fourth row left 150 here, so one step up gives 151.
    Click(*dialog.Compression(), 11073); // colour resolution up from 150
    EXPECT_EQ(options->GetColorResolution(), 151);
}

TEST_F(OptionPagesTest, PageSizesAndLengthsInEveryUnit) {
    const struct {
        std::int32_t code;
        const char* name;
    } sizes[] = {{0, "Custom"}, {4, "Letter"},    {100, "Arch E"}, {104, "Arch A"}, {204, "A4"},
                 {210, "A10"},  {310, "ISO B10"}, {400, "ISO C0"}, {410, "ISO C10"}};
    // With 43 entries the last index is 42. Code 400 at index 32 leaves eleven places, 32 to 42,
    // for the codes 400 to 410.
    EXPECT_EQ(PageSizeEntryCount(), 43);
    for (const auto& size : sizes) {
        ASSERT_TRUE(PageSizeIndexOf(size.code)) << size.code;
        EXPECT_EQ(PageSizeEntryName(*PageSizeIndexOf(size.code)), size.name);
        EXPECT_EQ(PageSizeCodeOf(*PageSizeIndexOf(size.code)), size.code);
    }
    EXPECT_EQ(PageSizeIndexOf(400), 32);
    // 210 is the last code of its series, so 211 gives an empty optional instead of running on
    // into the next one.
    EXPECT_FALSE(PageSizeIndexOf(211));

    // Numbers never go through the locale.
    const QLocale previous;
    // German writes 8.5 as "8,5". The default locale is changed before the dialog is built, so a
    // control that used it for reading or showing numbers would fail the checks below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(options->SetPageSize(400).code, 0);
    COptionsDlg dialog(options.get(), &settings, kEveryPage, nullptr);
    QWidget& page = *dialog.Page();
    EXPECT_EQ(Control<QComboBox>(page, 11042)->currentText(), "ISO C0");
    EXPECT_FALSE(Enabled(page, 11044));

    Choose(page, 11042, 0); // Custom: the stored size, editable
    EXPECT_TRUE(Enabled(page, 11044));
    Type(page, 11044, "8.5"); // inches
    // 8.5 inches times 25.4 is 215.9 millimetres; the height below goes from 2.5 to 63.5 in the
    // same way.
    EXPECT_NEAR(options->GetPageWidth(), 215.9, 1e-4);
    Type(page, 11048, "2.5");
    EXPECT_NEAR(options->GetPageHeight(), 63.5, 1e-4);
    // The options object refuses a length outside its range: reported, nothing stored.
    Type(page, 11048, "300");
    // 300 inches would be 7620 millimetres. The setter refuses it, so the earlier 63.5 has to
    // survive.
    EXPECT_NEAR(options->GetPageHeight(), 63.5, 1e-4);
    ASSERT_EQ(boxes.Entries().size(), 1u);
    // `rfind` with position 0 tests for a prefix, which leaves the rest of the message free to
    // change.
    EXPECT_EQ(boxes.Entries()[0].text.rfind(u"Cannot change value", 0), 0u);

    // A named size sets what the page geometry uses; the edits then store nothing.
    Choose(page, 11042, *PageSizeIndexOf(204));
    EXPECT_EQ(options->GetPageSize(), 204);
    // The size must be exactly 210 x 297 although the dialog is working in inches: it comes from
    // the named size, not from the rounded text in the edits.
    EXPECT_EQ(options->GetPageWidth(), 210);
    EXPECT_EQ(options->GetPageHeight(), 297);
    EXPECT_FALSE(Enabled(page, 11044));
    EXPECT_FALSE(Enabled(page, 11048));
    // Type reaches the edit although it is disabled, so this shows that the page itself ignores a
    // length while a named size is chosen.
    Type(page, 11044, "3");
    EXPECT_EQ(options->GetPageWidth(), 210);

    // The units combo shows every length again and changes no stored value.
    auto* units = dialog.findChild<QComboBox*>(QStringLiteral("ctl1001"));
    // A4 in the three units: 210 / 25.4 = 8.268 is shown as "8.27" in inches. In points 297 * 72 /
    // 25.4 = 841.89 is shown as "841", cut off and not rounded. Millimetres keep one decimal.
    const struct {
        int unit;
        const char* width;
        const char* height;
    } shown[] = {{0, "8.27", "11.69"}, {2, "595", "841"}, {1, "210.0", "297.0"}};
    for (const auto& s : shown) {
        units->setCurrentIndex(s.unit);
        // `setCurrentIndex` does not emit `activated`, which Qt keeps for a user's choice, so the
        // signal is sent by hand.
        emit units->activated(s.unit);
        EXPECT_EQ(Control<QLineEdit>(page, 11044)->text(), s.width);
        EXPECT_EQ(Control<QLineEdit>(page, 11048)->text(), s.height);
        EXPECT_EQ(settings.GetUnits(), s.unit);
    }
    // Still exactly 210 after the shortened "8.27" and "595" were shown, so the displayed text was
    // not read back into the option.
    EXPECT_EQ(options->GetPageWidth(), 210);
    QLocale::setDefault(previous);
}

// The options and settings are filled before the dialog is built, so the first checks cover the
// state after loading and the later ones the state after each change.
TEST_F(OptionPagesTest, ControlsAreEnabledByTheirRules) {
    ASSERT_EQ(options->SetColorCompression(2).code, 0);
    ASSERT_EQ(options->SetColorQuality(3).code, 0);
    settings.SetDefaultFileName(1);
    settings.SetOutputDirectory(u"/srv/pdf");
    // 7 belongs to none of the three radio buttons, so all of them must come up unchecked further
    // down.
    settings.SetReplaceExistingAction(7);
    COptionsDlg dialog(options.get(), &settings, kEveryPage, nullptr);

    QWidget& compression = *dialog.Compression();
    EXPECT_TRUE(Enabled(compression, 11078));
    Choose(compression, 11045, 3); // ZIP
    EXPECT_FALSE(Enabled(compression, 11078));
    EXPECT_FALSE(Enabled(compression, 11150));
    EXPECT_TRUE(Enabled(compression, 11079) == false); // greyscale stays on automatic
    Choose(compression, 11045, 2);                     // JPEG: the stored quality again
    EXPECT_TRUE(Enabled(compression, 11078));
    EXPECT_EQ(Control<QComboBox>(compression, 11078)->currentIndex(), 3);
    // Passing through ZIP disabled the quality combo but must not have reset the option; the
    // stored 3 shows again with JPEG.
    EXPECT_EQ(options->GetColorQuality(), 3);

    QWidget& fonts = *dialog.Fonts();
    EXPECT_TRUE(Enabled(fonts, 11075));
    Click(fonts, 11074); // embedding off
    EXPECT_FALSE(Enabled(fonts, 11065));
    EXPECT_FALSE(Enabled(fonts, 11075));
    // Switching embedding off only greys the subset controls out. Their values stay, so switching
    // it on again brings back the earlier choice.
    EXPECT_EQ(options->GetSubsetFonts(), 1);
    EXPECT_EQ(options->GetSubsetPercent(), 100);

    QWidget& view = *dialog.View();
    EXPECT_FALSE(Enabled(view, 11205));
    EXPECT_FALSE(Enabled(view, 5002)); // "Fit window"
    // Page mode 3 opens up the full-screen exit combo, and zoom mode 0 the percentage edit; both
    // were disabled above.
    Choose(view, 11204, 3);
    Choose(view, 11054, 0);
    EXPECT_TRUE(Enabled(view, 11205));
    EXPECT_TRUE(Enabled(view, 5002));

    QWidget& output = *dialog.Output();
    EXPECT_FALSE(Enabled(output, 1084));
    EXPECT_FALSE(Enabled(output, 1085));
    EXPECT_EQ(Control<QLineEdit>(output, 1084)->text(), "/srv/pdf");
    for (int id : {1088, 1089, 1090}) {
        EXPECT_FALSE(Control<QRadioButton>(output, id)->isChecked()) << id;
    }
    // Switches the file-name setting from 1 to 0, which enables the directory edit and its button.
    // The button must be enabled before the click on it below can do anything.
    Click(output, 135);
    EXPECT_TRUE(Enabled(output, 1084));
    responder.Answer(QString::fromStdString(dir.Path().string())); // the folder chooser
    Click(output, 1085);
    EXPECT_EQ(Control<QLineEdit>(output, 1084)->text().toStdString(), dir.Path().string());
    EXPECT_EQ(settings.GetOutputDirectory(), dir.Path().u16string());
    Type(output, 1084, "/srv/pdf");
    EXPECT_EQ(settings.GetDefaultFileName(), 0);
    EXPECT_EQ(settings.GetOutputDirectory(), u"/srv/pdf");
}

// Uses the page without its dialog, so the test itself supplies what the page needs: the options
// and units first, then the load that fills the list.
TEST_F(OptionPagesTest, WatermarkListIsEditedInPlace) {
    CWatermarkDlg page;
    page.SetOptions(options.get());
    page.SetUnits(1);
    page.LoadFromOptions();
    auto* list = Control<QListWidget>(page, 1010);
    const auto lines = [&] {
        QStringList shown;
        for (int i = 0; i < list->count(); ++i) {
            shown << list->item(i)->text();
        }
        return shown;
    };
    // Asks `isHidden` and not `isVisible`: the page is never shown here, so `isVisible` would be
    // false for each of its children whatever the page had done.
    const auto general = [&] { return !Control<QGroupBox>(page, 1023)->isHidden(); };
    EXPECT_FALSE(Enabled(page, 1012));
    EXPECT_FALSE(Enabled(page, 1013));
    EXPECT_FALSE(Enabled(page, 1014));
    EXPECT_FALSE(general());

    Click(page, 1011);
    Click(page, 1011);
    // Each click appends a watermark and selects the new one, so two clicks leave row 1 current.
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(general());
    ASSERT_NE(page.TextPage(), nullptr);
    Type(*page.TextPage(), 1037, "DRAFT"); // the line follows at once
    EXPECT_EQ(lines(), (QStringList{"Text, Text []", "Text, Text [DRAFT]"}));
    Choose(*page.TextPage(), 1035, 0);
    EXPECT_EQ(lines().back(), "Text, Page number");
    Choose(page, 1020, 1); // the file sub-page replaces the text one
    EXPECT_EQ(page.TextPage(), nullptr);
    ASSERT_NE(page.FilePage(), nullptr);
    EXPECT_EQ(lines().back(), "File, Image []");
    Click(page, 1011);
    EXPECT_EQ(list->currentRow(), 2);
    ASSERT_NE(page.TextPage(), nullptr);
    EXPECT_EQ(page.FilePage(), nullptr);

    // The rows are now text, file, text. Selecting row 0 brings a text sub-page back, bound to the
    // first watermark, so "FIRST" goes there and not to the last one.
    list->setCurrentRow(0);
    Type(*page.TextPage(), 1037, "FIRST");
    Click(page, 1014); // down: stays selected at its new place
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(lines(), (QStringList{"File, Image []", "Text, Text [FIRST]", "Text, Text []"}));
    // In the middle of three rows both directions are open; one more step down reaches the end and
    // closes that one.
    EXPECT_TRUE(Enabled(page, 1013));
    EXPECT_TRUE(Enabled(page, 1014));
    Click(page, 1014);
    EXPECT_FALSE(Enabled(page, 1014));
    // Reads the options object directly to show that the watermark moved there too, not just its
    // line in the list.
    ASSERT_EQ(options->SelectWatermark(2).code, 0);
    EXPECT_EQ(options->GetWatermarkText(), u"FIRST");

    // The colour is kept as 0x00BBGGRR.
    WhileModal(
        [](QWidget& modal) {
            auto& chooser = static_cast<QColorDialog&>(modal);
            // Red 0x12, green 0x34 and blue 0x56 give 0x563412, with red in the lowest byte. Three
            // different values make a swapped order show up.
            chooser.setCurrentColor(QColor(0x12, 0x34, 0x56));
            chooser.accept();
        },
        [&] {
            Click(*page.TextPage(), 11114);
            return 0;
        });
    EXPECT_EQ(options->GetTextWatermarkColor(), 0x563412);
    EXPECT_EQ(page.TextPage()->KeptColor(), 0x563412);

    list->setCurrentRow(0);
    // Fetched after the row change, because selecting a watermark of the other type replaces the
    // sub-page.
    QWidget& file = *page.FilePage();
    const auto chosen = (dir.Path() / "logo.png").string();
    std::ofstream(chosen) << "picture";               // the chooser takes existing files only
    responder.Answer(QString::fromStdString(chosen)); // the file chooser
    Click(file, 1067);
    EXPECT_EQ(options->GetFileWatermarkPath(), std::u16string(chosen.begin(), chosen.end()));
    EXPECT_EQ(lines().front(), QString::fromStdString("File, Image [" + chosen + "]"));
    EXPECT_TRUE(Enabled(file, 1041));
    Click(file, 1070); // fill the page: no size, centre or angle
    for (int id : {11044, 11048, 1076, 1077, 1041}) {
        EXPECT_FALSE(Enabled(file, id)) << id;
    }
    // The second click takes the fill setting back, so that the checks for a PDF below are not
    // affected by it.
    Click(file, 1070);
    Choose(file, 1035, 1); // PDF: a page number, never an angle
    EXPECT_TRUE(Enabled(file, 1068));
    EXPECT_TRUE(Enabled(file, 11044));
    EXPECT_FALSE(Enabled(file, 1041));
    EXPECT_EQ(Control<QLineEdit>(file, 11044)->text(), "50.0"); // millimetres

    Click(page, 1012);
    EXPECT_EQ(options->GetWatermarkCount(), 2);
    // After row 0 is removed, the next watermark moves up and takes over the selection, so the
    // button can be clicked again at once.
    EXPECT_EQ(list->currentRow(), 0);
    Click(page, 1012);
    Click(page, 1012);
    EXPECT_EQ(options->GetWatermarkCount(), 0);
    EXPECT_FALSE(Enabled(page, 1012));
    EXPECT_FALSE(general());
    // With the list empty nothing is selected, so neither sub-page may remain.
    EXPECT_EQ(page.TextPage(), nullptr);
    EXPECT_EQ(page.FilePage(), nullptr);
    EXPECT_TRUE(boxes.Entries().empty());
}

} // namespace
} // namespace Vantrel::TRN
