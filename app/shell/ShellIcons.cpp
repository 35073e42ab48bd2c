/*
 * Draws icons with QPainter on demand. ShellIcon and GlyphIcon wrap a drawing callback in a
 * DrawnIconEngine and give it to a QIcon, which owns it. When Qt asks for a pixmap, the engine
 * looks in its cache; on a miss it scales a new painter so that the design square fills the
 * requested size, runs the callback and keeps the result. The drawing functions therefore work in
 * fixed design coordinates, and may leave pen and brush changed because each pixmap gets its own
 * painter.
 */
#include "app/shell/ShellIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <functional>
#include <map>
#include <tuple>

namespace Vantrel::QST {

namespace {

constexpr int kSide = 64; // the square the drawings are designed on, scaled to each size shown
// Every letter and glyph of the icons is drawn in one font at one size and scaled to the size
// it needs, so that the icons cost one font engine, not one per size.
constexpr int kTextPixels = 24;

const QFont& IconFont() {
    // Built on the first call rather than at static initialization, because a QFont needs the
    // application object to exist.
    static const QFont font = [] {
        QFont bold(QStringLiteral("DejaVu Sans"));
        bold.setPixelSize(kTextPixels);
        bold.setBold(true);
        return bold;
    }();
    return font;
}

// The text centred in the box at `pixels` high, in the current pen.
void DrawIconText(QPainter& painter, const QRectF& box, const QString& text, int pixels) {
    // For 18 pixels the scale is 18 / 24 = 0.75. The origin moves to the box's centre first, so
    // scaling keeps the text centred there.
    const double scale = static_cast<double>(pixels) / kTextPixels;
    painter.save();
    painter.translate(box.center());
    painter.scale(scale, scale);
    painter.setFont(IconFont());
    // The box is divided by the scale that the painter will multiply by, so it still covers the
    // same area: at 0.75 a width of 40 becomes about 53.3, running from -26.7 to 26.7.
    const QRectF unscaled(-box.width() / (2 * scale), -box.height() / (2 * scale),
                          box.width() / scale, box.height() / scale);
    painter.drawText(unscaled, Qt::AlignCenter, text);
    painter.restore();
}

// The letter points to a string literal and is not owned; it is read as Latin-1 and may be empty,
// which leaves the band blank.
struct SheetLook {
    QColor band;
    const char* letter;
};

// The band is drawn after the sheet so that it lies on top, and it starts at x = 4 while the sheet
// starts at 12, so it sticks out on the left.
void DrawSheet(QPainter& painter, const SheetLook& look) {
    QPainterPath sheet;
    sheet.moveTo(12, 4);
    sheet.lineTo(42, 4);
    sheet.lineTo(54, 16);
    sheet.lineTo(54, 60);
    sheet.lineTo(12, 60);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(70, 70, 70), 2));
    painter.setBrush(QColor(250, 250, 248));
    painter.drawPath(sheet);
    // Without this the sheet's grey outline would also be drawn round the band.
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.band);
    painter.drawRoundedRect(QRectF(4, 30, 40, 24), 4, 4);
    painter.setPen(Qt::white);
    DrawIconText(painter, QRectF(4, 30, 40, 24), QString::fromLatin1(look.letter), 18);
}

void DrawFolder(QPainter& painter) {
    painter.setPen(QPen(QColor(120, 90, 20), 2));
    painter.setBrush(QColor(240, 196, 80));
    painter.drawRoundedRect(QRectF(6, 14, 22, 10), 3, 3);
    // The body starts at 20 and the tab ends at 24, so drawing the body second hides the tab's
    // lower edge.
    painter.drawRoundedRect(QRectF(6, 20, 52, 36), 4, 4);
}

void DrawArrow(QPainter& painter, bool left, bool toEnd) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(223, 219, 210));
    QPolygonF triangle;
    if (left) {
        triangle << QPointF(44, 12) << QPointF(20, 32) << QPointF(44, 52);
    } else {
        triangle << QPointF(20, 12) << QPointF(44, 32) << QPointF(20, 52);
    }
    painter.drawPolygon(triangle);
    if (toEnd) {
        // The bar stands 2 units beyond the triangle's tip: it ends at 18 before a tip at 20, or
        // starts at 46 after a tip at 44.
        painter.drawRect(left ? QRectF(12, 12, 6, 40) : QRectF(46, 12, 6, 40));
    }
}

void DrawHelp(QPainter& painter) {
    painter.setPen(QPen(QColor(30, 90, 160), 3));
    painter.setBrush(QColor(60, 140, 220));
    painter.drawEllipse(QRectF(6, 6, 52, 52));
    painter.setPen(Qt::white);
    DrawIconText(painter, QRectF(6, 6, 52, 52), QStringLiteral("?"), 38);
}

void DrawBatch(QPainter& painter) {
    const SheetLook look{QColor(110, 110, 110), ""};
    painter.save();
    painter.translate(-6, -2);
    painter.scale(0.85, 0.85);
    DrawSheet(painter, look);
    // The second sheet must start from the untouched coordinates. Without the restore its shift of
    // 8 would land at 8 * 0.85 - 6 = 0.8.
    painter.restore();
    painter.translate(8, 8);
    painter.scale(0.85, 0.85);
    DrawSheet(painter, {QColor(56, 183, 234), "n"});
}

