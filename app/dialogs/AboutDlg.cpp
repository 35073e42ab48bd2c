/*
 * Builds two fixed information boxes in code, with no form file. Their constructors create labels
 * through DialogText, give each wrapped body text a minimum width, wire one closing button and
 * then stack everything in a vertical layout. The widgets take the dialog as their parent, so it
 * deletes them and the constructors keep no pointers. Both boxes hold no state; a caller only
 * constructs one and runs it.
 */
#include "app/dialogs/AboutDlg.h"

#include "app/dialogs/DialogText.h"
#include "app/shell/ShellIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

AboutDlg::AboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("About Quillstone"));
    setWindowIcon(ShellIcon(IconId::Application));
    auto* icon = new QLabel(this);
    // The icon may give a smaller pixmap than 48 by 48 when it holds no larger picture, but never
    // a bigger one.
    icon->setPixmap(ShellIcon(IconId::Application).pixmap(48, 48));
    auto* title = DialogText(QStringLiteral("Quillstone 3"), 20, true, this, 2046);
    auto* version = DialogText(QStringLiteral("v %1").arg(QLatin1String(kProgramVersion)), 9, false,
                               this, 1394);
    auto* text = DialogText(
        QStringLiteral("Quillstone views PDF, XPS and image documents, converts them to Word, "
                       "Excel, PowerPoint, Publisher, HTML, image and text files, and creates "
                       "and edits PDF files.\n\nCopyright \u00a9 Vantrel. All rights reserved. "
                       "This program is protected by copyright law and international treaties."),
        9, false, this, 1293);
    // A word-wrapped label has no natural width of its own, so this keeps the notice from being
    // laid out as a tall, narrow column.
    text->setMinimumWidth(360);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // The button reads Close but is named "cancel", matching its wiring to reject: the box ends
    // with Rejected.
    close->setObjectName(QStringLiteral("cancel"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* heading = new QHBoxLayout;
    heading->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->addWidget(title);
    titles->addWidget(version);
    // The stretch gives the titles the spare width, so the icon keeps its place at the left.
    heading->addLayout(titles, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

C_FennicCT_Dialog::C_FennicCT_Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("C_FennicCT_Dialog"));
    setWindowTitle(QStringLiteral("Quillstone"));
    auto* title = DialogText(QStringLiteral("Conversion technology"), 16, true, this, 1055);
    auto* text = DialogText(
        QStringLiteral("The conversions of Quillstone read every page of the document, find its "
                       "words, lines, columns, tables and pictures, and write them again as "
                       "documents, workbooks, presentations and drawings that keep the page's "
                       "layout. Pages that hold only pictures are read by optical character "
                       "recognition."),
        9, false, this, 1058);
    text->setMinimumWidth(340);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box creates the OK button itself, so it has to be fetched before it can be named.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

} // namespace Vantrel::QST
