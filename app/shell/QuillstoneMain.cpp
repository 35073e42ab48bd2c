// quillstone: the viewer.
#include "app/shell/C_QST_Application.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstone"));
    Vantrel::QST::C_QST_Application application;
    if (!application.InitInstance()) {
        return application.ExitInstance() == 0 ? 1 : application.ExitInstance();
    }
    const int loopResult = QApplication::exec();
    const int exitResult = application.ExitInstance();
    return loopResult != 0 ? loopResult : exitResult;
}
