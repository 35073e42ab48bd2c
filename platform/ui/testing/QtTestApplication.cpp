#include "platform/ui/testing/QtTestApplication.h"

#include "platform/ui/CDialogFontScaler.h"
#include "platform/ui/LeakSuppressions.h"

#include <QApplication>

#include <cstdlib>
#include <string_view>

namespace Vantrel::Testing {

QApplication& EnsureQtApplication() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return *existing;
    }
    // QST_TEST_DISPLAY=1 keeps the display the environment names, for pictures of real
    // windows under xvfb-run.
    const char* display = std::getenv("QST_TEST_DISPLAY");
    if (display == nullptr || std::string_view(display) != "1") {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    static int argc = 1;
    static char name[] = "qst-gui-test";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own statics go first at exit, and a QApplication destroyed after
    // them crashes. The process ends right after the tests.
    static QApplication* application = new QApplication(argc, argv);
    Ui::InstallFontSubstitutes();
    return *application;
}

} // namespace Vantrel::Testing
