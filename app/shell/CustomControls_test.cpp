/*
 * Checks the custom controls by what they draw and by the state they keep. One test reads a pixel
 * of the rendered parent to tell whether a label lets the page through, and the other sends a
 * mouse press to the colour box while a modal responder answers the dialog. Both need the Qt
 * application before the first widget is made.
 */
#include "app/shell/CustomControls.h"

#include "platform/ui/ModalResponder.h"
#include "platform/ui/testing/QtTestApplication.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace Vantrel::QST {

namespace {

// A red parent with the control over its left part, drawn as the screen would show it.
template <class Control> QColor ColourBehind(Control& control, QWidget& parent) {
    parent.resize(200, 60);
    control.setGeometry(0, 0, 120, 40);
    const QImage shot = parent.grab().toImage();
    // The point lies inside the 120 by 40 control but near its lower right corner, clear of the
    // short text, so it shows background only.
    return shot.pixelColor(110, 35);
}

TEST(CustomControlsTest, TransparentControlsShowThePageUntilTheyHaveABackground) {
    Testing::EnsureQtApplication();
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette red = parent.palette();
    red.setColor(QPalette::Window, Qt::red);
    parent.setPalette(red);
    auto* label = new CStaticTrans(&parent);
    label->setText(QStringLiteral("x"));
    EXPECT_EQ(ColourBehind(*label, parent), QColor(Qt::red));
    label->SetColours(Qt::black, QColor(Qt::white));
    EXPECT_EQ(ColourBehind(*label, parent), QColor(Qt::white));
    label->SetColours(Qt::black, std::nullopt);
    EXPECT_EQ(ColourBehind(*label, parent), QColor(Qt::red));
}

TEST(CustomControlsTest, TheColourBoxOpensTheColourDialogAndKeepsItsColourOnCancel) {
    Testing::EnsureQtApplication();
    Ui::ModalResponder responder;
    Ui::SetModalResponder(&responder);
    CColorComboBox box;
    box.SetColour(QColor(10, 20, 30));
    box.resize(100, 24);
    // The answer is set before the press, since sendEvent returns only after the press has been
    // handled.
    responder.Answer(QStringLiteral("cancel"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&box, &press);
    ASSERT_EQ(responder.Seen().size(), 1U);
    EXPECT_EQ(box.Colour(), QColor(10, 20, 30));
    // Disabled, it paints in the default colours; enabled again, in its own.
    box.setEnabled(false);
    EXPECT_TRUE(box.styleSheet().isEmpty());
    box.setEnabled(true);
    // In hexadecimal 10, 20, 30 is 0a, 14, 1e: the colour set above.
    EXPECT_NE(box.styleSheet().indexOf(QStringLiteral("#0a141e")), -1);
    Ui::SetModalResponder(nullptr);
}

} // namespace

} // namespace Vantrel::QST
