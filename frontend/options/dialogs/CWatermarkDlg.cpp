/*
 * Keeps the rows of a list widget in step with the watermarks in the options object and shows the
 * settings of the selected one. The options object has a selected entry of its own, and line texts
 * and settings are read from it, so the right entry must be selected there before anything is
 * read. When the user picks a row, OnSelectionChanged selects that watermark, sets the buttons,
 * swaps the sub-page to suit the type and loads the values. Code that changes the rows itself
 * blocks the list's signals, so that the refresh runs once, after rows and options agree again.
 */
#include "frontend/options/dialogs/CWatermarkDlg.h"

#include "common/ErrorBox.h"
#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/CWatermarkFileDlg.h"
#include "frontend/options/dialogs/CWatermarkTextDlg.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

using KRD::IOptions;

// Values of the watermark type as the options object returns them; they choose both the line text
// and the sub-page.
constexpr int kTextType = 0;
constexpr int kFileType = 1;

QString FromText(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

} // namespace

// Reads the type first and then only the subtype that belongs to it. Everything comes from the
// entry selected in the options object, so a caller selects the wanted watermark beforehand. File
// subtype 1 with path a.pdf gives "File, PDF [a.pdf]"; an unknown type gives an empty line.
QString WatermarkLineText(const IOptions& options) {
    switch (options.GetWatermarkType()) {
    case kTextType: {
        const std::int32_t subtype = options.GetTextWatermarkSubtype();
        if (subtype == 0) {
            return QStringLiteral("Text, Page number");
        }
        if (subtype == 1) {
            return QStringLiteral("Text, Text [") + FromText(options.GetWatermarkText()) + ']';
        }
        return QStringLiteral("Text, ");
    }
    case kFileType: {
        const std::int32_t subtype = options.GetFileWatermarkSubtype();
        // With any other subtype the path is still shown, as in "File, [a.pdf]".
        const QString kind = subtype == 0   ? QStringLiteral("Image [")
                             : subtype == 1 ? QStringLiteral("PDF [")
                                            : QStringLiteral("[");
        return QStringLiteral("File, ") + kind + FromText(options.GetFileWatermarkPath()) + ']';
    }
    default:
        return {};
    }
}

// Creates and binds the controls but loads no values; LoadFromOptions does that later. QWidget
// stands first among the bases, so it is already constructed when COptionsDlgCommon receives the
// reference to it.
CWatermarkDlg::CWatermarkDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* listColumn = new QVBoxLayout;
    auto* listLabel = MakeLabel(this, 1021, QStringLiteral("Watermarks:"));
    list = new QListWidget(this);
    list->setObjectName(ControlName(1010));
    listLabel->setBuddy(list);
    listColumn->addWidget(listLabel);
    listColumn->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(ControlName(1011));
    remove = new QPushButton(QStringLiteral("-"), this);
    remove->setObjectName(ControlName(1012));
    up = new QPushButton(this);
    up->setObjectName(ControlName(1013));
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    up->setToolTip(QStringLiteral("Move up"));
    down = new QPushButton(this);
    down->setObjectName(ControlName(1014));
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    down->setToolTip(QStringLiteral("Move down"));
    // Measuring the "+" sign and adding 36 pixels gives text and icon buttons a common width that
    // follows the font.
    for (QPushButton* button : {add, remove, up, down}) {
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("+")) + 36);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    listColumn->addLayout(buttons);
    top->addLayout(listColumn, 3);

    general = MakeGroup(this, 1023, QStringLiteral("General"));
    auto* grid = new QGridLayout(general);
    grid->addWidget(MakeLabel(general, 1024, QStringLiteral("Opacity:")), 0, 0);
    auto* opacityRow = new QHBoxLayout;
    opacityRow->addWidget(BindSpin(general, 1015, 1016, KRD::OptionId::WatermarkOpacity,
                                   &IOptions::GetWatermarkOpacity, &IOptions::SetWatermarkOpacity));
    opacityRow->addWidget(MakeLabel(general, 1025, QStringLiteral("%")));
    grid->addLayout(opacityRow, 0, 1);
    grid->addWidget(MakeLabel(general, 1026, QStringLiteral("Pages:")), 1, 0);
    grid->addWidget(BindText(general, 1017, &IOptions::GetWatermarkPages,
                             &IOptions::SetWatermarkPages, [this] { RebuildLine(SelectedRow()); }),
                    1, 1);
    grid->addWidget(BindBox(general, 1018, QStringLiteral("&As background"),
                            &IOptions::GetWatermarkBackground, &IOptions::SetWatermarkBackground),
                    2, 1);
    typeLabel = MakeLabel(general, 1022, QStringLiteral("Watermark type:"));
    // A new type changes the line and calls for the other sub-page. Both calls read the type back
    // from the options object, so the new value must be stored there before this callback runs.
    type = BindList(general, 1020, {QStringLiteral("Text"), QStringLiteral("File")},
                    &IOptions::GetWatermarkType, &IOptions::SetWatermarkType, [this] {
                        RebuildLine(SelectedRow());
                        OnSelectionChanged();
                    });
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(type, 3, 1);
    // Row 4 is empty and takes the spare height, which keeps the rows above it together at the
    // top.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    top->addWidget(general, 2);
    layout->addLayout(top, 2);

    // Where the selected watermark's own settings appear.
    subPageArea = new QWidget(this);
    subPageArea->setObjectName(ControlName(1082));
    auto* area = new QVBoxLayout(subPageArea);
    area->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(subPageArea, 3);

    connect(list, &QListWidget::currentRowChanged, this, [this] { OnSelectionChanged(); });
    connect(add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(up, &QPushButton::clicked, this, [this] { OnUp(); });
    connect(down, &QPushButton::clicked, this, [this] { OnDown(); });
    remove->setEnabled(false);
    up->setEnabled(false);
    down->setEnabled(false);
}

