/*
 * Builds the two watermark panels and turns what their controls hold into the stamp structures
 * that the drawing code takes. Each class gives its base the ids and the apply command, adds its
 * own controls through two callbacks in SetUpControls, and reads them back in Stamp(), where the
 * shared position settings come from Placement(). The control pointers are null until
 * SetUpControls has run, so setters and Stamp() must wait for it. The panels neither draw nor
 * check a stamp.
 */
#include "app/tools/StampPanels.h"

#include "app/edit/EditDialogParts.h"
#include "app/shell/CustomControls.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/SideBarSet.h"
#include "app/tools/StandardFontNames.h"
#include "app/tools/ToolControls.h"
#include "platform/ui/CommandBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

QDoubleSpinBox* Spin(QWidget* parent, int id, double maximum, double value) {
    auto* spin = Named(new QDoubleSpinBox(parent), id);
    // The range is set before the value because a new box ends at 99.99 and would cut a start
    // value of 100, as the image's width and height have.
    spin->setRange(0, maximum);
    spin->setDecimals(2);
    spin->setSingleStep(0.5);
    spin->setValue(value);
    return spin;
}

// An int setting read from its box: the whole part.
int Whole(const QDoubleSpinBox& box) {
    // The cast cuts toward zero and does not round: a size of 15.75 gives 15 and a line width of
    // 0.5 gives 0.
    return static_cast<int>(box.value());
}

// The ids are given by position, so their order has to follow the members of S_Ids. The tests find
// controls by these numbers, as "ctl1584" for 1584.
constexpr C_StampPanel::S_Ids kTextIds{1944, {1567, 1568, 1569, 1571},
                                       1573, 1570,
                                       1578, 1572,
                                       1963, 1582,
                                       1584, 1959,
                                       1166, 1602,
                                       1841, 1961,
                                       1604};
constexpr C_StampPanel::S_Ids kImageIds{1949, {1617, 1618, 1619, 1953},
                                        1620, 1621,
                                        1855, 1622,
                                        1954, 1629,
                                        1631, 1952,
                                        1651, 1652,
                                        1660, 1956,
                                        1653};

} // namespace

CWatermarkTextDlgBar::CWatermarkTextDlgBar(Ui::CommandBinder& binder, QWidget* parent)
    : C_StampPanel(kTextStampPanel,
                   247,
                   QStringLiteral("Watermark Text"),
                   binder,
                   Command::kApplyTextStamp,
                   kTextIds,
                   parent) {}

void CWatermarkTextDlgBar::SetUpControls() {
    // The first callback adds the text to stamp, the second the outline and font controls. Both
    // store the controls in the members that Stamp() reads later.
    BuildPanel(
        QStringLiteral("Apply\nText Stamp"),
        [this](QVBoxLayout& column) {
            column.addWidget(new QLabel(QStringLiteral("Text to Stamp:"), this));
            textEdit = Named(new QLineEdit(this), 1565);
            column.addWidget(textEdit);
        },
        [this](QVBoxLayout& column) {
            auto* border = new QHBoxLayout;
            borderBox = Named(new QCheckBox(QStringLiteral("Border: "), this), 1021);
            lineWidthBox = Spin(this, 1585, 100, 1);
            // toggled fires on a change and not for the starting state, so the width is disabled
            // by hand to match the unticked border box.
            lineWidthBox->setEnabled(false);
            border->addWidget(borderBox);
            border->addWidget(new QLabel(QStringLiteral("Line Width:"), this));
            border->addWidget(lineWidthBox);
            column.addLayout(border);
            connect(borderBox, &QCheckBox::toggled, lineWidthBox, &QWidget::setEnabled);
            column.addWidget(Heading(QStringLiteral("Font Selection"), this));
            auto* grid = new QGridLayout;
            fontBox = Named(new QComboBox(this), 1591);
            // The row doubles as the standard font number in Stamp(), so the names must stay in
            // the order of kStandardFontNames: row 4 is Helvetica, font 4.
            FillStandardFontCombo(*fontBox);
            sizeBox = Spin(this, 1586, 720, 15);
            colourBox = Named(new CColorComboBox(this), 1594);
            grid->addWidget(new QLabel(QStringLiteral("Font name:"), this), 0, 0);
            grid->addWidget(fontBox, 0, 1, 1, 3);
            grid->addWidget(new QLabel(QStringLiteral("Font Size:"), this), 1, 0);
            grid->addWidget(sizeBox, 1, 1);
            grid->addWidget(new QLabel(QStringLiteral("Font Color:"), this), 1, 2);
            grid->addWidget(colourBox, 1, 3);
            column.addLayout(grid);
        });
}

