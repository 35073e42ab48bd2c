/*
 * Builds the dialog that asks what to do about an existing output file and keeps the answer in a
 * flag. Clicks on the radio buttons update the flag, while OK and Cancel only end the dialog, so
 * the caller must check for acceptance before reading Overwrite().
 */
#include "frontend/creator/ui/CReplaceConfirmationDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::TRN {

CReplaceConfirmationDlg::CReplaceConfirmationDlg(const QString& path, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Confirmation"));
    setMinimumWidth(440);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Output file exists, what would you like to do?"), this));
    auto* shown = new QLabel(path, this);
    shown->setObjectName(QStringLiteral("ctl10003"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(shown);
    overwriteButton = new QRadioButton(QStringLiteral("&Overwrite existing PDF file"), this);
    overwriteButton->setObjectName(QStringLiteral("ctl10000"));
    renameButton = new QRadioButton(QStringLiteral("&Automatically alter output file name"), this);
    renameButton->setObjectName(QStringLiteral("ctl10001"));
    // Matches the flag's initial true. setChecked does not emit clicked, so the two must be kept
    // in step by hand.
    overwriteButton->setChecked(true);
    layout->addWidget(overwriteButton);
    layout->addWidget(renameButton);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    // The buttons exclude each other as siblings, so one handler reading overwriteButton serves
    // both: clicking the second gives false.
    for (QRadioButton* button : {overwriteButton, renameButton}) {
        connect(button, &QRadioButton::clicked, this,
                [this] { overwrite = overwriteButton->isChecked(); });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

} // namespace Vantrel::TRN
