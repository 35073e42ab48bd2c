/*
 * Builds the viewer's main window and wires its commands to the side panels and the document area.
 * The constructor runs the splash to its end, then adds the menu, the bars and the panels, and
 * registers the command handlers last, when the widgets they use exist. Panels are made through
 * factories handed to the SideBarSet, so a command handler just asks for a panel by index and the
 * set has it built when needed. At closing, the window's geometry and state go to the callback
 * given in the options.
 */
#include "app/shell/C_QST_Frame.h"

#include "app/shell/CStartUpDlgBar.h"
#include "app/shell/CXBalloonMsg.h"
#include "app/shell/CZAROdadazoBar.h"
#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Splash.h"
#include "app/shell/C_SidePanel.h"
#include "app/shell/FrameCommands.h"
#include "app/shell/MainTlbr.h"
#include "app/shell/ShellBarLook.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellMenus.h"
#include "app/shell/ShellPalette.h"
#include "app/shell/ShellStrings.h"
#include "convert/model/ConversionOptions.h"
#include "platform/ui/StringTable.h"

#include <QDockWidget>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>

namespace Vantrel::QST {

namespace {

QBrush ClientBackground() {
    QLinearGradient gradient(0.0, 0.0, 0.0, 1.0);
    // In object mode the coordinates run from 0 to 1 over the painted area, so the same brush fits
    // after a resize.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0.0, ShellPalette::kClientTop);
    gradient.setColorAt(1.0, ShellPalette::kClientBottom);
    return QBrush(gradient);
}

// Two panels have classes of their own and take the binder; the others are plain C_SidePanel
// objects described by their table row. The index is used unchecked, so it must be a valid row of
// SidePanelInfos. The parent, here the dock, owns the result.
C_SidePanel* MakePanel(int index, Ui::CommandBinder& binder, QWidget* parent) {
    if (index == kStartPanel) {
        return new CStartUpDlgBar(binder, parent);
    }
    if (index == kCreatePdfPanel) {
        return new CZAROdadazoBar(binder, parent);
    }
    const S_SidePanelInfo& info = SidePanelInfos()[static_cast<std::size_t>(index)];
    return new C_SidePanel(index, info.templateId, Ui::ToQString(info.title), parent);
}

} // namespace

C_QST_Frame::C_QST_Frame(const S_FrameOptions& frameOptions,
                         Ui::CommandRouter::ErrorSink onCommandError)
    : Ui::MainFrame(std::move(onCommandError)), options(frameOptions) {
    C_QST_Splash splash;
    // Blocks in an event loop of its own for the splash time. The bar pointers have no value yet
    // at this point, so nothing that runs during the wait may use them.
    splash.ShowFor(options.splashTimeMs);

    setObjectName(QStringLiteral("C_QST_Frame"));
    setWindowTitle(LoadResourceText(kStrApplicationName));
    setWindowIcon(ShellIcon(IconId::Application));
    resize(kInitialWidth, kInitialHeight);
    setMinimumSize(500, 300);
    setDockOptions(QMainWindow::AnimatedDocks);

    CreateMenuBar();
    footer = new C_Drovel_FooterBar(this, Binder());
    addToolBar(Qt::BottomToolBarArea, footer);
    mainToolbar = new MainTlbr(this, Binder());
    addToolBar(Qt::TopToolBarArea, mainToolbar);
    CreateSidePanels();
    MdiClient().setBackground(ClientBackground());

    // The custom Excel bar takes a row of its own under the main toolbar, across the frame.
    excelCustomToolbar = new QToolBar(QStringLiteral("Custom Excel"), this);
    excelCustomToolbar->setObjectName(QStringLiteral("ExcelCustomTlbr"));
    excelCustomToolbar->setMovable(false);
    excelCustomToolbar->setFloatable(false);
    // The break applies to the bars added after it, so it has to come before the Excel bar is
    // added.
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, excelCustomToolbar);
    HideExcelToolbar();

    AddFrameHandlers();
    // No document is open yet, so the footer's document controls start disabled.
    footer->EnableDocumentControls(false);
}

C_QST_Frame::~C_QST_Frame() = default;

void C_QST_Frame::CreateMenuBar() {
    QMenuBar* bar = menuBar();
    ApplyBarLook(*bar);
    Ui::BuildMenuBar(*bar, MainMenu(), Binder());
}

void C_QST_Frame::CreateSidePanels() {
    // Each dock and its panel are built when first shown; the start panel's now.
    sideBars.RegisterSideBars([this](int index) { return MakeDock(index); });
    for (const int index : SidePanelCreationOrder()) {
        // The factory runs long after this loop has ended, so it holds the index by value.
        sideBars.SetPanelFactory(
            index, [this, index](QDockWidget& dock) { return MakePanel(index, Binder(), &dock); });
        creationOrder.push_back(index);
    }
    // Needs the dock maker and the start panel's factory, so it comes after both are registered.
    sideBars.ShowStartUpSideBar();
}

