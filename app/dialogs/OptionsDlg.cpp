/*
 * Builds a three-page options dialog in code and moves values between its controls and a
 * ConversionOptions set. LoadControls fills the pages from the options, the Follow methods grey
 * out what a current choice makes irrelevant, and ReadControls checks the typed numbers and writes
 * everything back in one step. OK, storing as default and saving a template go through ApplyAll,
 * so a bad number stops each of them with a warning. Three sets of values work together: options
 * is the working set, remembered is the base for telling what changed, and atOpen is what
 * cancelling returns to.
 */
#include "app/dialogs/OptionsDlg.h"

#include "app/dialogs/OptionNumbers.h"
#include "app/shell/MessageBoxes.h"
#include "common/CWinRegKey.h"
#include "common/MessageBoxModel.h"
#include "convert/model/ConversionOptionRanges.h"
#include "convert/model/ExcelTemplateFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Vantrel::QST {

namespace {

// The options keep lengths in different units: column width in twips, header and footer in points,
// the page margin in inches. The fields show inches for all of them, so LoadControls divides by
// these factors and ReadControls multiplies by them.
constexpr double kTwipsPerInch = 1440.0;
constexpr double kPointsPerInch = 72.0;

// The object name is more than a label: ReadControls finds the group boxes ctl1172 and ctl1138
// again by it. An id changed where the control is built must be changed in that lookup too.
template <typename Control> Control* Named(Control* control, int id) {
    control->setObjectName(QStringLiteral("ctl%1").arg(id));
    return control;
}

QCheckBox* Check(int id, const char* caption) {
    return Named(new QCheckBox(QString::fromUtf8(caption)), id);
}

QRadioButton* Radio(int id, const char* caption) {
    return Named(new QRadioButton(QString::fromUtf8(caption)), id);
}

QLineEdit* Edit(int id) {
    auto* edit = Named(new QLineEdit, id);
    edit->setMaximumWidth(70);
    return edit;
}

// Radio buttons under one parent widget exclude each other by default. Several choices share a box
// here, such as method and format on the Word page, so each choice needs its own group, or picking
// RTF would clear the method. The group belongs to the parent object and does not own the buttons.
QButtonGroup* Group(QObject* parent, std::initializer_list<QRadioButton*> radios) {
    auto* group = new QButtonGroup(parent);
    for (QRadioButton* radio : radios) {
        group->addButton(radio);
    }
    return group;
}

// Setting the layout makes the box the parent of the widgets in it, which were created without
// one, so they are deleted along with the box.
QGroupBox* Box(int id, const char* title, QLayout* layout) {
    auto* box = Named(new QGroupBox(QString::fromUtf8(title)), id);
    box->setLayout(layout);
    return box;
}

// The row has no owner until the caller installs it in a box. The stretch at the end takes the
// spare width and keeps the widgets together on the left.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
    row->addStretch(1);
    return row;
}

void EnableAll(const std::vector<QWidget*>& controls, bool on) {
    for (QWidget* control : controls) {
        control->setEnabled(on);
    }
}

// The text becomes UTF-8 bytes. A no-break space or a digit outside ASCII therefore reaches the
// number readers as bytes they do not accept, and the field counts as invalid.
std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// The text has a decimal point whatever the locale, so a field filled by LoadControls can be read
// back by InchesIn without the user touching it.
QString Fixed(double value) {
    return QString::fromStdString(FormatOptionNumber(value, 2));
}

// A typed length in inches inside [low, high], or the warning and none.
std::optional<double>
InchesIn(const QLineEdit* edit, double low, double high, std::u16string_view warning) {
    // Both bounds belong to the range, so 0 and 1 pass for [0, 1]. The warning is shown here,
    // which lets a caller simply give up when it gets none.
    const std::optional<double> value = ReadOptionNumber(TextOf(edit));
    if (!value || *value < low || *value > high) {
        ShowWarningMessage(warning);
        return std::nullopt;
    }
    return value;
}

// A name without a known range gives 0 to 0, which lets only zero through. The name must therefore
// match the range table exactly.
S_ConversionOptionRange RangeOf(std::u16string_view name) {
    return ConversionOptionRange(name).value_or(S_ConversionOptionRange{0, 0});
}

