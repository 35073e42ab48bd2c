/*
 * Edits the page options of the PDF: file output, orientation, scaling, page size, merging and
 * splitting. Most controls go through the base's Bind helpers, but page size and orientation are
 * wired by hand because their stored numbers are not plain list indexes. The page size list is
 * computed from a fixed table followed by three regular series, and the PageSize functions
 * translate between list index, name and stored code. UpdateControls derives the rest from the
 * current selection: the lengths, whether they can be edited, and the sheet picture.
 */
#include "frontend/options/dialogs/CPageDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

using KRD::IOptions;

// One row gives both the shown name and the stored code, so the two cannot drift apart when a size
// is added.
struct S_SizeEntry {
    const char* name;
    std::int32_t code;
};

// Custom has to stay first: index 0 is what the page tests to decide whether width and height may
// be edited.
constexpr S_SizeEntry kFixedEntries[] = {
    {"Custom", 0},   {"11x17", 1},    {"Ledger", 2},   {"Legal", 3},    {"Letter", 4},
    {"Arch E", 100}, {"Arch D", 101}, {"Arch C", 102}, {"Arch B", 103}, {"Arch A", 104}};
// Then A0..A10 (200..210), ISO B0..B10 (300..310), ISO C0..C10 (400..410).
constexpr int kSeriesLength = 11;
constexpr int kFixedCount = static_cast<int>(std::size(kFixedEntries));
// 10 fixed entries and 3 series of 11 make 43, so valid indexes run from 0 to 42.
constexpr int kEntryCount = kFixedCount + 3 * kSeriesLength;

// A sheet drawn upright or turned, with a fold at its corner.
QPixmap SheetPicture(bool upright) {
    const QSize size = upright ? QSize(30, 40) : QSize(40, 30);
    QPixmap picture(44, 44);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Centres the sheet in the 44 by 44 picture: upright it starts at (7, 2), turned at (2, 7).
    const QRect sheet(QPoint((44 - size.width()) / 2, (44 - size.height()) / 2), size);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QPen(Qt::darkGray, 1));
    // Draws the lines of text on the sheet, 5 pixels apart. Upright they run from y = 8 to 33, six
    // lines; turned from 13 to 28, four lines.
    for (int y = sheet.top() + 6; y < sheet.bottom() - 4; y += 5) {
        painter.drawLine(sheet.left() + 5, y, sheet.right() - 5, y);
    }
    return picture;
}

} // namespace

int PageSizeEntryCount() {
    return kEntryCount;
}

// An index outside the list gives an empty name.
QString PageSizeEntryName(int index) {
    if (index < 0 || index >= kEntryCount) {
        return {};
    }
    if (index < kFixedCount) {
        return QString::fromLatin1(kFixedEntries[index].name);
    }
    // The division picks the series and the remainder the size within it. Index 14 gives 4 / 11 =
    // 0 and 4, so "A4"; index 25 gives 15 / 11 = 1 and 4, so "ISO B4".
    const int series = (index - kFixedCount) / kSeriesLength;
    const int size = (index - kFixedCount) % kSeriesLength;
    static const char* const kPrefixes[] = {"A", "ISO B", "ISO C"};
    return QString::fromLatin1(kPrefixes[series]) + QString::number(size);
}

// An index outside the list gives 0, the same code as Custom, so the result alone does not prove
// that the index was valid.
std::int32_t PageSizeCodeOf(int index) {
    if (index < 0 || index >= kEntryCount) {
        return 0;
    }
    if (index < kFixedCount) {
        return kFixedEntries[index].code;
    }
    const int series = (index - kFixedCount) / kSeriesLength;
    // Must split the index exactly as PageSizeEntryName does, or a name would be stored under
    // another size's code. Index 14 gives 200 + 0 + 4 = 204, index 25 gives 200 + 100 + 4 = 304,
    // and the last, 42, gives 410.
    return 200 + 100 * series + (index - kFixedCount) % kSeriesLength;
}

