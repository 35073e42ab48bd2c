#pragma once

#include "platform/ui/CommandBinder.h"
#include "platform/ui/CommandRouter.h"
#include "platform/ui/CommandTarget.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QMdiArea;

namespace Vantrel::Ui {

class DocTemplate;
class Document;
class View;

// The program's main window: a QMainWindow whose centre is a tabbed MDI client, the command
// router whose chain is the active view, its document, this frame and the application, and
// the binder that keeps the frame's controls in step with the handlers. Owns its templates,
// router and binder; the application target is borrowed. One thread.
class MainFrame : public QMainWindow, public CommandTarget {
  public:
    explicit MainFrame(CommandRouter::ErrorSink onCommandError);
    ~MainFrame() override;

    [[nodiscard]] QMdiArea& MdiClient() const { return *mdiClient; }
    // The view of the current tab, and its document; null without one.
    [[nodiscard]] View* ActiveView() const;
    [[nodiscard]] Document* ActiveDocument() const;

    [[nodiscard]] CommandRouter& Router() { return router; }
    [[nodiscard]] CommandBinder& Binder() { return *binder; }
    // Sends the command through the routing (what a menu item or a button press does).
    bool SendCommand(std::uint32_t id) { return router.Send(id); }

    void SetApplicationTarget(CommandTarget* target) { application = target; }
    DocTemplate& AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    [[nodiscard]] const std::vector<std::unique_ptr<DocTemplate>>& DocTemplates() const {
        return templates;
    }

  protected:
    // Called when the window is about to close for good (the frame saves its placement).
    virtual void OnFrameClosing() {}
    void closeEvent(QCloseEvent* event) override;

  private:
    [[nodiscard]] std::vector<CommandTarget*> RoutingChain();

    QMdiArea* mdiClient;
    CommandTarget* application = nullptr;
    CommandRouter router;
    std::unique_ptr<CommandBinder> binder;
    std::vector<std::unique_ptr<DocTemplate>> templates;
    bool closing = false;
};

} // namespace Vantrel::Ui