// The text of a range in inches for the warnings: "1" for 1440 twips.
std::u16string InchText(double inches) {
    // The zeros go first and then a bare point: "1.00" becomes "1." and then "1", while "0.50"
    // becomes "0.5". The point ends the loop, so "10.00" keeps the zero of its 10.
    std::string text = FormatOptionNumber(inches, 2);
    while (text.ends_with('0')) {
        text.pop_back();
    }
    if (text.ends_with('.')) {
        text.pop_back();
    }
    // Copying char by char into UTF-16 is enough because the text holds only ASCII digits, a sign
    // and a point.
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The pages must exist before LoadControls runs at the end, since it writes to controls on all
// three. The two snapshots are taken from the values before anything can change them.
OptionsDlg::OptionsDlg(QWidget* parent, ConversionOptions& values, S_OptionsDialogContext ctx)
    : QDialog(parent), options(values), atOpen(values), remembered(values),
      context(std::move(ctx)) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Options..."));
    pages = Named(new QTabWidget(this), 1167);
    pages->addTab(MakeGeneralPage(), QStringLiteral("General"));
    pages->addTab(MakeWordPage(), QStringLiteral("MS Word Conversion Parameters"));
    pages->addTab(MakeExcelPage(), QStringLiteral("MS Excel Conversion Parameters"));
    pages->setCurrentIndex(0);

    auto* restore = Named(new QPushButton(QStringLiteral("Restore Standard")), 1081);
    auto* store = Named(new QPushButton(QStringLiteral("Set as Default")), 1078);
    auto* saveTemplate = Named(new QPushButton(QStringLiteral("Save for CL-version")), 1144);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDlg::reject);
    connect(restore, &QPushButton::clicked, this, [this] { RestoreStandard(); });
    // A refused question or a failed StoreAll leaves the dialog open. On success the base accept
    // closes it directly, because StoreAll has already applied the controls and the dialog's own
    // accept would read them a second time.
    connect(store, &QPushButton::clicked, this, [this] {
        if (AskQuestion(Common::kMbOkCancel, u"Set current values as default?") != Common::kIdOk) {
            return;
        }
        if (StoreAll()) {
            QDialog::accept();
        }
    });
    // The controls are applied before the file is asked for, so a bad number is told first.
    // Leaving the file dialog without a name writes no template but keeps the applied values; the
    // options dialog stays open, and cancelling it still brings back the values from its opening.
    connect(saveTemplate, &QPushButton::clicked, this, [this] {
        if (!ApplyAll()) {
            return;
        }
        // SaveTemplate shows the outcome itself, so its result is not needed here.
        if (const std::optional<std::filesystem::path> file = Ui::GetSaveFilePath(
                this, QStringLiteral("Save for CL-version"),
                QStringLiteral("Custom Excel templates (*.tqst);;All files (*)"), QString())) {
            (void)SaveTemplate(*file);
        }
    });

    auto* lower = new QHBoxLayout;
    lower->addWidget(restore);
    lower->addWidget(store);
    lower->addWidget(saveTemplate);
    lower->addStretch(1);
    lower->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(lower);
    LoadControls(options);
}

