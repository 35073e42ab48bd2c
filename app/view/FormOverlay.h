#pragma once

#include "sources/document/C_Document.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QWidget;

namespace Vantrel::QST {

// The most controls one page's overlay makes.
inline constexpr std::size_t kMaxFormControls = 1000;

// The form fields of the shown page as ordinary controls laid over it, showing the fields'
// values: push buttons with their captions, radio buttons and check boxes (a 14 x 13 pixel box
// centred on the widget), read-only edits (one or several lines), static texts for read-only
// fields, disabled combo and list boxes with the value's option chosen. They only show: the
// mouse goes through them to the page and nothing is written back. Text is set in a serif face
// sized from the widget's height. Owned by the page view, the controls are children of its
// canvas. One thread.
class C_FormOverlay {
  public:
    explicit C_FormOverlay(QWidget& canvas) : canvas(canvas) {}
    ~C_FormOverlay();
    C_FormOverlay(const C_FormOverlay&) = delete;
    C_FormOverlay& operator=(const C_FormOverlay&) = delete;

    // Replaces the controls by those of the widgets, each over the canvas rectangle that
    // `toCanvas` gives for its rectangle.
    void Show(std::span<const S_DocumentFormWidget> widgets,
              const std::function<QRectF(const S_PageRect&)>& toCanvas);
    void Clear();
    [[nodiscard]] const std::vector<QWidget*>& Controls() const { return controls; }

    // What a read-only field's static text shows: a number other than 0 with two decimals,
    // anything else as it stands.
    [[nodiscard]] static QString ReadOnlyText(const std::string& value);

  private:
    QWidget* MakeControl(const S_DocumentFormWidget& widget, const QRect& box);

    QWidget& canvas;
    std::vector<QWidget*> controls;
};

} // namespace Vantrel::QST
