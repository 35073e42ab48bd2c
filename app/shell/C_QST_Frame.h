#pragma once

#include "app/shell/SideBarSet.h"
#include "platform/ui/MainFrame.h"

#include <QRect>

#include <array>
#include <functional>
#include <vector>

class QDockWidget;
class QMenuBar;
class QToolBar;

namespace Vantrel::QST {

class C_Drovel_FooterBar;
class MainTlbr;

// What the frame is told at creation: the splash time, which optional parts are there (their
// commands are disabled otherwise), and where to save the placement when it closes.
struct S_FrameOptions {
    int splashTimeMs = 0;
    bool pdfEditingAvailable = false;
    std::function<void(const QRect& frame, std::int32_t showCommand)> savePlacement;
};

// The viewer's one main window: from top to bottom the menu bar, the main toolbar, the tabbed
// document area with its gradient background, the side panels docked on the right (one shown
// at a time, the start panel first) and the footer bar. It carries the frame's command
// handlers (the panel switches, the window arrangement, the start panel's picture buttons)
// and saves its placement when it closes. Made by the application; one thread.
class C_QST_Frame final : public Ui::MainFrame {
  public:
    C_QST_Frame(const S_FrameOptions& options, Ui::CommandRouter::ErrorSink onCommandError);
    ~C_QST_Frame() override;

    [[nodiscard]] SideBarSet& SideBars() { return sideBars; }
    [[nodiscard]] MainTlbr& MainToolbar() const { return *mainToolbar; }
    [[nodiscard]] C_Drovel_FooterBar& Footer() const { return *footer; }
    [[nodiscard]] bool IsMainToolbarVisible() const;
    [[nodiscard]] bool IsExcelToolbarVisible() const;
    void ShowExcelToolbar();
    void HideExcelToolbar();
    // The top bar that holds the custom Excel bar.
    [[nodiscard]] QToolBar& ExcelToolbar() { return *excelCustomToolbar; }
    // The panels in the order the frame registers them (the stamps before Edit PDF); each is
    // built when it is first shown or asked for.
    [[nodiscard]] const std::vector<int>& PanelCreationOrder() const { return creationOrder; }
    // Where the Create PDF balloons stand: 0 none shown yet, 1 after "Create PDF", 2 after
    // "Browse".
    [[nodiscard]] int CreatePdfBalloonStep() const { return createPdfBalloonStep; }
    void SetCreatePdfBalloonStep(int step) { createPdfBalloonStep = step; }

    static constexpr int kInitialWidth = 1280;
    static constexpr int kInitialHeight = 800;

  protected:
    void OnFrameClosing() override;

  private:
    void CreateMenuBar();
    void CreateSidePanels();
    QDockWidget* MakeDock(int index);
    void AddFrameHandlers();
    void ShowCreatePdfBalloon();

    S_FrameOptions options;
    MainTlbr* mainToolbar;
    C_Drovel_FooterBar* footer;
    QToolBar* excelCustomToolbar;
    SideBarSet sideBars;
    std::vector<int> creationOrder;
    int createPdfBalloonStep = 0;
};

} // namespace Vantrel::QST
