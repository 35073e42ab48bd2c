/*
 * Shows one page at a time as a bitmap, and turns commands, keys, wheel, scroll bars and mouse
 * into changes of scroll position, zoom, rotation and selection. Such changes mostly set state and
 * ask for a repaint; PaintCanvas then calls EnsurePageDrawn, which plans the page's size, draws it
 * or takes the one DrawAhead made, and the selection and other marks go over it. The scroll
 * position is one number that holds both the page and the place in it. PagePointAt and
 * CanvasRectOf are inverses built on PageOrigin, so a change to one needs the same change in the
 * other. A failed drawing goes to Fail, after which no page is drawn.
 */
#include "app/view/C_PDF_View.h"

#include "app/shell/C_Drovel_FooterBar.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_FindBar.h"
#include "app/view/C_PDF_GoToDialog.h"
#include "app/view/C_PDF_ZoomToDialog.h"
#include "app/view/ExcelCustomTlbr.h"
#include "app/view/FormOverlay.h"
#include "app/view/ViewPrinting.h"
#include "platform/text/Utf.h"
#include "platform/ui/ModalResponder.h"
#include "platform/ui/StringTable.h"
#include "sources/document/C_Document.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Vantrel::QST {

namespace {

// The page area: paints through its view.
class PageCanvas final : public QWidget {
  public:
    // The opaque flag stops Qt from erasing the background first; that is right only because
    // PaintCanvas fills the whole area with its gradient. Without a focus policy of its own the
    // canvas leaves the keyboard focus to the view, whose keyPressEvent handles the keys. The view
    // passes itself in while it is still being constructed, so only the reference may be stored
    // here.
    PageCanvas(C_PDF_View& view, QWidget* parent) : QWidget(parent), view(view) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        view.PaintCanvas(painter);
    }
    // The wheel over the page moves the view.
    void wheelEvent(QWheelEvent* event) override { QCoreApplication::sendEvent(&view, event); }
    // In the custom Excel editing the mouse edits the lines; otherwise it selects.
    void mousePressEvent(QMouseEvent* event) override {
        // The button is tested first, so ExcelMouse sees only the left button. A true result means
        // that it took the event, and then no selection starts.
        if (event->button() == Qt::LeftButton &&
            !view.ExcelMouse(C_PDF_View::MouseStep::Down, event->position().toPoint())) {
            view.BeginSelection(event->position().toPoint());
        }
    }
    // Qt sends the second press of a double click as this event instead of a press, so it has to
    // begin a selection too; otherwise a drag that starts with a double click would select
    // nothing.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton &&
            !view.ExcelMouse(C_PDF_View::MouseStep::DoubleClick, event->position().toPoint())) {
            view.BeginSelection(event->position().toPoint());
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A move event carries no button of its own, so the held buttons are asked with buttons()
        // rather than button().
        if ((event->buttons() & Qt::LeftButton) != 0 &&
            !view.ExcelMouse(C_PDF_View::MouseStep::Move, event->position().toPoint())) {
            view.TrackSelection(event->position().toPoint());
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release goes to the same receiver order as the press: a release that ExcelMouse does
        // not take ends the drag or counts as a click in FinishSelection.
        if (event->button() == Qt::LeftButton &&
            !view.ExcelMouse(C_PDF_View::MouseStep::Up, event->position().toPoint())) {
            view.FinishSelection(event->position().toPoint());
        }
    }

  private:
    C_PDF_View& view;
};

const QColor kGradientTop(0x38, 0xB7, 0xEA);
const QColor kGradientBottom(0x8D, 0xCD, 0xF3);

// Maps the keys that move the view. For other keys the result is nullopt, which lets keyPressEvent
// hand them to the base class.
std::optional<ViewKey> KeyOf(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        return ViewKey::PageUp;
    case Qt::Key_PageDown:
        return ViewKey::PageDown;
    case Qt::Key_Home:
        return ViewKey::Home;
    case Qt::Key_End:
        return ViewKey::End;
    case Qt::Key_Left:
        return ViewKey::Left;
    case Qt::Key_Right:
        return ViewKey::Right;
    case Qt::Key_Up:
        return ViewKey::Up;
    case Qt::Key_Down:
        return ViewKey::Down;
    default:
        return std::nullopt;
    }
}

