#pragma once

#include <QToolBar>

#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// The strip along the bottom of the main window: zoom in and out with the zoom box on the
// left, page navigation with the page box and its count label in the middle, the two rotate
// buttons on the right. It keeps the displayed page, the page count and the zoom that the
// document and the view write into it; its buttons are commands routed to the active view.
// The page and zoom boxes stay disabled until a document is open. Owned by the frame (Qt
// parent); one thread.
class C_Drovel_FooterBar final : public QToolBar {
  public:
    C_Drovel_FooterBar(QWidget* parent, Ui::CommandBinder& binder);

    void SetFooterPageCount(std::int32_t count);
    void SetFooterCurrentPage(std::int32_t page);
    void SetZoom(double value) { zoom = value; }
    // Shows the zoom text in the zoom box: its list entry when one reads the same, else as
    // the box's edit text.
    void SetFooterZoomText(const QString& text);
    // Enables or disables the page box and the zoom box.
    void EnableDocumentControls(bool on);

    [[nodiscard]] std::int32_t CurrentPage() const { return currentPage; }
    [[nodiscard]] std::int32_t PageCount() const { return pageCount; }
    [[nodiscard]] double Zoom() const { return zoom; }
    [[nodiscard]] QComboBox& ZoomBox() const { return *zoomBox; }
    [[nodiscard]] QLineEdit& PageBox() const { return *pageBox; }
    [[nodiscard]] QLabel& CountLabel() const { return *countLabel; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void AddButton(Ui::CommandBinder& binder,
                   std::uint32_t command,
                   const QIcon& icon,
                   const QString& tip);

    std::int32_t currentPage = 0;
    std::int32_t pageCount = 0;
    double zoom = 1.0;
    QComboBox* zoomBox;
    QLineEdit* pageBox;
    QLabel* countLabel;
};

} // namespace Vantrel::QST
