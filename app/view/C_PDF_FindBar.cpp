/*
 * Builds the find strip and turns its buttons and keys into calls of three callbacks; it does no
 * searching itself. The same search request can come from a button, from Enter in the text box or
 * from F3, and each ends in onFind with a direction. Closing by button or by Esc hides the strip
 * first and then calls onClose. The owner sets the callbacks after construction, and one left
 * empty is skipped.
 */
#include "app/view/C_PDF_FindBar.h"

#include "app/shell/ShellStrings.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Vantrel::QST {

C_PDF_FindBar::C_PDF_FindBar(QWidget* parent)
    : QWidget(parent), text(new QLineEdit(this)),
      previous(new QPushButton(LoadResourceText(kStrFindPrevious), this)),
      next(new QPushButton(LoadResourceText(kStrFindNext), this)),
      caseBox(new QCheckBox(LoadResourceText(kStrCaseSensitive).remove(QLatin1Char('&')), this)) {
    setObjectName(QStringLiteral("FindBar"));
    text->setObjectName(QStringLiteral("FindText"));
    previous->setObjectName(QStringLiteral("FindPrevious"));
    next->setObjectName(QStringLiteral("FindNext"));
    caseBox->setObjectName(QStringLiteral("FindCase"));
    // Needs no member, since only the connection below uses it; like the other controls it is
    // deleted with its parent, the strip.
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("FindClose"));
    close->setText(QStringLiteral("\u00D7"));
    close->setAutoRaise(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(new QLabel(LoadResourceText(kStrFindLabel), this));
    // The stretch of 1 gives the text box all spare width; the other controls have none.
    layout->addWidget(text, 1);
    layout->addWidget(previous);
    layout->addWidget(next);
    layout->addWidget(caseBox);
    layout->addWidget(close);
    text->setMinimumWidth(160);
    // The lambdas below copy this one, as it is gone when the constructor ends. onFind is tested
    // at each call, because calling an empty std::function throws.
    const auto tell = [this](SearchDirection direction) {
        if (onFind) {
            onFind(direction);
        }
    };
    connect(previous, &QPushButton::clicked, this, [tell] { tell(SearchDirection::Backward); });
    connect(next, &QPushButton::clicked, this, [tell] { tell(SearchDirection::Forward); });
    connect(text, &QLineEdit::returnPressed, this, [tell] {
        // returnPressed carries no modifiers, so Shift is read from the application's keyboard
        // state.
        tell((QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0
                 ? SearchDirection::Backward
                 : SearchDirection::Forward);
    });
    // toggled also fires when code changes the box through CaseBox(), so onCaseChanged is not
    // limited to clicks.
    connect(caseBox, &QCheckBox::toggled, this, [this](bool on) {
        if (onCaseChanged) {
            onCaseChanged(on);
        }
    });
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        if (onClose) {
            onClose();
        }
    });
}

void C_PDF_FindBar::Open() {
    show();
    text->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it and Enter searches for it again.
    text->selectAll();
}

bool C_PDF_FindBar::event(QEvent* event) {
    // F3 and Shift+F3 are the strip's own keys while it has the focus: they search on, they do
    // not reach the window's menu keys.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        // Qt sends this event before it looks for a matching shortcut. Accepting it makes F3
        // arrive as an ordinary key press, which keyPressEvent then handles.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

// Gets the keys that the focused child leaves unhandled. Enter in the text box is dealt with by
// returnPressed above.
void C_PDF_FindBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_F3) {
        if (onFind) {
            onFind((event->modifiers() & Qt::ShiftModifier) != 0 ? SearchDirection::Backward
                                                                 : SearchDirection::Forward);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        hide();
        if (onClose) {
            onClose();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace Vantrel::QST