// A destination value in points; nullopt for an empty text or "null".
std::optional<double> ValueOf(const std::u16string& text) {
    if (text.empty() || text == u"null") {
        return std::nullopt;
    }
    // strtod reads the longest number at the start, so "12abc" gives 12. If it consumed nothing,
    // end still equals the start of the text and there is no value; infinities and NaN are refused
    // as well, since the callers scale and convert the result to integers.
    const std::string ascii = Platform::Utf16ToUtf8(text);
    char* end = nullptr;
    const double value = std::strtod(ascii.c_str(), &end);
    if (end == ascii.c_str() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A point is 1/72 inch, so 612 by 792 points becomes "8.50 x 11.00 in".
QString SizeLabelOf(double widthPt, double heightPt) {
    return QStringLiteral("%1 x %2 in")
        .arg(widthPt / 72.0, 0, 'f', 2)
        .arg(heightPt / 72.0, 0, 'f', 2);
}

// One hook for all views, made at the first call, so it does not depend on the order in which
// static objects are constructed.
std::function<void(C_PDF_View&)>& SelectionStartedHook() {
    static std::function<void(C_PDF_View&)> hook;
    return hook;
}

// The longest a page may take to be drawn ahead while the program is idle: this, or so many
// times what the last page drawn on demand took (a slower machine draws every page slower).
constexpr std::chrono::milliseconds kDrawAheadBudget{250};
constexpr int kDrawAheadTimesLast = 4;

// A drag shorter than this (pixels) is a click.
constexpr int kDragThreshold = 3;

// The last number is the opacity: at 60 of 255 the page stays readable under the fill.
const QColor kSelectionFill(51, 119, 255, 60);
const QColor kSelectionEdge(30, 80, 220);
const QColor kSearchHitFill(255, 150, 0, 110);

// Null while there is no main frame; the callers check for that before they write to the footer.
C_Drovel_FooterBar* Footer() {
    C_QST_Frame* frame = MainFrame();
    return frame != nullptr ? &frame->Footer() : nullptr;
}

} // namespace

// The widgets and the timer are children of the view, so Qt deletes them with it; the form overlay
// is held by a unique_ptr instead and puts its work on the canvas.
C_PDF_View::C_PDF_View(C_PDF_Doc& document, QWidget* parent)
    : Ui::View(document, parent), doc(document), canvas(new PageCanvas(*this, this)),
      verticalBar(new QScrollBar(Qt::Vertical, this)),
      horizontalBar(new QScrollBar(Qt::Horizontal, this)), findBar(new C_PDF_FindBar(this)),
      formOverlay(std::make_unique<C_FormOverlay>(*canvas)), aheadTimer(new QTimer(this)) {
    // The page the reader will likely turn to is drawn once the program is idle.
    aheadTimer->setSingleShot(true);
    // With a zero interval the timer fires as soon as the event loop has dealt with its waiting
    // events. It is single-shot, so each start in EnsurePageDrawn leads to at most one DrawAhead.
    aheadTimer->setInterval(0);
    connect(aheadTimer, &QTimer::timeout, this, [this] { DrawAhead(); });
    setObjectName(QStringLiteral("C_PDF_View"));
    setWindowIcon(ShellIcon(IconId::Document));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(false);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(canvas, 1, 0);
    layout->addWidget(verticalBar, 1, 1);
    layout->addWidget(horizontalBar, 2, 0);
    layout->addWidget(findBar, 3, 0, 1, 2);
    findBar->hide();
    findBar->onFind = [this](SearchDirection direction) { OnFindNext(direction); };
    findBar->onCaseChanged = [this](bool on) { SetCaseSensitive(on); };
    findBar->onClose = [this] { setFocus(Qt::OtherFocusReason); };
    canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    if (C_Document* source = doc.SourceDocument()) {
        pageCount = source->PageCount();
    }
    // The range has to be known before SyncScrollBars hands it to the bar.
    scroll.scrollMax = ScrollMaxFor(pageCount);
    verticalBar->setSingleStep(1);
    verticalBar->setPageStep(kScrollUnitsPerPage);
    horizontalBar->setRange(0, kHorizontalMax);
    horizontalBar->setPageStep(1);
    horizontalBar->hide();
    SyncScrollBars();

    // A page step of the bar moves as Page Up and Page Down do; everything else takes the
    // bar's position.
    connect(verticalBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Qt emits this signal after it has moved the slider position but before it takes it as
        // the value, so a slot can still replace the position.
        if (syncingBars) {
            return;
        }
        if (action == QAbstractSlider::SliderPageStepAdd ||
            action == QAbstractSlider::SliderPageStepSub) {
            // The key is applied to a copy on purpose. The new slider position then arrives in the
            // valueChanged handler, which does the real move; had scroll itself been changed here,
            // that handler would find the value equal to scroll.scrollPos and return without a
            // repaint.
            S_ViewScroll moved = scroll;
            ApplyViewKey(moved, action == QAbstractSlider::SliderPageStepAdd ? ViewKey::PageDown
                                                                             : ViewKey::PageUp);
            verticalBar->setSliderPosition(moved.scrollPos);
        }
    });
    connect(verticalBar, &QAbstractSlider::valueChanged, this, [this](int value) {
        // Ignores the changes that SyncScrollBars makes itself and values the view already has;
        // without this the view and the bar would answer each other.
        if (syncingBars || value == scroll.scrollPos) {
            return;
        }
        scroll.scrollPos = value;
        AfterMove(true);
    });
    connect(horizontalBar, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (syncingBars || value == scroll.hScrollPos) {
            return;
        }
        scroll.hScrollPos = value;
        AfterMove(true);
    });
    AddViewCommands();
    AddCustomExcelCommands();
}

C_PDF_View::~C_PDF_View() = default;

void C_PDF_View::AddViewCommands() {
    OnCommand(Command::kFirstPage, [this] { FirstPage(); });
    OnCommand(Command::kPreviousPage, [this] { PreviousPage(); });
    OnCommand(Command::kNextPage, [this] { NextPage(); });
    OnCommand(Command::kLastPage, [this] { LastPage(); });
    OnUpdate(Command::kLastPage, [this](Ui::CommandUpdate& update) {
        // Enabled until the position reaches the last kScrollUnitsPerPage positions of the range.
        // With 21 positions to a page, it is disabled from scrollMax - 20 up to scrollMax.
        update.Enable(scroll.scrollPos < scroll.scrollMax - (kScrollUnitsPerPage - 1));
    });
    OnCommand(Command::kGoToPage, [this] { OnGoToPage(); });
    OnCommand(Command::kZoomTo, [this] { OnZoomTo(); });
    OnCommand(Command::kZoomIn, [this] { ZoomIn(); });
    OnUpdate(Command::kZoomIn,
             [this](Ui::CommandUpdate& update) { update.Enable(zoom.factor < kMaxZoom); });
    OnCommand(Command::kZoomOut, [this] { ZoomOut(); });
    OnUpdate(Command::kZoomOut,
             [this](Ui::CommandUpdate& update) { update.Enable(zoom.factor > kMinZoom); });
    const std::pair<std::uint32_t, ZoomMode> modes[] = {
        {Command::kActualSize, ZoomMode::ActualSize},
        {Command::kFitPage, ZoomMode::FitPage},
        {Command::kFitWidth, ZoomMode::FitWidth}};
    // The handlers outlive this array, so they capture the mode by value.
    for (const auto& [id, mode] : modes) {
        OnCommand(id, [this, mode] { SetZoomMode(mode); });
        OnUpdate(id,
                 [this, mode](Ui::CommandUpdate& update) { update.SetCheck(zoom.mode == mode); });
    }
    OnCommand(Command::kRotateClockwise, [this] { Rotate(90); });
    OnCommand(Command::kRotateCounterclockwise, [this] { Rotate(-90); });
    // Printing is handled outside the view; the view only hands itself over.
    OnCommand(Command::kFilePrint, [this] { PrintDocumentWithDialog(*this); });
    OnCommand(Command::kSelectAllPages, [this] { OnSelectAllPages(); });
    OnCommand(Command::kSelectAllOnPage, [this] { OnSelectAllOnPage(); });
    OnCommand(Command::kSelectPageRange, [this] { OnSelectPageRange(); });
    OnCommand(Command::kCopy, [this] { OnCopy(); });
    OnCommand(Command::kCopyAsImage, [this] { OnCopyAsImage(); });
    OnCommand(Command::kFind, [this] { OnFind(); });
    OnCommand(Command::kFindNext, [this] { OnFindNext(SearchDirection::Forward); });
    OnCommand(Command::kFindPrevious, [this] { OnFindNext(SearchDirection::Backward); });
    OnCommand(Command::kCaseSensitive, [this] { SetCaseSensitive(!caseSensitive); });
    OnUpdate(Command::kCaseSensitive,
             [this](Ui::CommandUpdate& update) { update.SetCheck(caseSensitive); });
}

// Counts the shown page's bitmap and the one kept ahead; a bitmap that does not exist counts as 0.
std::size_t C_PDF_View::PageBitmapBytes() const {
    return (pageBitmap ? pageBitmap->PixelBufferBytes() : 0) + pageCache.AheadBytes();
}

// The page's size on the canvas in pixels. pageWidthPx and pageHeightPx are for zoom 1 and an
// upright page, so a quarter turn swaps the sides: 816 x 1056 at zoom 0.5 shows as 408 x 528, and
// as 528 x 408 at rotation 90 or 270.
QSizeF C_PDF_View::DisplayedPageSize() const {
    double width = pageWidthPx * zoom.factor;
    double height = pageHeightPx * zoom.factor;
    if (rotation == 90 || rotation == 270) {
        std::swap(width, height);
    }
    return {width, height};
}