// The page is created without a parent and handed to the tab widget, which takes ownership.
// Controls are created first and placed afterwards, so the order on screen follows the layouts
// further down and not the order of creation.
QWidget* OptionsDlg::MakeGeneralPage() {
    auto* page = new QWidget;
    forceSpaces = Check(1080, "Auto-Spacing between &words");
    forceSpacesNumbers = Check(1877, "Auto-Spacing between close &numbers");
    invalidUnicode = Check(1897, "&Show unrecognized symbols as \u00a4 (code A4)");
    repeatedAll = Radio(1173, "for &all conversions");
    repeatedExcel = Radio(1174, "for &Excel only");
    Group(page, {repeatedAll, repeatedExcel});
    keepFonts = Check(1104, "&Retain Problematic Font Names from the PDF");
    factorSmallest = Radio(1085, "Smalles&t");
    factorSmaller = Radio(1084, "S&maller");
    factorStandard = Radio(1083, "Stan&dard");
    Group(page, {factorSmallest, factorSmaller, factorStandard});
    downsampleAuto = Radio(1177, "auto");
    downsampleLarge = Radio(1919, "for large images only");
    Group(page, {downsampleAuto, downsampleLarge});
    resolution150 = Radio(1175, "&150 dpi");
    resolution300 = Radio(1176, "&300 dpi");
    Group(page, {resolution150, resolution300});
    forceSpacesOcr = Check(1110, "Auto-Spacing between words for &OCR");
    ocrZoning = Check(1891, "Enable &images extracting");
    ocrMode = Named(new QComboBox, 1179);
    // The position of an entry is its meaning: LoadControls selects OCR_mode - 1 and ReadControls
    // stores the index + 1. Reordering or inserting entries would change what a stored mode stands
    // for.
    ocrMode->addItems({QStringLiteral("Default"),
                       QStringLiteral("Perform Image-Based Conversion (OCR)"),
                       QStringLiteral("No Image-Based Conversion (OCR)")});
    convertImagePages = Check(1887, "Convert Image &Pages as Images");

    auto* spacing = new QVBoxLayout;
    spacing->addWidget(forceSpaces);
    spacing->addWidget(forceSpacesNumbers);
    spacing->addWidget(invalidUnicode);
    spacing->addWidget(keepFonts);
    auto* repeated = new QHBoxLayout;
    repeated->addWidget(repeatedAll);
    repeated->addWidget(repeatedExcel);
    repeated->addStretch(1);
    auto* images = new QGridLayout;
    images->addWidget(Named(new QLabel(QStringLiteral("Resolution for vector graphics:")), 1060), 0,
                      0);
    images->addWidget(resolution150, 0, 1);
    images->addWidget(resolution300, 0, 2);
    images->addWidget(new QLabel(QStringLiteral("Downsampling:")), 1, 0);
    images->addWidget(downsampleAuto, 1, 1);
    images->addWidget(downsampleLarge, 1, 2);
    images->addWidget(new QLabel(QStringLiteral("(MS Word: only if it is drawn as image)")), 2, 0,
                      1, 3);
    auto* ocr = new QGridLayout;
    ocr->addWidget(new QLabel(QStringLiteral("OCR engine:")), 0, 0);
    ocr->addWidget(ocrMode, 0, 1);
    ocr->addWidget(forceSpacesOcr, 1, 0, 1, 2);
    ocr->addWidget(ocrZoning, 2, 0, 1, 2);
    ocr->addWidget(convertImagePages, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(spacing);
    layout->addWidget(Box(1172, "Eliminate Repeated Characters (if more than 5)", repeated));
    layout->addWidget(Box(1138, "Horizontal Gap between Patterns during Selection",
                          Row({factorSmallest, factorSmaller, factorStandard})));
    layout->addWidget(
        Box(1140, "Set Images Resolution (for MS Word, Publisher, PowerPoint, OOWriter)", images));
    layout->addWidget(Box(1208, "OCR", ocr));
    layout->addStretch(1);
    // clicked comes only from the user and not from setChecked, so LoadControls has to call
    // FollowGeneral itself. currentIndexChanged also comes from setCurrentIndex; it is connected
    // after the entries are added and convertImagePages exists, so filling the list cannot reach a
    // missing control.
    connect(forceSpaces, &QCheckBox::clicked, this, [this] { FollowGeneral(); });
    connect(ocrMode, &QComboBox::currentIndexChanged, this, [this] { FollowGeneral(); });
    return page;
}

// Besides building the page, this fills the lists marginControls, headerControls, footerControls
// and fontControls, which FollowWord needs before its first call from LoadControls.
QWidget* OptionsDlg::MakeWordPage() {
    auto* page = new QWidget;
    defaultMargins = Check(1323, "&Use Default Margins");
    margin = Edit(1076);
    autoDetect = Radio(1145, "&Auto detect");
    manual = Radio(1146, "&Manual Setting:");
    Group(page, {autoDetect, manual});
    imagesBackground = Check(1079, "&Place all Images in Background");
    vectorBackground = Check(1089, "&Vector Graphics as Background Image");
    keepHyphens = Check(1101, "&Keep Hyphens from Original Document");
    columnWidth = Edit(1094);
    header = Check(1088, "Insert &Headers");
    headerValue = Edit(1325);
    footer = Check(1412, "Insert &Footers");
    footerValue = Edit(1405);
    fontSize = Edit(1881);
    anchorPage = Radio(1916, "to pa&ge");
    anchorParagraph = Radio(1178, "to pa&ragraph");
    Group(page, {anchorPage, anchorParagraph});
    chooseEach = Check(1222, "Choose for each co&nversion separately");
    methodFrames = Radio(1892, "Fram&es");
    methodForms = Radio(1898, "F&orms");
    methodText = Radio(1230, "Te&xt");
    Group(page, {methodFrames, methodForms, methodText});
    formatDocument = Radio(1186, "Word &Document");
    formatRtf = Radio(1211, "R&TF");
    Group(page, {formatDocument, formatRtf});

    auto* marginLabel = Named(new QLabel(QStringLiteral("Page Margin value:")), 1055);
    auto* marginUnit = Named(new QLabel(QStringLiteral("inches")), 1056);
    // The label, the field and the unit go into one list so that they are greyed out together. A
    // widget added to one of these lines should join its list as well.
    marginControls = {marginLabel, margin, marginUnit};
    auto* headerLabel = Named(new QLabel(QStringLiteral("Header value:")), 1057);
    auto* headerUnit = Named(new QLabel(QStringLiteral("inches")), 1061);
    headerControls = {headerLabel, headerValue, headerUnit};
    auto* footerLabel = Named(new QLabel(QStringLiteral("Footer value:")), 1062);
    auto* footerUnit = Named(new QLabel(QStringLiteral("inches")), 1063);
    footerControls = {footerLabel, footerValue, footerUnit};
    auto* fontLabel = Named(new QLabel(QStringLiteral("Max font size for Header/Footer:")), 1065);
    auto* fontUnit = Named(new QLabel(QStringLiteral("points")), 1266);
    fontControls = {fontLabel, fontSize, fontUnit};

    auto* grid = new QGridLayout;
    // row moves on in the last cell of each line. A new line needs exactly one row++, or the cells
    // after it would land on top of each other or leave a gap.
    int row = 0;
    grid->addWidget(defaultMargins, row, 0);
    grid->addWidget(marginLabel, row, 1);
    grid->addWidget(margin, row, 2);
    grid->addWidget(marginUnit, row++, 3);
    grid->addWidget(keepHyphens, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Column (Newspaper) Paragraph Minimum Width:")), row,
                    0, 1, 2);
    grid->addWidget(columnWidth, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("inches")), row++, 3);
    grid->addWidget(header, row, 0);
    grid->addWidget(headerLabel, row, 1);
    grid->addWidget(headerValue, row, 2);
    grid->addWidget(headerUnit, row++, 3);
    grid->addWidget(footer, row, 0);
    grid->addWidget(footerLabel, row, 1);
    grid->addWidget(footerValue, row, 2);
    grid->addWidget(footerUnit, row++, 3);
    grid->addWidget(fontLabel, row, 0, 1, 2);
    grid->addWidget(fontSize, row, 2);
    grid->addWidget(fontUnit, row++, 3);
    // Column 4 holds nothing and takes the spare width, so the fields stay next to their labels.
    grid->setColumnStretch(4, 1);

    auto* graphics = new QGridLayout;
    graphics->addWidget(autoDetect, 0, 0);
    graphics->addWidget(manual, 1, 0);
    graphics->addWidget(imagesBackground, 1, 1);
    graphics->addWidget(vectorBackground, 2, 1);
    auto* anchor = Row({anchorPage, anchorParagraph});
    auto* method = new QGridLayout;
    method->addWidget(chooseEach, 0, 0, 1, 3);
    method->addWidget(methodFrames, 1, 0);
    method->addWidget(methodForms, 1, 1);
    method->addWidget(methodText, 1, 2);
    method->addWidget(formatDocument, 2, 0);
    method->addWidget(formatRtf, 2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addWidget(Box(1151, "Graphics", graphics));
    layout->addWidget(Box(1152, "Anchor graphics", anchor));
    layout->addWidget(Box(1153, "Default conversion method and format", method));
    layout->addStretch(1);
    // These buttons only enable or disable other controls. The method and format buttons have
    // handlers of their own because a click there can also change a choice in the other group.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             defaultMargins, autoDetect, manual, header, footer, chooseEach}) {
        connect(button, &QAbstractButton::clicked, this, [this] { FollowWord(); });
    }
    // Images in the background imply vector graphics in the background. Ticking the first ticks
    // the second, and clearing the second clears the first in the handler below, so a click cannot
    // leave images ticked alone. setChecked sends no clicked signal, so the two handlers do not
    // set each other off.
    connect(imagesBackground, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            vectorBackground->setChecked(true);
        }
    });
    connect(vectorBackground, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            imagesBackground->setChecked(false);
        }
    });
    // Forms and RTF exclude each other. The two loops cover both directions: a method click
    // settles the format, and a format click settles the method.
    for (QRadioButton* radio : {methodFrames, methodForms, methodText}) {
        connect(radio, &QRadioButton::clicked, this, [this] { OnMethodClicked(); });
    }
    for (QRadioButton* radio : {formatDocument, formatRtf}) {
        connect(radio, &QRadioButton::clicked, this, [this] { OnFormatClicked(); });
    }
    return page;
}

