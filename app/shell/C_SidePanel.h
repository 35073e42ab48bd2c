#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace Vantrel::QST {

// What every side panel shares: its index in the set, its template number, a fixed width of
// 300 pixels, the bold title at the top, the 8-point control font, and the one-time set-up run
// by the first OnInitDialogBar. A panel of a task whose controls are not built yet shows its
// title only. Owned by its dock (Qt parent); one thread.
class C_SidePanel : public QWidget {
  public:
    C_SidePanel(int index, std::uint16_t templateId, const QString& title, QWidget* parent);

    // Runs the one-time set-up while initCount is 0, then counts the call.
    bool OnInitDialogBar();

    [[nodiscard]] int Index() const { return index; }
    [[nodiscard]] std::uint16_t TemplateId() const { return templateId; }
    [[nodiscard]] int InitCount() const { return initCount; }
    [[nodiscard]] QString Title() const;
    [[nodiscard]] QSize sizeHint() const override { return fixedSize; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {kWidth, 100}; }

    static constexpr int kWidth = 300;

  protected:
    // The panel's own controls, made once.
    virtual void SetUpControls() {}
    [[nodiscard]] const QFont& TitleFont() const { return titleFont; }
    [[nodiscard]] const QFont& ControlFont() const { return controlFont; }
    [[nodiscard]] QLabel* TitleLabel() const { return titleLabel; }

  private:
    int index;
    std::uint16_t templateId;
    int initCount = 0;
    QSize fixedSize{kWidth, 32767};
    QFont titleFont;
    QFont controlFont;
    QLabel* titleLabel;
};

} // namespace Vantrel::QST
