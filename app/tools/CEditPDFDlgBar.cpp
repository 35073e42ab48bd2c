/*
 * Fills a side panel with command buttons at fixed places, driven by a table: a new command needs
 * a row there and no code of its own. InstallEditPdfPanel registers a factory with the frame's
 * side bars, and that factory makes the panel and runs its set-up. Presses go through the command
 * binder, so no button has a handler here.
 */
#include "app/tools/CEditPDFDlgBar.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/ToolControls.h"
#include "platform/ui/CommandBinder.h"

#include <QDockWidget>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace Vantrel::QST {

namespace {

struct S_EditButton {
    std::uint32_t command;
    const char* caption;
    const char16_t* glyph;
    int x, y;     // the button, 35 by 34
    int captionY; // its caption's top
};

// The columns start at x 24, 132 and 240. The caption's top is stored for each button because its
// distance differs: 65 to 101 is 36, but 310 to 348 is 38. The blanks in the captions are padding
// that SetUpControls strips.
constexpr S_EditButton kButtons[] = {
    {Command::kMergePdf, "Merge\n  PDF", u"+", 24, 65, 101},
    {Command::kExtractPdf, "Extract\n   PDF", u"\u2197", 132, 65, 101},
    {Command::kAttachFile, "Attach\n  File", u"@", 240, 65, 101},
    {Command::kAddBookmark, "    Add\nBookmark", u"\u2605", 24, 213, 249},
    {Command::kInsertPages, "Insert\nPages", u"\u2295", 132, 213, 249},
    {Command::kDeletePages, "Delete\nPages", u"\u2296", 240, 213, 249},
    {Command::kRotatePages, "Rotate\n Pages", u"\u21bb", 24, 310, 348},
    {Command::kResizePages, "Resize\nPages", u"\u21f2", 132, 310, 348},
    {Command::kCropPages, " Crop\nPages", u"\u2702", 240, 310, 348},
    {Command::kOverlapPages, "Overlap\n Pages", u"\u25a3", 24, 408, 444},
    {Command::kHeaderFooter, "Header and\n    Footer", u"\u2261", 132, 408, 444},
};

QFrame* Separator(QWidget* parent, int x, int y, int width) {
    QFrame* line = SeparatorLine(parent);
    line->setGeometry(x, y, width, 4);
    return line;
}

} // namespace

CEditPDFDlgBar::CEditPDFDlgBar(Ui::CommandBinder& binder, QWidget* parent)
    : C_SidePanel(kEditPdfPanel, 531, QStringLiteral("Edit PDF"), parent), binder(binder) {}

void CEditPDFDlgBar::SetUpControls() {
    setMinimumHeight(500);
    Separator(this, 0, 20, 320)->setObjectName(QStringLiteral("ctl2024"));
    Separator(this, 5, 146, 290)->setObjectName(QStringLiteral("ctl2010"));
    const struct {
        int id;
        const char* text;
        int x, y, width;
    } headings[] = {{1551, "Edit Files", 12, 39, 160}, {1940, "Edit Document", 12, 185, 200}};
    for (const auto& heading : headings) {
        auto* label = new QLabel(QString::fromLatin1(heading.text), this);
        label->setObjectName(QStringLiteral("ctl%1").arg(heading.id));
        label->setFont(TitleFont());
        label->setGeometry(heading.x, heading.y - 2, heading.width, 20);
    }
    const QColor glyphColour(40, 90, 160);
    for (const S_EditButton& entry : kButtons) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("ctl%1").arg(entry.command));
        button->setIcon(GlyphIcon(QString::fromUtf16(entry.glyph), glyphColour));
        button->setIconSize(QSize(24, 24));
        button->setGeometry(entry.x, entry.y, 35, 34);
        // simplified() turns the line break and the padding into one blank, so "Merge\n  PDF"
        // becomes "Merge PDF".
        button->setToolTip(QString::fromLatin1(entry.caption).simplified());
        binder.BindButton(button, entry.command);
        QStringList lines = QString::fromLatin1(entry.caption).split(QChar(u'\n'));
        for (QString& line : lines) {
            // The label centres each line itself, and leftover blanks would push the text off
            // centre.
            line = line.trimmed();
        }
        auto* caption = new QLabel(lines.join(QChar(u'\n')), this);
        caption->setFont(ControlFont());
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Centred under the button, wide enough for the longest word.
        caption->setGeometry(entry.x + 17 - 40, entry.captionY, 80, 30);
    }
}

void InstallEditPdfPanel(C_QST_Frame& frame) {
    // The factory keeps a reference to the frame, which must therefore live as long as the factory
    // can be called. The dock is passed as the panel's parent, and OnInitDialogBar runs on the
    // finished object before the panel is returned.
    frame.SideBars().SetPanelFactory(kEditPdfPanel, [&frame](QDockWidget& dock) -> C_SidePanel* {
        auto* panel = new CEditPDFDlgBar(frame.Binder(), &dock);
        panel->OnInitDialogBar();
        return panel;
    });
}

} // namespace Vantrel::QST