// No control on this page depends on another, so nothing is connected here; the boxes are filled
// by LoadControls and read by ReadControls.
QWidget* OptionsDlg::MakeExcelPage() {
    auto* page = new QWidget;
    dataAsText = Check(1372, "&Use Text format for non-numeric data");
    trailingMinus = Check(1077, "&Trailing Minus Sign (\"-\") Treatment");
    separateDollar = Check(1091, "&Retain Dollar Sign ($) as Separate Symbol");
    europeanNumbers = Check(1092, "European &Continental Settings (1.234.567,89 = 1 234 567.89)");
    tableUnfold = Check(1102, "&Enable Table Unfolding (treat rows as columns and vice versa)");
    columnForecast = Check(
        1304, "Calculate columns positions forecast for OCR pages in Custom Excel conversion");
    auto* layout = new QVBoxLayout(page);
    for (QCheckBox* box : {dataAsText, trailingMinus, separateDollar, europeanNumbers, tableUnfold,
                           columnForecast}) {
        layout->addWidget(box);
    }
    layout->addStretch(1);
    return page;
}

// Runs at opening and again after RestoreStandard, so it must set each control whatever state it
// was in. Anything typed but not yet applied is overwritten.
void OptionsDlg::LoadControls(const ConversionOptions& values) {
    forceSpaces->setChecked(values.bForceSpaces);
    forceSpacesNumbers->setChecked(values.bForceSpacesForNumbers);
    invalidUnicode->setChecked(values.bShowInvalidUnicodeChars);
    (values.bEliminateRepeatedForExcelOnly ? repeatedExcel : repeatedAll)->setChecked(true);
    keepFonts->setChecked(values.bKeepPDFfonts);
    // A stored factor other than the three leaves all three clear; it stays as it is unless
    // the user picks one.
    for (QRadioButton* radio : {factorSmallest, factorSmaller, factorStandard}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    // The numbers 30, 60 and 125 are the ones ReadControls writes for the same buttons, so both
    // places must change together.
    const std::int32_t factor = values.DEFAULT_CONVERSION_FACTOR_DX;
    factorSmallest->setChecked(factor == 30);
    factorSmaller->setChecked(factor == 60);
    factorStandard->setChecked(factor == 125);
    (values.bDownsampleImages ? downsampleAuto : downsampleLarge)->setChecked(true);
    (values.iResolution == 2 ? resolution300 : resolution150)->setChecked(true);
    forceSpacesOcr->setChecked(values.bForceSpacesForOCR);
    ocrZoning->setChecked(values.bOCR_Zoning);
    // A stored mode outside 1 to 3 is shown as the nearest entry, and the next ReadControls stores
    // what is shown: a 7 selects index 2 and is written back as 3.
    ocrMode->setCurrentIndex(std::clamp(values.OCR_mode, 1, 3) - 1);
    convertImagePages->setChecked(values.bConvertImagePages);

    defaultMargins->setChecked(values.bDefaultMargins);
    margin->setText(Fixed(values.WordPrintMarginsValue));
    (values.bSmartVectGr ? autoDetect : manual)->setChecked(true);
    imagesBackground->setChecked(values.bImagesToBkgrnd);
    // The box stands for one option: vector graphics go to the background image when lines
    // are not written as drawings.
    vectorBackground->setChecked(!values.bLinesToRTF);
    keepHyphens->setChecked(values.bKeepHyphens);
    columnWidth->setText(Fixed(values.ColumnParagraphMinWidth / kTwipsPerInch));
    header->setChecked(values.bHeader);
    // Two decimals are enough to get the same whole point back. Rounding the text moves it by at
    // most 0.005 inches, or 0.36 points, which is under half a point: 1 point is shown as 0.01,
    // read as 0.72 and rounded to 1 again.
    headerValue->setText(Fixed(values.iHeader / kPointsPerInch));
    footer->setChecked(values.bFooter);
    footerValue->setText(Fixed(values.iFooter / kPointsPerInch));
    fontSize->setText(QString::number(values.iMaxHeadFootFontSz));
    (values.bAnchorGraphicsToPar ? anchorParagraph : anchorPage)->setChecked(true);
    // The box asks the opposite of what the option says: ticked means the method dialog is shown,
    // so the value is turned round here and again in ReadControls.
    chooseEach->setChecked(!values.DoNotShowWordConversionMethodDialog);
    (values.DefaultWordConversionMethod == 2   ? methodForms
     : values.DefaultWordConversionMethod == 3 ? methodText
                                               : methodFrames)
        ->setChecked(true);
    (values.DefaultWordConversionFormat == 1 ? formatRtf : formatDocument)->setChecked(true);

    dataAsText->setChecked(values.bDataAsTxt);
    trailingMinus->setChecked(values.bTrailMinusesExcel);
    separateDollar->setChecked(values.bKeepSeparateUSD);
    europeanNumbers->setChecked(values.bEuropNumbers);
    tableUnfold->setChecked(values.bExcelTableUnfold);
    columnForecast->setChecked(values.bCalcVLinesForOCR);
    // The setChecked calls above sent no clicked signals, so the enabled state is brought in line
    // by hand once all the controls have their values.
    FollowGeneral();
    FollowWord();
}

// Only the enabled state changes here. A greyed box keeps its tick, and ReadControls stores that
// tick, so the choice is still there when the box becomes available again.
void OptionsDlg::FollowGeneral() {
    forceSpacesNumbers->setEnabled(forceSpaces->isChecked());
    convertImagePages->setEnabled(ocrMode->currentIndex() == 0);
}

// Works out the enabled state from the present ticks alone, so it can be called at any time after
// the page is built and gives the same result when repeated.
void OptionsDlg::FollowWord() {
    EnableAll(marginControls, !defaultMargins->isChecked());
    imagesBackground->setEnabled(manual->isChecked());
    vectorBackground->setEnabled(manual->isChecked());
    EnableAll(headerControls, header->isChecked());
    EnableAll(footerControls, footer->isChecked());
    // Header and footer share one font size, so the field stays usable while either of them is on.
    EnableAll(fontControls, header->isChecked() || footer->isChecked());
    const bool choose = chooseEach->isChecked();
    // When the method is chosen for each conversion, the default method is greyed out but the
    // format stays open. RTF is blocked only while Forms is the fixed method, and Forms while RTF
    // is the format.
    methodFrames->setEnabled(!choose);
    methodText->setEnabled(!choose);
    methodForms->setEnabled(!choose && !formatRtf->isChecked());
    formatRtf->setEnabled(!(!choose && methodForms->isChecked()));
}

// Forms goes with the Word document format only, so the format is switched before RTF is disabled;
// otherwise RTF could stay selected and greyed out. With Frames or Text, RTF becomes available
// again.
void OptionsDlg::OnMethodClicked() {
    if (methodForms->isChecked()) {
        formatDocument->setChecked(true);
        formatRtf->setEnabled(false);
    } else {
        formatRtf->setEnabled(true);
    }
}

// Choosing RTF sets the method to Frames even if Text was selected. Text can be picked again
// afterwards, since only Forms is disabled. Going back to the document format frees Forms, unless
// the method is chosen for each conversion.
void OptionsDlg::OnFormatClicked() {
    if (formatRtf->isChecked()) {
        methodFrames->setChecked(true);
        methodForms->setEnabled(false);
    } else {
        methodForms->setEnabled(!chooseEach->isChecked());
    }
}

// All reading goes into the copy next, and values is replaced only at the very end. A failed check
// therefore leaves values and the list changed as they were, even if the fields before it were
// good. The first bad field ends the reading, so the user sees one warning at a time.
bool OptionsDlg::ReadControls(ConversionOptions& values, std::vector<QString>& changed) {
    ConversionOptions next = values;
    // General page.
    next.bForceSpaces = forceSpaces->isChecked();
    next.bForceSpacesForNumbers = forceSpacesNumbers->isChecked();
    next.bShowInvalidUnicodeChars = invalidUnicode->isChecked();
    next.bEliminateRepeatedForExcelOnly = repeatedExcel->isChecked();
    next.bKeepPDFfonts = keepFonts->isChecked();
    // If none of the three buttons is checked, next keeps the factor it was copied with.
    if (factorStandard->isChecked()) {
        next.DEFAULT_CONVERSION_FACTOR_DX = 125;
    } else if (factorSmaller->isChecked()) {
        next.DEFAULT_CONVERSION_FACTOR_DX = 60;
    } else if (factorSmallest->isChecked()) {
        next.DEFAULT_CONVERSION_FACTOR_DX = 30;
    }
    next.bDownsampleImages = downsampleAuto->isChecked();
    // Resolution is stored as 1 for 150 dpi and 2 for 300 dpi, and LoadControls shows anything but
    // 2 as 150.
    next.iResolution = resolution150->isChecked() ? 1 : 2;
    next.bForceSpacesForOCR = forceSpacesOcr->isChecked();
    next.bOCR_Zoning = ocrZoning->isChecked();
    if (ocrMode->currentIndex() >= 0) {
        next.OCR_mode = ocrMode->currentIndex() + 1;
    }
    next.bConvertImagePages = convertImagePages->isChecked();

    // Word page: every typed number against its one range.
    next.bDefaultMargins = defaultMargins->isChecked();
    const std::optional<double> marginInches = InchesIn(
        margin, 0.0, 1.0, u"Valid Range for Word Page Margins is from 0 to 1 inch, inclusive.");
    if (!marginInches || !ValidWordMargin(*marginInches)) {
        return false;
    }
    next.WordPrintMarginsValue = *marginInches;
    next.bSmartVectGr = autoDetect->isChecked();
    // The two boxes count only under manual setting. With auto detect the earlier values stay in
    // the options and come back when the user returns to manual. The vector box is stored
    // inverted: ticked makes bLinesToRTF false.
    if (!next.bSmartVectGr) {
        next.bImagesToBkgrnd = imagesBackground->isChecked();
        next.bLinesToRTF = !vectorBackground->isChecked();
    }
    next.bKeepHyphens = keepHyphens->isChecked();
    // The bounds in the warning come from the same range as the check, so the text follows if the
    // range changes.
    const S_ConversionOptionRange columnRange = RangeOf(u"Column Paragraph Min Width");
    const double columnLow = columnRange.minimum / kTwipsPerInch;
    const double columnHigh = columnRange.maximum / kTwipsPerInch;
    const std::optional<double> column =
        InchesIn(columnWidth, columnLow, columnHigh,
                 u"Min Word column paragraph width should be between " + InchText(columnLow) +
                     u" and " + InchText(columnHigh) + u" inches");
    if (!column) {
        return false;
    }
    // The option holds whole twips, so the length is rounded to the nearest one: 0.5 inches become
    // 720.
    next.ColumnParagraphMinWidth = static_cast<std::int32_t>(std::lround(*column * kTwipsPerInch));
    const S_ConversionOptionRange headerRange = RangeOf(u"iHeader");
    next.bHeader = header->isChecked();
    // With the header off its field is not read, and iHeader keeps its earlier value for the next
    // time it is turned on. The footer below works the same way.
    if (next.bHeader) {
        const std::optional<double> inches = InchesIn(
            headerValue, headerRange.minimum / kPointsPerInch, headerRange.maximum / kPointsPerInch,
            u"Header value should be between 0 and 1 inches");
        if (!inches) {
            return false;
        }
        // A plain cast would cut the fraction: 0.01 inches are 0.72 points, which lround makes 1
        // and a cast would make 0.
        next.iHeader = static_cast<std::int32_t>(std::lround(*inches * kPointsPerInch));
    }
    const S_ConversionOptionRange footerRange = RangeOf(u"iFooter");
    next.bFooter = footer->isChecked();
    if (next.bFooter) {
        const std::optional<double> inches = InchesIn(
            footerValue, footerRange.minimum / kPointsPerInch, footerRange.maximum / kPointsPerInch,
            u"Footer value should be between 0 and 1 inches");
        if (!inches) {
            return false;
        }
        next.iFooter = static_cast<std::int32_t>(std::lround(*inches * kPointsPerInch));
    }
    if (next.bHeader || next.bFooter) {
        const S_ConversionOptionRange sizeRange = RangeOf(u"iMaxHeadFootFontSz");
        // The size has to be a whole number, so "12.5" fails here just like a size out of range.
        const std::optional<long long> size = ReadOptionInteger(TextOf(fontSize));
        if (!size || !sizeRange.Contains(*size)) {
            ShowWarningMessage(
                u"Footer/Header font size max value should be between 5 and 40 points");
            return false;
        }
        next.iMaxHeadFootFontSz = static_cast<std::int32_t>(*size);
    }
    next.bAnchorGraphicsToPar = anchorParagraph->isChecked();
    next.DoNotShowWordConversionMethodDialog = !chooseEach->isChecked();
    // The method is stored even while its buttons are greyed out, so the default survives a period
    // of choosing for each conversion.
    if (methodFrames->isChecked()) {
        next.DefaultWordConversionMethod = 1;
    } else if (methodForms->isChecked()) {
        next.DefaultWordConversionMethod = 2;
    } else if (methodText->isChecked()) {
        next.DefaultWordConversionMethod = 3;
    }
    next.DefaultWordConversionFormat = formatRtf->isChecked() ? 1 : 0;

    // Excel page.
    next.bDataAsTxt = dataAsText->isChecked();
    next.bTrailMinusesExcel = trailingMinus->isChecked();
    next.bKeepSeparateUSD = separateDollar->isChecked();
    next.bEuropNumbers = europeanNumbers->isChecked();
    next.bExcelTableUnfold = tableUnfold->isChecked();
    next.bCalcVLinesForOCR = columnForecast->isChecked();
    // The repair comes before the comparison and the final copy, so what is compared and handed
    // back is already the consistent set.
    RepairConversionOptions(next); // the derived margins and anchor copy

    // What reaches only documents opened later, against the values the dialog started from.
    const std::pair<bool, QAbstractButton*> later[] = {
        {next.bForceSpaces != remembered.bForceSpaces, forceSpaces},
        {next.bForceSpacesForNumbers != remembered.bForceSpacesForNumbers, forceSpacesNumbers},
        {next.bShowInvalidUnicodeChars != remembered.bShowInvalidUnicodeChars, invalidUnicode},
    };
    // remembered moves forward with each ApplyAll. If the dialog stays open after saving a
    // template, a change that was already told is not told again at OK.
    for (const auto& [differs, control] : later) {
        if (differs) {
            changed.push_back(control->text());
        }
    }
    // Only the step from Excel only to all conversions is listed; the opposite step is not.
    if (remembered.bEliminateRepeatedForExcelOnly && !next.bEliminateRepeatedForExcelOnly) {
        changed.push_back(findChild<QGroupBox*>(QStringLiteral("ctl1172"))->title());
    }
    if (next.bKeepPDFfonts != remembered.bKeepPDFfonts) {
        changed.push_back(keepFonts->text());
    }
    if (next.DEFAULT_CONVERSION_FACTOR_DX != remembered.DEFAULT_CONVERSION_FACTOR_DX) {
        // The title is looked up by object name, since the box is not kept in a member. The name
        // has to match the id given to it in MakeGeneralPage.
        changed.push_back(findChild<QGroupBox*>(QStringLiteral("ctl1138"))->title());
    }
    if (next.bKeepSeparateUSD != remembered.bKeepSeparateUSD) {
        changed.push_back(separateDollar->text());
    }
    values = next;
    return true;
}

// The message matters only when a document is already open, so nothing is shown without one or
// when the context has no counter. Several names are chained with the same word: three of them
// read "A and B and C".
void OptionsDlg::TellLaterChanges(const std::vector<QString>& changed) {
    if (changed.empty() || !context.openDocumentCount || context.openDocumentCount() < 1) {
        return;
    }
    QString joined = changed.front();
    for (std::size_t i = 1; i < changed.size(); ++i) {
        joined += QStringLiteral(" and ") + changed[i];
    }
    ShowInfoMessage(QStringLiteral("Changes in %1 will take effect on all documents opened after")
                        .arg(joined)
                        .toStdU16String());
}

// remembered is updated only after ReadControls, which needs the old values to find the
// differences. False means a warning was already shown and nothing was changed, so callers need no
// message of their own.
bool OptionsDlg::ApplyAll() {
    std::vector<QString> changed;
    if (!ReadControls(options, changed)) {
        return false;
    }
    remembered = options;
    TellLaterChanges(changed);
    return true;
}

bool OptionsDlg::StoreAll() {
    if (!ApplyAll()) {
        return false;
    }
    // The OCR mode chosen here is this run's: the profile keeps the stored one.
    Common::CWinRegKey section;
    (void)section.Create(Platform::HKEY_CURRENT_USER, std::u16string(kProfileSectionKey),
                         Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS);
    // Saving works on a copy so that options keeps the mode chosen for this run. If the user
    // picked 3 and the profile holds 1, the profile keeps 1 and the run goes on with 3.
    ConversionOptions stored = options;
    std::uint32_t storedMode = 0;
    const std::optional<S_ConversionOptionRange> modes = ConversionOptionRange(u"OCR_mode");
    // The stored mode has to be read before the save below writes the section. If it is missing or
    // out of range, the mode of a fresh ConversionOptions is saved instead.
    stored.OCR_mode = section.ReadDWORD(u"OCR_mode", storedMode) && modes &&
                              modes->Contains(static_cast<std::int32_t>(storedMode))
                          ? static_cast<std::int32_t>(storedMode)
                          : ConversionOptions{}.OCR_mode;
    if (!SaveConversionOptions(stored, section)) {
        // At this point the values are already applied to options. The dialog stays open after the
        // message, so the user can still keep them with OK or drop them with Cancel.
        ShowErrorMessage(u"The options could not be saved as the default.");
        return false;
    }
    return true;
}

// Starts from a copy of options and not from a fresh set, so options without a control on the
// pages keep their values. An option that gets a new control needs a take line here too, or the
// button would leave it unchanged.
void OptionsDlg::RestoreStandard() {
    const ConversionOptions standard{};
    ConversionOptions restored = options;
    // The values the three pages show, and the repeated-characters switch behind them.
    const auto take = [&](auto member) { restored.*member = standard.*member; };
    take(&ConversionOptions::bForceSpaces);
    take(&ConversionOptions::bForceSpacesForNumbers);
    take(&ConversionOptions::bShowInvalidUnicodeChars);
    take(&ConversionOptions::bEliminateRepeatedChars);
    take(&ConversionOptions::bEliminateRepeatedForExcelOnly);
    take(&ConversionOptions::bKeepPDFfonts);
    take(&ConversionOptions::DEFAULT_CONVERSION_FACTOR_DX);
    take(&ConversionOptions::bDownsampleImages);
    take(&ConversionOptions::iResolution);
    take(&ConversionOptions::bForceSpacesForOCR);
    take(&ConversionOptions::bOCR_Zoning);
    take(&ConversionOptions::OCR_mode);
    take(&ConversionOptions::bConvertImagePages);
    take(&ConversionOptions::bDefaultMargins);
    take(&ConversionOptions::WordPrintMarginsValue);
    take(&ConversionOptions::bSmartVectGr);
    take(&ConversionOptions::bImagesToBkgrnd);
    take(&ConversionOptions::bLinesToRTF);
    take(&ConversionOptions::bKeepHyphens);
    take(&ConversionOptions::ColumnParagraphMinWidth);
    take(&ConversionOptions::bHeader);
    take(&ConversionOptions::iHeader);
    take(&ConversionOptions::bFooter);
    take(&ConversionOptions::iFooter);
    take(&ConversionOptions::iMaxHeadFootFontSz);
    take(&ConversionOptions::bAnchorGraphicsToPar);
    take(&ConversionOptions::DoNotShowWordConversionMethodDialog);
    take(&ConversionOptions::DefaultWordConversionMethod);
    take(&ConversionOptions::DefaultWordConversionFormat);
    take(&ConversionOptions::bDataAsTxt);
    take(&ConversionOptions::bTrailMinusesExcel);
    take(&ConversionOptions::bKeepSeparateUSD);
    take(&ConversionOptions::bEuropNumbers);
    take(&ConversionOptions::bExcelTableUnfold);
    take(&ConversionOptions::bCalcVLinesForOCR);
    // Where the pages' standard differs from the first-start default.
    restored.bDefaultMargins = true;
    restored.bLinesToRTF = false;
    RepairConversionOptions(restored);
    // options changes at once and not only at OK, but remembered does not. The next ApplyAll
    // therefore still lists the restored values as changes, and Cancel still goes back to atOpen.
    options = restored;
    LoadControls(options);
}

bool OptionsDlg::SaveTemplate(const std::filesystem::path& file) {
    std::filesystem::path target = file;
    if (target.string().find(".tqst") == std::string::npos) {
        // The ending is added and not exchanged, so "sheet.v2" becomes "sheet.v2.tqst" and keeps
        // its own dots.
        target += ".tqst";
    }
    // The callback is optional; without it SaveCustomExcelTemplate is called with a null document.
    const C_Minimal_4_Conversion_Document* document =
        context.templateDocument ? context.templateDocument() : nullptr;
    if (SaveCustomExcelTemplate(target, document)) {
        ShowInfoMessage(u"Template has been saved successfully.");
        return true;
    }
    ShowErrorMessage(u"Errors during the template file processing");
    return false;
}

// The dialog closes only when all the fields were good. Otherwise it stays open with the user's
// input, so the rejected number can be corrected.
void OptionsDlg::accept() {
    if (ApplyAll()) {
        QDialog::accept();
    }
}

// Also reached by Escape and by closing the window. Going back to atOpen undoes a RestoreStandard
// and an ApplyAll made for saving a template, and not only the last edits.
void OptionsDlg::reject() {
    options = atOpen;
    QDialog::reject();
}

// The dialog works on the program's global options. Its result can be ignored because accept and
// reject have each left those options in their final state before the dialog ends.
void ShowOptionsDialog(QWidget* parent, S_OptionsDialogContext context) {
    OptionsDlg dialog(parent, g_conversionOptions, std::move(context));
    (void)Ui::RunModal(dialog);
}

} // namespace Vantrel::QST