void DrawApplication(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(56, 183, 234));
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    painter.setPen(QPen(Qt::white, 5));
    // With the brush left on, the ellipse would be filled and not a ring.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(14, 12, 34, 34));
    painter.drawLine(QPointF(38, 38), QPointF(52, 54));
}

SheetLook SheetFor(IconId id) {
    switch (id) {
    case IconId::CreatePdf:
        return {QColor(200, 40, 40), "+"};
    case IconId::EditPdf:
        return {QColor(200, 90, 30), "E"};
    case IconId::WatermarkText:
        return {QColor(120, 120, 160), "T"};
    case IconId::WatermarkImage:
        return {QColor(90, 140, 120), "I"};
    case IconId::Word:
        return {QColor(43, 87, 154), "W"};
    case IconId::Excel:
        return {QColor(33, 115, 70), "X"};
    case IconId::PowerPoint:
        return {QColor(210, 71, 38), "P"};
    case IconId::Publisher:
        return {QColor(7, 117, 112), "B"};
    case IconId::Html:
        return {QColor(228, 120, 30), "<>"};
    case IconId::Image:
        return {QColor(140, 60, 160), "J"};
    // Reached by Document; the ids that are not sheets are handled in DrawShellIcon before it
    // calls this.
    default:
        return {QColor(200, 40, 40), "PDF"};
    }
}

// An icon drawn at the size it is shown at, the first time that size is asked for: a drawing
// designed on a square of `side` pixels, scaled. A menu's icons are never drawn before the menu
// opens, and no drawing is made large only to be scaled down.
class DrawnIconEngine final : public QIconEngine {
  public:
    using Drawing = std::function<void(QPainter&)>;

    DrawnIconEngine(Drawing drawing, int side) : drawing(std::move(drawing)), side(side) {}

    void
    paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // Painting goes through pixmap() so that it shares the cache with direct requests.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        // Only the disabled form looks different, so the normal, active and selected modes share
        // one entry, and the on/off state plays no part.
        const auto key = std::make_tuple(size.width(), size.height(), mode == QIcon::Disabled);
        if (const auto found = drawn.find(key); found != drawn.end()) {
            return found->second;
        }
        QPixmap made = mode == QIcon::Disabled ? Disabled(Draw(size)) : Draw(size);
        // QPixmap is implicitly shared, so the cached and the returned pixmap use the same image
        // data.
        drawn.emplace(key, made);
        return made;
    }

    // The copy takes the drawing and the pixmaps cached so far; the caller owns it.
    [[nodiscard]] QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

  private:
    [[nodiscard]] QPixmap Draw(const QSize& size) const {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        // A painter cannot begin on a null pixmap, so an empty size returns before one is made.
        if (size.isEmpty()) {
            return pixmap;
        }
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Width and height scale separately: 16 by 16 on a side of 64 gives 0.25 both ways, while
        // a size that is not square stretches the drawing.
        painter.scale(static_cast<double>(size.width()) / side,
                      static_cast<double>(size.height()) / side);
        drawing(painter);
        return pixmap;
    }

    // The style's greyed form, as it makes for picture icons.
    static QPixmap Disabled(const QPixmap& normal) {
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
    }

    Drawing drawing;
    int side;
    // Keyed by width, height and disabled; entries stay as long as the engine does.
    std::map<std::tuple<int, int, bool>, QPixmap> drawn;
};

void DrawShellIcon(QPainter& painter, IconId id) {
    switch (id) {
    case IconId::Application:
        DrawApplication(painter);
        break;
    case IconId::Open:
        DrawFolder(painter);
        break;
    case IconId::Help:
        DrawHelp(painter);
        break;
    case IconId::Batch:
        DrawBatch(painter);
        break;
    case IconId::PageFirst:
    case IconId::PagePrevious:
    case IconId::PageNext:
    case IconId::PageLast:
        // The first flag is the direction, the second the end bar: PageFirst gives true and true,
        // PageNext false and false.
        DrawArrow(painter, id == IconId::PageFirst || id == IconId::PagePrevious,
                  id == IconId::PageFirst || id == IconId::PageLast);
        break;
    default:
        DrawSheet(painter, SheetFor(id));
        break;
    }
}

} // namespace

QIcon ShellIcon(IconId id) {
    return QIcon(
        new DrawnIconEngine([id](QPainter& painter) { DrawShellIcon(painter, id); }, kSide));
}

QIcon GlyphIcon(const QString& glyph, const QColor& colour) {
    // The glyph is drawn at kTextPixels, so DrawIconText's own scale is 1 and only the engine's
    // scaling from this 32-unit square applies.
    constexpr int kGlyphSide = 32;
    return QIcon(new DrawnIconEngine(
        [glyph, colour](QPainter& painter) {
            painter.setPen(colour);
            DrawIconText(painter, QRectF(0, 0, kGlyphSide, kGlyphSide), glyph, kTextPixels);
        },
        kGlyphSide));
}

} // namespace Vantrel::QST
