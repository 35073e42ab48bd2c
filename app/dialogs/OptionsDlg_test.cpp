/*
 * Checks the options dialog as a user drives it: the tests find controls by their "ctl<id>" names,
 * type or click, and then compare the ConversionOptions the dialog was given. The fixture sets a
 * German number locale, so that a reading that followed the locale would show up, and installs a
 * responder that answers the message boxes. Answers are given before the call that raises the box,
 * because the call does not return until the box is closed. The last test goes through the
 * process-wide options and the test profile over two program starts, and resets the global at its
 * end.
 */
#include "app/dialogs/OptionsDlg.h"

#include "app/dialogs/OptionNumbers.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/testing/ShellTestProfile.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <clocale>
#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// Shared set-up of the dialog tests. Locale, default QLocale and modal responder are all
// process-wide, so TearDown has to undo each of them for the tests that follow.
class OptionsDlgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Testing::EnsureQtApplication();
        Ui::SetModalResponder(&responder);
        profile.NoSplash();
        // A German user: numbers written with a decimal comma everywhere but in our dialog.
        previousLocale = std::setlocale(LC_NUMERIC, nullptr);
        // Where this locale is not installed, setlocale returns null and changes nothing; the
        // QLocale default below is German in either case.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override {
        std::setlocale(LC_NUMERIC, previousLocale.c_str());
        QLocale::setDefault(QLocale::c());
        // The responder is a member of this fixture, so the global pointer to it is cleared before
        // it is destroyed.
        Ui::SetModalResponder(nullptr);
    }

    // Looks the control up by object name at any depth below the dialog. A missing or differently
    // typed control is reported with its id, but the test runs on, since ASSERT cannot be used in
    // a function that returns a value.
    template <typename Control> Control* In(OptionsDlg& dialog, int id) {
        auto* control = dialog.findChild<Control*>(QStringLiteral("ctl%1").arg(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }

    Ui::ModalResponder responder;
    Testing::ShellTestProfile profile;
    // A copy of the name, because a later setlocale call may overwrite the text its earlier result
    // points to.
    std::string previousLocale;
};

// A plain TEST, so the fixture's German locale is not set here; "2,5" is tried again under it in
// the range test below.
TEST(OptionNumbersTest, OneFiniteNumberWithoutTheLocale) {
    EXPECT_EQ(ReadOptionNumber(" 2.5 "), 2.5);
    EXPECT_EQ(ReadOptionNumber("-0.25"), -0.25);
    EXPECT_EQ(ReadOptionNumber("1e1"), 10.0);
    // The refusals cover empty and blank text, a decimal comma, values that are not finite, an
    // overflow of double (1e999), trailing characters and a leading plus sign.
    for (const char* refused :
         {"", "  ", "2,5", "nan", "inf", "-inf", "1e999", "2.5x", "+1", "x"}) {
        EXPECT_EQ(ReadOptionNumber(refused), std::nullopt) << refused;
    }
    EXPECT_EQ(ReadOptionInteger(" 40 "), 40);
    // A fraction is refused for an integer, not cut down to 4.
    EXPECT_EQ(ReadOptionInteger("4.5"), std::nullopt);
    EXPECT_EQ(FormatOptionNumber(0.5, 2), "0.50");
}

// Each typed value against its one range; a refused one keeps the dialog open, shows its
// warning and changes no option at all.
TEST_F(OptionsDlgTest, TypedValuesAreCheckedAgainstTheirRanges) {
    // One typed text for one edit. The member pointer names the option to compare with `expected`;
    // it is null for refused texts and where only the acceptance is checked.
    struct Case {
        int edit;
        const char* text;
        bool accepted;
        std::int32_t ConversionOptions::*member;
        std::int32_t expected;
    };
    using O = ConversionOptions;
    // The column width is typed in inches and kept in 1/1440 inch: 2.5 gives 3600, and the limits
    // 1 and 3 give 1440 and 4320. The header and footer values are kept in 1/72 inch, so 0.5 gives
    // 36 and 1 gives 72. The font size is stored as typed.
    const Case cases[] = {
        {1094, "2.5", true, &O::ColumnParagraphMinWidth, 3600},
        {1094, "1", true, &O::ColumnParagraphMinWidth, 1440},
        {1094, "3", true, &O::ColumnParagraphMinWidth, 4320},
        {1094, "3.01", false, nullptr, 0}, // start-up accepts no more than 3 inches
        {1094, "0.99", false, nullptr, 0},
        {1094, "2,5", false, nullptr, 0},
        {1094, "nan", false, nullptr, 0},
        {1094, "inf", false, nullptr, 0},
        {1094, "", false, nullptr, 0},
        {1325, "0.5", true, &O::iHeader, 36},
        {1325, "1.01", false, nullptr, 0},
        {1405, "1", true, &O::iFooter, 72},
        {1405, "-0.01", false, nullptr, 0},
        {1881, " 40 ", true, &O::iMaxHeadFootFontSz, 40},
        {1881, "41", false, nullptr, 0},
        {1881, "4", false, nullptr, 0},
        {1881, "20.5", false, nullptr, 0},
        {1076, "1.00", true, nullptr, 0},
        {1076, "1.01", false, nullptr, 0},
        {1076, "-0.01", false, nullptr, 0},
        {1076, "abc", false, nullptr, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.edit) + " '" + test.text + "'");
        ConversionOptions options;
        options.bHeader = true;
        options.bFooter = true;
        // Taken after the two flags are set, so the comparison below sees only what ApplyAll does.
        const ConversionOptions before = options;
        OptionsDlg dialog(nullptr, options, {});
        In<QLineEdit>(dialog, test.edit)->setText(QString::fromUtf8(test.text));
        // All cases share one responder, so the warning is counted from here and not from zero.
        const std::size_t seen = responder.Seen().size();
        if (!test.accepted) {
            responder.Answer(QStringLiteral("ok")); // the warning's
        }
        EXPECT_EQ(dialog.ApplyAll(), test.accepted);
        if (!test.accepted) {
            // The whole set is compared, not just the typed member, so a refused value that let
            // other controls' values through would fail here.
            EXPECT_EQ(options, before);
            // ASSERT, because the next line reads the last entry and must not take one left by an
            // earlier case.
            ASSERT_EQ(responder.Seen().size(), seen + 1) << "one warning";
            EXPECT_EQ(responder.Seen().back().title, QStringLiteral("Warning"));
        } else if (test.member != nullptr) {
            EXPECT_EQ(options.*test.member, test.expected);
        }
    }
}