// Defined here, where both sub-page classes are complete types, as unique_ptr needs for deleting
// them. The members go before the QWidget base, and a destroyed sub-page leaves its Qt parent, so
// the parent does not delete it a second time.
CWatermarkDlg::~CWatermarkDlg() = default;

// Passes the object on to a sub-page that already exists; one created later receives it in
// OnSelectionChanged.
void CWatermarkDlg::SetOptions(KRD::IOptions* edited) {
    COptionsDlgCommon::SetOptions(edited);
    if (textPage) {
        textPage->SetOptions(edited);
    }
    if (filePage) {
        filePage->SetOptions(edited);
    }
}

void CWatermarkDlg::SetUnits(int unit) {
    COptionsDlgCommon::SetUnits(unit);
    if (textPage) {
        textPage->SetUnits(unit);
    }
    if (filePage) {
        filePage->SetUnits(unit);
    }
}

// FillList ends with the last watermark selected in the options object but row 0 current in the
// list. OnSelectionChanged then selects watermark 0, so the two agree again.
void CWatermarkDlg::LoadFromOptions() {
    FillList();
    OnSelectionChanged();
}

void CWatermarkDlg::FillList() {
    // Without the blocker, clearing the list and setting the row would run OnSelectionChanged
    // while the list is still being filled.
    const QSignalBlocker quiet(list);
    list->clear();
    if (options == nullptr) {
        return;
    }
    const std::int32_t count = options->GetWatermarkCount();
    for (std::int32_t i = 0; i < count; ++i) {
        (void)options->SelectWatermark(i);
        list->addItem(WatermarkLineText(*options));
    }
    if (count > 0) {
        list->setCurrentRow(0);
    }
}

int CWatermarkDlg::SelectedRow() const {
    return list->currentRow();
}

// Moves only the highlight; selecting the watermark in the options object is left to the caller.
void CWatermarkDlg::SelectRow(int row) {
    const QSignalBlocker quiet(list);
    list->setCurrentRow(row);
}

void CWatermarkDlg::Report(const char16_t* context, const KRD::CError& error) {
    Common::ShowErrorBox(this, context, error);
}

void CWatermarkDlg::OnSelectionChanged() {
    const int row = SelectedRow();
    // With no row or no options object there is nothing to edit, so both sub-pages are destroyed
    // and the buttons that need a row are disabled.
    if (row < 0 || options == nullptr) {
        textPage.reset();
        filePage.reset();
        remove->setEnabled(false);
        up->setEnabled(false);
        down->setEnabled(false);
        UpdateControls();
        return;
    }
    if (const KRD::CError selected = options->SelectWatermark(row); selected.code != kNoError) {
        Report(u"CWatermarkDlg::OnLbnSelchangeLstWmrks: cannot set active watermark", selected);
        return;
    }
    remove->setEnabled(true);
    // With three rows, row 0 allows only down, row 1 both directions and row 2 only up.
    up->setEnabled(row > 0);
    down->setEnabled(row < list->count() - 1);
    // Handed to the sub-page for edits that alter its line. It replaces only the list item, so a
    // sub-page is never destroyed from within its own callback.
    const auto onLine = [this] { RebuildLine(SelectedRow()); };
    const std::int32_t kind = options->GetWatermarkType();
    if (kind == kTextType) {
        // The old sub-page goes before the new one is created, because the two share control ids,
        // such as 1035 for the subtype. A sub-page of the right type is kept and merely reloaded.
        filePage.reset();
        if (!textPage) {
            textPage = std::make_unique<CWatermarkTextDlg>(subPageArea, onLine);
            textPage->SetOptions(options);
            textPage->SetUnits(units);
            subPageArea->layout()->addWidget(textPage.get());
            textPage->show();
        }
    } else if (kind == kFileType) {
        textPage.reset();
        if (!filePage) {
            filePage = std::make_unique<CWatermarkFileDlg>(subPageArea, onLine);
            filePage->SetOptions(options);
            filePage->SetUnits(units);
            subPageArea->layout()->addWidget(filePage.get());
            filePage->show();
        }
    }
    // Loading comes first because UpdateControls decides what to enable from the values the
    // controls show.
    LoadSelected();
    UpdateControls();
}

