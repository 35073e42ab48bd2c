#pragma once

#include "app/view/C_ViewSelection.h"
#include "app/view/ExcelTemplateEditing.h"
#include "app/view/TextSearch.h"
#include "app/view/ViewPageCache.h"
#include "app/view/ViewScroll.h"
#include "app/view/ViewZoom.h"
#include "convert/model/PageGeometry.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/ui/View.h"
#include "sources/document/C_Document.h"

#include <QImage>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class QScrollBar;
class QTimer;

namespace Vantrel::QST {

class C_PDF_Doc;
class C_FormOverlay;
class C_PDF_FindBar;
class ExcelCustomTlbr;
struct S_DocumentFormWidget;
struct S_DocumentLink;
struct S_DocumentTarget;

// The page view of one document: one page at a time, centred over a blue gradient, at a zoom
// from 5 % to 400 % in one of four modes, turned by the view's rotation. The page is drawn by
// the engine into one off-screen pixel surface of the graphics layer, shown through a QImage
// over the same pixels (no copy), and drawn again only when the page, the zoom, the rotation,
// the window size or the document's content changes. While the program is idle the next page
// in the direction of the last turn is drawn ahead; at most those two page bitmaps are kept
// whatever the document's length, their size is bounded, and the document is told to release
// the pages the view no longer shows (C_ViewPageCache). Scrolling follows the scroll
// geometry of ViewScroll.h (keys, wheel, scroll bars, page commands, destinations); the footer
// shows the page, the count and the zoom. A page that cannot be drawn shows its reason and
// closes this view's tab (through `onFailure`), leaving the other tabs. One thread.
class C_PDF_View final : public Ui::View {
  public:
    // The longest side and the pixel count one page bitmap may have.
    static constexpr int kMaxBitmapSide = 16384;
    static constexpr std::int64_t kMaxBitmapPixels = std::int64_t{48} << 20;

    explicit C_PDF_View(C_PDF_Doc& document, QWidget* parent = nullptr);
    ~C_PDF_View() override;

    [[nodiscard]] C_PDF_Doc& Doc() const { return doc; }
    [[nodiscard]] const S_ViewScroll& Scroll() const { return scroll; }
    [[nodiscard]] S_Zoom Zoom() const { return zoom; }
    // The page the scroll position shows, and the page the bitmap holds (0 before a drawing).
    [[nodiscard]] std::int32_t ShownPage() const { return PageOfScroll(scroll.scrollPos); }
    [[nodiscard]] std::int32_t DrawnPage() const { return drawnPage; }
    [[nodiscard]] std::int32_t PageCount() const { return pageCount; }
    [[nodiscard]] std::int32_t Rotation() const { return rotation; }
    // The page bitmap as shown (its pixels are the graphics layer's surface); null before.
    [[nodiscard]] const QImage& PageImage() const { return pageImage; }
    // The pixels of the page bitmaps kept: the shown page's and the one drawn ahead.
    [[nodiscard]] std::size_t PageBitmapBytes() const;
    // The bitmap drawn ahead and the pages whose content the document holds for the view.
    [[nodiscard]] const C_ViewPageCache& PageCache() const { return pageCache; }
    [[nodiscard]] QScrollBar& VerticalBar() const { return *verticalBar; }
    [[nodiscard]] QScrollBar& HorizontalBar() const { return *horizontalBar; }
    [[nodiscard]] QWidget& Canvas() const { return *canvas; }

    // Draws the shown page now when it needs drawing (what the next paint would do); false
    // when the page could not be drawn.
    bool EnsurePageDrawn();

    // Navigation.
    void OnViewKey(ViewKey key);
    void OnWheel(std::int32_t delta);
    void FirstPage();
    void PreviousPage();
    void NextPage();
    void LastPage();
    // Shows the top of the page (1-based); nothing for a page outside the document.
    void GoToPage(std::int32_t page);
    // The Go To Page dialog, then the jump.
    void OnGoToPage();
    // The Zoom To dialog; its text goes to SetZoomFromText after OK.
    void OnZoomTo();
    // A destination of a PDF action: its kind (-1 page only, 0 XYZ, 2 Fit, 3 FitH, 4 FitR,
    // 5, 6 FitBH), its left, bottom, right, top and zoom as texts, in display points (top
    // measured from the page's top edge), and the page.
    void GoToDestination(std::int32_t kind,
                         const std::array<std::u16string, 5>& values,
                         std::int32_t page);
    // An outline entry's or a link's target (display points): its page, and the point shown
    // at the top-left corner when it gives one (kept inside the page).
    void GoToTarget(const S_DocumentTarget& target);

    // Zoom.
    void ZoomIn();
    void ZoomOut();
    void SetZoomMode(ZoomMode mode);
    void SetZoomFromText(std::u16string_view text);
    // Tells the footer the zoom, page and count; with `rebuild` the page is drawn again.
    void ApplyZoom(bool rebuild);
    [[nodiscard]] static S_ZoomNames ZoomNames();

