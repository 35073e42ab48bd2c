#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class QDockWidget;

namespace Vantrel::QST {

class C_SidePanel;

// Panel indexes, fixed: other parts of the program switch panels by them.
enum SidePanelIndex : int {
    kStartPanel = 0,
    kCreatePdfPanel = 1,
    kWordPanel = 2,
    kExcelPanel = 3,
    kHtmlPanel = 4,
    kPublisherPanel = 5,
    kPowerPointPanel = 6,
    kImagePanel = 7,
    kEditPdfPanel = 8,
    kTextStampPanel = 9,
    kImageStampPanel = 10,
    kAttachmentsPanel = 11,
    kBookmarksPanel = 12,
    kImageToWordPanel = 13,
    kImageToExcelPanel = 14,
};
inline constexpr int kSidePanelCount = 15;

struct S_SidePanelInfo {
    int index;
    std::uint16_t templateId;
    std::string_view className;
    std::u16string_view title;
};

// The fifteen panels by index, and the order in which the frame creates them.
[[nodiscard]] const std::array<S_SidePanelInfo, kSidePanelCount>& SidePanelInfos();
[[nodiscard]] const std::array<int, kSidePanelCount>& SidePanelCreationOrder();

// The frame's side panels, docked at its right edge, of which at most one is shown: the index
// of the shown one (15, none, until the start panel is first shown) and the panels by index.
// Docks and panels are made the first time they are shown or asked for (Dock, Panel), so that
// start-up builds only the panel it shows: a dock by the frame's dock factory, its panel by
// the panel's factory (and its OnInitDialogBar run then). Points at the frame's docks, which
// own the panels. One thread.
class SideBarSet {
  public:
    // Makes the hidden dock of a panel in the frame; null when there is none for the index.
    using DockFactory = std::function<QDockWidget*(int index)>;
    // Makes a panel inside its dock (as the dock's Qt child).
    using PanelFactory = std::function<C_SidePanel*(QDockWidget& dock)>;

    // Takes the factory of the docks; the current index stays as it is.
    void RegisterSideBars(DockFactory factory);
    // The panel of `index` is made by the factory when it is first needed, in place of the one
    // the dock holds (which is deleted then). Nothing for an index that is not 0 to 14.
    void SetPanelFactory(int index, PanelFactory factory);

    // Shows the panel and then hides the one shown before; nothing when it is shown already
    // or the index is not 0 to 14.
    void ShowSideBar(int index);
    void ShowStartUpSideBar() { ShowSideBar(kStartPanel); }
    void ShowAttachmentsSideBar() { ShowSideBar(kAttachmentsPanel); }
    void ShowBookmarksSideBar() { ShowSideBar(kBookmarksPanel); }

    [[nodiscard]] int CurrentIndex() const { return currentIndex; }
    // The dock, made now when it was not made yet; null for an index that is not 0 to 14.
    [[nodiscard]] QDockWidget* Dock(int index) const;
    // The panel, made now when it was registered as a factory; null without a dock.
    [[nodiscard]] C_SidePanel* Panel(int index) const;
    // The panel when it is made already; null otherwise (never makes a dock or a panel, so that
    // update handlers may ask it).
    [[nodiscard]] C_SidePanel* MadePanel(int index) const;

  private:
    void MakePendingPanel(int index) const;

    int currentIndex = kSidePanelCount;
    DockFactory makeDock;
    mutable std::array<QDockWidget*, kSidePanelCount> panels{};
    mutable std::array<PanelFactory, kSidePanelCount> factories{};
};

} // namespace Vantrel::QST
