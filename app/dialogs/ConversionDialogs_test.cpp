/*
 * Tests the reading of typed drawing numbers, the drawing options dialog and the two
 * convert-choice dialogs without a user. Option controls are found by names such as "ctl1882", set
 * and clicked in code, while a modal responder answers the boxes that would otherwise wait for
 * input. Outcomes are read from the dialog's choice, its result code and the profile section. The
 * number test needs no fixture; in the drawing test the later steps build on the control states
 * left by the earlier ones, so their order matters.
 */
#include "app/dialogs/ACAD_Select.h"
#include "app/dialogs/ConvertChoiceDialogs.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// Googletest builds a new fixture for every test, so the responder's record of seen dialogs does
// not carry over from one test to the next.
class ConversionDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
    }
    // The responder is a member of the fixture, so the global pointer is cleared before the
    // fixture goes away.
    void TearDown() override { Ui::SetModalResponder(nullptr); }

    // Both the type and the name have to match: id 1918 asked for as a QLineEdit finds only a line
    // edit named "ctl1918", at any depth in the dialog.
    template <typename Control> static Control* In(QWidget& dialog, int id) {
        auto* control = dialog.findChild<Control*>(QStringLiteral("ctl%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // ASSERT_NE returns from the function it stands in, which is why this helper returns void.
    static void Convert(QDialog& dialog) {
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("convert"));
        ASSERT_NE(button, nullptr);
        button->click();
    }
    // Joins the texts of the last dialog the responder saw; with none seen it gives an empty
    // string, so a check for a warning fails instead of reading past an empty list.
    [[nodiscard]] QString LastWarning() const {
        return responder.Seen().empty() ? QString() : responder.Seen().back().texts.join(' ');
    }

    Ui::ModalResponder responder;
    Testing::ShellTestProfile profile;
};

TEST(AcadNumbersTest, EachNumberInItsOneRangeWithoutTheLocale) {
    const std::u16string scaleWarning =
        u"The scale should not be less than 0.00001 and greater than 100,000";
    const std::u16string moveWarning = u"The transition values cannot be greater than 100,000,000";
    struct Case {
        const char* x;
        const char* y;
        const char* scale;
        std::optional<std::u16string> warning;
    };
    // The passing rows hold both ends of the scale range and of the insertion range, with blanks
    // around some numbers. The refused ones lie just outside (100001, -100000001) or are no usable
    // number: a decimal comma, "nan", "inf" and an empty text.
    const Case cases[] = {
        {"0.0", "0.0", "0.00001", std::nullopt},
        {"0.0", "0.0", "100000", std::nullopt},
        {" -100000000 ", "100000000", " 2.5 ", std::nullopt},
        {"0", "0", "0", scaleWarning},
        {"0", "0", "100001", scaleWarning},
        {"0", "0", "2,5", scaleWarning},
        {"0", "0", "nan", scaleWarning},
        {"0", "0", "", scaleWarning},
        {"-100000001", "0", "1", moveWarning},
        {"0", "1e9", "1", moveWarning},
        {"inf", "0", "1", moveWarning},
        // The scale is checked first.
        {"1e9", "0", "0", scaleWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.x).append(" ").append(c.y).append(" ").append(c.scale));
        S_AcadChoice choice;
        // 7 is neither the default nor a typed value, so an early write to insertX would show.
        choice.insertX = 7.0;
        const std::optional<std::u16string> warning = TakeAcadNumbers(c.x, c.y, c.scale, choice);
        EXPECT_EQ(warning, c.warning);
        if (warning) {
            // Nothing is taken before every number passes.
            EXPECT_EQ(choice.insertX, 7.0);
            // 1 is the default scale, which a refused set of numbers must leave as it was.
            EXPECT_EQ(choice.scale, 1.0);
        }
    }
    S_AcadChoice choice;
    ASSERT_EQ(TakeAcadNumbers(" -100000000 ", "12.5", "2.5", choice), std::nullopt);
    EXPECT_EQ(choice.insertX, -100000000.0);
    EXPECT_EQ(choice.insertY, 12.5);
    EXPECT_EQ(choice.scale, 2.5);
}