// Compares the last planned page size with the canvas. It has to run after the page size, zoom or
// canvas size has changed, as the scrolling flags and the horizontal bar follow from it.
void C_PDF_View::UpdateFit() {
    const QSizeF shown = DisplayedPageSize();
    scroll.pageTaller = shown.height() >= canvas->height();
    scroll.pageWider = shown.width() >= canvas->width();
    if (!scroll.pageWider) {
        // A page that fits goes back to the centre, so it does not start off to one side when a
        // later zoom makes it wider than the canvas.
        scroll.hScrollPos = kHorizontalCentre;
    }
    horizontalBar->setVisible(scroll.pageWider && !shown.isEmpty());
}

// Top-left corner of the shown page on the canvas. A side that fits is centred; a longer one is
// shifted by the scroll position, with 10 as the middle. For a page 1000 pixels high on a canvas
// of 600, one position is (1010 - 600) / 20 = 20.5 pixels: position 0 puts the top at 300 - 500 +
// 205 = 5, position 20 puts it at -405 and so the bottom at 595. Both ends thus leave a margin of
// 5 pixels.
QPoint C_PDF_View::PageOrigin() const {
    const QSizeF shown = DisplayedPageSize();
    const int clientWidth = canvas->width();
    const int clientHeight = canvas->height();
    double offsetX = 0;
    double offsetY = 0;
    if (shown.height() >= clientHeight) {
        offsetY = (10 - scroll.scrollPos % kScrollUnitsPerPage) *
                  ((shown.height() + 10 - clientHeight) / 20.0);
    }
    if (shown.width() >= clientWidth) {
        offsetX = (10 - scroll.hScrollPos) * ((shown.width() + 10 - clientWidth) / 20.0);
    }
    return {static_cast<int>(clientWidth / 2 - shown.width() * 0.5 + offsetX),
            static_cast<int>(clientHeight / 2 - shown.height() * 0.5 + offsetY)};
}

// Works out size, zoom and scale of a page without changing the view. EnsurePageDrawn and
// DrawAhead both use it, so that a page drawn ahead has the very scale that TakeAhead later asks
// for. It throws for a page that cannot be shown, and both callers catch that.
C_PDF_View::S_PagePlan C_PDF_View::PlanPage(C_Document& source, std::int32_t page) const {
    const std::optional<S_DocumentPageSize> size = source.PageSize(page);
    if (!size) {
        throw std::runtime_error("the page's record cannot be read");
    }
    // Checked before anything divides by a side.
    if (!(size->widthPt > 0) || !(size->heightPt > 0) || !std::isfinite(size->widthPt) ||
        !std::isfinite(size->heightPt)) {
        // The negated comparisons above refuse NaN too, which a plain "<= 0" would let through.
        throw std::runtime_error("the page has no size");
    }
    // If the canvas reports no resolution, 96 pixels per inch is used. One point is then 96 / 72 =
    // 1.333 pixels, and a width of 612 points becomes 816 pixels.
    const double pixelsPerInch = canvas->logicalDpiX() > 0 ? canvas->logicalDpiX() : 96.0;
    const double toPixels = pixelsPerInch / 72.0;
    S_PagePlan plan;
    plan.size = *size;
    plan.widthPx = size->widthPt * toPixels;
    plan.heightPx = size->heightPt * toPixels;
    double fitWidth = plan.widthPx;
    double fitHeight = plan.heightPx;
    // Only the fitting sees the turned sides. The bitmap is drawn upright and turned while
    // painting, so its own limits below use the unturned ones.
    if (rotation == 90 || rotation == 270) {
        std::swap(fitWidth, fitHeight);
    }
    double factor = FittedZoom(zoom, fitWidth, fitHeight, canvas->width(), canvas->height());
    // The bitmap stays inside its bounds: the zoom is lowered to what fits, never below the
    // smallest zoom (such a page is refused).
    const double longest = std::max(plan.widthPx, plan.heightPx);
    // The side limit shrinks the zoom in proportion. The limit on the pixel count needs a square
    // root, because the area grows with the square of the zoom; the factor 0.995 leaves about 1%
    // of the area free for the rounding.
    factor = std::min(factor, kMaxBitmapSide / longest);
    // (A little below the limit: the drawing rounds its sides up.)
    factor = std::min(factor, 0.995 * std::sqrt(static_cast<double>(kMaxBitmapPixels) /
                                                (plan.widthPx * plan.heightPx)));
    if (factor < kMinZoom) {
        throw std::runtime_error("the page is too large to be shown");
    }
    plan.factor = factor;
    // Bitmap pixels per point, with the zoom included: 0.5 * 1.333 = 0.667. It is also what the
    // pages kept ahead are matched by.
    plan.scale = factor * toPixels;
    return plan;
}

// The QImage does not copy the pixels; it points into pageBitmap. The bitmap must therefore
// outlive the image, which is why pageImage is emptied before pageBitmap is reset or replaced.
void C_PDF_View::ShowBitmap() {
    // The page's pixels are opaque (the drawing starts from a white page), so the image over
    // them says so: the screen takes them as they are instead of blending each one.
    std::span<std::uint32_t> pixels = pageBitmap->PremultipliedPixels();
    pageImage =
        QImage(reinterpret_cast<uchar*>(pixels.data()), pageBitmap->Width(), pageBitmap->Height(),
               static_cast<qsizetype>(pageBitmap->Width()) * 4, QImage::Format_RGB32);
}

// Notes the page as used and releases the document's pages that the cache gives up.
void C_PDF_View::HoldPage(std::int32_t page) {
    // Done even while a conversion runs, so the cache's record of use stays current and only the
    // releasing waits.
    pageCache.Use(page);
    C_Document* source = doc.SourceDocument();
    // A conversion may be reading the document's pages: nothing is released under it (the
    // pages go at the first turn after it).
    if (source == nullptr || doc.IsConverting()) {
        return;
    }
    // The try block is inside the loop, so one page that fails to release does not keep the others
    // from being released.
    for (const std::int32_t gone : pageCache.TakeReleasable()) {
        try {
            source->ReleasePage(gone);
        } catch (const std::exception&) {
            // A page the document no longer has holds nothing.
        }
    }
}

