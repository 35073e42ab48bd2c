#pragma once

#include "convert/model/IProgressSink.h"
#include "platform/ui/CDialogFontScaler.h"

#include <QDialog>

#include <functional>
#include <type_traits>

namespace Vantrel::QST {

class CTextProgressCtrl;

// The one progress window of every long operation: a small caption-less window holding a
// text progress bar. It does nothing by itself, since no event loop runs while the operation
// works: the caller sets the range, moves the position after each unit (the bar repaints at
// once), polls CancelRequested between units and destroys the dialog at the end. As a progress
// sink it is what the writers are given; CancelPoll is their cancel test. Hidden until shown;
// one thread (the user-interface thread).
class C_Conversion_ProgressDialog final : public QDialog, public IProgressSink {
  public:
    explicit C_Conversion_ProgressDialog(QWidget* parent = nullptr);
    ~C_Conversion_ProgressDialog() override;

    [[nodiscard]] CTextProgressCtrl& Bar() const { return *bar; }

    void SetRange(std::int32_t low, std::int32_t high) override;
    void SetPosition(std::int32_t position) override;
    // The first part of the bar's text ("Performing OCR" while a picture page is read).
    void SetText(std::u16string_view text) override;
    void Show() override;

    // Takes the keyboard and mouse input that arrived since the last poll off the queue (it is
    // dropped, so nothing else runs in the middle of the operation, while painting and window
    // events still go through) and says whether Esc was among it.
    [[nodiscard]] bool CancelRequested();
    [[nodiscard]] std::function<bool()> CancelPoll() {
        return [this] { return CancelRequested(); };
    }

  private:
    CTextProgressCtrl* bar;
    Ui::CDialogFontScaler fontScaler;
};

// Gives a writer's request the dialog as its progress sink and, when the request has one, as
// its cancel test.
template <class Request>
void ConnectProgress(Request& request, C_Conversion_ProgressDialog& dialog) {
    request.progress = &dialog;
    if constexpr (requires { request.cancelRequested = std::function<bool()>(); }) {
        request.cancelRequested = dialog.CancelPoll();
    }
}

} // namespace Vantrel::QST