TEST_F(ConversionDialogsTest, TheDrawingOptionsComeFromTheProfileAndAreKeptOnlyWhenAsked) {
    // No profile values: DXF, Standard, Millimeters, From PDF, merging off, 0, 0 and 1.
    {
        // The dialog keeps a reference to the section, so the section is declared first and
        // outlives it.
        Common::CWinRegKey section = profile.Section();
        ACAD_Select dialog(nullptr, section);
        EXPECT_TRUE(In<QRadioButton>(dialog, 1882)->isChecked());
        EXPECT_TRUE(In<QRadioButton>(dialog, 1184)->isChecked());
        EXPECT_TRUE(In<QRadioButton>(dialog, 1217)->isChecked());
        EXPECT_TRUE(In<QRadioButton>(dialog, 1231)->isChecked());
        EXPECT_FALSE(In<QCheckBox>(dialog, 1914)->isChecked());
        EXPECT_TRUE(In<QCheckBox>(dialog, 1147)->isChecked());
        EXPECT_EQ(In<QLineEdit>(dialog, 1915)->text(), "0.0");
        EXPECT_EQ(In<QLineEdit>(dialog, 1917)->text(), "0.0");
        EXPECT_EQ(In<QLineEdit>(dialog, 1918)->text(), "1.0");
        EXPECT_EQ(dialog.Choice().DxfKind(), 1);
    }
    // Stored values: 0 for the format is DWG, any other value DXF; 1 is RGB, zero width and
    // merging; 0 for the units is inches.
    struct Stored {
        std::int32_t dxf, rgb, mm, zero, merge;
        // The braces below fill isDwg, isRgbPalette, unitsMM, zeroWidthLines and mergeSegments in
        // that order. The format is the one flag with its sense turned round: bAcadDXF 0 expects
        // isDwg true.
        S_AcadChoice expected;
    };
    const Stored stored[] = {
        {0, 1, 0, 1, 1, {true, true, false, true, true}},
        {7, 2, 5, 0, 9, {false, false, true, false, false}},
    };
    for (const Stored& s : stored) {
        // The second row's 7, 2, 5, 0 and 9 stay in the profile after the loop, and the dialog
        // below starts from them.
        profile.Write(u"bAcadDXF", s.dxf);
        profile.Write(u"bAcadColorRGB", s.rgb);
        profile.Write(u"bAcadUnitsMM", s.mm);
        profile.Write(u"bZeroWidthForAcadLines", s.zero);
        profile.Write(u"bAcadMergeSegments", s.merge);
        Common::CWinRegKey section = profile.Section();
        const S_AcadChoice read = LoadAcadChoice(section);
        EXPECT_EQ(read.isDwg, s.expected.isDwg);
        EXPECT_EQ(read.isRgbPalette, s.expected.isRgbPalette);
        EXPECT_EQ(read.unitsMM, s.expected.unitsMM);
        EXPECT_EQ(read.zeroWidthLines, s.expected.zeroWidthLines);
        EXPECT_EQ(read.mergeSegments, s.expected.mergeSegments);
    }

    Common::CWinRegKey section = profile.Section();
    ACAD_Select dialog(nullptr, section);
    // A refused scale keeps the dialog open with its warning; nothing is stored.
    In<QLineEdit>(dialog, 1918)->setText(QStringLiteral("0"));
    // This DWG button stays checked after the refusal, so the next conversion gives DWG without
    // setting it again.
    In<QRadioButton>(dialog, 1888)->setChecked(true);
    // The answer is set before the click, because the warning opens and has to be closed while the
    // click is still running.
    responder.Answer(QStringLiteral("ok"));
    Convert(dialog);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(LastWarning().contains("The scale should not be less"))
        << LastWarning().toStdString();
    // The choice still says DXF although the DWG button is checked: the controls reach it only
    // once the numbers pass.
    EXPECT_FALSE(dialog.Choice().isDwg);
    // Converting without "Keep current settings as default" leaves the profile alone.
    In<QLineEdit>(dialog, 1918)->setText(QStringLiteral("2.5"));
    In<QLineEdit>(dialog, 1915)->setText(QStringLiteral("-100000000"));
    In<QRadioButton>(dialog, 1229)->setChecked(true);
    In<QCheckBox>(dialog, 1147)->setChecked(false);
    Convert(dialog);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.IsDwg());
    // DWG counts 3 and the standard palette adds 0; the stored palette value 2 was read as
    // standard.
    EXPECT_EQ(dialog.Choice().DxfKind(), 3);
    EXPECT_FALSE(dialog.Choice().unitsMM);
    EXPECT_EQ(dialog.Choice().scale, 2.5);
    EXPECT_EQ(dialog.Choice().insertX, -100000000.0);
    // A save writes only 0 or 1, so finding the raw 7 and 5 proves that nothing was written.
    EXPECT_EQ(profile.Read(u"bAcadDXF"), 7);
    EXPECT_EQ(profile.Read(u"bAcadUnitsMM"), 5);
    // With it checked, the five choices are written as 0 or 1.
    In<QCheckBox>(dialog, 1147)->setChecked(true);
    In<QRadioButton>(dialog, 1197)->setChecked(true);
    // The result is already Accepted from the conversion before, so this one is judged by what it
    // stores.
    Convert(dialog);
    EXPECT_EQ(profile.Read(u"bAcadDXF"), 0);
    EXPECT_EQ(profile.Read(u"bAcadColorRGB"), 1);
    EXPECT_EQ(profile.Read(u"bAcadUnitsMM"), 0);
    EXPECT_EQ(profile.Read(u"bZeroWidthForAcadLines"), 0);
    // The stored 9 was read as no merging, so saving turns it into 0.
    EXPECT_EQ(profile.Read(u"bAcadMergeSegments"), 0);
    // DWG counts 3 and the RGB palette adds 1.
    EXPECT_EQ(dialog.Choice().DxfKind(), 4);
}