// Prepares the neighbour in the direction of the last turn. Returning early loses nothing but
// time, since EnsurePageDrawn draws a missing page itself and starts the timer again.
void C_PDF_View::DrawAhead() {
    C_Document* source = doc.SourceDocument();
    // After a turn from page 4 to 5 the direction is 1 and page 6 is prepared; after turning back
    // to 4 it is -1 and page 3 is prepared.
    const std::int32_t next = drawnPage + turnDirection;
    // While a repaint still has work to do (changed content, a pending rebuild, or a position
    // already on another page) the shown page comes first. A drawnPage below 1 means that no page
    // has been drawn yet.
    if (failed || source == nullptr || doc.IsConverting() || doc.ContentChanged() || !isVisible() ||
        drawnPage < 1 || rebuildPage || next < 1 || next > pageCount || ShownPage() != drawnPage) {
        return;
    }
    try {
        const S_PagePlan plan = PlanPage(*source, next);
        if (pageCache.HoldsAhead(next, plan.scale)) {
            return;
        }
        // Dropped before the new drawing starts, not after it, so that the old page ahead, the new
        // one and the shown page never exist together.
        pageCache.DropAhead();
        // Idle work that must not hold the window: a page that takes much longer than the
        // last one drawn (or than the budget) is left to be drawn when it is turned to.
        const auto deadline = std::chrono::steady_clock::now() +
                              std::max(kDrawAheadBudget, kDrawAheadTimesLast * lastDrawTime);
        std::optional<Platform::Gfx::DeviceContext> drawn = source->DrawPage(
            next, plan.scale, [deadline] { return std::chrono::steady_clock::now() > deadline; });
        // An empty result or a surface without pixels is not kept, and the page is simply drawn
        // when it is turned to.
        if (drawn && drawn->Kind() == Platform::Gfx::SurfaceKind::Pixels) {
            pageCache.KeepAhead(next, plan.scale, std::move(*drawn));
            HoldPage(next);
        }
    } catch (const std::exception&) {
        // The page shows its reason when it is turned to; nothing is kept for it.
        pageCache.DropAhead();
    }
}

// Makes pageBitmap and pageImage match the page at the scroll position, and returns false if there
// is nothing to paint. It runs inside the paint, so several changes of zoom or position before one
// paint cost a single drawing.
bool C_PDF_View::EnsurePageDrawn() {
    C_Document* source = doc.SourceDocument();
    if (failed || source == nullptr || pageCount <= 0) {
        return false;
    }
    // Comes before ShownPage is asked: the new document may have fewer pages, and the position has
    // to be clamped to the new range before a page is taken from it.
    if (doc.ContentChanged()) {
        doc.ClearContentChanged();
        pageCount = source->PageCount();
        scroll.scrollMax = ScrollMaxFor(pageCount);
        ClampScroll(scroll);
        rebuildPage = true;
        // A new document under the view: nothing drawn or held before belongs to it.
        pageCache.DropAhead();
        pageCache.ForgetHeld();
        // The pages' texts may have changed with the content.
        search.reset();
        searchHit.reset();
        formWidgetsPage = 0;
    }
    const std::int32_t page = ShownPage();
    // The usual case for a repaint, such as scrolling within the page or dragging a selection: the
    // bitmap is still good.
    if (page == drawnPage && !rebuildPage && pageBitmap) {
        return true;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        const S_PagePlan plan = PlanPage(*source, page);
        pageWidthPx = plan.widthPx;
        pageHeightPx = plan.heightPx;
        // The planned factor replaces the requested one, as it may come from a fit mode or have
        // been lowered by the bitmap limits. The page size on the canvas, the footer and the next
        // zoom step then all start from what is drawn.
        zoom.factor = plan.factor;
        // The page drawn ahead when it is this one; otherwise the old bitmap goes before the
        // new one is made, so that at most two page bitmaps are ever kept.
        std::optional<Platform::Gfx::DeviceContext> ready = pageCache.TakeAhead(page, plan.scale);
        // The image goes first because it points into the bitmap's pixels.
        pageImage = QImage();
        pageBitmap.reset();
        if (ready) {
            pageBitmap = std::move(ready);
        } else {
            const auto drawing = std::chrono::steady_clock::now();
            pageBitmap = source->DrawPage(page, plan.scale);
            // Only drawings on demand are timed. A page taken from the cache leaves the value
            // alone, so it does not shrink the time allowed for drawing ahead.
            lastDrawTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - drawing);
        }
        if (!pageBitmap || pageBitmap->Kind() != Platform::Gfx::SurfaceKind::Pixels) {
            // Thrown to reach the handler below, so a missing bitmap ends in Fail just as an error
            // of the drawing does.
            throw std::runtime_error("the page was not drawn");
        }
        ShowBitmap();
        sizeLabel = SizeLabelOf(plan.size.widthPt, plan.size.heightPt);
        sizeWidthPt = plan.size.widthPt;
    } catch (const std::exception& error) {
        Fail(error.what());
        return false;
    }
    // drawnPage is 0 before the first drawing, which therefore sets no direction; redrawing the
    // same page, for a new zoom for instance, keeps the one there was.
    if (drawnPage != 0 && page != drawnPage) {
        turnDirection = page > drawnPage ? 1 : -1;
    }
    HoldPage(page);
    drawnPage = page;
    rebuildPage = false;
    // UpdateFit needs the new page size and zoom, and it may recentre the horizontal position, so
    // the bars are synchronised after it.
    UpdateFit();
    SyncScrollBars();
    if (C_Drovel_FooterBar* footer = Footer(); footer != nullptr && hasFocus()) {
        footer->SetFooterCurrentPage(page);
    }
    // Must be false here: true would set rebuildPage again and ask for another paint, and the page
    // would be redrawn without end.
    ApplyZoom(false);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (onPageDrawn) {
        onPageDrawn(page, ms);
    }
    aheadTimer->start();
    return true;
}

// Keeps the first failure only. Nothing here resets failed, so EnsurePageDrawn refuses from now on
// and later paints show just the gradient instead of repeating the error. The view is the timer's
// context object, so the message is dropped if the view is destroyed before it is shown.
void C_PDF_View::Fail(const std::string& reason) {
    if (failed) {
        return;
    }
    failed = true;
    aheadTimer->stop();
    pageImage = QImage();
    pageBitmap.reset();
    pageCache.DropAhead();
    // Told after the paint that found it; then this view's tab closes.
    QTimer::singleShot(0, this, [this, reason] {
        std::u16string text = LoadResourceString(kStrPageNotDrawn);
        const std::u16string what =
            Platform::Utf8ToUtf16Replacing(doc.Path().filename().string() + ": " + reason);
        // The file name and the reason take the place of the first "%1"; a text without that mark
        // is shown as it is.
        const std::size_t mark = text.find(u"%1");
        if (mark != std::u16string::npos) {
            text.replace(mark, 2, what);
        }
        ShowErrorMessage(text);
        if (onFailure) {
            onFailure();
        }
    });
}