QDockWidget* C_QST_Frame::MakeDock(int index) {
    const S_SidePanelInfo& info = SidePanelInfos()[static_cast<std::size_t>(index)];
    auto* dock = new QDockWidget(this);
    // The length is passed along with the pointer, so the name needs no terminating zero.
    dock->setObjectName(
        QString::fromLatin1(info.className.data(), static_cast<qsizetype>(info.className.size())));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar leaves no caption, and with no dock features the
    // user cannot close, move or float the panel.
    dock->setTitleBarWidget(new QWidget(dock));
    addDockWidget(Qt::RightDockWidgetArea, dock);
    dock->hide();
    return dock;
}

void C_QST_Frame::AddFrameHandlers() {
    // The start panel's picture buttons stay enabled and do nothing.
    for (const std::uint32_t id :
         {Command::kTipsOpen, Command::kTipsConvert, Command::kTipsCreate, Command::kTipsEdit}) {
        // A command without a handler would be shown disabled; the empty one keeps the button
        // enabled.
        OnCommand(id, [] {});
    }
    OnCommand(Command::kCreatePdf, [this] {
        // The panel comes first because the balloon is placed by the panel's width and points at a
        // control inside it.
        sideBars.ShowSideBar(kCreatePdfPanel);
        ShowCreatePdfBalloon();
    });
    // Evaluated at each command update, so the edit commands follow the opening and closing of
    // documents.
    const auto needsEditing = [this](Ui::CommandUpdate& update) {
        update.Enable(options.pdfEditingAvailable && ActiveDocument() != nullptr);
    };
    const std::pair<std::uint32_t, int> editPanels[] = {
        {Command::kEditPdf, kEditPdfPanel},
        {Command::kWatermarkText, kTextStampPanel},
        {Command::kWatermarkImage, kImageStampPanel}};
    for (const auto& [command, panel] : editPanels) {
        OnCommand(command, [this, panel] { sideBars.ShowSideBar(panel); });
        OnUpdate(command, needsEditing);
    }
    OnCommand(Command::kWindowCascade, [this] { MdiClient().cascadeSubWindows(); });
    OnCommand(Command::kWindowTileHorizontal, [this] { MdiClient().tileSubWindows(); });
    OnCommand(Command::kWindowTileVertical, [this] { MdiClient().tileSubWindows(); });
    InstallFrameCommands(*this);
}

// The second step of the Create PDF walk-through, once per run while helper balloons are on:
// it points at the panel's Browse button.
void C_QST_Frame::ShowCreatePdfBalloon() {
    if (!g_conversionOptions.ShowHelperBalloons || createPdfBalloonStep != 0) {
        return;
    }
    C_SidePanel* panel = sideBars.Panel(kCreatePdfPanel);
    if (panel == nullptr) {
        return;
    }
    auto* browse = panel->findChild<QWidget*>(QStringLiteral("ctl1667"));
    // Aims 250 pixels in from the panel's left edge, the panel being docked on the right: in a
    // frame 1280 wide with a 300 pixel panel, x is 1280 - 300 + 250 = 1230. The y is 100 pixels
    // below the main toolbar.
    const QPoint at =
        mapToGlobal(QPoint(width() - panel->width() + 250, mainToolbar->geometry().bottom() + 100));
    ShowHelperBalloon(QStringLiteral("STEP 2 for CREATE PDF"),
                      QStringLiteral("\u201cClick browse to select the file you want to create as "
                                     "a PDF\u201d"),
                      browse != nullptr ? browse : panel, this, &at);
    // Any value but 0 stops further balloons from here, so a step set through
    // SetCreatePdfBalloonStep does so too.
    createPdfBalloonStep = 1;
}

bool C_QST_Frame::IsMainToolbarVisible() const {
    return mainToolbar->isVisible();
}

bool C_QST_Frame::IsExcelToolbarVisible() const {
    // isHidden looks at the bar's own state, so a bar that was shown counts as visible even while
    // the frame itself is not on the screen; isVisible would then say false.
    return !excelCustomToolbar->isHidden();
}

void C_QST_Frame::ShowExcelToolbar() {
    excelCustomToolbar->show();
}

void C_QST_Frame::HideExcelToolbar() {
    excelCustomToolbar->hide();
}

void C_QST_Frame::OnFrameClosing() {
    if (!options.savePlacement) {
        return;
    }
    // The state is saved as 1 for normal, 2 for minimized and 3 for maximized. Minimized is asked
    // first, so a maximized window that was then minimized is saved as 2.
    std::int32_t showCommand = 1;
    if (isMinimized()) {
        showCommand = 2;
    } else if (isMaximized()) {
        showCommand = 3;
    }
    try {
        options.savePlacement(geometry(), showCommand);
    } catch (...) {
        // Saving the placement never stops the program from closing.
    }
}

} // namespace Vantrel::QST
