// quillstone: the viewer. Files named on the command line open in tabs; --direct-convert
// converts one file without windows; -Embedding and -Automation start without a window.
#include "app/batch/C_BatchConversionCommand.h"
#include "app/batch/DirectConversion.h"
#include "app/convert/ConversionCommands.h"
#include "app/dialogs/DialogCommands.h"
#include "app/edit/EditCommands.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_CommandLineInfo.h"
#include "app/tools/ToolCommands.h"
#include "app/view/ViewerDocuments.h"
#include "common/HeapTuning.h"
#include "platform/office/S_OfficeSettings.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Pages drawn one after the other (views, searches, conversions) reuse what the last freed.
    Vantrel::Common::KeepFreedHeapForReuse();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const Vantrel::QST::C_QST_CommandLineInfo line = Vantrel::QST::ParseCommandLine(args);
    if (line.error) {
        std::cerr << "quillstone: " << *line.error << '\n' << Vantrel::QST::CommandLineUsage();
        return 2;
    }
    if (line.help) {
        std::cout << Vantrel::QST::CommandLineUsage();
        return 0;
    }
    if (line.DirectConversion()) {
        // No window and no question: the conversion runs before any of the interface exists.
        return Vantrel::QST::RunDirectConversion(
            line, Vantrel::Platform::Office::OfficeSettingsFromEnvironment(), std::cout, std::cerr);
    }
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstone"));
    Vantrel::QST::C_QST_Application application;
    // An automation start stays hidden; the document publishes no automation object, since
    // its dispatch interface has no members.
    application.SetStartHidden(line.startHidden);
    if (!application.InitInstance()) {
        return application.ExitInstance() == 0 ? 1 : application.ExitInstance();
    }
    Vantrel::QST::InstallViewerDocuments(application);
    Vantrel::QST::InstallConversionCommands(application);
    Vantrel::QST::InstallBatchConversion(application);
    Vantrel::QST::InstallEditCommands(application);
    Vantrel::QST::InstallToolCommands(application);
    Vantrel::QST::InstallDialogCommands(*application.Frame());
    QTimer::singleShot(0, [files = line.files] {
        for (const auto& file : files) {
            Vantrel::QST::OpenViewerFile(file);
        }
    });
    const int loopResult = QApplication::exec();
    const int exitResult = application.ExitInstance();
    return loopResult != 0 ? loopResult : exitResult;
}
