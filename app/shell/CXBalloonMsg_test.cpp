/*
 * Drives the balloon through real key and mouse events sent to a line edit and checks when it
 * closes, what reaches the edit and how arguments are bounded. Closing is deferred to the event
 * loop, so Settle must run between an input and the check on Shown.
 */
#include "app/shell/CXBalloonMsg.h"

#include "platform/ui/testing/QtTestApplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace Vantrel::QST {
namespace {

// Runs the pending zero timers; the repeated rounds also reach events posted by earlier ones.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
}

// Which keys close the balloon, and which of them still reach the window.
TEST(CXBalloonMsgTest, KeysClicksAndBoundsCloseIt) {
    Testing::EnsureQtApplication();
    QWidget parent;
    auto* edit = new QLineEdit(&parent);
    parent.show();
    struct Case {
        Qt::Key key;
        bool closes;
        bool reachesTheWindow;
    };
    const Case cases[] = {
        {Qt::Key_Shift, false, true}, {Qt::Key_Control, false, true}, {Qt::Key_Escape, true, false},
        {Qt::Key_F5, true, false},    {Qt::Key_Down, true, false},    {Qt::Key_A, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.key);
        edit->clear();
        CXBalloonMsg::Show(&parent, QStringLiteral("STEP 2"), QStringLiteral("Click browse"), edit);
        ASSERT_NE(CXBalloonMsg::Shown(), nullptr);
        QTest::keyClick(edit, test.key);
        Settle();
        EXPECT_EQ(CXBalloonMsg::Shown() == nullptr, test.closes);
        // Only the A key types a character, so the edit must hold "a" for that case and not for
        // the others.
        EXPECT_EQ(edit->text() == QStringLiteral("a"), test.key == Qt::Key_A);
        // Shift and Control leave the balloon open, so it is removed here before the next case;
        // with none open this does nothing.
        CXBalloonMsg::Destroy();
        Settle();
    }
    CXBalloonMsg::Show(&parent, QStringLiteral("T"), QStringLiteral("x"), edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    Settle();
    EXPECT_EQ(CXBalloonMsg::Shown(), nullptr) << "a click closes it";
    // Nothing without a text, an anchor or a parent; long texts are cut.
    CXBalloonMsg::Show(&parent, QStringLiteral("T"), QString(), edit);
    CXBalloonMsg::Show(&parent, QStringLiteral("T"), QStringLiteral("x"), nullptr);
    // One check covers both calls: a balloon wrongly made by the first would survive the second,
    // which returns before it destroys anything.
    EXPECT_EQ(CXBalloonMsg::Shown(), nullptr);
    CXBalloonMsg::Show(&parent, QString(600, QLatin1Char('t')), QString(5000, QLatin1Char('x')),
                       edit);
    ASSERT_NE(CXBalloonMsg::Shown(), nullptr);
    // The labels are found by the object names the balloon gives them; 600 characters are cut to
    // 498 here and 5000 to 3998 below.
    EXPECT_EQ(CXBalloonMsg::Shown()->findChild<QLabel*>(QStringLiteral("title"))->text().size(),
              CXBalloonMsg::kMaxTitle);
    EXPECT_EQ(CXBalloonMsg::Shown()->findChild<QLabel*>(QStringLiteral("text"))->text().size(),
              CXBalloonMsg::kMaxText);
    CXBalloonMsg::Destroy();
    Settle();
}

} // namespace
} // namespace Vantrel::QST