// Paints from back to front: gradient, page, selection, Excel lines, search hits and last the size
// label. What is painted later covers what came before, so the order matters.
void C_PDF_View::PaintCanvas(QPainter& painter) {
    const QRect client = canvas->rect();
    QLinearGradient gradient(0, 0, 0, client.height());
    gradient.setColorAt(0.0, kGradientTop);
    gradient.setColorAt(1.0, kGradientBottom);
    painter.fillRect(client, gradient);
    // Has to come before the size and origin are asked for, as it may change the zoom, the
    // rotation's fit and the scroll position they depend on.
    if (!EnsurePageDrawn() || pageImage.isNull()) {
        return;
    }
    const QSizeF shown = DisplayedPageSize();
    const QPoint origin = PageOrigin();
    painter.save();
    // The origin is moved to the middle of the page area and the upright bitmap is drawn centred
    // on it, so a turn by any quarter lands in the same area that DisplayedPageSize describes.
    painter.translate(origin.x() + shown.width() / 2.0, origin.y() + shown.height() / 2.0);
    painter.rotate(rotation);
    painter.drawImage(QPointF(-pageImage.width() / 2.0, -pageImage.height() / 2.0), pageImage);
    painter.restore();
    // The selection of the shown page, and the band being dragged.
    painter.setPen(QPen(kSelectionEdge, 1));
    painter.setBrush(kSelectionFill);
    const QRectF pageArea(origin, shown);
    for (const S_SelectedArea& area : doc.Selection().Areas()) {
        if (area.pageNumber != drawnPage) {
            continue;
        }
        // Cut to the page, because ContinueSelectionAcrossPages stores areas that run far beyond
        // the page's end.
        const QRectF box = area.wholePage ? pageArea : CanvasRectOf(area.rect) & pageArea;
        painter.drawRect(box);
    }
    if (tracking && bandPage == drawnPage) {
        S_PageRect band{bandStart.x, bandStart.y, bandCurrent.x, bandCurrent.y};
        // A band covers the full width of the page whatever the mouse's horizontal position, so
        // both sides are replaced for the preview.
        if (doc.SelectionKind() == C_ViewSelection::Kind::Band) {
            band.left = 0;
            band.right = sizeWidthPt;
        }
        painter.drawRect(CanvasRectOf(band) & pageArea);
    }
    PaintExcelLines(painter);
    // The form fields go over the page once it stands where it is drawn.
    const auto overlayKey = std::make_tuple(drawnPage, zoom.factor, origin, rotation);
    // Queued rather than done here, because child widgets should not be changed in the middle of a
    // paint. The flag keeps further paints from queueing it again. The key holds the origin, so
    // scrolling moves the fields as well.
    if (overlayBuiltFor != overlayKey && !overlayQueued) {
        overlayQueued = true;
        QTimer::singleShot(0, this, [this] { BuildFormOverlay(); });
    }
    // The marked characters of the last match.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kSearchHitFill);
    for (const QRectF& box : SearchHitRects()) {
        painter.drawRect(box & pageArea);
    }
    // The page size in the bottom-left corner.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.0);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QRect text = metrics.boundingRect(sizeLabel);
    const QRect box(client.left() + 2, client.bottom() - text.height() - 4, text.width() + 8,
                    text.height() + 2);
    painter.setPen(QColor(255, 0, 0));
    painter.setBrush(Qt::black);
    painter.drawRect(box);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, sizeLabel);
}

// Puts the shown page's form fields over the canvas, or removes them when they cannot be shown in
// place.
void C_PDF_View::BuildFormOverlay() {
    overlayQueued = false;
    C_Document* source = doc.SourceDocument();
    if (source == nullptr || pageImage.isNull() || drawnPage < 1) {
        return;
    }
    // Computed again instead of being passed from the paint, since the page, zoom or position may
    // have changed before this queued call runs.
    const auto key = std::make_tuple(drawnPage, zoom.factor, PageOrigin(), rotation);
    if (overlayBuiltFor == key) {
        return;
    }
    // Set before the early return below, so that a page without fields is not queued again at each
    // paint.
    overlayBuiltFor = key;
    formOverlay->Clear();
    // The fields are read once per page; zooming and scrolling only place them anew. The page is
    // noted before the read, so a form that fails is not read again at each change of position.
    if (formWidgetsPage != drawnPage) {
        formWidgetsPage = drawnPage;
        try {
            formWidgets = source->FormWidgets(drawnPage);
        } catch (const std::exception&) {
            // A page whose form cannot be read shows no fields.
            formWidgets.clear();
        }
    }
    const std::optional<S_DocumentPageSize> size = source->PageSize(drawnPage);
    // The controls cannot turn with the view or the page.
    if (rotation != 0 || !size || size->rotation != 0 || formWidgets.empty()) {
        return;
    }
    formOverlay->Show(formWidgets, [this](const S_PageRect& rect) { return CanvasRectOf(rect); });
}

// Turns a canvas position into page points counted from the page's top-left corner, or nullopt
// outside the page. The page's edges count as inside.
std::optional<S_PagePoint> C_PDF_View::PagePointAt(QPoint canvasPosition) const {
    if (pageImage.isNull() || sizeWidthPt <= 0) {
        return std::nullopt;
    }
    const QSizeF shown = DisplayedPageSize();
    const QPoint origin = PageOrigin();
    // Back through the view's turn about the page's centre, then to points.
    const double dx = canvasPosition.x() - origin.x() - shown.width() / 2.0;
    const double dy = canvasPosition.y() - origin.y() - shown.height() / 2.0;
    double x = dx;
    double y = dy;
    // Undoes the turn made in CanvasRectOf. There, rotation 90 maps (x, y) to (-y, x), so here x
    // is dy and y is -dx.
    if (rotation == 90) {
        x = dy;
        y = -dx;
    } else if (rotation == 180) {
        x = -dx;
        y = -dy;
    } else if (rotation == 270) {
        x = -dy;
        y = dx;
    }
    // Taken from the bitmap's real width, which the drawing may have rounded. With 816 pixels for
    // 612 points it is 1.333, so a position 408 pixels from the left edge is 306 points.
    const double perPoint = pageImage.width() / std::max(1e-9, sizeWidthPt);
    const double px = x + pageImage.width() / 2.0;
    const double py = y + pageImage.height() / 2.0;
    if (px < 0 || py < 0 || px > pageImage.width() || py > pageImage.height()) {
        return std::nullopt;
    }
    return S_PagePoint{px / perPoint, py / perPoint};
}

// Follows a link under a click. The links are read at each click, and a page whose links cannot be
// read behaves as if it had none.
void C_PDF_View::ClickAt(QPoint canvasPosition) {
    const std::optional<S_PagePoint> point = PagePointAt(canvasPosition);
    C_Document* source = doc.SourceDocument();
    if (!point || source == nullptr || !onLink || drawnPage < 1) {
        return;
    }
    std::vector<S_DocumentLink> links;
    try {
        links = source->Links(drawnPage);
    } catch (const std::exception&) {
        return;
    }
    for (const S_DocumentLink& link : links) {
        if (point->x >= link.rect.left && point->x <= link.rect.right &&
            point->y >= link.rect.top && point->y <= link.rect.bottom) {
            // The first link that holds the point wins, edges included. The link lives in the
            // local list, so it stays valid even if the handler moves the view to another page.
            onLink(link);
            return;
        }
    }
}

