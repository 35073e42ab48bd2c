/*
 * Holds the frame, title and fonts common to the side panels. The constructor makes the title
 * label and colours, and the first OnInitDialogBar sets the fonts and calls SetUpControls.
 */
#include "app/shell/C_SidePanel.h"

#include "app/shell/ScreenMetrics.h"

#include <QLabel>
#include <QPalette>

namespace Vantrel::QST {

C_SidePanel::C_SidePanel(int index, std::uint16_t templateId, const QString& title, QWidget* parent)
    : QWidget(parent), index(index), templateId(templateId), titleLabel(new QLabel(title, this)) {
    setObjectName(QStringLiteral("panel%1").arg(templateId));
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(246, 245, 241));
    colours.setColor(QPalette::WindowText, QColor(40, 40, 38));
    setPalette(colours);
    titleLabel->setObjectName(QStringLiteral("panelTitle"));
    titleLabel->setGeometry(15, 2, 270, 18);
}

QString C_SidePanel::Title() const {
    return titleLabel->text();
}

bool C_SidePanel::OnInitDialogBar() {
    // This waits for a call after construction because a virtual call from the base constructor
    // would not reach a derived SetUpControls. The fonts are set first, so that an override can
    // already use them.
    if (initCount == 0) {
        // Height 16 pixels, extra bold; the control font is 8 points at the screen's scale.
        titleFont = QFont(QStringLiteral("Arial"));
        titleFont.setPixelSize(16);
        titleFont.setWeight(QFont::ExtraBold);
        titleLabel->setFont(titleFont);
        controlFont = QFont(QStringLiteral("Tahoma"));
        // At a scale of 1.25 this gives 10 points.
        controlFont.setPointSizeF(8.0 * DpiScale());
        SetUpControls();
    }
    ++initCount;
    return true;
}

} // namespace Vantrel::QST