// Cancel gives back every value found at opening, also after Apply-like steps and "Restore
// Standard"; OK without a change changes nothing (the vector-graphics box and the graphics
// detection included).
TEST_F(OptionsDlgTest, CancelRestoresAndOkWithoutChangeKeepsEverything) {
    // The three options behind the graphics detection and background controls, in combinations
    // that must survive a trip through the controls unchanged.
    struct Case {
        const char* name;
        bool smartVector;
        bool imagesBackground;
        bool linesToRtf;
    };
    const Case cases[] = {
        {"auto detect", true, true, true},
        {"manual, images and lines", false, true, true},
        {"manual, lines off", false, false, false},
        {"manual, images only", false, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ConversionOptions options;
        options.bSmartVectGr = test.smartVector;
        options.bImagesToBkgrnd = test.imagesBackground;
        options.bLinesToRTF = test.linesToRtf;
        // 60 is not the standard value (125, as checked below), so both the effect of "Restore
        // Standard" and its undoing by Cancel can be seen.
        options.DEFAULT_CONVERSION_FACTOR_DX = 60;
        options.WordPrintMarginsValue = 0.25;
        RepairConversionOptions(options);
        // The snapshot follows the repair, so whatever the repair alters belongs to the starting
        // values and is not taken for a change by the dialog.
        const ConversionOptions before = options;
        {
            OptionsDlg dialog(nullptr, options, {});
            dialog.accept();
            EXPECT_EQ(options, before) << "OK without a change";
        }
        {
            // A second dialog, because the values Cancel returns to are those found at
            // construction. The options equal `before` again at this point.
            OptionsDlg dialog(nullptr, options, {});
            In<QCheckBox>(dialog, 1080)->click();
            ASSERT_TRUE(dialog.ApplyAll());
            EXPECT_NE(options, before);
            dialog.RestoreStandard();
            // "Restore Standard" has to reach both sides: the option here, and the radio button
            // that shows it on the next line.
            EXPECT_EQ(options.DEFAULT_CONVERSION_FACTOR_DX, 125);
            EXPECT_TRUE(In<QRadioButton>(dialog, 1083)->isChecked());
            dialog.reject();
            // Cancel has two writes to undo, ApplyAll's and RestoreStandard's, so going back only
            // to the last applied values would fail.
            EXPECT_EQ(options, before) << "Cancel";
        }
    }
}

TEST_F(OptionsDlgTest, LaterChangesAreToldOnlyWithOpenDocuments) {
    // With no open document the change is applied silently; with one, a single message names the
    // changed captions.
    for (const int open : {0, 1}) {
        ConversionOptions options;
        OptionsDlg dialog(nullptr, options, {[open] { return open; }, {}});
        // Two boxes are toggled so that the joining of captions with "and" is tested too.
        In<QCheckBox>(dialog, 1080)->click();
        In<QCheckBox>(dialog, 1104)->click();
        const std::size_t seen = responder.Seen().size();
        if (open == 1) {
            responder.Answer(QStringLiteral("ok"));
        }
        ASSERT_TRUE(dialog.ApplyAll());
        // The loop value is also the number of new messages expected: none for 0, one for 1.
        ASSERT_EQ(responder.Seen().size(), seen + static_cast<std::size_t>(open));
        if (open == 1) {
            // simplified() turns line breaks and runs of spaces into single spaces, so the match
            // does not depend on how the message is wrapped. The captions keep their "&" marks.
            EXPECT_TRUE(responder.Seen().back().texts.join(' ').simplified().contains(
                QStringLiteral("Changes in Auto-Spacing between &words and &Retain Problematic "
                               "Font Names from the PDF will take effect")))
                << responder.Seen().back().texts.join(' ').toStdString();
        }
    }
}

// "Set as Default", then a new start of the program: every written value comes back, and
// the OCR mode is the one stored before (it is this run's only).
TEST_F(OptionsDlgTest, SetAsDefaultSurvivesANewStart) {
    // Stored before the first start, so that this start reads 3 and the test can later tell it
    // from the 2 chosen in the dialog.
    profile.Write(u"OCR_mode", 3);
    ConversionOptions expected;
    {
        // The scope ends the first program before the second is made; inside it the dialog,
        // declared later, is destroyed first.
        C_QST_Application first;
        ASSERT_TRUE(first.InitInstance());
        ASSERT_EQ(g_conversionOptions.OCR_mode, 3);
        // Owned here: the dialog goes before the frame does.
        OptionsDlg dialog(nullptr, g_conversionOptions, {});
        In<QCheckBox>(dialog, 1110)->click(); // OCR spacing off
        In<QCheckBox>(dialog, 1091)->click(); // dollar sign kept
        In<QRadioButton>(dialog, 1084)->click();
        In<QRadioButton>(dialog, 1176)->click();
        // Index 1 of the combo stands for mode 2, as the check after StoreAll shows.
        In<QComboBox>(dialog, 1179)->setCurrentIndex(1);
        // Set, not clicked: the box ends up clear whatever state it was loaded with.
        In<QCheckBox>(dialog, 1323)->setChecked(false);
        In<QLineEdit>(dialog, 1076)->setText(QStringLiteral("0.5"));
        In<QLineEdit>(dialog, 1094)->setText(QStringLiteral("2.5"));
        In<QCheckBox>(dialog, 1222)->click(); // one method for every conversion
        In<QRadioButton>(dialog, 1230)->click();
        ASSERT_TRUE(dialog.StoreAll());
        EXPECT_EQ(g_conversionOptions.OCR_mode, 2) << "applied to this run";
        expected = g_conversionOptions;
        first.ExitInstance();
    }
    // Wiped, so that the values seen after the second start can only have come from the profile.
    g_conversionOptions = ConversionOptions{};
    C_QST_Application second;
    ASSERT_TRUE(second.InitInstance());
    // The one planned difference: `expected` was copied while this run used mode 2, but the
    // profile keeps 3.
    expected.OCR_mode = 3;
    EXPECT_EQ(g_conversionOptions, expected);
    // `expected` was itself read from the options, so a control that had no effect would match on
    // both sides. These literal values prove that the clicks and texts arrived; 2.5 inches is 3600
    // again.
    EXPECT_FALSE(g_conversionOptions.bForceSpacesForOCR);
    EXPECT_EQ(g_conversionOptions.WordPrintMarginsValue, 0.5);
    EXPECT_EQ(g_conversionOptions.ColumnParagraphMinWidth, 3600);
    EXPECT_EQ(g_conversionOptions.DefaultWordConversionMethod, 3);
    EXPECT_TRUE(g_conversionOptions.DoNotShowWordConversionMethodDialog);
    second.ExitInstance();
    // Later tests in the same process start from default options.
    g_conversionOptions = ConversionOptions{};
}

} // namespace
} // namespace Vantrel::QST
