/*
 * Edits the file settings of the watermark that is selected in the options object. The constructor
 * ties each setting to a getter and a setter, and groups the widgets that are enabled together
 * into three lists. UpdateControls switches those lists according to the subtype and the fill box,
 * while changes to the subtype or path also call lineChanged so that the owner can rewrite its
 * list line. The owner loads the values first and calls UpdateControls afterwards.
 */
#include "frontend/options/dialogs/CWatermarkFileDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"
#include "platform/ui/FileDialogs.h"

#include <QCheckBox>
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

// Compared with the current index of the subtype list, so they must follow the order of its
// entries.
constexpr int kImageSubtype = 0;
constexpr int kPdfSubtype = 1;

// Two semicolons separate the entries of a Qt file filter; the second entry lets the user pick a
// file with any other extension.
const QString kImageFilter = QStringLiteral(
    "Image files (*.bmp *.jpg *.jpeg *.gif *.png *.mng *.jng *.ico *.tga *.pcx *.wbmp *.wmf "
    "*.emf *.jp2 *.j2k *.jpc *.j2c *.pgx *.ras *.pnm *.pgm *.ppm);;All files (*)");
const QString kPdfFilter = QStringLiteral("PDF files (*.pdf);;All files (*)");

} // namespace

// The callback is called without a test, so it must not be empty: an empty std::function throws
// when called.
CWatermarkFileDlg::CWatermarkFileDlg(QWidget* parent, std::function<void()> changed)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)),
      lineChanged(std::move(changed)) {
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = MakeGroup(this, 11182, {});
    outer->addWidget(group, 0, 0);
    auto* grid = new QGridLayout(group);
    const auto update = [this] { UpdateControls(); };
    // The subtype decides which controls are enabled and also appears in the list line, so both
    // are refreshed. UpdateControls reads the fill box, which is created further down, so this
    // callback must not run before the constructor has finished.
    subtype =
        BindList(group, 1035, {QStringLiteral("Image"), QStringLiteral("PDF")},
                 &IOptions::GetFileWatermarkSubtype, &IOptions::SetFileWatermarkSubtype, [this] {
                     UpdateControls();
                     lineChanged();
                 });
    grid->addWidget(MakeLabel(group, 1050, QStringLiteral("Subtype:")), 0, 0);
    grid->addWidget(subtype, 0, 1);

    path = BindText(group, 1066, &IOptions::GetFileWatermarkPath, &IOptions::SetFileWatermarkPath,
                    [this] { lineChanged(); });
    auto* browse = new QPushButton(QStringLiteral("&..."), group);
    browse->setObjectName(ControlName(1067));
    browse->setFixedWidth(browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 20);
    grid->addWidget(MakeLabel(group, 1078, QStringLiteral("Path:")), 1, 0);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse);
    grid->addLayout(pathRow, 1, 1, 1, 3);

    auto* pageLabel = MakeLabel(group, 1079, QStringLiteral("Page #:"));
    auto* page = BindSpin(group, 1068, 1069, KRD::OptionId::FileWatermarkPage,
                          &IOptions::GetFileWatermarkPage, &IOptions::SetFileWatermarkPage);
    // These lists only point to the widgets, which belong to their Qt parent. Label and field are
    // listed together so that they are greyed together.
    pageControls = {pageLabel, page};
    grid->addWidget(pageLabel, 0, 2);
    grid->addWidget(page, 0, 3);

    fill =
        BindBox(group, 1070, QStringLiteral("&Fill whole page"),
                &IOptions::GetFileWatermarkFillPage, &IOptions::SetFileWatermarkFillPage, update);
    grid->addWidget(fill, 2, 1);
    // Bound without a callback and absent from the size controls, so it stays enabled when the
    // whole page is filled.
    grid->addWidget(BindBox(group, 1071, QStringLiteral("&Keep aspect ratio"),
                            &IOptions::GetFileWatermarkKeepAspect,
                            &IOptions::SetFileWatermarkKeepAspect),
                    2, 3);

    auto* widthLabel = MakeLabel(group, 1030, QStringLiteral("Width:"));
    auto* width = BindLength(group, 11044, &IOptions::GetFileWatermarkWidth,
                             &IOptions::SetFileWatermarkWidth);
    auto* heightLabel = MakeLabel(group, 1031, QStringLiteral("Height:"));
    auto* height = BindLength(group, 11048, &IOptions::GetFileWatermarkHeight,
                              &IOptions::SetFileWatermarkHeight);
    grid->addWidget(widthLabel, 3, 0);
    grid->addWidget(width, 3, 1);
    grid->addWidget(heightLabel, 3, 2);
    grid->addWidget(height, 3, 3);

    auto* angleLabel = MakeLabel(group, 1055, QStringLiteral("Angle:"));
    auto* angle = BindRealSpin(group, 1041, 1042, KRD::OptionId::FileWatermarkAngle,
                               &IOptions::GetFileWatermarkAngle, &IOptions::SetFileWatermarkAngle);
    angleControls = {angleLabel, angle};
    grid->addWidget(angleLabel, 4, 0);
    grid->addWidget(angle, 4, 1);

    auto* centre = MakeGroup(group, 1058, QStringLiteral("Position of the ceenter"));
    auto* centreGrid = new QGridLayout(centre);
    centreGrid->addWidget(MakeLabel(centre, 1080, QStringLiteral("Horizontal:")), 0, 0);
    centreGrid->addWidget(BindLength(centre, 1076, &IOptions::GetFileWatermarkCenterX,
                                     &IOptions::SetFileWatermarkCenterX),
                          0, 1);
    centreGrid->addWidget(MakeLabel(centre, 1081, QStringLiteral("Vertical:")), 0, 2);
    centreGrid->addWidget(BindLength(centre, 1077, &IOptions::GetFileWatermarkCenterY,
                                     &IOptions::SetFileWatermarkCenterY),
                          0, 3);
    grid->addWidget(centre, 5, 0, 1, 4);
    // The group box stands for its contents, since Qt disables the children of a disabled widget.
    sizeControls = {widthLabel, width, heightLabel, height, centre};
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(6, 1);

    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
}

void CWatermarkFileDlg::LoadFromOptions() {
    LoadBound();
}

// Works from what the controls show, not from the options object. A PDF without filling enables
// page, size and centre but not the angle; an image without filling enables size, centre and angle
// but not the page; an image that fills the page enables none of them.
void CWatermarkFileDlg::UpdateControls() {
    const bool pdf = subtype->currentIndex() == kPdfSubtype;
    const bool sized = !fill->isChecked();
    for (QWidget* control : pageControls) {
        control->setEnabled(pdf);
    }
    for (QWidget* control : sizeControls) {
        control->setEnabled(sized);
    }
    for (QWidget* control : angleControls) {
        control->setEnabled(subtype->currentIndex() == kImageSubtype && sized);
    }
    ShowLengths();
}

// The current subtype chooses the file filter. Cancelling the file dialog leaves the setting, the
// field and the list line unchanged.
void CWatermarkFileDlg::OnBrowse() {
    const bool image = subtype->currentIndex() == kImageSubtype;
    const auto chosen = Ui::GetOpenFilePath(this, QStringLiteral("Choose file..."),
                                            image ? kImageFilter : kPdfFilter);
    if (!chosen || options == nullptr) {
        return;
    }
    const std::u16string chosenPath = chosen->u16string();
    // Stored before lineChanged is called, because the owner builds the line from the path in the
    // options object.
    CheckResult(options->SetFileWatermarkPath(chosenPath));
    path->setText(QString::fromStdU16String(chosenPath));
    lineChanged();
}

} // namespace Vantrel::TRN
