/*
 * Shows the PDF level and four document texts, and writes them back through the IOptions setters
 * as the user changes them. The constructor builds the controls and connects the handlers,
 * LoadFromOptions fills the controls, and the handlers pass the setters' results to CheckResult.
 * Loading and storing do nothing while options is null, as it is once the owning dialog's
 * destructor has detached the page.
 */
#include "frontend/options/dialogs/CGeneralDlg.h"

#include "frontend/options/IOptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

QString Name(int id) {
    return QStringLiteral("ctl%1").arg(id);
}

QString FromText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

CGeneralDlg::CGeneralDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    auto* compatibilityForm = new QFormLayout;
    compatibility = new QComboBox(this);
    compatibility->setObjectName(Name(11005));
    // The position is the stored level: 0 is PDF 1.2 and 4 is PDF 1.6, so the order must not
    // change.
    compatibility->addItems(
        {QStringLiteral("PDF v1.2 (Acrobat 3)"), QStringLiteral("PDF v1.3 (Acrobat 4)"),
         QStringLiteral("PDF v1.4 (Acrobat 5)"), QStringLiteral("PDF v1.5 (Acrobat 6)"),
         QStringLiteral("PDF v1.6 (Acrobat 7)")});
    compatibilityForm->addRow(QStringLiteral("PDF compatibility:"), compatibility);
    layout->addLayout(compatibilityForm);
    auto* information = new QGroupBox(QStringLiteral("Document information"), this);
    auto* form = new QFormLayout(information);
    title = AddEdit(*form, 11013, "Title:");
    author = AddEdit(*form, 11009, "Author:");
    subject = AddEdit(*form, 11008, "Subject:");
    keywords = AddEdit(*form, 11011, "Keywords:");
    layout->addWidget(information);
    layout->addStretch(1);

    // Qt emits activated for the user's choice and not for setCurrentIndex, so neither loading nor
    // the reset in OnCompatibilityChanged comes back here.
    connect(compatibility, &QComboBox::activated, this,
            [this](int index) { OnCompatibilityChanged(index); });
    const auto store = [this](QLineEdit* edit, auto setter) {
        // editingFinished comes on Enter or loss of focus and not from setText, so LoadFromOptions
        // does not store what it has just read.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, setter] {
            if (options != nullptr) {
                CheckResult((options->*setter)(edit->text().toStdU16String()));
            }
        });
    };
    store(title, &KRD::IOptions::SetTitle);
    store(author, &KRD::IOptions::SetAuthor);
    store(subject, &KRD::IOptions::SetSubject);
    store(keywords, &KRD::IOptions::SetKeywords);
}

QLineEdit* CGeneralDlg::AddEdit(QFormLayout& form, int id, const char* label) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(Name(id));
    form.addRow(QString::fromLatin1(label), edit);
    return edit;
}

void CGeneralDlg::LoadFromOptions() {
    if (options == nullptr) {
        return;
    }
    compatibility->setCurrentIndex(options->GetCompatibilityLevel());
    title->setText(FromText(options->GetTitle()));
    author->setText(FromText(options->GetAuthor()));
    subject->setText(FromText(options->GetSubject()));
    keywords->setText(FromText(options->GetKeywords()));
}

void CGeneralDlg::OnCompatibilityChanged(int index) {
    if (options == nullptr) {
        return;
    }
    // Index 2 is PDF 1.4, so with both flags at 1 a choice of 1 (PDF 1.3) is refused and 2 goes
    // through.
    if (options->GetSecurePDF() == 1 && options->GetEncryption128() == 1 && index < 2) {
        Show128BitRefusal(*this);
        // The combo already shows the refused entry; this puts back the level still stored.
        compatibility->setCurrentIndex(options->GetCompatibilityLevel());
        return;
    }
    CheckResult(options->SetCompatibilityLevel(index));
}

} // namespace Vantrel::TRN
