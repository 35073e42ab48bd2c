/*
 * Runs the side panel that sets up an export of pages to images. A user's change in a control
 * leads to Take, which reads all the controls into settings, has UpdateControls write them back so
 * that dependent controls follow, and then reports the change. Writing to controls can raise the
 * same signals again, so the updating flag makes Take ignore them meanwhile. ToExportSettings
 * turns the panel's values into those of an export and bounds the numbers once more, as settings
 * can also be put in from outside through UpdateControls.
 */
#include "app/convert/CConv2ImageDlgBar.h"

#include "app/convert/CNumSpinCtrl.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "platform/ui/CommandBinder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

#include <array>

namespace Vantrel::QST {

namespace {

// The preset box is filled from this list, so percentIndex is a position in it: 3 means 125
// percent. The bounds 0 and 6 in Percent and UpdateControls follow its length and must change with
// it.
constexpr std::array<double, 7> kPresets{50, 75, 100, 125, 150, 200, 300};
// This order must match the items added to the output type box: position 2 is GIF in both. A new
// type also needs a higher upper bound in TypeOfIndex.
constexpr std::array<ImageOutputType, 5> kTypes{ImageOutputType::Jpeg, ImageOutputType::Bmp,
                                                ImageOutputType::Gif, ImageOutputType::Png,
                                                ImageOutputType::Tiff};

// The width, height and typed percent fields differ only in range and place, so they share the
// half step and the two decimals set here.
CNumSpinCtrl*
MakeSpin(QWidget* parent, double low, double high, QRect geometry, const QFont& font) {
    auto* spin = new CNumSpinCtrl(parent);
    spin->minimum = low;
    spin->maximum = high;
    spin->step = 0.5;
    spin->decimals = 2;
    spin->trimZeros = true;
    spin->ApplyRange();
    spin->setGeometry(geometry);
    spin->setFont(font);
    return spin;
}

} // namespace

double S_ImagePanelSettings::Percent() const {
    // A combo box without a selection reports -1, which would reach outside the array. Clamped, -1
    // gives 50 percent and 9 gives 300.
    return percentPreset ? kPresets[static_cast<std::size_t>(std::clamp(percentIndex, 0, 6))]
                         : typedPercent;
}

S_ImageExportSettings S_ImagePanelSettings::ToExportSettings(const std::string& folder) const {
    S_ImageExportSettings out;
    out.type = type;
    out.folder = folder;
    out.scaleByPercent = !bySize;
    out.percent = std::clamp(Percent(), kMinPercent, kMaxPercent);
    out.sizeByWidth = byWidth;
    // Clamping before the cast keeps the double within what the integer can hold. The cast then
    // drops the fraction: 640.5 becomes 640, and 0.2 has already been raised to 1.
    out.widthPx = static_cast<std::int32_t>(std::clamp(width, 1.0, 5000.0));
    out.heightPx = static_cast<std::int32_t>(std::clamp(height, 1.0, 5000.0));
    // The slider goes down to 0, but the lowest quality handed on is 1.
    out.jpegQuality = std::clamp(jpegQuality, 1, 100);
    out.blackAndWhite = blackWhite;
    // Take already clears the flag for other types, but values given straight to UpdateControls do
    // not pass through it, so the rule is applied here too.
    out.multipage = multipage && (type == ImageOutputType::Gif || type == ImageOutputType::Tiff);
    out.gifSecondsPerPage = std::clamp(gifSpeed, 0, 10);
    out.gallery = gallery;
    return out;
}

// No selection, -1, gives JPEG, and an index past the end gives TIFF.
ImageOutputType CConv2ImageDlgBar::TypeOfIndex(int index) {
    return kTypes[static_cast<std::size_t>(std::clamp(index, 0, 4))];
}

int CConv2ImageDlgBar::IndexOfType(ImageOutputType type) {
    for (std::size_t i = 0; i < kTypes.size(); ++i) {
        if (kTypes[i] == type) {
            return static_cast<int>(i);
        }
    }
    // A type that is not in the list is shown as position 1, BMP.
    return 1;
}

CConv2ImageDlgBar::CConv2ImageDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent)
    : C_ConversionPanel(kImagePanel, Command::kConvertToImages, binder, std::move(hooks), parent) {}

