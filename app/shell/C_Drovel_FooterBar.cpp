#include "app/shell/C_Drovel_FooterBar.h"

#include "app/shell/ScreenMetrics.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellPalette.h"
#include "app/shell/ShellStrings.h"
#include "platform/ui/CommandBinder.h"

#include <QAction>
#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace Vantrel::QST {

namespace {

constexpr const char* kZoomEntries[] = {"400%",   "300%", "200%",   "150%", "125%",  "100%", "75%",
                                        "66.67%", "50%",  "33.33%", "25%",  "12.5%", "5%"};

// A small glyph drawn on the bar's colour, for the buttons that have no picture of their own.
QIcon GlyphIcon(const QString& glyph) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(ShellPalette::kLightText);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    painter.end();
    return QIcon(pixmap);
}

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
    setStyleSheet(QStringLiteral("QToolBar#FooterBar { background: %1; border: 0; padding: 2px; }"
                                 "QToolButton:hover { background: %2; }"
                                 "QLabel { color: %3; }")
                      .arg(ShellPalette::kBarBackground.name(), ShellPalette::kHoverFill.name(),
                           ShellPalette::kLightText.name()));

    AddButton(binder, Command::kZoomIn, GlyphIcon(QStringLiteral("+")), QStringLiteral("Zoom In"));
    AddButton(binder, Command::kZoomOut, GlyphIcon(QStringLiteral("\u2212")),
              QStringLiteral("Zoom Out"));
    zoomBox->setObjectName(QStringLiteral("ctl%1").arg(Command::kZoomBox));
    zoomBox->setEditable(true);
    zoomBox->setFont(FooterFont(9.4));
    for (const char* entry : kZoomEntries) {
        zoomBox->addItem(QString::fromLatin1(entry));
    }
    for (const std::uint32_t id : {kStrActualSize, kStrFitPage, kStrFitWidth}) {
        zoomBox->addItem(LoadResourceText(id));
    }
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
    AddButton(binder, Command::kRotateClockwise, GlyphIcon(QStringLiteral("\u21bb")),
              QStringLiteral("Rotate Clockwise"));
    AddButton(binder, Command::kRotateCounterclockwise, GlyphIcon(QStringLiteral("\u21ba")),
              QStringLiteral("Rotate Counterclockwise"));

    SetFooterPageCount(0);
    SetFooterCurrentPage(0);
    EnableDocumentControls(false);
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
    countLabel->setText(count > 0 ? QStringLiteral("  / %1").arg(count) : QStringLiteral("  / "));
}

void C_Drovel_FooterBar::SetFooterCurrentPage(std::int32_t page) {
    currentPage = page;
    pageBox->setText(page > 0 ? QString::number(page) : QString());
}

void C_Drovel_FooterBar::SetFooterZoomText(const QString& text) {
    const int index = zoomBox->findText(text, Qt::MatchFixedString);
    if (index >= 0) {
        if (zoomBox->currentIndex() != index) {
            zoomBox->setCurrentIndex(index);
        }
        if (zoomBox->currentText() != text) {
            zoomBox->setEditText(zoomBox->itemText(index));
        }
        return;
    }
    zoomBox->setEditText(text);
}

void C_Drovel_FooterBar::EnableDocumentControls(bool on) {
    pageBox->setEnabled(on);
    zoomBox->setEnabled(on);
}

} // namespace Vantrel::QST