// Searches by running PageSizeCodeOf over the list, so the reverse mapping needs no table of its
// own: 204 is found at index 14. A code between the series, such as 250, gives nothing.
std::optional<int> PageSizeIndexOf(std::int32_t code) {
    if (code == 0) {
        return 0;
    }
    for (int index = 1; index < kEntryCount; ++index) {
        if (PageSizeCodeOf(index) == code) {
            return index;
        }
    }
    return std::nullopt;
}

CPageDlg::CPageDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QGridLayout(this);

    auto* file = MakeGroup(this, 11182, QStringLiteral("File"));
    auto* fileGrid = new QGridLayout(file);
    fileGrid->addWidget(MakeLabel(file, 11185, QStringLiteral("Auto-rotate pages:")), 0, 0);
    // BindList stores the index: 0 for Off, 1 for Individually, 2 for Collectively by file.
    fileGrid->addWidget(BindList(file, 11056,
                                 {QStringLiteral("Off"), QStringLiteral("Individually"),
                                  QStringLiteral("Collectively by file")},
                                 &IOptions::GetAutoRotate, &IOptions::SetAutoRotate),
                        0, 1, 1, 2);
    fileGrid->addWidget(MakeLabel(file, 11186, QStringLiteral("Resolution:")), 1, 0);
    // The stored value is the position in this list, not the number shown: 72 is stored as 0 and
    // 600 as 4. A new resolution in the middle would shift the meaning of those after it.
    fileGrid->addWidget(
        BindList(file, 11055,
                 {QStringLiteral("72"), QStringLiteral("144"), QStringLiteral("288"),
                  QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                  QStringLiteral("2400"), QStringLiteral("2540")},
                 &IOptions::GetResolution, &IOptions::SetResolution),
        1, 1);
    fileGrid->addWidget(MakeLabel(file, 1029, QStringLiteral("dpi")), 1, 2);
    fileGrid->addWidget(BindBox(file, 11071, QStringLiteral("&ASCII85 encode pages"),
                                &IOptions::GetAscii85, &IOptions::SetAscii85),
                        2, 0, 1, 3);
    fileGrid->setColumnStretch(1, 1);
    fileGrid->setRowStretch(3, 1);
    layout->addWidget(file, 0, 0);

    auto* orientation = MakeGroup(this, 11184, QStringLiteral("Page orientation"));
    auto* orientationGrid = new QGridLayout(orientation);
    portrait = new QRadioButton(QStringLiteral("P&ortrait"), orientation);
    portrait->setObjectName(ControlName(11031));
    landscape = new QRadioButton(QStringLiteral("&Landscape"), orientation);
    landscape->setObjectName(ControlName(11051));
    picture = MakeLabel(orientation, 11053, {});
    picture->setFixedSize(44, 44);
    orientationGrid->addWidget(portrait, 0, 0);
    orientationGrid->addWidget(landscape, 1, 0);
    orientationGrid->addWidget(picture, 0, 1, 2, 1);
    orientationGrid->addWidget(MakeLabel(orientation, 11188, QStringLiteral("Scaling:")), 2, 0);
    auto* scaling = new QHBoxLayout;
    scaling->addWidget(BindSpin(orientation, 11134, 11135, KRD::OptionId::Scaling,
                                &IOptions::GetScaling, &IOptions::SetScaling));
    scaling->addWidget(MakeLabel(orientation, 11189, QStringLiteral("%")));
    orientationGrid->addLayout(scaling, 3, 0, 1, 2);
    orientationGrid->setRowStretch(4, 1);
    layout->addWidget(orientation, 0, 1);

    auto* size = MakeGroup(this, 11183, QStringLiteral("Page size"));
    auto* sizeGrid = new QGridLayout(size);
    QStringList entries;
    for (int i = 0; i < kEntryCount; ++i) {
        entries << PageSizeEntryName(i);
    }
    // Stored through the code table, not the index: the list binds by hand.
    pageSize = new QComboBox(size);
    pageSize->setObjectName(ControlName(11042));
    pageSize->addItems(entries);
    pageSize->setMaxVisibleItems(16);
    // Width and height are stored only while Custom is selected. With A4 chosen, leaving either
    // edit stores nothing. The selection is read at that moment, through the member pageSize.
    const auto custom = [this] { return pageSize->currentIndex() == 0; };
    width = BindLength(size, 11044, &IOptions::GetPageWidth, &IOptions::SetPageWidth, custom);
    height = BindLength(size, 11048, &IOptions::GetPageHeight, &IOptions::SetPageHeight, custom);
    sizeGrid->addWidget(MakeLabel(size, 11187, QStringLiteral("Page size:")), 0, 0);
    sizeGrid->addWidget(pageSize, 0, 1, 1, 3);
    sizeGrid->addWidget(MakeLabel(size, 1030, QStringLiteral("Width:")), 1, 0);
    sizeGrid->addWidget(width, 1, 1);
    sizeGrid->addWidget(MakeLabel(size, 1031, QStringLiteral("Height:")), 1, 2);
    sizeGrid->addWidget(height, 1, 3);
    layout->addWidget(size, 1, 0, 1, 2);

    auto* files = MakeGroup(this, 11217, QStringLiteral("Merging and splitting"));
    auto* filesGrid = new QGridLayout(files);
    filesGrid->addWidget(MakeLabel(files, 11218, QStringLiteral("Merge before (quoted paths):")), 0,
                         0);
    // The text reaches the setter as typed; the page itself neither splits the paths nor checks
    // the quotes.
    filesGrid->addWidget(
        BindText(files, 11219, &IOptions::GetMergeBefore, &IOptions::SetMergeBefore), 0, 1);
    filesGrid->addWidget(MakeLabel(files, 11220, QStringLiteral("Merge after (quoted paths):")), 1,
                         0);
    filesGrid->addWidget(BindText(files, 11221, &IOptions::GetMergeAfter, &IOptions::SetMergeAfter),
                         1, 1);
    filesGrid->addWidget(BindBox(files, 11222, QStringLiteral("S&titch every two pages onto one"),
                                 &IOptions::GetStitchPages, &IOptions::SetStitchPages),
                         2, 0);
    filesGrid->addWidget(BindBox(files, 11223, QStringLiteral("One PDF &file per page"),
                                 &IOptions::GetOnePdfPerPage, &IOptions::SetOnePdfPerPage),
                         2, 1);
    layout->addWidget(files, 2, 0, 1, 2);
    layout->setRowStretch(3, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);

    // UpdateControls comes after the store because it reads width and height from the options
    // again, and so shows them as they stand after the new size was set.
    connect(pageSize, &QComboBox::activated, this, [this](int index) {
        Store(&IOptions::SetPageSize, PageSizeCodeOf(index));
        UpdateControls();
    });
    connect(portrait, &QRadioButton::clicked, this,
            [this] { OnOrientationClicked(portrait->isChecked()); });
    // Negated because the handler takes the portrait state: a click that checks landscape passes
    // false and stores 0.
    connect(landscape, &QRadioButton::clicked, this,
            [this] { OnOrientationClicked(!landscape->isChecked()); });
}

