/*
 * Switches the frame between its side panels and builds docks and panels only when they are
 * needed. A request first obtains the dock through makeDock, then runs the waiting panel factory,
 * and only then shows the dock. A factory still stored in a slot marks that panel as not made yet,
 * and clearing it is what makes the panel count as made. Dock and Panel are const yet may build,
 * so the two arrays they fill are mutable.
 */
#include "app/shell/SideBarSet.h"

#include "app/shell/C_SidePanel.h"

#include <QDockWidget>

namespace Vantrel::QST {

namespace {

// The rows stand in index order, so a panel's index is also its position in this array.
constexpr std::array<S_SidePanelInfo, kSidePanelCount> kPanels{{
    {kStartPanel, 510, "CStartUpDlgBar", u"Quick Start Tips"},
    {kCreatePdfPanel, 511, "CZAROdadazoBar", u"Create PDF"},
    {kWordPanel, 229, "CConv2WordDlgBar", u"PDF to Word"},
    {kExcelPanel, 230, "CConv2ExelDlgBar", u"PDF to Excel"},
    {kHtmlPanel, 233, "CConv2HTMLDlgBar", u"PDF to HTML"},
    {kPublisherPanel, 232, "CConv2PublisherDlgBar", u"PDF to Publisher"},
    {kPowerPointPanel, 231, "CConv2PowerPointDlgBar", u"PDF to PowerPoint"},
    {kImagePanel, 235, "CConv2ImageDlgBar", u"PDF to Image"},
    {kEditPdfPanel, 531, "CEditPDFDlgBar", u"Edit PDF"},
    {kTextStampPanel, 247, "CWatermarkTextDlgBar", u"Text Stamp"},
    {kImageStampPanel, 260, "CWatermarkImageDlgBar", u"Image Stamp"},
    {kAttachmentsPanel, 563, "CAttachmentsViewDlgBar", u"Attachments"},
    {kBookmarksPanel, 564, "CBookmarksViewDlgBar", u"Bookmarks"},
    {kImageToWordPanel, 591, "CImage2WordDlgBar", u"Image to Word"},
    {kImageToExcelPanel, 592, "CImageToExcel", u"Image to Excel"},
}};

// The stamp panels come before the edit panel.
constexpr std::array<int, kSidePanelCount> kCreationOrder{0, 1,  2, 3,  4,  5,  6, 7,
                                                          9, 10, 8, 11, 12, 13, 14};

bool ValidIndex(int index) {
    return index >= 0 && index < kSidePanelCount;
}

} // namespace

const std::array<S_SidePanelInfo, kSidePanelCount>& SidePanelInfos() {
    return kPanels;
}

const std::array<int, kSidePanelCount>& SidePanelCreationOrder() {
    return kCreationOrder;
}

void SideBarSet::RegisterSideBars(DockFactory factory) {
    // Docks that were made already are kept; the new factory serves only the slots that are still
    // empty.
    makeDock = std::move(factory);
}

void SideBarSet::SetPanelFactory(int index, PanelFactory factory) {
    if (ValidIndex(index)) {
        factories[static_cast<std::size_t>(index)] = std::move(factory);
    }
}

void SideBarSet::MakePendingPanel(int index) const {
    const auto slot = static_cast<std::size_t>(index);
    QDockWidget* dock = Dock(index);
    if (dock == nullptr || !factories[slot]) {
        return;
    }
    // The factory is taken out and its slot cleared before it runs, so a request for the same
    // panel during its construction does not build a second one. The explicit nullptr is needed
    // because a moved-from std::function has an unspecified state.
    const PanelFactory factory = std::move(factories[slot]);
    factories[slot] = nullptr;
    C_SidePanel* panel = factory(*dock);
    QWidget* previous = dock->widget();
    dock->setWidget(panel);
    // QDockWidget::setWidget does not delete the widget it replaces, so that is done here; a null
    // previous is harmless.
    delete previous;
    panel->OnInitDialogBar();
}

void SideBarSet::ShowSideBar(int index) {
    if (index == currentIndex || Dock(index) == nullptr) {
        return;
    }
    MakePendingPanel(index);
    panels[static_cast<std::size_t>(index)]->show();
    // At first currentIndex is 15, which is not a valid index, so there is nothing to hide.
    if (ValidIndex(currentIndex) && panels[static_cast<std::size_t>(currentIndex)] != nullptr) {
        panels[static_cast<std::size_t>(currentIndex)]->hide();
    }
    currentIndex = index;
}

QDockWidget* SideBarSet::Dock(int index) const {
    if (!ValidIndex(index)) {
        return nullptr;
    }
    // A reference into the array, so that the dock made below is remembered. If the factory
    // returns null, the next call tries again.
    QDockWidget*& dock = panels[static_cast<std::size_t>(index)];
    if (dock == nullptr && makeDock) {
        dock = makeDock(index);
    }
    return dock;
}

C_SidePanel* SideBarSet::Panel(int index) const {
    QDockWidget* dock = Dock(index);
    if (dock != nullptr) {
        MakePendingPanel(index);
    }
    return dock != nullptr ? dynamic_cast<C_SidePanel*>(dock->widget()) : nullptr;
}

C_SidePanel* SideBarSet::MadePanel(int index) const {
    if (!ValidIndex(index)) {
        return nullptr;
    }
    const auto slot = static_cast<std::size_t>(index);
    QDockWidget* dock = panels[slot];
    // While a factory is waiting, whatever the dock holds is not the registered panel yet.
    if (dock == nullptr || factories[slot]) {
        return nullptr;
    }
    return dynamic_cast<C_SidePanel*>(dock->widget());
}

} // namespace Vantrel::QST
