#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace Vantrel::QST {

// Small controls that paint differently from the standard ones. The transparent four are laid
// over a page (form fields) so that the page shows through: a text colour, and a background
// colour or none (transparent). One thread; owned by their parents (Qt).
template <class Base> class C_TransparentControl : public Base {
  public:
    explicit C_TransparentControl(QWidget* parent = nullptr) : Base(parent) { ApplyColours(); }

    // Text colour, and the background (nullopt: transparent).
    void SetColours(const QColor& text, std::optional<QColor> back) {
        textColour = text;
        backColour = back;
        ApplyColours();
    }
    [[nodiscard]] const std::optional<QColor>& BackColour() const { return backColour; }

  private:
    void ApplyColours() {
        QPalette colours = this->palette();
        const QColor back = backColour.value_or(QColor(0, 0, 0, 0));
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button}) {
            colours.setColor(role, back);
        }
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            colours.setColor(role, textColour);
        }
        this->setPalette(colours);
        this->setAutoFillBackground(backColour.has_value());
        this->setAttribute(Qt::WA_NoSystemBackground, !backColour.has_value());
    }

    QColor textColour = Qt::black;
    std::optional<QColor> backColour;
};

using CButtonTrans = C_TransparentControl<QPushButton>;
using CComboBoxTrans = C_TransparentControl<QComboBox>;
using CStaticTrans = C_TransparentControl<QLabel>;

// The transparent edit also has the page under it drawn again (less a 2-pixel border) on
// every change and when it loses the focus, since its own drawing leaves the old text there.
class CEditTrans final : public C_TransparentControl<QLineEdit> {
  public:
    explicit CEditTrans(QWidget* parent = nullptr);
    void InvalidateParentBackground();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// White text on no background, for labels over the dark bars.
class CMyStatic final : public QLabel {
  public:
    explicit CMyStatic(const QString& text = {}, QWidget* parent = nullptr);
};

// A colour chooser that looks like a combo box: a press opens the colour dialog (the list never
// drops down) and OK takes its colour, shown as the box's background while it is enabled.
class CColorComboBox final : public QComboBox {
  public:
    explicit CColorComboBox(QWidget* parent = nullptr);

    [[nodiscard]] QColor Colour() const { return colour; }
    void SetColour(const QColor& value);
    // Runs the colour dialog; true when it ended with OK.
    bool ChooseColour();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showPopup() override {}
    void changeEvent(QEvent* event) override;

  private:
    void ApplyColour();
    QColor colour = Qt::black;
};

} // namespace Vantrel::QST
