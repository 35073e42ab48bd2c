/*
 * Builds the footer toolbar and shows the page, page count and zoom text that other code writes
 * into it. The constructor adds the items from left to right, ties each button to a command number
 * through the binder, and finishes with the setters that callers use later, so the empty state has
 * one definition. The setters store or display what they are given; page and count are not checked
 * against each other.
 */
#include "app/shell/C_Drovel_FooterBar.h"

#include "app/shell/ScreenMetrics.h"
#include "app/shell/ShellBarLook.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellPalette.h"
#include "app/shell/ShellStrings.h"
#include "app/shell/ZoomChoices.h"
#include "platform/ui/CommandBinder.h"

#include <QAction>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

namespace Vantrel::QST {

namespace {

// The scale is read when the font is made, so a later change does not reach the bar. At a scale of
// 1.25, 10 points become 12.5.
QFont FooterFont(double points) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(points * DpiScale());
    return font;
}

} // namespace

C_Drovel_FooterBar::C_Drovel_FooterBar(QWidget* parent, Ui::CommandBinder& binder)
    : QToolBar(parent), zoomBox(new QComboBox(this)), pageBox(new QLineEdit(this)),
      countLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("FooterBar"));
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(18, 18));
    ApplyBarLook(*this);
    ApplyFieldLook(*zoomBox);
    ApplyFieldLook(*pageBox);

    AddButton(binder, Command::kZoomIn, GlyphIcon(QStringLiteral("+"), ShellPalette::kLightText),
              QStringLiteral("Zoom In"));
    AddButton(binder, Command::kZoomOut,
              GlyphIcon(QStringLiteral("\u2212"), ShellPalette::kLightText),
              QStringLiteral("Zoom Out"));
    zoomBox->setObjectName(QStringLiteral("ctl%1").arg(Command::kZoomBox));
    // Editable so that the box can show a zoom that is not in its list, which SetFooterZoomText
    // relies on.
    zoomBox->setEditable(true);
    zoomBox->setFont(FooterFont(9.4));
    zoomBox->addItems(ZoomChoices());
    // If the list lacks this text, findText gives -1 and the box starts with no entry selected.
    zoomBox->setCurrentIndex(zoomBox->findText(LoadResourceText(kStrActualSize)));
    zoomBox->setMinimumWidth(100);
    addWidget(zoomBox);
    addSeparator();

    AddButton(binder, Command::kFirstPage, ShellIcon(IconId::PageFirst),
              QStringLiteral("First Page"));
    AddButton(binder, Command::kPreviousPage, ShellIcon(IconId::PagePrevious),
              QStringLiteral("Previous Page"));
    pageBox->setObjectName(QStringLiteral("ctl%1").arg(Command::kPageBox));
    pageBox->setFixedWidth(50);
    pageBox->setAlignment(Qt::AlignRight);
    // Restricts what can be typed only; text set from code is not validated, so
    // SetFooterCurrentPage can still empty the box. The box owns the validator.
    pageBox->setValidator(new QIntValidator(0, 999999, pageBox));
    pageBox->setFont(FooterFont(10.0));
    addWidget(pageBox);
    countLabel->setObjectName(QStringLiteral("ctl2033"));
    countLabel->setFont(FooterFont(10.0));
    countLabel->setMinimumWidth(45);
    addWidget(countLabel);
    AddButton(binder, Command::kNextPage, ShellIcon(IconId::PageNext), QStringLiteral("Next Page"));
    AddButton(binder, Command::kLastPage, ShellIcon(IconId::PageLast), QStringLiteral("Last Page"));
    addSeparator();
    AddButton(binder, Command::kRotateClockwise,
              GlyphIcon(QStringLiteral("\u21bb"), ShellPalette::kLightText),
              QStringLiteral("Rotate Clockwise"));
    AddButton(binder, Command::kRotateCounterclockwise,
              GlyphIcon(QStringLiteral("\u21ba"), ShellPalette::kLightText),
              QStringLiteral("Rotate Counterclockwise"));

    // These calls need the box and label set up above.
    SetFooterPageCount(0);
    SetFooterCurrentPage(0);
    EnableDocumentControls(false);
}

void C_Drovel_FooterBar::paintEvent(QPaintEvent* /*event*/) {
    // The base class is not called, so the style's own toolbar background is not drawn; the
    // buttons and boxes are separate widgets and paint themselves.
    PaintFlatBar(*this);
}

void C_Drovel_FooterBar::AddButton(Ui::CommandBinder& binder,
                                   std::uint32_t command,
                                   const QIcon& icon,
                                   const QString& tip) {
    QAction* action = addAction(icon, tip);
    action->setObjectName(QStringLiteral("cmd%1").arg(command));
    binder.BindAction(action, command);
}

void C_Drovel_FooterBar::SetFooterPageCount(std::int32_t count) {
    pageCount = count;
    // A count of 12 reads "/ 12" after the leading spaces. Zero or less leaves the bare slash,
    // while pageCount keeps the number as given.
    countLabel->setText(count > 0 ? QStringLiteral("  / %1").arg(count) : QStringLiteral("  / "));
}

void C_Drovel_FooterBar::SetFooterCurrentPage(std::int32_t page) {
    currentPage = page;
    // Pages count from 1 here: zero or a negative number empties the box.
    pageBox->setText(page > 0 ? QString::number(page) : QString());
}

void C_Drovel_FooterBar::SetFooterZoomText(const QString& text) {
    // This match ignores case, so text that differs from an entry only in case still selects it,
    // and the entry's spelling is shown.
    const int index = zoomBox->findText(text, Qt::MatchFixedString);
    if (index >= 0) {
        if (zoomBox->currentIndex() != index) {
            zoomBox->setCurrentIndex(index);
        }
        // Typing in the box can change its text while the index stays put. If the entry "100%" is
        // selected and someone has typed "13", selecting it again would do nothing, so the entry's
        // text is written back.
        if (zoomBox->currentText() != text) {
            zoomBox->setEditText(zoomBox->itemText(index));
        }
        return;
    }
    // Only the edit text changes; the current index still points at the entry chosen before.
    zoomBox->setEditText(text);
}

void C_Drovel_FooterBar::EnableDocumentControls(bool on) {
    // The buttons are not touched here; they were handed to the binder with their commands.
    pageBox->setEnabled(on);
    zoomBox->setEnabled(on);
}

} // namespace Vantrel::QST