void CPageDlg::LoadFromOptions() {
    if (options == nullptr) {
        return;
    }
    LoadBound();
    // A code that is not in the list becomes -1, which selects no entry. That is not Custom, so
    // width and height are then disabled.
    pageSize->setCurrentIndex(PageSizeIndexOf(options->GetPageSize()).value_or(-1));
    // Orientation 1 is portrait and any other value shows as landscape, so exactly one of the pair
    // is checked.
    portrait->setChecked(options->GetOrientation() == 1);
    landscape->setChecked(options->GetOrientation() != 1);
    // Comes last because it reads the size list and the portrait button that were just set.
    UpdateControls();
}

void CPageDlg::UpdateControls() {
    // Lengths are formatted again on each call, so a unit changed by SetUnits shows up here.
    // Without options ShowLengths does nothing, while the lines below still work from the controls
    // alone.
    ShowLengths();
    const bool custom = pageSize->currentIndex() == 0;
    width->setEnabled(custom);
    height->setEnabled(custom);
    picture->setPixmap(SheetPicture(portrait->isChecked()));
}

void CPageDlg::OnOrientationClicked(bool portraitChecked) {
    Store(&IOptions::SetOrientation, portraitChecked ? 1 : 0);
    // Redraws the sheet picture for the new orientation and shows the lengths again from the
    // options.
    UpdateControls();
}

} // namespace Vantrel::TRN