// Creates the controls at fixed positions, fills them from settings and connects them last. Before
// this has run the control pointers cannot be used, which is why UpdateControls then only stores
// its values; the call further down shows them.
void CConv2ImageDlgBar::SetUpOwnControls() {
    const QFont& font = ControlFont();
    AddSeparator(5, 132, 290);
    AddCaption(QStringLiteral("Select Image Format and Options"), QRect(5, 146, 280, 20), true);
    AddCaption(QStringLiteral("Output Type :"), QRect(23, 176, 116, 16), false);
    outputType = new QComboBox(this);
    outputType->setObjectName(QStringLiteral("ctl1460"));
    outputType->addItems({QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".gif"),
                          QStringLiteral(".png"), QStringLiteral(".tiff")});
    outputType->setGeometry(178, 173, 112, 22);
    outputType->setFont(font);
    // The cast is unchecked and relies on AddCaption making a QLabel. The pointer is kept so that
    // the caption can be greyed out together with its slider.
    qualityLabel = static_cast<QLabel*>(
        AddCaption(QStringLiteral("JPEG Image Quality:"), QRect(32, 200, 150, 16), false));
    quality = new QSlider(Qt::Horizontal, this);
    quality->setObjectName(QStringLiteral("ctl1500"));
    quality->setRange(0, 100);
    quality->setGeometry(23, 218, 161, 24);
    qualityText = static_cast<QLabel*>(AddCaption(QString(), QRect(190, 221, 50, 16), false));
    gifLabel = static_cast<QLabel*>(
        AddCaption(QStringLiteral("GIF Animation Speed:"), QRect(23, 254, 125, 16), false));
    gifSpeed = new QSpinBox(this);
    gifSpeed->setObjectName(QStringLiteral("ctl1503"));
    gifSpeed->setRange(0, 10);
    gifSpeed->setGeometry(150, 250, 46, 23);
    gifSpeed->setFont(font);
    gifUnit =
        static_cast<QLabel*>(AddCaption(QStringLiteral("s/page"), QRect(201, 254, 50, 16), false));
    gallery = new QCheckBox(QStringLiteral("Create &HTML gallery"), this);
    gallery->setGeometry(23, 289, 200, 18);
    blackWhite = new QCheckBox(QStringLiteral("Black and &white"), this);
    blackWhite->setGeometry(23, 321, 200, 18);
    multipage = new QCheckBox(QStringLiteral("&Multipage image"), this);
    multipage->setGeometry(23, 354, 200, 18);
    for (QCheckBox* box : {gallery, blackWhite, multipage}) {
        box->setFont(font);
    }
    AddSeparator(5, 374, 290);
    AddCaption(QStringLiteral("Image scaling"), QRect(5, 386, 200, 18), true);
    bySize = new QRadioButton(QStringLiteral("By Si&ze in Pixels"), this);
    bySize->setGeometry(9, 411, 200, 18);
    byWidth = new QRadioButton(QStringLiteral("W&idth:"), this);
    byWidth->setGeometry(23, 435, 60, 18);
    width = MakeSpin(this, 1, 5000, QRect(83, 432, 78, 23), font);
    byHeight = new QRadioButton(QStringLiteral("H&eight:"), this);
    byHeight->setGeometry(164, 435, 60, 18);
    height = MakeSpin(this, 1, 5000, QRect(222, 432, 70, 23), font);
    byPercent = new QRadioButton(QStringLiteral("By &DPI Resolution (100% = original size)"), this);
    byPercent->setGeometry(9, 469, 285, 18);
    presetRadio = new QRadioButton(this);
    presetRadio->setGeometry(23, 496, 24, 18);
    preset = new QComboBox(this);
    preset->setObjectName(QStringLiteral("ctl1491"));
    for (const double p : kPresets) {
        preset->addItem(QStringLiteral("%1%").arg(p));
    }
    preset->setGeometry(47, 494, 80, 22);
    preset->setFont(font);
    typedRadio = new QRadioButton(this);
    typedRadio->setGeometry(165, 496, 24, 18);
    typed = MakeSpin(this, 1, 1000, QRect(189, 494, 80, 23), font);
    AddCaption(QStringLiteral("%"), QRect(274, 497, 14, 16), false);
    // All six radio buttons have the same parent, where Qt would let only one of them be checked.
    // The three groups make independent pairs: size or percent, width or height, preset or typed.
    auto* sizeGroup = new QButtonGroup(this);
    sizeGroup->addButton(bySize);
    sizeGroup->addButton(byPercent);
    auto* sideGroup = new QButtonGroup(this);
    sideGroup->addButton(byWidth);
    sideGroup->addButton(byHeight);
    auto* percentGroup = new QButtonGroup(this);
    percentGroup->addButton(presetRadio);
    percentGroup->addButton(typedRadio);
    for (QRadioButton* radio : {bySize, byWidth, byHeight, byPercent, presetRadio, typedRadio}) {
        radio->setFont(font);
    }
    AddSeparator(5, 523, 290);
    AddCaption(QStringLiteral("Destination directory"), QRect(5, 536, 220, 18), true);
    destination = new QLineEdit(this);
    destination->setObjectName(QStringLiteral("ctl1488"));
    destination->setGeometry(14, 563, 221, 22);
    destination->setFont(font);
    browse = new QPushButton(QStringLiteral("B&rowse"), this);
    browse->setObjectName(QStringLiteral("ctl1489"));
    browse->setGeometry(242, 559, 54, 28);
    browse->setFont(font);
    Binder().BindButton(browse, Command::kImageBrowse);
    sameAsSource = new QCheckBox(QStringLiteral("&Same as source"), this);
    sameAsSource->setGeometry(12, 592, 160, 20);
    sameAsSource->setFont(font);

    // settings is passed to itself here and in Take, so the assignment at the top of
    // UpdateControls changes nothing and only the controls are refreshed.
    UpdateControls(settings);
    const auto take = [this] { Take(); };
    connect(outputType, &QComboBox::currentIndexChanged, this, take);
    connect(quality, &QSlider::valueChanged, this, take);
    connect(gifSpeed, &QSpinBox::valueChanged, this, take);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             gallery, blackWhite, multipage, bySize, byWidth, byHeight, byPercent, presetRadio,
             typedRadio, sameAsSource}) {
        // clicked is raised by the user's click and not by setChecked, so the ticks that
        // UpdateControls sets send nothing back. With toggled, one click on a radio pair would
        // also report twice, once for each button.
        connect(button, &QAbstractButton::clicked, this, take);
    }
    connect(preset, &QComboBox::currentIndexChanged, this, take);
    connect(width, &QDoubleSpinBox::valueChanged, this, take);
    connect(height, &QDoubleSpinBox::valueChanged, this, take);
    connect(typed, &QDoubleSpinBox::valueChanged, this, take);
    // editingFinished comes with Enter or when the field loses focus. Taking every keystroke would
    // write the text back each time and move the cursor to its end.
    connect(destination, &QLineEdit::editingFinished, this, take);
}

