#pragma once

#include "app/view/TextSearch.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace Vantrel::QST {

// The find box of a page view: the text, Previous and Next, Case Sensitive and a close
// button, in a strip under the page. Enter searches forwards, Shift+Enter backwards, Esc
// closes the strip. It only tells its view (onFind, onCaseChanged, onClose). One thread.
class C_PDF_FindBar final : public QWidget {
  public:
    explicit C_PDF_FindBar(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit& TextBox() const { return *text; }
    [[nodiscard]] QCheckBox& CaseBox() const { return *caseBox; }
    // Shown with its text selected and the keyboard in it.
    void Open();

    std::function<void(SearchDirection)> onFind;
    std::function<void(bool)> onCaseChanged;
    std::function<void()> onClose;

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLineEdit* text;
    QPushButton* previous;
    QPushButton* next;
    QCheckBox* caseBox;
};

} // namespace Vantrel::QST