    // Rotation by quarter turns (clockwise positive).
    void Rotate(std::int32_t degrees);

    // Told after each page drawing: the page and the milliseconds it took.
    std::function<void(std::int32_t page, double ms)> onPageDrawn;
    // Told once when a page cannot be drawn (after its message): the tab closes.
    std::function<void()> onFailure;
    // Told when a link of the shown page is clicked; the view does nothing itself.
    std::function<void(const S_DocumentLink& link)> onLink;

    // The point of the shown page (display points) under a canvas position; nullopt off the
    // page.
    [[nodiscard]] std::optional<S_PagePoint> PagePointAt(QPoint canvasPosition) const;
    // A click on the canvas: follows the link under it.
    void ClickAt(QPoint canvasPosition);

    // Paints the canvas (the page area beside the scroll bars).
    void PaintCanvas(QPainter& painter);

    // Region selection. A drag on the page replaces the selection by a row band (the page
    // across, the dragged height) or by a rectangle, as the document's selection kind says;
    // a drag that goes on while the page changes keeps the part on the page left (and, for a
    // rectangle, the pages passed over whole) and continues on the new page. A press without
    // a drag follows a link instead.
    void BeginSelection(QPoint canvasPosition);
    void TrackSelection(QPoint canvasPosition);
    void FinishSelection(QPoint canvasPosition);
    [[nodiscard]] bool IsTrackingSelection() const { return tracking; }
    // Drops every area and any band.
    void ClearSelection();
    void OnSelectAllPages();
    // The shown page selected whole (Select All On Page).
    void OnSelectAllOnPage();
    // Select Page Range: asks for a range ("1-3, 5") and selects its pages whole; a range that
    // names no page of the document is told and selects nothing.
    void OnSelectPageRange();
    // The canvas rectangle that a rectangle of the shown page (display points) covers.
    [[nodiscard]] QRectF CanvasRectOf(const S_PageRect& rect) const;

    // The selection tools: Select Text (row bands), Select Table (bands or rectangles, in turn)
    // and Snapshot (the next rectangle dragged is copied as an image, then the tool before
    // comes back).
    void OnSelectTextTool();
    void OnSelectTableTool();
    void OnSnapshotTool();
    [[nodiscard]] bool SnapshotPending() const { return snapshotFrom.has_value(); }

    // Told when the user starts a drag (the panels switch to their "Selected Area" mode).
    static void SetSelectionStartedHook(std::function<void(C_PDF_View&)> hook);

    // Clipboard. Copy puts the selection's text on the clipboard as the text export writes it
    // (nothing without a selection); Copy As Image puts the pixels of the selection's last
    // rectangle there, drawn at 300 dpi, and says so (or that nothing was copied). False when
    // nothing was copied.
    bool OnCopy();
    bool OnCopyAsImage();

    // Text search. Find shows the find bar under the page (Ctrl+F) with the text selected;
    // Enter, F3 and its buttons search forwards, Shift with them backwards. A search goes on
    // from the last match while its page is shown, and starts at the shown page otherwise (or
    // when the text or the case setting changed); it goes round the document once, page by
    // page, with a progress window (Esc stops it) once it has read more than nine pages.
    void OnFind();
    // Searches for the text; the page of the match (which is shown, its characters marked),
    // or nullopt (nothing marked) when there is none or the search was stopped. No message.
    std::optional<std::int32_t> FindInDocument(std::u16string_view text, SearchDirection direction);
    // The find bar's search: as FindInDocument, "No matches found." told when it found none.
    void OnFindNext(SearchDirection direction);
    [[nodiscard]] bool CaseSensitive() const { return caseSensitive; }
    void SetCaseSensitive(bool value);
    [[nodiscard]] const std::optional<S_TextHit>& SearchHit() const { return searchHit; }
    // The canvas rectangles of the marked match on the shown page.
    [[nodiscard]] std::vector<QRectF> SearchHitRects() const;
    [[nodiscard]] C_PDF_FindBar& FindBar() const { return *findBar; }

    // The form fields of the shown page as controls over it (none while the view or the page
    // is turned); rebuilt after the page, the zoom or the page's place in the window changed.
    [[nodiscard]] const C_FormOverlay& FormOverlay() const { return *formOverlay; }
    // Builds the overlay now when it is due (what the event after the next paint does).
    void BuildFormOverlay();

