// quillstone: the viewer. Files named on the command line open in tabs.
#include "app/batch/C_BatchConversionCommand.h"
#include "app/convert/ConversionCommands.h"
#include "app/edit/EditCommands.h"
#include "app/shell/C_QST_Application.h"
#include "app/tools/ToolCommands.h"
#include "app/view/ViewerDocuments.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>
#include <vector>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstone"));
    Vantrel::QST::C_QST_Application application;
    if (!application.InitInstance()) {
        return application.ExitInstance() == 0 ? 1 : application.ExitInstance();
    }
    Vantrel::QST::InstallViewerDocuments(application);
    Vantrel::QST::InstallConversionCommands(application);
    Vantrel::QST::InstallBatchConversion(application);
    Vantrel::QST::InstallEditCommands(application);
    Vantrel::QST::InstallToolCommands(application);
    std::vector<std::filesystem::path> files(argv + 1, argv + argc);
    QTimer::singleShot(0, [files] {
        for (const auto& file : files) {
            Vantrel::QST::OpenViewerFile(file);
        }
    });
    const int loopResult = QApplication::exec();
    const int exitResult = application.ExitInstance();
    return loopResult != 0 ? loopResult : exitResult;
}
