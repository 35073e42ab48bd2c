#pragma once

#include "convert/model/PageGeometry.h"
#include "platform/gfx/DeviceContext.h"
#include "sources/document/DocumentAttachments.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::QST {

class IConversionSource;

// What a file was opened as, by its content (never its name).
enum class DocumentKind { Pdf, Xps, Image };

// A page as it is shown: its sides in points with its /Rotate applied, and that rotation
// (0, 90, 180 or 270).
struct S_DocumentPageSize {
    double widthPt = 0;
    double heightPt = 0;
    std::int32_t rotation = 0;
};

// One word of a page: its text (UTF-8) and its box in display points (see S_PageRect), and the
// angle its text runs at on the shown page (0 upright; counter-clockwise degrees).
struct S_DocumentWord {
    std::string text;
    S_PageRect box;
    std::int32_t angle = 0;
};

// What an outline entry or a link does.
enum class DocumentActionKind {
    None,       // leads nowhere
    GoTo,       // a page of this document (target)
    Uri,        // a web address (uri)
    GoToRemote, // another file (uri holds its name; target.pageNumber its page when given)
    Launch,     // runs or opens a file (uri holds its path); never done by this object
    Other,      // an action this object does not name (a script, a form action, a named action)
};

// A place in the document: the page (from 1; 0 when the destination names no page of this
// document) and, when the destination gives one, the point of the page it shows at the view's
// top-left corner, in display points.
struct S_DocumentTarget {
    std::int32_t pageNumber = 0;
    std::optional<S_PagePoint> position;
};

// One entry of the outline, in document order with its depth (0 for the top level).
struct S_DocumentOutlineEntry {
    std::string title; // UTF-8, control characters as spaces
    std::int32_t depth = 0;
    DocumentActionKind action = DocumentActionKind::None;
    S_DocumentTarget target;
    std::string uri;
};

// One link of a page: its rectangle in display points and what it does.
struct S_DocumentLink {
    S_PageRect rect;
    DocumentActionKind action = DocumentActionKind::None;
    S_DocumentTarget target;
    std::string uri;
};

// What a form widget shows, by its field's kind.
enum class DocumentFieldKind {
    PushButton,
    RadioButton,
    CheckBox,
    MultiLineText,
    Text,
    ReadOnlyText,
    EditableCombo,
    Combo,
    ListBox,
};

// One shown widget of a page's interactive form: its rectangle in display points, its
// field's kind and its value (UTF-8, bounded; line ends of a multi-line value kept as "\n"),
// the caption of a push button, the display texts of a choice's options with the index of
// the one the value names (-1 for none), whether a check box or radio button is on, the
// alignment (0 left, 1 centre, 2 right) and whether the widget has a border.
struct S_DocumentFormWidget {
    DocumentFieldKind kind = DocumentFieldKind::Text;
    S_PageRect rect;
    std::string value;
    std::string caption;
    std::vector<std::string> options;
    std::int32_t selected = -1;
    bool checked = false;
    std::int32_t quadding = 0;
    bool border = false;
};

// How a document is opened.
struct S_DocumentOpenOptions {
    // Asked for a password when the file needs one, again after each wrong answer; nullopt
    // means the user gave up (the open then fails). Without it an encrypted file that needs a
    // password fails to open.
    std::function<std::optional<std::string>()> askPassword = {};
    // Reads only the first page's record at open (a document is first shown at page 1); the
    // first request for another page reads the whole page tree.
    bool lazyPageTree = true;
};

// Polled while a page is drawn; true stops the drawing.
using CancelPoll = std::function<bool()>;

