/*
 * Checks the arithmetic that turns points and dialog units into pixels, then applies the scaler to
 * a small two-control dialog. The dialog tests create the controls first, because an absent
 * control halts the layout. Expected geometry is computed with the same conversion function that
 * is pinned to fixed numbers here, so it holds for whatever metrics the installed font has.
 */
#include "platform/ui/CDialogFontScaler.h"

#include "platform/ui/testing/QtTestApplication.h"

#include <QDialog>
#include <QFontMetrics>

#include <array>
#include <gtest/gtest.h>

namespace Vantrel::Ui {
namespace {

TEST(CDialogFontScalerTest, FontHeightsAtTheirDpi) {
    struct Case {
        int points;
        double dpi;
        int pixels;
    };
    // 8 x 96 / 72 = 10.67 and 10 x 96 / 72 = 13.33, each plus 0.5 and truncated.
    constexpr Case kCases[] = {{8, 96.0, 11}, {10, 96.0, 13},  {8, 120.0, 13},
                               {9, 96.0, 12}, {12, 144.0, 24}, {0, 96.0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(FontPixelHeight(c.points, c.dpi), c.pixels);
    }
}

TEST(CDialogFontScalerTest, BaseUnitsAndDialogUnits) {
    // 52 letters 312 pixels wide: (312 / 26 + 1) / 2 = 6.
    const DialogBaseUnits units = BaseUnitsFor(312, 13);
    EXPECT_EQ(units.x, 6);
    // The position rounds to the nearest pixel: 9 x 6 / 4 = 13.5 gives 14 and 6 x 13 / 8 = 9.75
    // gives 10.
    EXPECT_EQ(units.y, 13);
    // 206 x 21 units: 206 x 6 / 4 = 309, 21 x 13 / 8 = 34.125.
    EXPECT_EQ(DialogUnitsToPixels(units, 9, 6, 206, 21), QRect(14, 10, 309, 34));
}

constexpr std::array<DialogItem, 2> kItems{{
    {1055, ControlKind::Static, u"Label", 9, 6, 136, 9},
    {1, ControlKind::DefaultButton, u"&OK", 135, 42, 51, 16},
}};
// Ten points at 96 dpi make the 13 pixels expected below. The template refers to kItems through a
// span, so the array has to outlive it.
constexpr DialogTemplate kTemplate{900, u"Test", 191, 63, u"Tahoma", 10, 400, false, kItems};

TEST(CDialogFontScalerTest, LaysTheDialogOutAndRestoresItsFonts) {
    Testing::EnsureQtApplication();
    QDialog dialog;
    CreateDialogControls(dialog, kTemplate);
    QWidget* label = FindControl(dialog, 1055);
    ASSERT_NE(label, nullptr);
    const QFont before = label->font();

    CDialogFontScaler scaler;
    scaler.Restore(); // never applied: nothing happens
    scaler.Apply(dialog, kTemplate, 96.0);
    scaler.Apply(dialog, kTemplate, 96.0); // applying again restores first
    ASSERT_TRUE(scaler.IsApplied());
    EXPECT_EQ(scaler.Font().pixelSize(), 13);
    const DialogBaseUnits units = scaler.BaseUnits();
    const QFontMetrics metrics(scaler.Font());
    EXPECT_EQ(units.y, metrics.height());
    EXPECT_EQ(dialog.size(), DialogUnitsToPixels(units, 0, 0, 191, 63).size());
    EXPECT_EQ(FindControl(dialog, 1)->geometry(), DialogUnitsToPixels(units, 135, 42, 51, 16));
    EXPECT_EQ(label->font().pixelSize(), 13);

    scaler.Restore();
    EXPECT_FALSE(scaler.IsApplied());
    // QFont keeps its size in points or in pixels and reports -1 for the other, so both are
    // compared.
    EXPECT_EQ(label->font().family(), before.family());
    EXPECT_EQ(label->font().pointSizeF(), before.pointSizeF());
    EXPECT_EQ(label->font().pixelSize(), before.pixelSize());
    // With this flag cleared the label inherits its font again; equal values alone would not show
    // that.
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetFont));
}

TEST(CDialogFontScalerTest, AMissingControlStopsTheLayoutOfTheRest) {
    Testing::EnsureQtApplication();
    QDialog dialog;
    CreateDialogControls(dialog, kTemplate);
    // The label stands first in kItems, so the button comes after the gap in template order.
    delete FindControl(dialog, 1055);
    QWidget* button = FindControl(dialog, 1);
    const QRect before = button->geometry();
    CDialogFontScaler scaler;
    scaler.Apply(dialog, kTemplate, 96.0);
    EXPECT_EQ(button->geometry(), before);
    EXPECT_FALSE(button->testAttribute(Qt::WA_SetFont));
}

} // namespace
} // namespace Vantrel::Ui
