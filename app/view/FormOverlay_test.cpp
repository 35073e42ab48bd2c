/*
 * Opens a generated form PDF in the viewer, has the view draw its page and build the overlay, then
 * compares the controls with the field values and canvas rectangles expected at two zooms and
 * after a turn. The controls are picked by index, so the checks depend on the order in which they
 * are made. The number formatting is tested apart, without a view.
 */
#include "app/view/FormOverlay.h"

#include "app/view/C_PDF_View.h"
#include "app/view/testing/ViewerFixture.h"
#include "tests/fixtures/FormPdf.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace Vantrel::QST {
namespace {

class FormOverlayTest : public Testing::ViewerTest {};

// The controls sit at the widgets' rectangles at the view's zoom, follow a zoom change, go
// when the view is turned and come back when it is turned back.
TEST_F(FormOverlayTest, ControlsFollowThePageAndGoWhileTheViewIsTurned) {
    const std::filesystem::path file = folder / "form.pdf";
    Testing::WriteFormControlsPdf(file);
    C_PDF_View* view = Open(file);
    ASSERT_NE(view, nullptr);
    // Draws before it builds, and returns a copy of the pointer list; the test uses those pointers
    // only until the next build.
    const auto built = [view] {
        EXPECT_TRUE(view->EnsurePageDrawn());
        view->BuildFormOverlay();
        return view->FormOverlay().Controls();
    };
    for (const char16_t* zoom : {u"100", u"150"}) {
        view->SetZoomFromText(zoom);
        const std::vector<QWidget*> controls = built();
        // ASSERT rather than EXPECT, as the lines below index up to 8.
        ASSERT_EQ(controls.size(), 11u);
        const QRect name = view->CanvasRectOf({150, 72, 350, 92}).toRect();
        EXPECT_EQ(controls[0]->geometry(), name);
        EXPECT_EQ(qobject_cast<QLineEdit*>(controls[0])->text(), QStringLiteral("Ada Lovelace"));
        EXPECT_TRUE(qobject_cast<QLineEdit*>(controls[0])->isReadOnly());
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(controls[1])->toPlainText(),
                  QStringLiteral("First line\nSecond line"));
        EXPECT_TRUE(qobject_cast<QCheckBox*>(controls[3])->isChecked());
        EXPECT_FALSE(qobject_cast<QCheckBox*>(controls[4])->isChecked());
        EXPECT_TRUE(qobject_cast<QRadioButton*>(controls[6])->isChecked());
        EXPECT_EQ(controls[3]->size(), QSize(14, 13));
        // Centred on the widget (to a pixel: the box has even sides).
        EXPECT_LE(std::abs(controls[3]->geometry().center().x() -
                           view->CanvasRectOf({150, 248, 164, 262}).toRect().center().x()),
                  1);
        auto* combo = qobject_cast<QComboBox*>(controls[8]);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), QStringLiteral("Porto"));
        EXPECT_FALSE(combo->isEnabled());
    }
    // The two turns cancel out, so the second build finds the view upright and has to make all 11
    // controls again.
    view->Rotate(90);
    EXPECT_TRUE(built().empty());
    view->Rotate(-90);
    EXPECT_EQ(built().size(), 11u);
}

// Each text that stays as it is does so for another reason: abc yields no number, 0 is excluded by
// value, 12x leaves a rest and the empty text has nothing to parse.
TEST(FormOverlayText, ReadOnlyNumbersShowTwoDecimals) {
    EXPECT_EQ(C_FormOverlay::ReadOnlyText("3.5"), QStringLiteral("3.50"));
    EXPECT_EQ(C_FormOverlay::ReadOnlyText("abc"), QStringLiteral("abc"));
    EXPECT_EQ(C_FormOverlay::ReadOnlyText("0"), QStringLiteral("0"));
    EXPECT_EQ(C_FormOverlay::ReadOnlyText("12x"), QStringLiteral("12x"));
    EXPECT_EQ(C_FormOverlay::ReadOnlyText(""), QStringLiteral(""));
}

} // namespace
} // namespace Vantrel::QST
