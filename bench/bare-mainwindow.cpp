// The floor every Qt Widgets program pays to start: an empty QMainWindow, shown, until its
// first paint; prints "start-ms N" as the viewer's harness does, then quits.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <chrono>
#include <iostream>

namespace {

using Clock = std::chrono::steady_clock;

class FirstPaint final : public QObject {
  public:
    explicit FirstPaint(Clock::time_point start) : start(start) {}
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (!done && event->type() == QEvent::Paint) {
            done = true;
            const auto ms =
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            std::cout << "start-ms " << ms.count() << std::endl;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

  private:
    Clock::time_point start;
    bool done = false;
};

} // namespace

int main(int argc, char** argv) {
    const Clock::time_point start = Clock::now();
    QApplication application(argc, argv);
    FirstPaint watch(start);
    application.installEventFilter(&watch);
    QMainWindow window;
    window.resize(1280, 800);
    window.show();
    return QApplication::exec();
}
