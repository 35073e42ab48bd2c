#pragma once

#include <array>
#include <cstdint>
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
// Points at the frame's docks and owns nothing. One thread.
class SideBarSet {
  public:
    // Stores the docks by index; the current index stays as it is.
    void RegisterSideBars(const std::array<QDockWidget*, kSidePanelCount>& docks);

    // Shows the panel and then hides the one shown before; nothing when it is shown already
    // or the index is not 0 to 14.
    void ShowSideBar(int index);
    void ShowStartUpSideBar() { ShowSideBar(kStartPanel); }
    void ShowAttachmentsSideBar() { ShowSideBar(kAttachmentsPanel); }
    void ShowBookmarksSideBar() { ShowSideBar(kBookmarksPanel); }

    [[nodiscard]] int CurrentIndex() const { return currentIndex; }
    [[nodiscard]] QDockWidget* Dock(int index) const;
    [[nodiscard]] C_SidePanel* Panel(int index) const;

  private:
    int currentIndex = kSidePanelCount;
    std::array<QDockWidget*, kSidePanelCount> panels{};
};

} // namespace Vantrel::QST
