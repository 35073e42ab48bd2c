/*
 * Edits the text or page-number settings of the watermark selected in the options object. Most
 * controls are bound to a getter and a setter in the constructor; the colour is handled apart,
 * with a copy in a member that LoadFromOptions fills and OnColorClicked replaces. UpdateControls
 * greys what the chosen subtype and position do not use. Edits that concern the list line call
 * lineChanged, and the owner then rewrites it.
 */
#include "frontend/options/dialogs/CWatermarkTextDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"
#include "platform/ui/ModalResponder.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Vantrel::TRN {
namespace {

using KRD::IOptions;

// Indexes into the subtype and position lists built in the constructor; reordering the entries
// there means changing these too.
constexpr int kPageNumberSubtype = 0;
constexpr int kTextSubtype = 1;
constexpr int kCustomPosition = 0;

// Red is in the lowest byte, the reverse of the usual RRGGBB notation. 0x000080FF gives red 255,
// green 128 and blue 0; the top byte is ignored.
QColor FromStored(std::int32_t value) { // 0x00BBGGRR
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The inverse of FromStored: red 255, green 128 and blue 0 give 0x000080FF. Each component is
// between 0 and 255, so the shifted bytes cannot overlap; alpha is dropped and the top byte stays
// zero.
std::int32_t ToStored(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

// The sixteen custom colours of the colour chooser: black at first, kept (by Qt) for the
// whole process and shared by every watermark.
void PrepareCustomColors() {
    // The initialiser of a static local runs once per process. Colours the user defines therefore
    // survive later openings of the chooser instead of being reset to black.
    static const bool prepared = [] {
        for (int i = 0; i < QColorDialog::customCount(); ++i) {
            QColorDialog::setCustomColor(i, Qt::black);
        }
        return true;
    }();
    (void)prepared;
}

} // namespace

// The callback must not be empty, because it is called without a test.
CWatermarkTextDlg::CWatermarkTextDlg(QWidget* parent, std::function<void()> changed)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)),
      lineChanged(std::move(changed)) {
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = MakeGroup(this, 1034, {});
    outer->addWidget(group, 0, 0);
    auto* grid = new QGridLayout(group);
    const auto update = [this] { UpdateControls(); };
    // For the subtype, which alters both the enabled controls and the list line. UpdateControls
    // touches widgets created further down, so neither lambda may run before the constructor ends.
    const auto updateLine = [this] {
        UpdateControls();
        lineChanged();
    };
    subtype = BindList(group, 1035, {QStringLiteral("Page number"), QStringLiteral("Text")},
                       &IOptions::GetTextWatermarkSubtype, &IOptions::SetTextWatermarkSubtype,
                       updateLine);
    formatLabel = MakeLabel(group, 1051, QStringLiteral("Format:"));
    format = BindList(
        group, 1036,
        {QStringLiteral("#"), QStringLiteral("# of amount"), QStringLiteral("#/amount"),
         QStringLiteral("Page #"), QStringLiteral("Page # of amount")},
        &IOptions::GetPageNumberFormat, &IOptions::SetPageNumberFormat, [this] { lineChanged(); });
    textLabel = MakeLabel(group, 1052, QStringLiteral("Text:"));
    text = BindText(group, 1037, &IOptions::GetWatermarkText, &IOptions::SetWatermarkText,
                    [this] { lineChanged(); });
    macros = BindBox(group, 1072, QStringLiteral("E&xpand macros in the text"),
                     &IOptions::GetTextWatermarkMacros, &IOptions::SetTextWatermarkMacros);
    grid->addWidget(MakeLabel(group, 1050, QStringLiteral("Subtype:")), 0, 0);
    grid->addWidget(subtype, 0, 1);
    grid->addWidget(formatLabel, 0, 2);
    grid->addWidget(format, 0, 3);
    grid->addWidget(textLabel, 1, 0);
    grid->addWidget(text, 1, 1, 1, 3);
    grid->addWidget(macros, 2, 1);
    grid->addWidget(MakeLabel(group, 1073, QStringLiteral("Drawing:")), 2, 2);
    // The entries stand in the order of PDF's text rendering modes 0 to 7, from plain fill to clip
    // alone.
    grid->addWidget(BindList(group, 1074,
                             {QStringLiteral("Fill"), QStringLiteral("Outline"),
                              QStringLiteral("Fill and outline"), QStringLiteral("Invisible"),
                              QStringLiteral("Fill, clip"), QStringLiteral("Outline, clip"),
                              QStringLiteral("Fill and outline, clip"), QStringLiteral("Clip")},
                             &IOptions::GetTextWatermarkOption, &IOptions::SetTextWatermarkOption),
                    2, 3);
    grid->addWidget(MakeLabel(group, 1053, QStringLiteral("Font:")), 3, 0);
    // These are the fourteen standard PDF fonts: four styles each of Courier, Helvetica and Times,
    // then the two symbol fonts.
    grid->addWidget(
        BindList(group, 1038,
                 {QStringLiteral("Courier"), QStringLiteral("CourierBold"),
                  QStringLiteral("CourierBoldOblique"), QStringLiteral("CourierOblique"),
                  QStringLiteral("Helvetica"), QStringLiteral("HelveticaBold"),
                  QStringLiteral("HelveticaBoldOblique"), QStringLiteral("HelveticaOblique"),
                  QStringLiteral("TimesRoman"), QStringLiteral("TimesBold"),
                  QStringLiteral("TimesItalic"), QStringLiteral("TimesBoldItalic"),
                  QStringLiteral("Symbol"), QStringLiteral("ZapfDingbats")},
                 &IOptions::GetTextWatermarkFont, &IOptions::SetTextWatermarkFont),
        3, 1);
    grid->addWidget(MakeLabel(group, 1054, QStringLiteral("Size:")), 3, 2);
    grid->addWidget(BindSpin(group, 1039, 1040, KRD::OptionId::TextWatermarkSize,
                             &IOptions::GetTextWatermarkSize, &IOptions::SetTextWatermarkSize),
                    3, 3);
    grid->addWidget(MakeLabel(group, 1055, QStringLiteral("Angle:")), 4, 0);
    grid->addWidget(BindRealSpin(group, 1041, 1042, KRD::OptionId::TextWatermarkAngle,
                                 &IOptions::GetTextWatermarkAngle,
                                 &IOptions::SetTextWatermarkAngle),
                    4, 1);
    grid->addWidget(MakeLabel(group, 1056, QStringLiteral("Color:")), 4, 2);
    // The button has no caption and shows the colour as its background, so the accessible name is
    // what tells a screen reader its purpose.
    colorButton = new QPushButton(group);
    colorButton->setObjectName(ControlName(11114));
    colorButton->setAccessibleName(QStringLiteral("Color"));
    grid->addWidget(colorButton, 4, 3);
    // The position does not appear in the list line, so only the enabled state is refreshed.
    position = BindList(
        group, 1043,
        {QStringLiteral("Custom"), QStringLiteral("Relative to center"), QStringLiteral("Left-Top"),
         QStringLiteral("Right-Top"), QStringLiteral("Right-Bottom"), QStringLiteral("Left-Bottom"),
         QStringLiteral("Center of top edge"), QStringLiteral("Center of right edge"),
         QStringLiteral("Center of bottom edge"), QStringLiteral("Center of left edge")},
        &IOptions::GetTextWatermarkPosition, &IOptions::SetTextWatermarkPosition, update);
    grid->addWidget(MakeLabel(group, 1057, QStringLiteral("Position:")), 5, 0);
    grid->addWidget(position, 5, 1, 1, 3);

    custom = MakeGroup(group, 1058, QStringLiteral("Position"));
    auto* customForm = new QFormLayout(custom);
    customForm->addRow(
        MakeLabel(custom, 1059, QStringLiteral("Left:")),
        BindLength(custom, 1044, &IOptions::GetTextWatermarkX, &IOptions::SetTextWatermarkX));
    customForm->addRow(
        MakeLabel(custom, 1060, QStringLiteral("Bottom:")),
        BindLength(custom, 1045, &IOptions::GetTextWatermarkY, &IOptions::SetTextWatermarkY));
    margins = MakeGroup(group, 1061, QStringLiteral("Margins"));
    auto* marginGrid = new QGridLayout(margins);
    marginGrid->addWidget(MakeLabel(margins, 1062, QStringLiteral("Left:")), 0, 0);
    marginGrid->addWidget(BindLength(margins, 1046, &IOptions::GetTextWatermarkMarginLeft,
                                     &IOptions::SetTextWatermarkMarginLeft),
                          0, 1);
    marginGrid->addWidget(MakeLabel(margins, 1064, QStringLiteral("Right:")), 0, 2);
    marginGrid->addWidget(BindLength(margins, 1048, &IOptions::GetTextWatermarkMarginRight,
                                     &IOptions::SetTextWatermarkMarginRight),
                          0, 3);
    marginGrid->addWidget(MakeLabel(margins, 1063, QStringLiteral("Top:")), 1, 0);
    marginGrid->addWidget(BindLength(margins, 1047, &IOptions::GetTextWatermarkMarginTop,
                                     &IOptions::SetTextWatermarkMarginTop),
                          1, 1);
    marginGrid->addWidget(MakeLabel(margins, 1065, QStringLiteral("Bottom:")), 1, 2);
    marginGrid->addWidget(BindLength(margins, 1049, &IOptions::GetTextWatermarkMarginBottom,
                                     &IOptions::SetTextWatermarkMarginBottom),
                          1, 3);
    // Both groups stay visible side by side, and UpdateControls enables one of them at a time, so
    // the layout does not jump when the position changes.
    grid->addWidget(custom, 6, 0, 1, 2);
    grid->addWidget(margins, 6, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(colorButton, &QPushButton::clicked, this, [this] { OnColorClicked(); });
}

// Does not refresh the enabled state; the owner calls UpdateControls after loading.
void CWatermarkTextDlg::LoadFromOptions() {
    if (options == nullptr) {
        return;
    }
    LoadBound();
    // The colour has no bound control, so it is fetched separately and the button repainted. The
    // copy is also the colour with which the chooser opens.
    color = options->GetTextWatermarkColor();
    PaintColorButton();
}

// Exactly one of the two groups is enabled: "Custom", entry 0, takes the left and bottom
// distances, while any other entry, such as "Left-Top" at 2, takes the margins. Disabling a group
// box disables the fields inside it as well.
void CWatermarkTextDlg::UpdateControls() {
    const bool pageNumber = subtype->currentIndex() == kPageNumberSubtype;
    const bool plainText = subtype->currentIndex() == kTextSubtype;
    formatLabel->setEnabled(pageNumber);
    format->setEnabled(pageNumber);
    textLabel->setEnabled(plainText);
    text->setEnabled(plainText);
    macros->setEnabled(plainText);
    const bool atPoint = position->currentIndex() == kCustomPosition;
    custom->setEnabled(atPoint);
    margins->setEnabled(!atPoint);
    ShowLengths();
}

void CWatermarkTextDlg::OnColorClicked() {
    // Has to come before the chooser is built, so that it opens with the prepared colours.
    PrepareCustomColors();
    QColorDialog chooser(FromStored(color), this);
    chooser.setWindowTitle(QStringLiteral("Color"));
    // Cancelling keeps the old colour. The selected colour is read only after this test, because
    // Qt sets it when the dialog is accepted.
    if (Ui::RunModal(chooser) != QDialog::Accepted || options == nullptr) {
        return;
    }
    const std::int32_t chosen = ToStored(chooser.selectedColor());
    // The copy and the button change only if the options object accepts the value, so the button
    // goes on showing the stored colour after a failure.
    if (CheckResult(options->SetTextWatermarkColor(chosen))) {
        color = chosen;
        PaintColorButton();
    }
}

// QColor's name gives the #rrggbb form a style sheet expects, so a stored 0x000080FF becomes
// #ff8000. The byte order is turned round by FromStored, not here.
void CWatermarkTextDlg::PaintColorButton() {
    colorButton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(FromStored(color).name()));
}

} // namespace Vantrel::TRN