    // Custom Excel mode: the template's column and header lines, or the page's sections with
    // their column boundaries, and the page's row lines while they are shown, drawn over the
    // page (not while the view is turned) and edited with the mouse in the bar's modes other
    // than Selection. The custom Excel bar stands over the page while the document is in the
    // mode and the option bShowCustomExcelPanel is on.
    enum class MouseStep { Down, Move, Up, DoubleClick };
    [[nodiscard]] C_ExcelTemplateEditor& ExcelEditor() { return excelEditor; }
    [[nodiscard]] bool EditsExcelLines() const;
    // Where the page lies for the editing; nullopt without a drawn, upright page.
    [[nodiscard]] std::optional<S_ExcelEditFrame> ExcelEditFrame() const;
    // A mouse step on the canvas in the editing; false when the editing took none (the
    // selection then takes it).
    bool ExcelMouse(MouseStep step, QPoint canvasPosition);
    // The frame's custom Excel bar (made on first use), or null without a frame.
    [[nodiscard]] static ExcelCustomTlbr* ExcelBar();
    // The bar's split rule (its combo entry 0 .. 4) into the document's template.
    void OnSplitRule(int entry);
    // Shows or hides the bar as the document's mode and the option say, its buttons synced.
    void SyncExcelBar();
    // Load and Save Custom Excel Template (file dialogs, then LoadTemplate and SaveTemplate).
    void OnLoadCustomExcelTemplate();
    void OnSaveCustomExcelTemplate();
    bool LoadTemplate(const std::filesystem::path& file);
    bool SaveTemplate(const std::filesystem::path& file);
    // The bar's Cancel: the document leaves the custom mode.
    void OnCancelCustomExcel();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Refused, with a message, while the document is being converted.
    void closeEvent(QCloseEvent* event) override;

  private:
    // Where a page is drawn: its size, its sides in pixels at zoom 1, the zoom it is shown at
    // (the view's, lowered to the bitmap's bounds) and the drawing's pixels per point.
    struct S_PagePlan {
        S_DocumentPageSize size;
        double widthPx = 0;
        double heightPx = 0;
        double factor = 0;
        double scale = 0;
    };
    // Throws std::runtime_error for a page that cannot be shown (no record, no size, too
    // large).
    [[nodiscard]] S_PagePlan PlanPage(C_Document& source, std::int32_t page) const;
    void ShowBitmap();
    // Notes the page as held and releases what falls off the list.
    void HoldPage(std::int32_t page);
    // Draws the next page in the direction of the last turn, when it is not drawn yet.
    void DrawAhead();
    void AddViewCommands();
    void AfterMove(bool moved);
    void SyncScrollBars();
    void UpdateFit();
    void Fail(const std::string& reason);
    void ContinueSelectionAcrossPages();
    C_TextSearch& Search();
    void AddCustomExcelCommands();
    void PaintExcelLines(QPainter& painter) const;
    [[nodiscard]] S_PagePoint ClampedPagePoint(QPoint canvasPosition) const;
    [[nodiscard]] QSizeF DisplayedPageSize() const;
    [[nodiscard]] QPoint PageOrigin() const;

    C_PDF_Doc& doc;
    QWidget* canvas;
    QScrollBar* verticalBar;
    QScrollBar* horizontalBar;
    S_ViewScroll scroll;
    S_Zoom zoom;
    std::int32_t pageCount = 0;
    std::int32_t rotation = 0;
    // The page as last drawn: its sides in pixels at zoom 1 (page rotation applied, not the
    // view's) and the drawing.
    double pageWidthPx = 0;
    double pageHeightPx = 0;
    double sizeWidthPt = 0;
    std::int32_t drawnPage = 0;
    std::optional<Platform::Gfx::DeviceContext> pageBitmap;
    QImage pageImage;
    // The direction of the last turn (1 or -1), the page drawn ahead and the pages held, and
    // how long the last page drawn on demand took.
    std::chrono::milliseconds lastDrawTime{0};
    std::int32_t turnDirection = 1;
    C_ViewPageCache pageCache;
    QString sizeLabel;
    bool rebuildPage = false;
    bool failed = false;
    bool syncingBars = false;
    // The band being dragged: its page, start and current point in display points.
    bool tracking = false;
    bool dragged = false;
    QPoint pressPosition;
    std::int32_t bandPage = 0;
    S_PagePoint bandStart;
    S_PagePoint bandCurrent;
    // The tool to come back to after a snapshot; none while no snapshot is pending.
    std::optional<C_ViewSelection::Kind> snapshotFrom;
    // The search: the page texts read so far, the last match and what it was made with.
    C_PDF_FindBar* findBar;
    std::unique_ptr<C_TextSearch> search;
    std::optional<S_TextHit> searchHit;
    std::u16string searchText;
    bool searchCase = false;
    bool caseSensitive = false;
    // The form overlay, where it was built for (page, zoom, origin, rotation), and the page
    // whose widgets are kept.
    std::unique_ptr<C_FormOverlay> formOverlay;
    std::optional<std::tuple<std::int32_t, double, QPoint, std::int32_t>> overlayBuiltFor;
    bool overlayQueued = false;
    std::int32_t formWidgetsPage = 0;
    std::vector<S_DocumentFormWidget> formWidgets;
    // The custom Excel editing (its bar is the frame's).
    C_ExcelTemplateEditor excelEditor;
    QTimer* aheadTimer;
};

} // namespace Vantrel::QST
