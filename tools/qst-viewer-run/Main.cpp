// qst-viewer-run: the viewer's test and benchmark harness. It starts the real application
// object (the same start-up and frame as quillstone) on whatever Qt platform is set, runs its
// arguments in order and quits:
//   --command ID       sends the command id through the frame's routing, as a button press
//   --answer BUTTON|PATH  answers the open dialog, or the next one to open (ok, yes, cancel,
//                      close, a file path for a file dialog, a text for an edit field)
//   --grab OUT.png     saves the window a person is looking at: the open dialog, else the
//                      main window (real screen pixels on X11)
//   --timings          prints "start-ms N": milliseconds from the program's start to the first
//                      painted frame; anywhere on the line it also has --open print
//                      "open-ms N" (the open through the document template) and
//                      "first-paint-ms N" (from the program's start to the document's first page
//                      painted), and --key, --page and --zoom print "page-ms N" for each page
//                      turn (from the key to the new page painted)
//   --open FILE        opens the file as File > Open does, in a new tab
//   --key KEYS         key presses to the active view, blank-separated ("PgDn", "Ctrl+Plus",
//                      "Home", "End", "Up", "Ctrl+N", ...); between two presses the viewer's
//                      idle work runs (drawing the next page ahead), as it does between a
//                      person's presses, outside the page-ms of either
//   --page N           shows page N of the active view
//   --zoom PERCENT     the zoom text for the active view ("200", "75%", "fitpage")
//   --grab-progress OUT.png  saves the progress dialog of the next conversion as it shows its
//                      first finished page (the run in the middle)
//   --select-all       the Select All Pages command of the active view
//   --copy             Copy on the active view, then prints the clipboard's text between a line
//                      "clipboard-begin" and a line "clipboard-end"
//   --find TEXT        Find from the shown page; prints "find: page N" for the page of the
//                      match, or "find: none"; under --timings also "find-ms N"
// Exit code 0 when every step worked, 1 when one failed (told on standard error), 2 for
// arguments it does not understand.
#include "app/batch/C_BatchConversionCommand.h"
#include "app/convert/ConversionCommands.h"
#include "app/dialogs/DialogCommands.h"
#include "app/edit/EditCommands.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/tools/ToolCommands.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerDocuments.h"
#include "platform/ui/LeakSuppressions.h"
#include "platform/ui/ModalResponder.h"
#include "tools/qst-viewer-run/HarnessSteps.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using namespace Vantrel;
using ViewerRun::S_HarnessStep;

using Clock = std::chrono::steady_clock;

// Notes when the main window first paints, and when any widget last painted.
class FirstPaintWatch final : public QObject {
  public:
    explicit FirstPaintWatch(Clock::time_point start) : start(start) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            lastPaint = Clock::now();
        }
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
    Clock::time_point lastPaint;
    std::optional<long long> paintedMs;
};