// Turns a rectangle in page points into canvas pixels, in the order scale, centre, turn, shift.
// The result is empty while no page is drawn.
QRectF C_PDF_View::CanvasRectOf(const S_PageRect& rect) const {
    if (pageImage.isNull() || sizeWidthPt <= 0) {
        return {};
    }
    const QSizeF shown = DisplayedPageSize();
    const QPoint origin = PageOrigin();
    const double perPoint = pageImage.width() / std::max(1e-9, sizeWidthPt);
    // Page pixels about the page's centre, then turned by the view's rotation.
    const auto toCanvas = [&](double xPt, double yPt) {
        const double x = xPt * perPoint - pageImage.width() / 2.0;
        const double y = yPt * perPoint - pageImage.height() / 2.0;
        double dx = x;
        double dy = y;
        if (rotation == 90) {
            dx = -y;
            dy = x;
        } else if (rotation == 180) {
            dx = -x;
            dy = -y;
        } else if (rotation == 270) {
            dx = y;
            dy = -x;
        }
        return QPointF(origin.x() + shown.width() / 2.0 + dx,
                       origin.y() + shown.height() / 2.0 + dy);
    };
    // A turn can swap the corners (at 180 the top-left one becomes the bottom-right one), and a
    // band dragged up or to the left has them swapped from the start; normalized() puts them in
    // order.
    return QRectF(toCanvas(rect.left, rect.top), toCanvas(rect.right, rect.bottom)).normalized();
}

// Gives a point for positions outside the page too, so a drag that leaves the page goes on along
// its edge.
S_PagePoint C_PDF_View::ClampedPagePoint(QPoint canvasPosition) const {
    if (const std::optional<S_PagePoint> point = PagePointAt(canvasPosition)) {
        return *point;
    }
    // Outside the page: the nearest point of its edge.
    const QRectF shown(PageOrigin(), DisplayedPageSize());
    const QPoint inside(
        static_cast<int>(std::clamp<double>(canvasPosition.x(), shown.left(), shown.right() - 1)),
        static_cast<int>(std::clamp<double>(canvasPosition.y(), shown.top(), shown.bottom() - 1)));
    // (0, 0) is used when even the clamped position gives no point, for instance while no page is
    // drawn.
    return PagePointAt(inside).value_or(S_PagePoint{0, 0});
}

void C_PDF_View::SetSelectionStartedHook(std::function<void(C_PDF_View&)> hook) {
    SelectionStartedHook() = std::move(hook);
}

// Only prepares a possible drag. The existing selection stays until TrackSelection sees real
// movement, so a plain click does not lose it. A press outside the page leaves tracking off.
void C_PDF_View::BeginSelection(QPoint canvasPosition) {
    pressPosition = canvasPosition;
    dragged = false;
    tracking = false;
    if (pageImage.isNull() || !PagePointAt(canvasPosition)) {
        return;
    }
    tracking = true;
    bandPage = drawnPage;
    bandStart = bandCurrent = ClampedPagePoint(canvasPosition);
}

void C_PDF_View::TrackSelection(QPoint canvasPosition) {
    if (!tracking) {
        return;
    }
    // The distance is the sum of both axes: a move by (1, 1) gives 2 and is still a click, while
    // (2, 1) gives 3 and starts the drag. Once started it stays a drag, even when the mouse
    // returns to where it was pressed.
    if (!dragged && (canvasPosition - pressPosition).manhattanLength() < kDragThreshold) {
        return;
    }
    if (!dragged) {
        // A new drag replaces the whole selection; the panels go to "Selected Area".
        dragged = true;
        doc.Selection().Clear();
        if (SelectionStartedHook()) {
            SelectionStartedHook()(*this);
        }
    }
    bandCurrent = ClampedPagePoint(canvasPosition);
    canvas->update();
}

// Ends what BeginSelection started: a drag becomes an area of the selection, and a press without
// enough movement becomes a click.
void C_PDF_View::FinishSelection(QPoint canvasPosition) {
    if (!tracking) {
        ClickAt(canvasPosition);
        return;
    }
    tracking = false;
    if (!dragged) {
        ClickAt(canvasPosition);
        canvas->update();
        return;
    }
    bandCurrent = ClampedPagePoint(canvasPosition);
    // bandPage is used rather than the drawn page, because scrolling during the drag moves the
    // band on to other pages. The corners are passed in drag order, so left may be larger than
    // right and top larger than bottom.
    doc.Selection().AddArea(bandPage, doc.SelectionKind(),
                            S_PageRect{bandStart.x, bandStart.y, bandCurrent.x, bandCurrent.y});
    canvas->update();
    if (snapshotFrom) {
        // The snapshot's rectangle is taken: its pixels go to the clipboard and the tool in
        // use before comes back.
        const C_ViewSelection::Kind before = *snapshotFrom;
        snapshotFrom.reset();
        // The area has to be in the selection before this copy. The result is ignored, so the
        // former tool comes back whatever it is.
        static_cast<void>(OnCopyAsImage());
        doc.SetSelectionKind(before);
    }
}

// Called from AfterMove when scrolling during a drag may have reached another page. A drag from
// page 2 to page 5 in one move adds the rest of page 2 and, for rectangles, the whole of pages 3
// and 4; the band then goes on at the top of page 5. Going backwards, it fills page 5 up to its
// top and goes on from the bottom of page 2. The value 1e6 means far below the page's end, and
// painting cuts it to the page.
void C_PDF_View::ContinueSelectionAcrossPages() {
    const std::int32_t newPage = ShownPage();
    if (!tracking || !dragged || newPage == bandPage) {
        return;
    }
    const bool forward = newPage > bandPage;
    const C_ViewSelection::Kind kind = doc.SelectionKind();
    // The rest of the page left, from the band's start.
    doc.Selection().AddArea(
        bandPage, kind, S_PageRect{bandStart.x, bandStart.y, bandCurrent.x, forward ? 1e6 : 0.0});
    if (kind == C_ViewSelection::Kind::Rectangle) {
        for (std::int32_t page = std::min(bandPage, newPage) + 1;
             page < std::max(bandPage, newPage); ++page) {
            doc.Selection().SelectWholePage(page, pageCount);
        }
    }
    bandPage = newPage;
    // Both ends are set to the edge where the new page was entered, so the band has no height
    // until the next mouse move. The horizontal positions are kept.
    bandStart.y = bandCurrent.y = forward ? 0.0 : 1e6;
}

void C_PDF_View::ClearSelection() {
    doc.Selection().Clear();
    // Also drops a drag in progress; otherwise releasing the mouse would add its area to the
    // selection just cleared.
    tracking = false;
    canvas->update();
}

void C_PDF_View::OnSelectAllPages() {
    tracking = false;
    doc.Selection().SelectAllPages(pageCount);
    canvas->update();
}

void C_PDF_View::OnSelectAllOnPage() {
    // Uses the page at the scroll position rather than drawnPage, which changes only with the next
    // paint.
    tracking = false;
    doc.Selection().SelectWholePage(ShownPage(), pageCount);
    canvas->update();
}