// One open document for callers that show, search or convert it: a PDF file, an XPS or OpenXPS
// package, or a raster image (every frame of a TIFF is a page; BMP, PNG, JPEG and GIF are one
// page), told apart by content. Pages are numbered from 1. Page sizes, words, links and outline
// targets share one coordinate system, the display points of S_PageRect: the page as shown,
// its rotation applied, origin top-left, y down; a drawing at scale s has s device pixels per
// such point. Every call that takes a page number throws std::out_of_range for a page the
// document does not have; a page whose content cannot be read throws std::runtime_error with
// the reason, and the document stays usable for its other pages. One thread; the object owns
// every part of the document it opened.
class C_Document {
  public:
    // Opens the file; throws std::runtime_error with the reason when it cannot be read as any
    // of the kinds above (damaged, unsupported encryption, the password not given).
    [[nodiscard]] static std::unique_ptr<C_Document> Open(const std::filesystem::path& file,
                                                          const S_DocumentOpenOptions& options);
    [[nodiscard]] static std::unique_ptr<C_Document> Open(const std::filesystem::path& file) {
        return Open(file, S_DocumentOpenOptions{});
    }
    ~C_Document();
    C_Document(const C_Document&) = delete;
    C_Document& operator=(const C_Document&) = delete;

    [[nodiscard]] DocumentKind Kind() const;
    [[nodiscard]] std::int32_t PageCount();
    // Null when the page's record cannot be read (its number is still counted).
    [[nodiscard]] std::optional<S_DocumentPageSize> PageSize(std::int32_t pageNumber);

    // Draws the page on a new pixel surface of the graphics layer (premultiplied ARGB32, white
    // where the page paints nothing), `scale` device pixels per point (1 is 72 dpi; 0.01 to
    // 138). A picture only: the page's text is not made into items on the way (Words reads
    // them when asked). nullopt when `cancel` stopped the drawing. Throws std::runtime_error
    // when the surface would be too large.
    [[nodiscard]] std::optional<Platform::Gfx::DeviceContext>
    DrawPage(std::int32_t pageNumber, double scale, const CancelPoll& cancel = {});

    // The page's words in reading order (text items cut at blanks); pictures give none. Read
    // once and kept; a PDF page is drawn for its text alone (no picture decoded, no horizontal
    // rule or drawn area captured) and keeps nothing of that drawing but the words, or its
    // words are those of its conversion drawing when a writer drew it already: the same words
    // and boxes either way.
    [[nodiscard]] const std::vector<S_DocumentWord>& Words(std::int32_t pageNumber);
    // The index in Words of the word whose box holds the point; nullopt over no word.
    [[nodiscard]] std::optional<std::size_t> WordAt(std::int32_t pageNumber, S_PagePoint point);
    // The indices in Words of the words whose boxes meet the rectangle, in reading order.
    [[nodiscard]] std::vector<std::size_t> WordsIn(std::int32_t pageNumber, S_PageRect rect);

    // The outline (bookmarks) in document order; empty for a document without one.
    [[nodiscard]] std::vector<S_DocumentOutlineEntry> Outline();
    // The page's links in page order (PDF Link annotations; XPS elements with a NavigateUri,
    // each with the box of what it drew); empty for images.
    [[nodiscard]] std::vector<S_DocumentLink> Links(std::int32_t pageNumber);

    // The shown form widgets of the page (PDF AcroForm fields), in page order; empty for other
    // documents and pages without any.
    [[nodiscard]] std::vector<S_DocumentFormWidget> FormWidgets(std::int32_t pageNumber);

    // Frees what the document holds for the page beyond its record (its parsed and drawn
    // content, its words, what its drawing captured), for a caller that no longer shows it; the
    // next call that needs the page reads it anew. References from Words become invalid.
    void ReleasePage(std::int32_t pageNumber);
    // The files embedded in a PDF (DocumentAttachments.h), in the order of its name tree;
    // empty for other documents.
    [[nodiscard]] std::vector<S_DocumentAttachment> Attachments();
    // The bytes of attachment `index`, at most kMaxAttachmentBytes; throws std::runtime_error
    // with the reason when they cannot be read.
    [[nodiscard]] std::vector<std::uint8_t> AttachmentData(std::size_t index);

    // The conversion source under the document, for the writers (page contents drawn for
    // conversion, pages drawn at a resolution).
    [[nodiscard]] IConversionSource& Source();

  private:
    struct S_Impl;
    explicit C_Document(std::unique_ptr<S_Impl> impl);
    std::unique_ptr<S_Impl> impl;
};

} // namespace Vantrel::QST