class Harness {
  public:
    Harness(std::vector<S_HarnessStep> steps, FirstPaintWatch& watch)
        : steps(std::move(steps)), watch(watch) {
        Ui::SetModalResponder(&responder);
        for (const S_HarnessStep& step : this->steps) {
            timings = timings || step.kind == S_HarnessStep::Kind::Timings;
        }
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
        // A step that waits for events (a paint, the first frame, a conversion's progress)
        // lets the next one start only inside a modal dialog it opened: the steps stay in
        // order otherwise, and the run ends only after the last step has returned.
        if (running > 0 && QApplication::activeModalWidget() == nullptr &&
            responder.OpenDialog() == nullptr) {
            QTimer::singleShot(1, qApp, [this, index] { RunStep(index); });
            return;
        }
        if (index >= steps.size()) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            return;
        }
        // The next step is queued first: when this one opens a modal dialog, the next runs in
        // that dialog's loop (to answer it or grab it).
        QTimer::singleShot(0, qApp, [this, index] { RunStep(index + 1); });
        ++running;
        RunStepNow(steps[index]);
        --running;
    }

    void RunStepNow(const S_HarnessStep& step) {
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
        case S_HarnessStep::Kind::GrabProgress:
            GrabProgress(step.text);
            break;
        case S_HarnessStep::Kind::Timings:
            PrintTimings();
            break;
        case S_HarnessStep::Kind::Open:
            Open(step.text);
            break;
        case S_HarnessStep::Kind::Key:
            Keys(step.text);
            break;
        case S_HarnessStep::Kind::Page:
            Turn([&step](QST::C_PDF_View& view) {
                view.GoToPage(static_cast<std::int32_t>(step.commandId));
            });
            break;
        case S_HarnessStep::Kind::SelectAll:
            Turn([](QST::C_PDF_View& view) { view.OnSelectAllPages(); });
            break;
        case S_HarnessStep::Kind::Copy:
            Copy();
            break;
        case S_HarnessStep::Kind::Find:
            Find(step.text);
            break;
        case S_HarnessStep::Kind::Zoom:
            Turn([&step](QST::C_PDF_View& view) {
                view.SetZoomFromText(QString::fromStdString(step.text).toStdU16String());
            });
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

    static long long MsSince(Clock::time_point from) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
    }

    // Paints the view's page now (what the next screen update would do); false when it
    // could not be drawn.
    static bool PaintNow(QST::C_PDF_View& view) {
        view.Canvas().repaint();
        return view.DrawnPage() == view.ShownPage() && !view.PageImage().isNull();
    }

    void Open(const std::string& file) {
        const Clock::time_point opening = Clock::now();
        QST::C_PDF_View* view = QST::OpenViewerFile(file);
        const long long openMs = MsSince(opening);
        if (view == nullptr) {
            std::cerr << "qst-viewer-run: cannot open " << file << '\n';
            failed = true;
            return;
        }
        QCoreApplication::processEvents();
        if (!PaintNow(*view)) {
            std::cerr << "qst-viewer-run: the first page of " << file << " was not drawn\n";
            failed = true;
            return;
        }
        if (timings) {
            std::cout << "open-ms " << openMs << '\n'
                      << "first-paint-ms " << MsSince(watch.start) << std::endl;
        }
    }

    // Runs the change on the active view and paints; a page turn prints its time.
    template <typename Change> void Turn(Change change) {
        QST::C_PDF_View* view = QST::ActivePdfView();
        if (view == nullptr) {
            std::cerr << "qst-viewer-run: no document is open\n";
            failed = true;
            return;
        }
        const std::int32_t before = view->DrawnPage();
        const Clock::time_point started = Clock::now();
        change(*view);
        if (!PaintNow(*view)) {
            std::cerr << "qst-viewer-run: page " << view->ShownPage() << " was not drawn\n";
            failed = true;
            return;
        }
        const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        if (timings && view->DrawnPage() != before) {
            char text[32];
            std::snprintf(text, sizeof text, "%.1f", ms);
            std::cout << "page-ms " << text << std::endl;
        }
    }

    void Copy() {
        QST::C_PDF_View* view = QST::ActivePdfView();
        if (view == nullptr) {
            std::cerr << "qst-viewer-run: no document is open\n";
            failed = true;
            return;
        }
        view->OnCopy();
        const QString text = QGuiApplication::clipboard()->text();
        std::string lines = text.toStdString();
        if (!lines.empty() && lines.back() != '\n') {
            lines += '\n';
        }
        std::cout << "clipboard-begin\n" << lines << "clipboard-end" << std::endl;
    }

    void Find(const std::string& text) {
        QST::C_PDF_View* view = QST::ActivePdfView();
        if (view == nullptr) {
            std::cerr << "qst-viewer-run: no document is open\n";
            failed = true;
            return;
        }
        const Clock::time_point started = Clock::now();
        const std::optional<std::int32_t> page = view->FindInDocument(
            QString::fromStdString(text).toStdU16String(), QST::SearchDirection::Forward);
        const long long ms = MsSince(started);
        if (page) {
            std::cout << "find: page " << *page << '\n';
        } else {
            std::cout << "find: none\n";
        }
        if (timings) {
            std::cout << "find-ms " << ms << '\n';
        }
        std::cout.flush();
        PaintNow(*view);
    }

    // Key names as Qt writes them, with the short forms people type.
    static QString KeyName(std::string name) {
        const std::pair<const char*, const char*> aliases[] = {
            {"PgDn", "PgDown"}, {"Plus", "+"}, {"Minus", "-"}, {"Esc", "Escape"}};
        for (const auto& [alias, qtName] : aliases) {
            const std::string from(alias);
            for (std::size_t at = name.find(from); at != std::string::npos;
                 at = name.find(from, at + 1)) {
                const bool ends = at + from.size() == name.size() || name[at + from.size()] == '+';
                if (ends && (at == 0 || name[at - 1] == '+')) {
                    name.replace(at, from.size(), qtName);
                }
            }
        }
        return QString::fromStdString(name);
    }

    void Keys(const std::string& keys) {
        std::istringstream names(keys);
        std::string name;
        while (names >> name) {
            const QKeySequence sequence(KeyName(name));
            if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
                std::cerr << "qst-viewer-run: unknown key " << name << '\n';
                failed = true;
                return;
            }
            const QKeyCombination combination = sequence[0];
            Turn([combination](QST::C_PDF_View& view) {
                QKeyEvent press(QEvent::KeyPress, combination.key(),
                                combination.keyboardModifiers());
                QKeyEvent release(QEvent::KeyRelease, combination.key(),
                                  combination.keyboardModifiers());
                QCoreApplication::sendEvent(&view, &press);
                QCoreApplication::sendEvent(&view, &release);
            });
            if (failed) {
                return;
            }
            Idle();
        }
    }

    // Handles what is queued (idle work included) until nothing is left, for a second at most.
    static void Idle() {
        QElapsedTimer waited;
        waited.start();
        while (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents) &&
               waited.elapsed() < 1000) {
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
        // What the last steps changed (controls made after a paint, say) reaches the screen:
        // events are handled until no widget has painted for a while, however slowly a loaded
        // machine gets there, and for a few seconds at most.
        using namespace std::chrono_literals;
        const Clock::time_point settling = Clock::now();
        while (Clock::now() - settling < 150ms ||
               (Clock::now() - watch.lastPaint < 300ms && Clock::now() - settling < 5s)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        GrabWidget(*target, path);
    }

    // The next conversion's progress dialog, once, when its first page is done.
    void GrabProgress(const std::string& path) {
        QST::C_ConversionCommands* commands = QST::ConversionCommands();
        if (commands == nullptr) {
            std::cerr << "qst-viewer-run: no conversions\n";
            failed = true;
            return;
        }
        // Kept until the run ends: a listener may not replace itself while it is called.
        commands->onProgress = [this, path, done = false](QWidget& dialog,
                                                          std::int32_t position) mutable {
            if (done || position < 1) {
                return;
            }
            done = true;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            GrabWidget(dialog, path);
        };
    }

    void GrabWidget(QWidget& widget, const std::string& path) {
        QWidget* target = &widget;
        QPixmap shot;
        QScreen* screen = target->screen();
        // A dialog that has just opened may not be on the screen yet: it is drawn by itself.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && screen != nullptr &&
            target == QST::MainFrame()) {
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
    bool timings = false;
    int running = 0;
};

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    std::vector<std::string_view> args(argv + 1, argv + argc);
    ViewerRun::S_HarnessParse parse = ViewerRun::ParseHarnessArguments(args);
    if (!parse.error.empty()) {
        std::cerr << "qst-viewer-run: " << parse.error << "\n"
                  << "usage: qst-viewer-run [--command ID] [--answer BUTTON|PATH] "
                     "[--grab OUT.png] [--timings] [--open FILE] [--key KEYS] [--page N] "
                     "[--zoom PERCENT] [--select-all] [--copy] [--find TEXT] ...\n";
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
    QST::InstallViewerDocuments(application);
    QST::InstallConversionCommands(application);
    QST::InstallBatchConversion(application);
    QST::InstallEditCommands(application);
    QST::InstallToolCommands(application);
    QST::InstallDialogCommands(*application.Frame());
    harness.Start();
    QApplication::exec();
    application.ExitInstance();
    qtApplication.removeEventFilter(&watch);
    return harness.ExitCode();
}
