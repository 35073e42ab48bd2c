/*
 * Builds a page of four check boxes and two radio buttons and ties each to the options object. The
 * check boxes hand their getter and setter to `BindBox`. The radio buttons share one integer
 * option, so the constructor connects them by hand and LoadFromOptions sets them after
 * `LoadBound`.
 */
#include "frontend/options/dialogs/CWordExcelDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::TRN {

using KRD::IOptions;

CWordExcelDlg::CWordExcelDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BindBox(this, 11137,
                              QStringLiteral("Retain &hyperlinks from source documents"),
                              &IOptions::GetRetainHyperlinks, &IOptions::SetRetainHyperlinks));
    layout->addWidget(BindBox(this, 11138,
                              QStringLiteral("Retain &bookmarks from source documents"),
                              &IOptions::GetRetainBookmarks, &IOptions::SetRetainBookmarks));
    layout->addWidget(BindBox(this, 11136,
                              QStringLiteral("Make bookmarks from &paragraph headings"),
                              &IOptions::GetParagraphBookmarks, &IOptions::SetParagraphBookmarks));
    layout->addWidget(BindBox(this, 11139, QStringLiteral("Retain &comments from source documents"),
                              &IOptions::GetRetainComments, &IOptions::SetRetainComments));
    layout->addSpacing(12);
    layout->addWidget(
        MakeLabel(this, 11212,
                  QStringLiteral("When source document is MS Excel document, create PDF from:")));
    currentSheet = new QRadioButton(QStringLiteral("Current &sheet or first sheet"), this);
    currentSheet->setObjectName(ControlName(11140));
    wholeWorkbook = new QRadioButton(QStringLiteral("Entire &workbook"), this);
    wholeWorkbook->setObjectName(ControlName(11141));
    layout->addWidget(currentSheet);
    layout->addWidget(wholeWorkbook);
    layout->addStretch(1);
    // `clicked` fires for a user's click or `click()`, not for `setChecked`, so filling the page
    // in LoadFromOptions does not write the option back.
    connect(currentSheet, &QRadioButton::clicked, this,
            [this] { Store(&IOptions::SetExcelWholeWorkbook, currentSheet->isChecked() ? 0 : 1); });
    connect(wholeWorkbook, &QRadioButton::clicked, this, [this] {
        Store(&IOptions::SetExcelWholeWorkbook, wholeWorkbook->isChecked() ? 1 : 0);
    });
}

void CWordExcelDlg::LoadFromOptions() {
    if (options == nullptr) {
        return;
    }
    LoadBound();
    const bool whole = options->GetExcelWholeWorkbook() == 1;
    // Both buttons are set because Qt ignores `setChecked(false)` on the checked button of an
    // auto-exclusive group. Going from sheet to workbook, the first call does nothing and the
    // second moves the mark. A stored value other than 1 shows as the current sheet.
    currentSheet->setChecked(!whole);
    wholeWorkbook->setChecked(whole);
}

} // namespace Vantrel::TRN
