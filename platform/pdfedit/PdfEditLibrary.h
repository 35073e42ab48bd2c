#pragma once

#include "platform/pdfedit/PageGeometry.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vantrel::Platform::PdfEdit {

class PdfEditDocument;
class EncryptionCarrier;

// The PDF editing library that the viewer's edit commands and the creation library's
// post-processing call: a set of open documents known by ids (0 means none), one selected
// document with its selected page, one measurement unit and one coordinate origin for all
// lengths, captured pages drawn as form XObjects stretched into rectangles, named file lists,
// outlines, attachments and the standard RC4 security, over qpdf.
//
// Every method is an edge: nothing it calls throws through it. A failure gives the result the
// callers take as failure (0, 0.0 or an empty text) and a message in LastError(); qpdf's
// warnings are kept inside. Lengths are doubles in the current unit (SetMeasurementUnit);
// page numbers count from 1. Passwords are used and forgotten: the library keeps none, and
// encryption is kept behind opaque texts (EncryptionText). One thread; the selected document
// and page are shared by all callers, so each command selects its document first.
//
// Drawing on the selected page (text in the standard fonts, lines, circles, images, captured
// pages) goes through one content writer (PageDrawing.h): each drawing is a form that pages
// showing the same drawing share, in front of the page's content or beneath it (SetUnderlay),
// with the current transparency. Text is never drawn with characters its font cannot hold:
// such a text is refused, its characters named in LastError().
//
// The calls are virtual so that a program can take the library from its module
// (PdfEditModule.h) and start without qpdf and its libraries mapped: such a program uses
// only what is virtual or inline here.
class PdfEditLibrary {
  public:
    PdfEditLibrary();
    virtual ~PdfEditLibrary();
    PdfEditLibrary(const PdfEditLibrary&) = delete;
    PdfEditLibrary& operator=(const PdfEditLibrary&) = delete;

    // Documents.
    [[nodiscard]] int SelectedDocument() const { return selectedId; }
    // Non-zero when the id names an open document, which becomes the selected one.
    virtual int SelectDocument(int id);
    // A new document without pages, selected; its id.
    virtual int NewDocument();
    // Non-zero when the file was read; it becomes the selected document. A file that needs a
    // password opens locked (no pages) until ApplyPassword gives one; a damaged file is
    // repaired where qpdf can, otherwise the load fails with qpdf's message.
    virtual int LoadFromFile(const std::filesystem::path& file);
    // 1 when the selected document was written to the file. The file is replaced only once the
    // new one is complete (written beside it and renamed), so a failure leaves it as it was.
    virtual int SaveToFile(const std::filesystem::path& file);
    // Non-zero when the document was open; it is closed (its captures and outlines go too).
    virtual int RemoveDocument(int id);
    // Called after a load; nothing to do here. 1.
    int AfterLoad() { return 1; }

