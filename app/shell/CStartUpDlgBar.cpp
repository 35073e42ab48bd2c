#include "app/shell/CStartUpDlgBar.h"

#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "platform/ui/CommandBinder.h"
#include "platform/ui/StringTable.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace Vantrel::QST {

namespace {

struct Text {
    std::uint16_t id;
    std::u16string_view text;
    int x, y, w, h;
    bool title; // in the title font, else the control font
};

// Positions in pixels at 96 dpi.
constexpr std::array<Text, 13> kTexts{{
    {1970, u"Welcome! Thanks for choosing QST", 14, 33, 269, 21, true},
    {1971, u"Here's some Key Tips to get you Started:", 14, 57, 275, 18, true},
    {1972, u"Converting a PDF", 15, 96, 209, 18, true},
    {1973, u"1. Open PDF", 15, 127, 63, 13, false},
    {1974, u"2. Select Conversion Type", 15, 151, 128, 13, false},
    {1975, u"3. Set your options using the sidebar", 15, 176, 179, 13, false},
    {1976, u"Creating a PDF", 15, 210, 209, 18, true},
    {1977, u"1. Click on Create PDF", 15, 236, 108, 13, false},
    {1978, u"2. Browse and select file you want to turn to PDF", 15, 260, 237, 13, false},
    {1979, u"3. Once PDF is created, it will show in the main window", 15, 284, 264, 13, false},
    {1980, u"Editing a PDF", 15, 319, 209, 16, true},
    {1981, u"1. Click on Edit PDF", 15, 349, 93, 13, false},
    {1982, u"2. Use sidebar to select Edit PDF Options", 15, 375, 198, 13, false},
}};

struct Picture {
    std::uint32_t command;
    IconId icon;
    int x, y, w, h;
};

constexpr std::array<Picture, 4> kPictures{{
    {Command::kTipsOpen, IconId::Open, 86, 119, 33, 29},
    {Command::kTipsConvert, IconId::Word, 159, 146, 135, 32},
    {Command::kTipsCreate, IconId::CreatePdf, 138, 229, 34, 33},
    {Command::kTipsEdit, IconId::EditPdf, 123, 335, 38, 38},
}};

struct Separator {
    std::uint16_t id;
    int x, y, w;
    QColor colour;
};

const std::array<Separator, 4> kSeparators{{
    {2024, 0, 20, 320, QColor(89, 88, 83)},
    {1983, 5, 81, 290, QColor(240, 140, 40)},
    {2009, 5, 195, 290, QColor(200, 198, 190)},
    {2008, 5, 306, 290, QColor(200, 198, 190)},
}};

// Text sizes are the panel's own; a wider substitute font gets the room up to the panel edge.
constexpr int kTextRightEdge = C_SidePanel::kWidth - 6;

// The font, at a smaller pixel size when the text is wider than the room (not below 11
// pixels). The size is estimated from one measurement, as widths grow with the size, and
// checked once: each size tried costs a font engine of its own.
QFont FittedFont(QFont font, const QString& text, int room) {
    constexpr int kSmallest = 11;
    const int pixels = font.pixelSize();
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width <= room || pixels <= kSmallest || width <= 0) {
        return font;
    }
    int fitted = std::max(kSmallest, pixels * room / width);
    font.setPixelSize(fitted);
    if (fitted > kSmallest && QFontMetrics(font).horizontalAdvance(text) > room) {
        font.setPixelSize(fitted - 1);
    }
    return font;
}

} // namespace

CStartUpDlgBar::CStartUpDlgBar(Ui::CommandBinder& binder, QWidget* parent)
    : C_SidePanel(0, 510, QStringLiteral("Quick Start Tips"), parent), binder(binder) {}

void CStartUpDlgBar::SetUpControls() {
    for (const Separator& line : kSeparators) {
        auto* separator = new QFrame(this);
        separator->setObjectName(QStringLiteral("ctl%1").arg(line.id));
        separator->setGeometry(line.x, line.y, line.w, 4);
        separator->setAutoFillBackground(true);
        QPalette colours = separator->palette();
        colours.setColor(QPalette::Window, line.colour);
        separator->setPalette(colours);
    }
    for (const Text& text : kTexts) {
        auto* label = new QLabel(Ui::ToQString(text.text), this);
        label->setObjectName(QStringLiteral("ctl%1").arg(text.id));
        label->setFont(text.title ? TitleFont() : ControlFont());
        // A substitute font a little wider than the designed one gets the room it needs, up to
        // the panel's edge; a text still too long there gets a smaller font.
        const int room = kTextRightEdge - text.x;
        label->setFont(FittedFont(label->font(), label->text(), room));
        const int width = std::min(
            std::max(text.w, QFontMetrics(label->font()).horizontalAdvance(label->text())), room);
        label->setGeometry(text.x, text.y, width, text.h + 4);
    }
    for (const Picture& picture : kPictures) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("ctl%1").arg(picture.command));
        button->setGeometry(picture.x, picture.y, picture.w, picture.h);
        button->setFlat(true);
        button->setIcon(ShellIcon(picture.icon));
        const int side = std::min(picture.w, picture.h) - 4;
        button->setIconSize(QSize(side, side));
        binder.BindButton(button, picture.command);
    }
}

} // namespace Vantrel::QST