void C_PDF_View::OnSelectPageRange() {
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("C_PDF_SelectPageRangeDialog"));
    dialog.setWindowTitle(QStringLiteral("Select Page Range"));
    auto* layout = new QFormLayout(&dialog);
    auto* range = new QLineEdit(&dialog);
    layout->addRow(QStringLiteral("Pages (for example 1-3, 5):"), range);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return;
    }
    tracking = false;
    // A range that is not accepted brings a warning; the canvas is repainted in either case.
    if (!doc.Selection().SelectPageRange(range->text().toStdString(), 0, pageCount)) {
        ShowWarningMessage(u"Invalid page range.");
    }
    canvas->update();
}

// A conversion may be reading the document, so the view refuses to close until it has ended. The
// event is ignored before the message is shown, and the base class does not see it.
void C_PDF_View::closeEvent(QCloseEvent* event) {
    if (doc.IsConverting()) {
        event->ignore();
        ShowWarningMessage(u"The document is being converted. Press Esc to stop the conversion, "
                           u"then close it.");
        return;
    }
    Ui::View::closeEvent(event);
}

// Copies the view's state to the bars. setRange can itself move the value when the range shrinks,
// and each change emits valueChanged; the flag keeps those signals from being taken as moves by
// the user.
void C_PDF_View::SyncScrollBars() {
    syncingBars = true;
    verticalBar->setRange(0, scroll.scrollMax);
    verticalBar->setValue(scroll.scrollPos);
    horizontalBar->setValue(scroll.hScrollPos);
    syncingBars = false;
}

// The common end of the moves made by key, wheel, bar and command. The position is clamped first,
// because the bars, the selection and the footer all read it. The new page itself is drawn by the
// paint requested last.
void C_PDF_View::AfterMove(bool moved) {
    if (!moved) {
        return;
    }
    ClampScroll(scroll);
    SyncScrollBars();
    ContinueSelectionAcrossPages();
    if (C_Drovel_FooterBar* footer = Footer(); footer != nullptr) {
        footer->SetFooterCurrentPage(ShownPage());
    }
    canvas->update();
}

void C_PDF_View::OnViewKey(ViewKey key) {
    AfterMove(ApplyViewKey(scroll, key));
}

void C_PDF_View::OnWheel(std::int32_t delta) {
    AfterMove(ApplyWheel(scroll, delta));
}

void C_PDF_View::FirstPage() {
    AfterMove(GoToFirstPage(scroll));
}
void C_PDF_View::PreviousPage() {
    AfterMove(GoToPreviousPage(scroll));
}
void C_PDF_View::NextPage() {
    AfterMove(GoToNextPage(scroll));
}
void C_PDF_View::LastPage() {
    AfterMove(GoToLastPage(scroll));
}

void C_PDF_View::GoToPage(std::int32_t page) {
    // Asking for the page already shown does nothing, so the place reached within it is kept.
    if (page < 1 || page > pageCount || page == ShownPage()) {
        return;
    }
    // Qualified because the member of the same name hides the free function, which changes only
    // the scroll state and reports whether it moved.
    AfterMove(QST::GoToPage(scroll, page));
}

void C_PDF_View::OnGoToPage() {
    C_PDF_GoToDialog dialog(this, pageCount);
    Ui::RunModal(dialog);
    if (dialog.PageNumber() != 0) {
        GoToPage(dialog.PageNumber());
    }
}

void C_PDF_View::OnZoomTo() {
    C_PDF_ZoomToDialog dialog(this);
    if (Ui::RunModal(dialog) == QDialog::Accepted) {
        SetZoomFromText(dialog.Result());
    }
}

// Moves to a document destination. The values are used by index: 0 to 3 are left, bottom, right
// and top in points, and 4 is the zoom. Kind -1 goes to the page and leaves the zoom alone; an
// invalid page changes nothing.
void C_PDF_View::GoToDestination(std::int32_t kind,
                                 const std::array<std::u16string, 5>& values,
                                 std::int32_t page) {
    if (page < 1 || page > pageCount) {
        return;
    }
    if (page != ShownPage()) {
        scroll.scrollPos = ScrollOfPage(page);
    }
    if (kind == -1) {
        AfterMove(true);
        return;
    }
    C_Document* source = doc.SourceDocument();
    std::optional<S_DocumentPageSize> size;
    // Without a readable size the position within the page is left out, but the page and the zoom
    // mode still take effect.
    try {
        size = source != nullptr ? source->PageSize(page) : std::nullopt;
    } catch (const std::exception&) {
        size.reset();
    }
    const bool sized = size && size->widthPt > 0 && size->heightPt > 0;
    const double width = sized ? size->widthPt : 1.0;
    const double height = sized ? size->heightPt : 1.0;
    // A position inside the page: 0 .. 20 of its 21 positions.
    const auto placeTop = [&](double top) {
        const double inside = std::clamp(top, 0.0, height);
        // The top is counted down from the page's upper edge. On a page 792 points high, 396 gives
        // 396 * 20 / 792 = 10, the middle position. The clamping keeps the result from 0 to 20, so
        // a value beyond the page cannot land on the next one.
        scroll.scrollPos = ScrollOfPage(page) + static_cast<std::int32_t>(inside * 20.0 / height);
    };
    const auto placeLeft = [&](double left) {
        const double inside = std::clamp(left, 0.0, width);
        scroll.hScrollPos = static_cast<std::int32_t>(inside * 20.0 / width);
    };
    switch (kind) {
    case 0: { // XYZ
        zoom.mode = ZoomMode::Custom;
        if (const std::optional<double> v = ValueOf(values[4]); v && *v * 100 > 0) {
            // The zoom is cut to four decimals: 1.23456 becomes 12345 and then 1.2345. The limit
            // of 1e3 keeps the number in the integer's range. A missing, zero or negative value
            // leaves the present factor.
            zoom.factor =
                static_cast<double>(static_cast<std::int64_t>(std::min(*v, 1e3) * 10000)) / 10000.0;
        }
        if (sized) {
            placeLeft(ValueOf(values[0]).value_or(0.0));
            placeTop(ValueOf(values[3]).value_or(0.0));
        }
        break;
    }
    case 2:
        // Only the mode is set; the factor follows from the canvas size when PlanPage next runs.
        zoom.mode = ZoomMode::FitPage;
        break;
    case 4: { // FitR
        zoom.mode = ZoomMode::Custom;
        if (sized) {
            const double l = std::max(0.0, ValueOf(values[0]).value_or(0.0));
            const double b = std::max(0.0, ValueOf(values[1]).value_or(0.0));
            const double r = std::max(0.0, ValueOf(values[2]).value_or(0.0));
            const double t = std::max(0.0, ValueOf(values[3]).value_or(0.0));
            const double z = std::min(std::abs(r - l) / width, std::abs(b - t) / height);
            if (z * 100 > 0) {
                zoom.factor =
                    static_cast<double>(static_cast<std::int64_t>(std::min(z, 1e3) * 10000)) /
                    10000.0;
            }
            placeLeft(l);
            placeTop(std::min(t, b));
        }
        break;
    }
    case 3:
    case 6:
        zoom.mode = ZoomMode::FitWidth;
        if (sized) {
            placeTop(ValueOf(values[3]).value_or(0.0));
        }
        break;
    default:
        zoom.mode = ZoomMode::Custom;
        break;
    }
    ClampScroll(scroll);
    AfterMove(true);
    ApplyZoom(true);
}