    // Security.
    // 0 when the selected document can be encrypted (it is not encrypted already), else 1.
    virtual int EncryptionState();
    // Encrypts the selected document when it is next saved: RC4 with 40 bits (strength 0) or
    // 128 bits (1), the permission value of PermissionValue. Non-zero on success.
    virtual int Encrypt(std::u16string_view ownerPassword,
                        std::u16string_view userPassword,
                        int strength,
                        int permissions);
    // The permission value from eight allow flags (print, copy, modify, comments, form filling,
    // accessibility, assembly, high-resolution printing); a flag is allowed when non-zero, and
    // sets the bit of its place. Inline, so that the viewer, which reaches the library through
    // its module, computes it without linking the library.
    [[nodiscard]] static int PermissionValue(int print,
                                             int copy,
                                             int modify,
                                             int comments,
                                             int formFilling,
                                             int accessibility,
                                             int assembly,
                                             int highResolutionPrint) {
        const int allowed[] = {print,       copy,          modify,   comments,
                               formFilling, accessibility, assembly, highResolutionPrint};
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if (allowed[bit] != 0) {
                value |= 1 << bit;
            }
        }
        return value;
    }
    // Query 1: 3 when the file needs an open password that has not been given; query 2: 3 when
    // the file is encrypted; query 4: 3 when its permissions allow modifying (or it is not
    // encrypted). 0 otherwise and for another query.
    virtual int SecurityQuery(int query);
    // Opens the selected document with the password: 1 user password, 2 master password, 5 both
    // (a file whose passwords are equal, or both empty); 0 refused.
    virtual int ApplyPassword(std::u16string_view password);
    // An opaque text standing for the selected document's encryption (as loaded, or as set by
    // Encrypt); empty when it has none.
    virtual std::u16string EncryptionText();
    // Makes the selected document be written with the encryption that the text stands for.
    // Non-zero when the text is one of this library's. An empty text makes it be written
    // without encryption again (1).
    virtual int ApplyEncryptionText(std::u16string_view text);
    // What the password opens of the encryption that the text stands for, as ApplyPassword
    // tells it (1 user, 2 master, 5 both, 0 neither or an unknown text); no document changes.
    virtual int MatchEncryptionPassword(std::u16string_view text, std::u16string_view password);

    // Document information: 1 author, 2 title, 3 subject, 4 keywords, 5 creator, 6 producer.
    virtual std::u16string GetInformation(int entry);
    virtual int SetInformation(int entry, std::u16string_view text);

    // Viewer settings of the selected document. Page mode: 0 none, 1 outlines, 2 thumbnails,
    // 3 full screen, 4 optional content, 5 attachments. Page layout: 0 single page, 1 one
    // column, 2 two column left, 3 two column right, 4 two page left, 5 two page right.
    // Preferences 1 to 6 (hide toolbar, hide menu bar, hide window controls, fit window,
    // centre window, show the title) take 0 or 1 and give 1; 7 (the page mode after full
    // screen: 0 none, 1 outlines, 2 thumbnails, 3 optional content) gives 1. The open action's
    // zoom is a percentage, -1 fit window, -2 fit width; it gives 1.
    virtual int SetPageMode(int mode);
    virtual int SetPageLayout(int layout);
    virtual int SetViewerPreferences(int preference, int value);
    virtual int SetOpenActionDestination(int page, int zoom);

    // Pages of the selected document.
    virtual int PageCount();
    [[nodiscard]] virtual int SelectedPage();
    virtual int SelectPage(int page);
    // The selected page's media box width and height (unrotated).
    virtual double PageWidth();
    virtual double PageHeight();
    // Gives the selected page a media box of that size, from its lower-left corner.
    virtual int SetPageDimensions(double width, double height);
    // Count blank pages (the size of the page they go before, or of the last page, or A4)
    // so that the first of them gets number `position` (PageCount() + 1 appends).
    virtual int InsertPages(int position, int count);
    virtual int DeletePages(int firstPage, int count);
    // Moves the selected page so that it gets number `position`.
    virtual int MovePage(int position);
    virtual int PageRotation();
    // 0, 90, 180 or 270 (other multiples of 90 are brought into that range).
    virtual int SetPageRotation(int degrees);
    // Appends copies of every page of document `id` to the selected document.
    virtual int MergeDocument(int id);
    // A new selected document with copies of pages first..first+count-1; its id.
    virtual int ExtractPages(int firstPage, int count);
    // A new selected document with copies of the listed pages ("1,3-5,2"); its id.
    virtual int CopyPagesToNewDocument(std::u16string_view pageList);

    // Library state.
    virtual int SetOrigin(int origin);
    virtual int SetMeasurementUnit(int unit);
    // The folder for the library's own temporary files; non-zero when it is a folder.
    virtual int SetTempPath(const std::filesystem::path& folder);
    [[nodiscard]] MeasureUnit Unit() const { return unit; }
    [[nodiscard]] Origin CoordinateOrigin() const { return origin; }

    // Captured pages: the page becomes a drawable form and leaves the document (the page count
    // drops by one). CapturePage keeps the media box; CapturePageWithBox with keepBox 1 clips
    // to the page's crop box. The capture id, or 0.
    virtual int CapturePage(int page);
    virtual int CapturePageWithBox(int page, int keepBox);
    // Draws a capture on the selected page, stretched into the rectangle whose top-left corner
    // is (left, top). A capture may be drawn many times, on pages of its own document.
    virtual int
    DrawCapturedPage(int captureId, double left, double top, double width, double height);

    // Drawing state (kept across documents and pages until changed).
    // 0 (opaque) to 100 (invisible) for the drawings that follow; 0 outside that range.
    virtual int SetTransparency(int percent);
    // Non-zero: the drawings that follow go beneath the page's own content.
    virtual int SetUnderlay(int underlay);

    // Text. AddStandardFont (0 Courier .. 13 ZapfDingbats, StandardFonts.h) gives a font id
    // (0 when the face's metrics are not installed) and selects it. The size is in points;
    // colours are red, green and blue from 0 to 1; the mode is the PDF text rendering mode
    // (0 fill, 1 stroke, 2 both, ... 7), 0 outside 0..7.
    virtual int AddStandardFont(int standardFont);
    virtual int SelectFont(int fontId);
    virtual int SetTextSize(double points);
    virtual int SetTextColor(double red, double green, double blue);
    virtual int SetTextMode(int mode);
    // Where DrawRotatedText's point lies along the text: 0 its start, 1 its middle, 2 its end.
    virtual int SetTextAlign(int alignment);
    // In the current unit, for the selected font and size: the text's width (of the characters
    // the font can draw), the height from the bottom of its descenders to the top of its
    // ascenders, and the depth of its descenders below the baseline (a positive length).
    virtual double GetTextWidth(std::u16string_view text);
    virtual double GetTextHeight();
    virtual double GetTextDescent();
    // Draws the text on the selected page so that the lower-left corner of its box (the
    // descender line where the text starts; its middle or end for the alignments 1 and 2) is
    // at (x, y) in the current unit and origin, turned counter-clockwise by `angle` degrees
    // about that point. 0, with nothing drawn,
    // when no font is selected or the font cannot draw a character of the text.
    virtual int DrawRotatedText(double x, double y, double angle, std::u16string_view text);
    int DrawText(double x, double y, std::u16string_view text) {
        return DrawRotatedText(x, y, 0, text);
    }

    // Lines and circles in the line colour and width (the width in the current unit); a
    // circle is stroked (fill 0), filled in the fill colour (1) or both (2).
    virtual int SetLineColor(double red, double green, double blue);
    virtual int SetFillColor(double red, double green, double blue);
    virtual int SetLineWidth(double width);
    virtual int DrawLine(double x1, double y1, double x2, double y2);
    virtual int DrawCircle(double x, double y, double radius, int fill);

    // Images. AddImageFromFile reads an image file into the selected document (JPEG kept as
    // DCT data; BMP, PNG, GIF, TIFF through the image layer) and selects it; its id, or 0.
    // The width and height are the selected image's, in pixels.
    virtual int AddImageFromFile(const std::filesystem::path& file, int options);
    virtual int SelectImage(int imageId);
    virtual int ImageWidth();
    virtual int ImageHeight();
    // Draws the selected image stretched into the rectangle whose top-left corner is
    // (left, top), as DrawCapturedPage places captures.
    virtual int DrawImage(double left, double top, double width, double height);
    // Draws it with its lower-left corner at (left, bottom) in the current unit and origin,
    // `width` wide and `height` high, turned counter-clockwise by `angle` degrees about that
    // corner.
    virtual int
    DrawRotatedImage(double left, double bottom, double width, double height, double angle);

    // Page boxes: 1 media, 2 crop, 3 bleed, 4 trim, 5 art.
    virtual int SetCropBox(double left, double top, double width, double height);
    // One value of a box (0 left, 1 top, 2 width, 3 height, 4 right, 5 bottom).
    virtual double PageBoxValue(int box, int item);
    // 1 when the selected page has the box itself (or inherits it), else 0.
    virtual int HasPageBox(int box);

    // Named file lists.
    virtual int AddToFileList(std::u16string_view listName, const std::filesystem::path& file);
    virtual int ClearFileList(std::u16string_view listName);
    // Merges the listed files in order into `output`; the number merged. The output is
    // written only when every file was read.
    virtual int MergeFileList(std::u16string_view listName, const std::filesystem::path& output);

    // Outlines of the selected document: a new item under `parent` (0: top level) with the
    // title; its id, or 0.
    virtual int NewOutline(int parent, std::u16string_view title);
    virtual int SetOutlineDestination(int outlineId, int page, double position);
    virtual int RemoveOutline(int outlineId);
    virtual int SetOutlineWebLink(int outlineId, std::u16string_view address);
    virtual int SetOutlineFileLink(int outlineId, std::u16string_view file);
    // The outline as it is in the file, walked level by level: the id of the first item under
    // `parent` (0: the top level) and of the item after `outlineId` on its level; 0 when there
    // is none. An item keeps its id for as long as its document is open.
    virtual int FirstOutline(int parent);
    virtual int NextOutline(int outlineId);
    virtual std::u16string OutlineTitle(int outlineId);
    virtual int SetOutlineTitle(int outlineId, std::u16string_view title);

    // Embeds the file under `name` in the selected document; non-zero on success.
    virtual int EmbedFile(std::u16string_view name,
                          const std::filesystem::path& file,
                          std::u16string_view description);
    // The embedded file listed under `name` taken out of the selected document; non-zero when
    // it was there.
    virtual int RemoveEmbeddedFile(std::u16string_view name);
    // The embedded file listed under `name` listed under `newName` instead, with that file
    // name, its data and description kept; refused (0) for an empty new name or one another
    // embedded file has.
    virtual int RenameEmbeddedFile(std::u16string_view name, std::u16string_view newName);

    // What the last failed call said; empty after a call that succeeded.
    [[nodiscard]] const std::string& LastError() const { return lastError; }

  private:
    template <typename Result, typename Work> Result Guarded(Result failed, Work&& work) noexcept;
    [[nodiscard]] PdfEditDocument& Selected();
    [[nodiscard]] PdfEditDocument& Document(int id);
    int AddDocument(std::unique_ptr<PdfEditDocument> document);
    int Capture(int page, bool cropBox);
    // A point of the selected page in the caller's unit and origin, in PDF points.
    [[nodiscard]] std::array<double, 2> PagePoint(double x, double y);
    [[nodiscard]] int SelectedStandardFont() const;
    void PlaceImage(PdfEditDocument& document, const PdfMatrix& matrix);

    // An image's object lives in its document (PdfEditDocument::images, same id).
    struct ImageEntry {
        int documentId = 0;
        int width = 0;
        int height = 0;
    };

    std::map<int, std::unique_ptr<PdfEditDocument>> documents;
    std::map<std::u16string, std::vector<std::filesystem::path>> fileLists;
    std::map<std::u16string, std::shared_ptr<const EncryptionCarrier>> encryptionTexts;
    std::filesystem::path tempFolder;
    int selectedId = 0;
    int nextId = 1;
    std::map<int, int> fonts; // font id -> standard font number
    int selectedFont = 0;
    int nextFontId = 1;
    std::map<int, ImageEntry> images;
    int selectedImage = 0;
    int nextImageId = 1;
    double textSize = 12;
    std::array<double, 3> textColour{0, 0, 0};
    std::array<double, 3> lineColour{0, 0, 0};
    std::array<double, 3> fillColour{0, 0, 0};
    double lineWidth = 1; // points
    int textMode = 0;
    int textAlign = 0;
    int transparency = 0;
    bool underlay = false;
    MeasureUnit unit = MeasureUnit::Points;
    Origin origin = Origin::BottomLeft;
    std::string lastError;
};

} // namespace Vantrel::Platform::PdfEdit
