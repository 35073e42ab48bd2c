/*
 * Builds the page about how a viewer opens the document, with nearly every control bound to a
 * getter and setter pair of the options. The constructor creates the controls through the Bind
 * helpers and keeps pointers just to those whose enabled state can change. LoadFromOptions fills
 * the bound controls and then calls UpdateControls, which reads the page mode and zoom mode lists
 * to enable the controls depending on them.
 */
#include "frontend/options/dialogs/CViewDlg.h"

#include "frontend/options/IOptions.h"
#include "frontend/options/dialogs/CSpinEdit.h"
#include "frontend/options/dialogs/OptionsPageParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Vantrel::TRN {
namespace {

using KRD::IOptions;

// These are positions in the lists built below: "Full screen" is the fourth page mode, index 3,
// and "Custom" the first zoom mode, index 0. Reordering either list means changing them too.
constexpr int kFullScreen = 3;
constexpr int kCustomZoom = 0;

} // namespace

CViewDlg::CViewDlg(QWidget* parent)
    : QWidget(parent), COptionsDlgCommon(static_cast<QWidget&>(*this)) {
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    // Each row ties a box to the getter and setter of one option, which must match. The order of
    // the rows is also the order on screen.
    const struct {
        int id;
        const char* label;
        IntGetter getter;
        IntSetter setter;
    } kBoxes[] = {
        {11066, "Hide &toolbar", &IOptions::GetHideToolbar, &IOptions::SetHideToolbar},
        {11037, "Hide &menubar", &IOptions::GetHideMenubar, &IOptions::SetHideMenubar},
        {11039, "Hide window &user interface", &IOptions::GetHideWindowUI,
         &IOptions::SetHideWindowUI},
        {11041, "&Resize window to first page size", &IOptions::GetFitWindow,
         &IOptions::SetFitWindow},
        {11047, "&Center window", &IOptions::GetCenterWindow, &IOptions::SetCenterWindow},
        {11050, "&Show document title", &IOptions::GetDisplayDocTitle,
         &IOptions::SetDisplayDocTitle},
    };
    int slot = 0;
    for (const auto& box : kBoxes) {
        // Fills two columns row by row: slot 3, "Resize window to first page size", lands in row
        // 1, column 1, and the six boxes take three rows.
        boxes->addWidget(
            BindBox(this, box.id, QString::fromLatin1(box.label), box.getter, box.setter), slot / 2,
            slot % 2);
        ++slot;
    }
    layout->addLayout(boxes);

    // Handed only to the page mode and zoom mode lists, since no other control decides what is
    // enabled.
    const auto update = [this] { UpdateControls(); };
    auto* lists = new QGridLayout;
    pageMode = BindList(this, 11204,
                        {QStringLiteral("Normal view"), QStringLiteral("Outline pane"),
                         QStringLiteral("Thumbnail pane"), QStringLiteral("Full screen")},
                        &IOptions::GetPageMode, &IOptions::SetPageMode, update);
    exitModeLabel = MakeLabel(this, 11207, QStringLiteral("Page mode after full screen:"));
    // Has no "Full screen" entry, because it chooses the view that follows full screen. Its other
    // entries keep the same order as the page modes.
    exitMode = BindList(this, 11205,
                        {QStringLiteral("Normal view"), QStringLiteral("Outline pane"),
                         QStringLiteral("Thumbnail pane")},
                        &IOptions::GetFullScreenExitMode, &IOptions::SetFullScreenExitMode);
    lists->addWidget(MakeLabel(this, 11206, QStringLiteral("Page mode:")), 0, 0);
    lists->addWidget(pageMode, 0, 1);
    lists->addWidget(exitModeLabel, 1, 0);
    lists->addWidget(exitMode, 1, 1);
    lists->addWidget(MakeLabel(this, 11208, QStringLiteral("Page layout:")), 2, 0);
    lists->addWidget(BindList(this, 11052,
                              {QStringLiteral("Single page"), QStringLiteral("One column"),
                               QStringLiteral("Two columns, first page on left"),
                               QStringLiteral("Two columns, first page on right")},
                              &IOptions::GetPageLayout, &IOptions::SetPageLayout),
                     2, 1);
    lists->setColumnStretch(1, 1);
    layout->addLayout(lists);

    auto* start = MakeGroup(this, 11149, QStringLiteral("Start with"));
    auto* startGrid = new QGridLayout(start);
    startGrid->addWidget(MakeLabel(start, 11209, QStringLiteral("Page:")), 0, 0);
    startGrid->addWidget(BindSpin(start, 11069, 11070, KRD::OptionId::StartPage,
                                  &IOptions::GetStartPage, &IOptions::SetStartPage),
                         0, 1);
    startGrid->addWidget(MakeLabel(start, 11210, QStringLiteral("Zoom mode:")), 1, 0);
    zoomMode = BindList(
        start, 11054,
        {QStringLiteral("Custom"), QStringLiteral("Fit window"), QStringLiteral("Fit width")},
        &IOptions::GetZoomMode, &IOptions::SetZoomMode, update);
    startGrid->addWidget(zoomMode, 1, 1);
    // Kept in a member, unlike the start page spin, because UpdateControls switches it with the
    // zoom mode.
    zoom = BindSpin(start, 5002, 11203, KRD::OptionId::ZoomPercent, &IOptions::GetZoomPercent,
                    &IOptions::SetZoomPercent);
    zoomPercent = MakeLabel(start, 11211, QStringLiteral("%"));
    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(zoom);
    zoomRow->addWidget(zoomPercent);
    startGrid->addLayout(zoomRow, 1, 2);
    startGrid->setColumnStretch(1, 1);
    layout->addWidget(start);
    layout->addStretch(1);
}

void CViewDlg::LoadFromOptions() {
    // Must come before UpdateControls, which reads the current list positions and would otherwise
    // enable controls by the old selection.
    LoadBound();
    UpdateControls();
}

// Only enables or disables; the values of disabled controls stay as they are. With page mode index
// 3 and zoom mode index 1, the exit mode list is enabled and the zoom edit disabled. A list with
// no selection has index -1, which matches neither constant, so its dependent controls are
// disabled.
void CViewDlg::UpdateControls() {
    const bool fullScreen = pageMode->currentIndex() == kFullScreen;
    exitModeLabel->setEnabled(fullScreen);
    exitMode->setEnabled(fullScreen);
    const bool custom = zoomMode->currentIndex() == kCustomZoom;
    zoom->setEnabled(custom);
    zoomPercent->setEnabled(custom);
}

} // namespace Vantrel::TRN
