#pragma once

#include <QToolBar>

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// The row of large command buttons under the menu bar: Open, Create PDF, Edit PDF, the two
// stamps, one button per output kind, Batch and Help, each with its caption under the icon.
// The bar handles none of them itself: each press goes through the frame's routing, and each
// button is enabled while the routing has a handler (the convert buttons therefore wait for a
// document). Owned by the frame (Qt parent); one thread.
class MainTlbr final : public QToolBar {
  public:
    MainTlbr(QWidget* parent, Ui::CommandBinder& binder);

    // The button of a command id, or null.
    [[nodiscard]] QWidget* ButtonFor(std::uint32_t command) const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Vantrel::QST
