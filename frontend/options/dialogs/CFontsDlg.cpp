/*
 * Binds the font options to their controls and keeps four of these as members, because their
 * enabling forms a chain: the subset box needs embedding, and the percentage needs both. The two
 * boxes hand UpdateControls to BindBox as their callback, and LoadFromOptions runs it after the
 * bound values are in. The two name lists take no part in this.
 */
#include "frontend/options/dialogs/CFontsDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Vantrel::TRN {

using KRD::IOptions;

CFontsDlg::CFontsDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    // UpdateControls uses all four member pointers, which have no initial value, so it must not
    // run before the constructor has set them.
    const auto update = [this] { UpdateControls(); };
    embedAll = BindBox(this, 11074, QStringLiteral("&Embed all fonts"), &IOptions::GetEmbedAllFonts,
                       &IOptions::SetEmbedAllFonts, update);
    layout->addWidget(embedAll);
    auto* subsetRow = new QHBoxLayout;
    subset =
        BindBox(this, 11065,
                QStringLiteral("&Subset fonts when percentage of characters used is less than:"),
                &IOptions::GetSubsetFonts, &IOptions::SetSubsetFonts, update);
    percent = BindSpin(this, 11075, 11076, KRD::OptionId::SubsetPercent,
                       &IOptions::GetSubsetPercent, &IOptions::SetSubsetPercent);
    percent->setFixedWidth(percent->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    percentLabel = MakeLabel(this, 11202, QStringLiteral("%"));
    subsetRow->addSpacing(20);
    subsetRow->addWidget(subset);
    subsetRow->addWidget(percent);
    subsetRow->addWidget(percentLabel);
    subsetRow->addStretch(1);
    layout->addLayout(subsetRow);

    auto* lists = MakeGroup(this, 11213, QStringLiteral("Font names, separated by \";\""));
    auto* form = new QFormLayout(lists);
    form->addRow(
        MakeLabel(lists, 11214, QStringLiteral("Always embed:")),
        BindText(lists, 11077, &IOptions::GetAlwaysEmbedFonts, &IOptions::SetAlwaysEmbedFonts));
    form->addRow(
        MakeLabel(lists, 11215, QStringLiteral("Never embed:")),
        BindText(lists, 11080, &IOptions::GetNeverEmbedFonts, &IOptions::SetNeverEmbedFonts));
    layout->addWidget(lists);
    layout->addStretch(1);
}

void CFontsDlg::LoadFromOptions() {
    LoadBound();
    UpdateControls();
}

void CFontsDlg::UpdateControls() {
    const bool embedded = embedAll->isChecked();
    // With embedding off and subsetting ticked this is false: the percentage goes grey, and the
    // subset box too, but its tick stays and counts again once embedding is back on.
    const bool subsetting = embedded && subset->isChecked();
    subset->setEnabled(embedded);
    percent->setEnabled(subsetting);
    percentLabel->setEnabled(subsetting);
}

} // namespace Vantrel::TRN