void CConv2ImageDlgBar::Take() {
    // UpdateControls sets the controls one after another, and the boxes, sliders and spin fields
    // signal as they change. Without this test the first signal would read the controls that still
    // hold old values and overwrite the new settings with them.
    if (updating) {
        return;
    }
    settings.type = TypeOfIndex(outputType->currentIndex());
    settings.jpegQuality = quality->value();
    settings.gifSpeed = gifSpeed->value();
    settings.gallery = gallery->isChecked();
    settings.blackWhite = blackWhite->isChecked();
    // Only GIF and TIFF files hold several pages.
    const bool manyPages =
        settings.type == ImageOutputType::Gif || settings.type == ImageOutputType::Tiff;
    // The tick is dropped, not just hidden: changing from GIF to JPEG and back leaves the box
    // unticked.
    settings.multipage = manyPages && multipage->isChecked();
    settings.bySize = bySize->isChecked();
    settings.byWidth = byWidth->isChecked();
    settings.width = width->value();
    settings.height = height->value();
    settings.percentPreset = presetRadio->isChecked();
    settings.percentIndex = preset->currentIndex();
    settings.typedPercent = typed->value();
    settings.sameAsSource = sameAsSource->isChecked();
    settings.destinationFolder = destination->text().toStdString();
    // Brings the dependent controls in line, such as the quality text, a multipage tick that was
    // just cleared and the greyed fields. The change is reported after that, when settings and
    // controls agree.
    UpdateControls(settings);
    TellOptionsChanged();
}

