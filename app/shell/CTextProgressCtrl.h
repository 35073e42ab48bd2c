#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace Vantrel::QST {

// A progress bar that paints itself, with a text across it drawn in two colours: over the
// filled part in the empty part's colour and over the rest in the bar's colour, so the text
// changes colour exactly where the bar's edge crosses it. The automatic text is the prefix,
// " - " and the percentage; a text set with SetText replaces it until an empty text is set.
// A position change repaints at once (no event loop runs during a conversion), and only when
// the bar moves by a whole pixel. Positions are stored unclamped; a range with min >= max
// paints nothing. Owned by its Qt parent; one thread.
class CTextProgressCtrl : public QWidget {
  public:
    explicit CTextProgressCtrl(QWidget* parent);

    void SetRange(int minimum, int maximum);
    // Returns the previous position.
    int SetPos(int newPosition);
    int DeltaPos(int increment) { return SetPos(position + increment); }
    int SetStep(int newStep);
    int StepIt() { return SetPos(position + step); }
    // The minimum when `low`, else the maximum.
    [[nodiscard]] int GetRange(bool low) const { return low ? minimum : maximum; }
    [[nodiscard]] int GetPos() const { return position; }

    // An unset colour (nullopt) is automatic: the palette's highlight for the bar, its light
    // colour for the background, the other part's colour for the text. Each returns the old one.
    std::optional<QColor> SetBarColour(std::optional<QColor> colour);
    std::optional<QColor> SetBackColour(std::optional<QColor> colour);
    std::optional<QColor> SetTextColour(std::optional<QColor> colour);
    void SetShowText(bool show);
    void SetText(const QString& newText);
    [[nodiscard]] const QString& Text() const { return text; }
    // The first part of the automatic text; takes effect at the next repaint.
    void SetPrefix(const QString& newPrefix) { prefix = newPrefix; }
    [[nodiscard]] const QString& Prefix() const { return prefix; }
    void SetVertical(bool on);

    // The text the bar shows now (empty when it shows none).
    [[nodiscard]] QString ShownText() const;
    // How many times the bar has painted itself (diagnostics and tests).
    [[nodiscard]] int PaintCount() const { return paintCount; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    [[nodiscard]] double Fraction() const;
    [[nodiscard]] int Extent() const;

    QString prefix;
    std::optional<QColor> textColour;
    int position = 0;
    int step = 1;
    int maximum = 100;
    int minimum = 0;
    QString text;
    bool showText = true;
    int lastExtent = -1;
    std::optional<QColor> barColour;
    std::optional<QColor> backColour;
    bool vertical = false;
    int paintCount = 0;
};

} // namespace Vantrel::QST