TEST_F(ConversionDialogsTest, EachConvertButtonTellsItsChoiceAndCancelConvertsNothing) {
    struct Case {
        bool publisher;
        const char* answer;
        int result;
        int chosen;
    };
    // The answers are the buttons' object names in lower case. A refused dialog still reports
    // choice 0, the same as the first button, so the result has to be looked at before Chosen().
    const Case cases[] = {
        {false, "convertwriter", QDialog::Accepted, 0},
        {false, "convertimpress", QDialog::Accepted, 1},
        {false, "convertcalc", QDialog::Accepted, 2},
        {false, "cancel", QDialog::Rejected, 0},
        {false, "close", QDialog::Rejected, 0},
        {true, "convertstandard", QDialog::Accepted, 0},
        {true, "convertcustom", QDialog::Accepted, 1},
        {true, "cancel", QDialog::Rejected, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::unique_ptr<C_ConvertChoiceDialog> dialog;
        if (c.publisher) {
            dialog = std::make_unique<ConvertToPublisherDlg>(nullptr);
        } else {
            dialog = std::make_unique<C_OpenDocument_Selection_Dialog>(nullptr);
        }
        // Set before RunModal, which returns only when the dialog has ended.
        responder.Answer(QString::fromLatin1(c.answer));
        EXPECT_EQ(Ui::RunModal(*dialog), c.result);
        EXPECT_EQ(dialog->Chosen(), c.chosen);
    }
    // The texts as the dialog shows them, their runs of blanks kept.
    C_OpenDocument_Selection_Dialog dialog(nullptr);
    // Describe reads the dialog without running it, so no answer is needed here.
    const Ui::SeenDialog seen = Ui::ModalResponder::Describe(dialog);
    EXPECT_EQ(seen.title, "Convert to OpenOffice");
    EXPECT_TRUE(seen.texts.contains("Calc (ODS Spreadsheet)"));
    EXPECT_TRUE(seen.texts.contains("Convert PDF into the OpenOffice equivalent     of    a     "
                                    "Microsoft PowerPoint presentation."));
    EXPECT_EQ(dialog.ConvertButton(0).isDefault(), true);
}

} // namespace
} // namespace Vantrel::QST
