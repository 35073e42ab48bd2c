/*
 * Lays out two controls, each tied to its IOptions getter and setter when it is made, so the
 * header's LoadFromOptions only has to call LoadBound to fill them.
 */
#include "frontend/options/dialogs/CColorsDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Vantrel::TRN {

using KRD::IOptions;

// QWidget comes first among the bases, so it is already constructed when COptionsDlgCommon is
// handed the reference to it.
CColorsDlg::CColorsDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BindBox(this, 11067, QStringLiteral("&Convert CMYK images to RGB"),
                              &IOptions::GetConvertCmykToRgb, &IOptions::SetConvertCmykToRgb));
    auto* form = new QFormLayout;
    form->addRow(MakeLabel(this, 11216, QStringLiteral("Color model:")),
                 BindList(this, 11068,
                          {QStringLiteral("RGB"), QStringLiteral("CMYK"), QStringLiteral("Gray")},
                          &IOptions::GetColorModel, &IOptions::SetColorModel));
    layout->addLayout(form);
    layout->addStretch(1);
}

} // namespace Vantrel::TRN
