/*
 * Builds dialogs that offer a short list of described conversions, each with its own Convert
 * button. The base constructor turns a table of choices into grid rows, and the derived classes
 * supply only a title, a table and an object name. A press stores the position of its row and then
 * accepts, so the caller runs the dialog, checks for Accepted and reads Chosen(). The table order
 * is therefore part of the interface: it has to match the numbers the callers compare with.
 */
#include "app/dialogs/ConvertChoiceDialogs.h"

#include "app/dialogs/DialogText.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace Vantrel::QST {

namespace {

// The texts keep their runs of blanks: the labels show them as plain text.
constexpr std::array<S_ConvertChoice, 3> kOpenDocumentChoices{{
    {u"Writer (ODT Text Document)",
     u"Convert PDF into the OpenOffice equivalent  of a  Microsoft Word document.",
     "ConvertWriter"},
    {u"Impress (ODP Presentation)",
     u"Convert PDF into the OpenOffice equivalent     of    a     Microsoft PowerPoint "
     u"presentation.",
     "ConvertImpress"},
    {u"Calc (ODS Spreadsheet)",
     u"Convert PDF into the OpenOffice equivalent  of a  Microsoft Excel spreadsheet.",
     "ConvertCalc"},
}};

// The positions are the conversion kinds: Standard is 0 and Custom is 1.
constexpr std::array<S_ConvertChoice, 2> kPublisherChoices{{
    {u"Standard",
     u"All content placed in one frame, with certain  content  placed as separate frames.",
     "ConvertStandard"},
    {u"Custom", u"Enables users to specify various options prior to conversion.", "ConvertCustom"},
}};

// Reads up to the terminating zero, so the text has to be a terminated string.
QString Text(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The program's help, asked for after the press returns: the dialog stays open and modal.
void PostHelpTopics() {
    // A zero delay runs the call on the next turn of the event loop, which the modal dialog keeps
    // turning. Without a main frame the press does nothing.
    QTimer::singleShot(0, qApp, [] {
        if (C_QST_Frame* frame = MainFrame()) {
            static_cast<void>(frame->SendCommand(Command::kHelpTopics));
        }
    });
}

} // namespace

C_ConvertChoiceDialog::C_ConvertChoiceDialog(QWidget* parent,
                                             const QString& title,
                                             std::span<const S_ConvertChoice> choices)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    int row = 0;
    for (const S_ConvertChoice& choice : choices) {
        QLabel* heading = DialogText(Text(choice.heading), 16, false, this);
        QLabel* description = DialogText(Text(choice.description), 10, false, this);
        // Rich text would fold the runs of blanks into single ones.
        description->setTextFormat(Qt::PlainText);
        description->setMinimumWidth(300);
        auto* convert = new QPushButton(QStringLiteral("Convert"), this);
        convert->setObjectName(QString::fromLatin1(choice.buttonName));
        // Otherwise a button with the focus would take over as the default, and Enter would press
        // it instead of the first choice.
        convert->setAutoDefault(false);
        // Taken before the button is added, so the first gets 0, the second 1. The press captures
        // the number by value and needs neither the table nor the loop variable later.
        const int index = static_cast<int>(converts.size());
        connect(convert, &QPushButton::clicked, this, [this, index] {
            // Stored before accept, so Chosen() is right as soon as the dialog reports its end.
            chosen = index;
            accept();
        });
        converts.push_back(convert);
        grid->addWidget(heading, row, 0, 1, 2);
        grid->addWidget(description, row + 1, 0);
        grid->addWidget(convert, row + 1, 1, Qt::AlignRight | Qt::AlignVCenter);
        // Each choice takes three grid rows, the last an empty gap: the second choice has its
        // heading in row 3, its text and button in row 4 and its gap in row 5.
        grid->setRowMinimumHeight(row + 2, 14);
        row += 3;
    }
    if (!converts.empty()) {
        converts.front()->setDefault(true);
    }
    help = new QPushButton(this);
    help->setObjectName(QStringLiteral("help"));
    help->setIcon(ShellIcon(IconId::Help));
    help->setIconSize(QSize(22, 22));
    help->setFixedSize(32, 30);
    help->setAutoDefault(false);
    help->setToolTip(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [] { PostHelpTopics(); });
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// An index outside the table, a negative one included, makes at() throw.
QPushButton& C_ConvertChoiceDialog::ConvertButton(int index) const {
    return *converts.at(static_cast<std::size_t>(index));
}

C_OpenDocument_Selection_Dialog::C_OpenDocument_Selection_Dialog(QWidget* parent)
    : C_ConvertChoiceDialog(parent, QStringLiteral("Convert to OpenOffice"), kOpenDocumentChoices) {
    setObjectName(QStringLiteral("C_OpenDocument_Selection_Dialog"));
}

ConvertToPublisherDlg::ConvertToPublisherDlg(QWidget* parent)
    : C_ConvertChoiceDialog(parent, QStringLiteral("Convert to Publisher"), kPublisherChoices) {
    setObjectName(QStringLiteral("ConvertToPublisherDlg"));
}

} // namespace Vantrel::QST