// Takes new values and shows them without reporting a change, so code that calls this gets no
// notice of its own update.
void CConv2ImageDlgBar::UpdateControls(const S_ImagePanelSettings& values) {
    settings = values;
    if (outputType == nullptr) {
        return;
    }
    updating = true;
    outputType->setCurrentIndex(IndexOfType(settings.type));
    quality->setValue(settings.jpegQuality);
    qualityText->setText(QStringLiteral("%1 %").arg(settings.jpegQuality));
    gifSpeed->setValue(settings.gifSpeed);
    gallery->setChecked(settings.gallery);
    blackWhite->setChecked(settings.blackWhite);
    multipage->setChecked(settings.multipage);
    // Qt does not let the checked button of an exclusive group be unchecked directly; checking its
    // partner does that. Both buttons of each pair are therefore set, so whichever one gets true
    // moves the mark.
    bySize->setChecked(settings.bySize);
    byPercent->setChecked(!settings.bySize);
    byWidth->setChecked(settings.byWidth);
    byHeight->setChecked(!settings.byWidth);
    width->SetPos(settings.width);
    height->SetPos(settings.height);
    presetRadio->setChecked(settings.percentPreset);
    typedRadio->setChecked(!settings.percentPreset);
    // Uses the same bounds as Percent, so the entry shown is the one that counts even when the
    // stored index is out of range.
    preset->setCurrentIndex(std::clamp(settings.percentIndex, 0, 6));
    typed->SetPos(settings.typedPercent);
    sameAsSource->setChecked(settings.sameAsSource);
    destination->setText(QString::fromStdString(settings.destinationFolder));
    ApplyEnablingRules();
    // Every path that sets the flag must come through here; a return in between would leave the
    // panel ignoring the user.
    updating = false;
}

// Decides from settings and not from the controls, so settings must be up to date first. Only the
// enabled state changes; greyed controls keep their values.
void CConv2ImageDlgBar::ApplyEnablingRules() {
    const bool jpeg = settings.type == ImageOutputType::Jpeg;
    const bool gif = settings.type == ImageOutputType::Gif;
    const bool manyPages = gif || settings.type == ImageOutputType::Tiff;
    for (QWidget* control : std::initializer_list<QWidget*>{qualityLabel, quality, qualityText}) {
        control->setEnabled(jpeg);
    }
    // A gallery and a multipage file exclude each other: ticking one greys out the other until it
    // is unticked again.
    gallery->setEnabled(!settings.multipage);
    multipage->setEnabled(manyPages && !settings.gallery);
    for (QWidget* control : std::initializer_list<QWidget*>{gifLabel, gifSpeed, gifUnit}) {
        // The speed is a time per page, so it needs a GIF that holds several pages.
        control->setEnabled(gif && settings.multipage);
    }
    // Two steps decide here: scaling by size opens the side buttons, and the chosen side opens its
    // own field. With size and width chosen, the width field is open, while the height field and
    // the whole percent part are grey.
    byWidth->setEnabled(settings.bySize);
    byHeight->setEnabled(settings.bySize);
    width->setEnabled(settings.bySize && settings.byWidth);
    height->setEnabled(settings.bySize && !settings.byWidth);
    presetRadio->setEnabled(!settings.bySize);
    typedRadio->setEnabled(!settings.bySize);
    preset->setEnabled(!settings.bySize && settings.percentPreset);
    typed->setEnabled(!settings.bySize && !settings.percentPreset);
    // With the source's folder in use, the typed folder stays in the field but can be neither
    // edited nor browsed for.
    destination->setEnabled(!settings.sameAsSource);
    browse->setEnabled(!settings.sameAsSource);
}

} // namespace Vantrel::QST