void CWatermarkDlg::LoadSelected() {
    if (SelectedRow() >= 0) {
        LoadBound();
    }
    if (textPage) {
        textPage->LoadFromOptions();
    }
    if (filePage) {
        filePage->LoadFromOptions();
    }
}

void CWatermarkDlg::UpdateControls() {
    const bool selected = SelectedRow() >= 0;
    general->setVisible(selected);
    if (textPage) {
        textPage->UpdateControls();
    }
    if (filePage) {
        filePage->UpdateControls();
    }
}

// Writes the text of the watermark selected in the options object into the given row, so that
// watermark must be the one belonging to the row. A row outside the list is ignored.
void CWatermarkDlg::RebuildLine(int row) {
    if (options == nullptr || row < 0 || row >= list->count()) {
        return;
    }
    const QSignalBlocker quiet(list);
    // takeItem hands over ownership, hence the delete. Taking the current item also makes Qt
    // choose another current row, so the row is set again below, with signals blocked to keep the
    // options object's selection in place.
    delete list->takeItem(row);
    list->insertItem(row, WatermarkLineText(*options));
    list->setCurrentRow(row);
}

void CWatermarkDlg::OnAdd() {
    if (options == nullptr) {
        return;
    }
    const std::int32_t count = options->GetWatermarkCount();
    // The object inserts after its selected entry: select the last one to append.
    if (count > 0) {
        (void)options->SelectWatermark(count - 1);
    }
    if (const KRD::CError added = options->InsertWatermark(); added.code != kNoError) {
        Report(u"CWatermarkDlg::OnBnClickedBtnAdd: cannot add watermark", added);
        return;
    }
    // The new entry's index equals the old count: with two watermarks, entry 1 is selected, the
    // insertion creates entry 2, and entry 2 is selected. In an empty list the new entry is 0.
    if (const KRD::CError selected = options->SelectWatermark(count); selected.code != kNoError) {
        Report(u"CWatermarkDlg::OnBnClickedBtnAdd: cannot set active watermark", selected);
        return;
    }
    {
        const QSignalBlocker quiet(list);
        list->addItem(WatermarkLineText(*options));
        list->setCurrentRow(list->count() - 1);
    }
    remove->setEnabled(true);
    OnSelectionChanged();
}

// Deletes from the options object first and touches the list only after that succeeds, so a
// failure leaves the rows unchanged.
void CWatermarkDlg::OnRemove() {
    const int row = SelectedRow();
    if (options == nullptr || list->count() == 0 || row < 0) {
        return;
    }
    KRD::CError removed = options->SelectWatermark(row);
    if (removed.code == kNoError) {
        removed = options->DeleteWatermark();
    }
    if (removed.code != kNoError) {
        Report(u"CWatermarkDlg::OnBnClickedBtnRemove: cannot delete watermark", removed);
        return;
    }
    {
        const QSignalBlocker quiet(list);
        delete list->takeItem(row);
        // The first remaining row becomes current, whichever was removed. Row -1 means the list is
        // empty and makes OnSelectionChanged drop the sub-page.
        list->setCurrentRow(list->count() > 0 ? 0 : -1);
    }
    if (list->count() == 0) {
        remove->setEnabled(false);
    }
    OnSelectionChanged();
}

void CWatermarkDlg::OnUp() {
    Move(-1, u"CWatermarkDlg::OnBnClickedBtnUp: cannot move watermark",
         u"CWatermarkDlg::OnBnClickedBtnUp: cannot set active watermark");
}

void CWatermarkDlg::OnDown() {
    Move(1, u"CWatermarkDlg::OnBnClickedBtnDown: cannot move watermark",
         u"CWatermarkDlg::OnBnClickedBtnDown: cannot set active watermark");
}

void CWatermarkDlg::Move(int by, const char16_t* moveFailure, const char16_t* selectFailure) {
    const int row = SelectedRow();
    const int target = row + by;
    // Stops a move past either end, such as row 0 with -1, which gives target -1.
    if (options == nullptr || row < 0 || target < 0 || target >= list->count()) {
        return;
    }
    if (const KRD::CError moved = options->MoveWatermark(row, target); moved.code != kNoError) {
        Report(moveFailure, moved);
        return;
    }
    // The line left behind shows the watermark that took its place, the target line the
    // moved one, which stays selected.
    if (const KRD::CError selected = options->SelectWatermark(row); selected.code != kNoError) {
        Report(selectFailure, selected);
        return;
    }
    RebuildLine(row);
    SelectRow(target);
    // RebuildLine reads the selected entry, so the selection has to move to the target before that
    // line is written.
    if (const KRD::CError selected = options->SelectWatermark(target); selected.code != kNoError) {
        Report(selectFailure, selected);
        return;
    }
    RebuildLine(target);
    up->setEnabled(target > 0);
    down->setEnabled(target < list->count() - 1);
    // The moved watermark keeps its type, so the present sub-page still fits and only its values
    // are loaded again.
    LoadSelected();
    UpdateControls();
}

} // namespace Vantrel::TRN