// Goes to a target as an XYZ destination with no zoom text; a target without a position only
// changes the page.
void C_PDF_View::GoToTarget(const S_DocumentTarget& target) {
    if (target.pageNumber < 1) {
        return;
    }
    if (!target.position) {
        GoToDestination(-1, {}, target.pageNumber);
        return;
    }
    std::array<std::u16string, 5> values;
    values[0] = Platform::Utf8ToUtf16Replacing(std::to_string(target.position->x));
    values[3] = Platform::Utf8ToUtf16Replacing(std::to_string(target.position->y));
    // The zoom the view has stays (no zoom value), as the mode does.
    const S_Zoom kept = zoom;
    GoToDestination(0, values, target.pageNumber);
    // GoToDestination switches to Custom for this kind, so a fit mode is put back here and the
    // page fitted again. If the page was out of range nothing has changed, and this does nothing.
    if (zoom.mode != kept.mode) {
        zoom.mode = kept.mode;
        ApplyZoom(true);
    }
}

// Used in both directions, to read a zoom the user typed and to write the footer's text, so the
// two have to share one list.
S_ZoomNames C_PDF_View::ZoomNames() {
    return {{LoadResourceString(kStrActualSize), u"ActualSize", u"Actual"},
            {LoadResourceString(kStrFitPage), u"FitPage", u"Page"},
            {LoadResourceString(kStrFitWidth), u"FitWidth", u"Width"}};
}

void C_PDF_View::ZoomIn() {
    // zoom.factor is the factor of the last drawing, so a step from a fit mode starts from the
    // size on the screen. Without a further step the view stays as it is.
    if (const std::optional<double> next = NextZoomIn(zoom.factor)) {
        zoom = {ZoomMode::Custom, *next};
        ApplyZoom(true);
    }
}

void C_PDF_View::ZoomOut() {
    if (const std::optional<double> next = NextZoomOut(zoom.factor)) {
        zoom = {ZoomMode::Custom, *next};
        ApplyZoom(true);
    }
}

void C_PDF_View::SetZoomMode(ZoomMode mode) {
    zoom.mode = mode;
    // Only the actual size has a fixed factor. The fit modes keep the old one until the next
    // drawing works out theirs.
    if (mode == ZoomMode::ActualSize) {
        zoom.factor = 1.0;
    }
    ApplyZoom(true);
}

void C_PDF_View::SetZoomFromText(std::u16string_view text) {
    const S_Zoom asked = ZoomFromText(text, ZoomNames(), zoom);
    // Already at actual size, so the page need not be drawn again.
    if (asked.mode == ZoomMode::ActualSize && zoom.mode == ZoomMode::ActualSize) {
        return;
    }
    zoom = asked;
    ApplyZoom(true);
    // Gives the keyboard back to the view after the zoom text was entered, so that its keys work
    // again.
    setFocus();
}

// With rebuild the page is only marked for a new drawing, which comes with the next paint. For a
// fit mode the footer may thus get the old factor at first; EnsurePageDrawn calls this again with
// false once the real one is known.
void C_PDF_View::ApplyZoom(bool rebuild) {
    if (rebuild) {
        rebuildPage = true;
        canvas->update();
    }
    C_Drovel_FooterBar* footer = Footer();
    if (footer == nullptr) {
        return;
    }
    footer->SetZoom(zoom.factor);
    footer->SetFooterZoomText(Ui::ToQString(ZoomText(zoom, ZoomNames())));
    footer->SetFooterPageCount(pageCount);
    footer->SetFooterCurrentPage(ShownPage());
}

void C_PDF_View::Rotate(std::int32_t degrees) {
    // The remainder of a negative number is negative in C++, hence the added 360: from 0, a turn
    // by -90 gives -90 + 360 = 270. The rest of the view compares with exactly 0, 90, 180 and 270,
    // so the turns have to be multiples of 90.
    rotation = ((rotation + degrees) % 360 + 360) % 360;
    // The bitmap itself is upright at each rotation, but the swapped sides can change the fitted
    // zoom.
    rebuildPage = true;
    canvas->update();
}

void C_PDF_View::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool control = (modifiers & Qt::ControlModifier) != 0;
    const bool shift = (modifiers & Qt::ShiftModifier) != 0;
    const int key = event->key();
    // The equals key counts as plus, as on many keyboards the two share a key and plus would need
    // Shift.
    if (control && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        ZoomIn();
    } else if (control && key == Qt::Key_Minus) {
        ZoomOut();
    } else if (control && shift && key == Qt::Key_PageUp) {
        FirstPage();
    } else if (control && shift && key == Qt::Key_PageDown) {
        LastPage();
    } else if (control && key == Qt::Key_Left) {
        PreviousPage();
    } else if (control && key == Qt::Key_Right) {
        NextPage();
    } else if (control && key == Qt::Key_G) {
        OnGoToPage();
    } else if (control && key == Qt::Key_P) {
        PrintDocumentWithDialog(*this);
    } else if (control && key == Qt::Key_J) {
        SetZoomMode(ZoomMode::ActualSize);
    } else if (control && key == Qt::Key_C) {
        OnCopy();
    } else if (control && key == Qt::Key_F) {
        OnFind();
    } else if (key == Qt::Key_F3 && (control || shift)) {
        // Shift decides the direction, also together with Ctrl. F3 without either is not handled
        // here and goes to the base class.
        OnFindNext(shift ? SearchDirection::Backward : SearchDirection::Forward);
    } else if (const std::optional<ViewKey> viewKey = KeyOf(key); viewKey && !control) {
        // Reached without Ctrl only: Ctrl with Left or Right was taken above as a page turn, and
        // Ctrl with another of these keys goes to the base class unless a case above took it.
        OnViewKey(*viewKey);
    } else {
        Ui::View::keyPressEvent(event);
        // Returns before accept() so that the base class's decision about the event stands.
        return;
    }
    event->accept();
}

void C_PDF_View::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // A purely sideways turn of the wheel is left to others instead of being taken as a vertical
    // move of 0.
    if (delta == 0 && event->angleDelta().x() != 0) {
        event->ignore();
        return;
    }
    OnWheel(delta);
    event->accept();
}

void C_PDF_View::resizeEvent(QResizeEvent* event) {
    Ui::View::resizeEvent(event);
    // Only the fit modes depend on the canvas size; in the other modes the bitmap is kept and just
    // its place changes.
    if (zoom.mode == ZoomMode::FitPage || zoom.mode == ZoomMode::FitWidth) {
        rebuildPage = true;
    }
    UpdateFit();
}

void C_PDF_View::focusInEvent(QFocusEvent* event) {
    Ui::View::focusInEvent(event);
    // The views write to the same footer of the main frame, so the one that gets the focus fills
    // in its own zoom and page. Nothing is redrawn for that.
    ApplyZoom(false);
}

} // namespace Vantrel::QST
