// qst-viewer-run: the viewer's test and benchmark harness. It starts the real application
// object (the same start-up and frame as quillstone) on whatever Qt platform is set, runs its
// arguments in order and quits:
//   --command ID       sends the command id through the frame's routing, as a button press
//   --answer BUTTON|PATH  answers the open dialog, or the next one to open (ok, yes, cancel,
//                      close, a file path for a file dialog, a text for an edit field)
//   --grab OUT.png     saves the window a person is looking at: the open dialog, else the
//                      main window (real screen pixels on X11)
//   --timings          prints "start-ms N": milliseconds from the program's start to the first
//                      painted frame
// Exit code 0 when every step worked, 1 when one failed (told on standard error), 2 for
// arguments it does not understand.
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "platform/ui/LeakSuppressions.h"
#include "platform/ui/ModalResponder.h"
#include "tools/qst-viewer-run/HarnessSteps.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>

namespace {

using namespace Vantrel;
using ViewerRun::S_HarnessStep;

using Clock = std::chrono::steady_clock;

// Notes when the main window first paints.
class FirstPaintWatch final : public QObject {
  public:
    explicit FirstPaintWatch(Clock::time_point start) : start(start) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!paintedMs && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            QST::C_QST_Frame* frame = QST::MainFrame();
            if (widget != nullptr && frame != nullptr && widget->window() == frame) {
                paintedMs =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count();
            }
        }
        return false;
    }
    Clock::time_point start;
    std::optional<long long> paintedMs;
};

class Harness {
  public:
    Harness(std::vector<S_HarnessStep> steps, FirstPaintWatch& watch)
        : steps(std::move(steps)), watch(watch) {
        Ui::SetModalResponder(&responder);
    }
    ~Harness() { Ui::SetModalResponder(nullptr); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    void Start() {
        QTimer::singleShot(0, qApp, [this] { RunStep(0); });
    }
    [[nodiscard]] int ExitCode() const { return failed ? 1 : 0; }

  private:
    void RunStep(std::size_t index) {
        if (index >= steps.size()) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
        // The next step is queued first: when this one opens a modal dialog, the next runs in
        // that dialog's loop (to answer it or grab it).
        QTimer::singleShot(0, qApp, [this, index] { RunStep(index + 1); });
        const S_HarnessStep& step = steps[index];
        switch (step.kind) {
        case S_HarnessStep::Kind::Command:
            RunCommand(step.commandId);
            break;
        case S_HarnessStep::Kind::Answer:
            responder.Answer(QString::fromStdString(step.text));
            break;
        case S_HarnessStep::Kind::Grab:
            Grab(step.text);
            break;
        case S_HarnessStep::Kind::Timings:
            PrintTimings();
            break;
        }
    }

    void RunCommand(std::uint32_t id) {
        QST::C_QST_Frame* frame = QST::MainFrame();
        if (frame == nullptr || !frame->SendCommand(id)) {
            std::cerr << "qst-viewer-run: no handler for command " << id << '\n';
            failed = true;
        }
    }

    void WaitForFirstPaint() {
        QElapsedTimer waited;
        waited.start();
        while (!watch.paintedMs && waited.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

    void PrintTimings() {
        WaitForFirstPaint();
        if (!watch.paintedMs) {
            std::cerr << "qst-viewer-run: the main window never painted\n";
            failed = true;
            return;
        }
        std::cout << "start-ms " << *watch.paintedMs << std::endl;
    }

    void Grab(const std::string& path) {
        WaitForFirstPaint();
        QWidget* target = responder.OpenDialog();
        if (target == nullptr) {
            target = QApplication::activeModalWidget();
        }
        if (target == nullptr) {
            target = QST::MainFrame();
        }
        if (target == nullptr) {
            std::cerr << "qst-viewer-run: no window to grab\n";
            failed = true;
            return;
        }
        QCoreApplication::processEvents();
        QPixmap shot;
        QScreen* screen = target->screen();
        if (QGuiApplication::platformName() == QLatin1String("xcb") && screen != nullptr) {
            // What is really on the screen at the window's place.
            const QRect area = target->frameGeometry();
            shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        } else {
            shot = target->grab();
        }
        if (shot.isNull() || !shot.save(QString::fromStdString(path), "PNG")) {
            std::cerr << "qst-viewer-run: cannot save " << path << '\n';
            failed = true;
        }
    }

    std::vector<S_HarnessStep> steps;
    FirstPaintWatch& watch;
    Ui::ModalResponder responder;
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ViewerRun::S_HarnessParse parse = ViewerRun::ParseHarnessArguments(args);
    if (!parse.error.empty()) {
        std::cerr << "qst-viewer-run: " << parse.error << "\n"
                  << "usage: qst-viewer-run [--command ID] [--answer BUTTON|PATH] "
                     "[--grab OUT.png] [--timings] ...\n";
        return 2;
    }
    QApplication qtApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstone"));
    FirstPaintWatch watch(start);
    qtApplication.installEventFilter(&watch);
    Harness harness(std::move(parse.steps), watch);
    QST::C_QST_Application application;
    if (!application.InitInstance()) {
        std::cerr << "qst-viewer-run: the viewer did not start\n";
        application.ExitInstance();
        return 1;
    }
    harness.Start();
    QApplication::exec();
    application.ExitInstance();
    qtApplication.removeEventFilter(&watch);
    return harness.ExitCode();
}
