#include "app/shell/C_QST_Application.h"

#include "app/shell/C_QST_Frame.h"
#include "app/shell/LanguageLibrary.h"
#include "app/shell/ScreenMetrics.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/ShellStrings.h"
#include "common/CSysInfo.h"
#include "common/CWinRegKey.h"
#include "common/ProgramFolder.h"
#include "convert/model/ConversionOptions.h"
#include "platform/pdfedit/PdfEditModule.h"
#include "platform/text/Utf.h"
#include "platform/ui/CDialogFontScaler.h"
#include "sources/xps/C_XPS_WorkFolder.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <filesystem>

namespace Vantrel::QST {

namespace {

// The product's process-wide frame pointer.
C_QST_Frame* mainFrame = nullptr;

void ReportCommandError(std::string_view text) {
    ShowErrorMessage(Platform::Utf8ToUtf16Replacing(text));
}

void ApplyPlacement(C_QST_Frame& frame, const WindowPlacement& placement) {
    if (placement.showCommand == 3) {
        frame.showMaximized();
        return;
    }
    const QRect geometry = PlacementGeometry(placement);
    if (!geometry.isEmpty()) {
        frame.setGeometry(geometry);
    }
}

} // namespace

C_QST_Frame* MainFrame() {
    return mainFrame;
}

C_QST_Application::C_QST_Application() {
    // Qt splits its large fills and image conversions over its global pool; the frame's few
    // large fills do not repay starting a thread per core, and the pages are drawn by the
    // engine, not by Qt. One helper thread.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    OnCommand(Command::kAppExit, [this] {
        if (frame) {
            frame->close();
        }
    });
}

C_QST_Application::~C_QST_Application() {
    if (listenerRegistered) {
        Common::SetMessageListener(nullptr);
    }
    mainFrame = nullptr;
}

bool C_QST_Application::InitInstance() {
    // 1. The language library first, so every text shown afterwards is the chosen language's.
    const S_LanguageResult language = LoadLanguageLibrary();
    components = ProbeOptionalComponents();
    if (language.failure) {
        components.failures.push_back(*language.failure);
    }
    // 5. The screen's resolution, for the fonts windows make themselves.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        SetScreenDpi(static_cast<int>(std::lround(screen->logicalDotsPerInchX())));
    }
    Ui::InstallFontSubstitutes();
    // 6 and 7. No skinning kit; the private fonts when they are beside the program.
    LoadPrivateFonts();
    // 8. The XPS work folder exists before the frame.
    PrepareXpsWorkFolder();
    // 9 to 11. The frame with its bars and panels; the splash time is read first.
    Common::CWinRegKey section = OpenProfileSection();
    const S_ShellSettings shellSettings = LoadShellSettings(section);
    S_FrameOptions frameOptions;
    frameOptions.splashTimeMs = shellSettings.splashTimeMs;
    frameOptions.pdfEditingAvailable = components.pdfEditing;
    frameOptions.savePlacement = [](const QRect& geometry, std::int32_t showCommand) {
        Common::CWinRegKey placementSection = OpenProfileSection();
        SaveWindowPlacement(placementSection, geometry, showCommand);
    };
    frame = std::make_unique<C_QST_Frame>(frameOptions, ReportCommandError);
    mainFrame = frame.get();
    frame->SetApplicationTarget(this);
    // 17. The settings and the saved placement.
    LoadConversionOptions(g_conversionOptions, section);
    const WindowPlacement placement = LoadWindowPlacement(section);
    // 19. Boxes are owned by the frame from now on.
    SetMessageBoxOwner(frame.get());
    // 22 and 23. Shown, then placed as it was left.
    if (!startHidden) {
        frame->show();
        ApplyPlacement(*frame, placement);
    }
    // 27 and 28. The listener last: from here on reported messages are shown.
    Common::ProcessSysInfo().Update();
    Common::SetMessageListener(&m_Listener);
    listenerRegistered = true;
    ReportFailuresOnce();
    return true;
}

int C_QST_Application::ExitInstance() {
    if (frame && frame->isVisible()) {
        frame->close();
    }
    if (listenerRegistered) {
        Common::SetMessageListener(nullptr);
        listenerRegistered = false;
    }
    SetMessageBoxOwner(nullptr);
    mainFrame = nullptr;
    frame.reset();
    pdfEditing.reset();
    return 0;
}

void C_QST_Application::PrepareXpsWorkFolder() {
    try {
        const std::filesystem::path root = C_XPS_WorkFolder::DefaultRoot();
        std::filesystem::create_directories(root);
        ClearWorkRoot(root);
    } catch (const std::exception& error) {
        // Only opening XPS documents needs the folder; it is made again when one is opened.
        components.failures.push_back(Platform::Utf8ToUtf16Replacing(error.what()));
    }
}

Platform::PdfEdit::PdfEditLibrary* C_QST_Application::PdfEditing() {
    if (!pdfEditingTried && components.pdfEditing) {
        pdfEditingTried = true;
        ConnectPdfEditing();
    }
    return pdfEditing.get();
}

void C_QST_Application::ConnectPdfEditing() {
    std::string error;
    pdfEditing = Platform::PdfEdit::LoadPdfEditLibrary(error);
    if (pdfEditing) {
        return;
    }
    std::u16string failure = LoadResourceString(kStrPdfEditingName);
    failure.append(u": ");
    failure.append(Platform::Utf8ToUtf16Replacing(error));
    ShowWarningMessage(ComposeFailureReport({failure}));
}

void C_QST_Application::LoadPrivateFonts() {
    std::filesystem::path folder;
    try {
        folder = Common::GetProgramFolder();
    } catch (const std::exception&) {
        return;
    }
    for (const char* name : {"Gill Sans MT.ttf", "Gill Sans MT Bold.ttf"}) {
        const std::filesystem::path font = folder / name;
        std::error_code missing;
        // The faces are not shipped; they are used when someone puts them beside the program.
        if (!std::filesystem::is_regular_file(font, missing)) {
            continue;
        }
        if (QFontDatabase::addApplicationFont(QString::fromStdString(font.string())) < 0) {
            components.failures.push_back(LoadResourceString(kStrCannotInstallFont) + u": " +
                                          Platform::Utf8ToUtf16Replacing(name));
        }
    }
}

// Told once, after the frame is up and the event loop runs, so start-up never waits on it.
void C_QST_Application::ReportFailuresOnce() {
    failureReport = ComposeFailureReport(components.failures);
    if (failureReport.empty()) {
        return;
    }
    QTimer::singleShot(0, frame.get(), [this] { ShowWarningMessage(failureReport); });
}

} // namespace Vantrel::QST