void CWatermarkTextDlgBar::SetText(const QString& text) {
    textEdit->setText(text);
}

// Reads the controls afresh at each call, so the result does not follow later changes in the
// panel. The line width is filled in even while its box is disabled; the border flag tells whether
// an outline is wanted.
S_TextStamp CWatermarkTextDlgBar::Stamp() const {
    S_TextStamp stamp;
    stamp.text = textEdit->text().toStdU16String();
    stamp.font = fontBox->currentIndex();
    stamp.size = Whole(*sizeBox);
    stamp.colour = ColourValue(colourBox->Colour());
    stamp.border = borderBox->isChecked();
    stamp.lineWidth = Whole(*lineWidthBox);
    stamp.place = Placement();
    return stamp;
}

// The binder is kept as a reference because the Browse button is made later, in SetUpControls. It
// must therefore still exist when that runs.
CWatermarkImageDlgBar::CWatermarkImageDlgBar(Ui::CommandBinder& binder, QWidget* parent)
    : C_StampPanel(kImageStampPanel,
                   260,
                   QStringLiteral("Watermark Image"),
                   binder,
                   Command::kApplyImageStamp,
                   kImageIds,
                   parent),
      binder(binder) {}

void CWatermarkImageDlgBar::SetUpControls() {
    BuildPanel(
        QStringLiteral("Apply\nImage Stamp"),
        [this](QVBoxLayout& column) {
            column.addWidget(new QLabel(QStringLiteral("Image to Stamp:"), this));
            auto* row = new QHBoxLayout;
            pathEdit = Named(new QLineEdit(this), 1614);
            auto* browse = Named(new QPushButton(QStringLiteral("Browse"), this), 1615);
            // The button sends a command, so the panel opens no file dialog itself; a chosen path
            // can be put in with SetImagePath.
            binder.BindButton(browse, Command::kBrowseStampImage);
            row->addWidget(pathEdit, 1);
            row->addWidget(browse);
            column.addLayout(row);
        },
        [this](QVBoxLayout& column) {
            column.addWidget(Heading(QStringLiteral("Image Sizing"), this));
            stretchBox =
                Named(new QCheckBox(QStringLiteral("Stretch to Fit page Size:   "), this), 1928);
            column.addWidget(stretchBox);
            auto* grid = new QGridLayout;
            widthBox = Spin(this, 1856, 1000, 100);
            heightBox = Spin(this, 1854, 1000, 100);
            widthBox->setSuffix(QStringLiteral(" %"));
            heightBox->setSuffix(QStringLiteral(" %"));
            grid->addWidget(new QLabel(QStringLiteral("Width:"), this), 0, 0);
            grid->addWidget(widthBox, 0, 1);
            grid->addWidget(new QLabel(QStringLiteral("Height:"), this), 0, 2);
            grid->addWidget(heightBox, 0, 3);
            column.addLayout(grid);
            // A stretched image covers the page, so its size and position have no effect and their
            // controls are disabled. The stretch box starts unticked with those controls enabled,
            // so no first call is needed.
            connect(stretchBox, &QCheckBox::toggled, this, [this](bool stretched) {
                widthBox->setEnabled(!stretched);
                heightBox->setEnabled(!stretched);
                EnablePosition(!stretched);
            });
        });
}

QString CWatermarkImageDlgBar::ImagePath() const {
    return pathEdit->text();
}

void CWatermarkImageDlgBar::SetImagePath(const QString& path) {
    pathEdit->setText(path);
}

// The path is passed on unchecked, even when empty or naming no file: DrawImageStamp gives the
// reason when the image cannot be read. Percentages are cut to whole numbers, and the values of
// disabled controls are still copied, with stretch deciding whether they count.
S_ImageStamp CWatermarkImageDlgBar::Stamp() const {
    S_ImageStamp stamp;
    stamp.file = std::filesystem::path(pathEdit->text().toStdString());
    stamp.widthPercent = Whole(*widthBox);
    stamp.heightPercent = Whole(*heightBox);
    stamp.stretch = stretchBox->isChecked();
    stamp.place = Placement();
    return stamp;
}

} // namespace Vantrel::QST
