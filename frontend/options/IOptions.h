/*
 * Gives callers one abstract interface to the options of a PDF job, with the object behind it made
 * and freed by two exported C functions. A caller creates an object, fills it with Load, CopyFrom
 * or the setters, and reads it back through the matching getters. Text goes in as views and comes
 * out as strings of the caller's own. Watermarks form a list with one selected entry, and the
 * watermark getters and setters reach the list through that selection. The selection is state
 * shared by a large group of calls, so it has to be right before they are used.
 */
#pragma once

#include "common/CError.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <string>
#include <string_view>

// A PDF's creation options: the values the creation library reads for one job, one getter and
// one setter per value in a fixed order. Flags are 0 or 1; lengths are millimetres; angles
// degrees. A setter refuses a value outside its range with code 3 and keeps the old one.
// Objects are made and freed by ZV_KRD2_CreateOptionsInstance and
// ZV_KRD2_DeleteOptionsInstance. Thread rule: one thread per object.
namespace Vantrel::KRD {

// The order of the virtual methods is part of the binary contract: a call goes through a slot
// given by the method's position. Inserting, removing or reordering one makes a caller built
// against the earlier header reach the wrong method without any compile or link error, so caller
// and library have to be rebuilt together after such a change.
class IOptions {
  public:
    // Reads the values stored under the open key (the options key, its "Document" sub-key and
    // its "Watermarks" sub-key); a value that is missing, of another type or out of range
    // keeps what the object had. Code 1005 when nothing at all is stored there.
    virtual CError Load(Platform::HKEY key) = 0;
    // Writes every value under the open key. Passwords are never written (a stored one is
    // removed). Code 1 with the registry's result as SEC when a write fails.
    virtual CError Save(Platform::HKEY key) const = 0;
    // The source is const, so SelectWatermark cannot be called on it. Through this interface alone
    // an implementation sees just the source's selected watermark and needs other access to copy
    // the whole list.
    virtual CError CopyFrom(const IOptions& other) = 0;

    // Getters have no way to report an error, while each setter returns one. The setters are not
    // marked nodiscard, so a refused value can go unnoticed unless the caller checks the code;
    // reading the value back then shows the old one.
    [[nodiscard]] virtual std::int32_t GetCompatibilityLevel() const = 0;
    virtual CError SetCompatibilityLevel(std::int32_t value) = 0;
    // A string returned by value belongs to the caller and stays valid after a later setter call
    // or after the object is freed. It also crosses the library boundary as a C++ object, so both
    // sides need the same standard library and compatible memory allocation.
    [[nodiscard]] virtual std::u16string GetTitle() const = 0;
    // A view need not end in a null character and holds good only as long as the caller's buffer,
    // so an implementation has to copy the text it keeps and go by the view's length.
    virtual CError SetTitle(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetSubject() const = 0;
    virtual CError SetSubject(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetAuthor() const = 0;
    virtual CError SetAuthor(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetKeywords() const = 0;
    virtual CError SetKeywords(std::u16string_view value) = 0;
    // Flags use the same 32-bit type as numbers and codes. OptionsStore.cpp has no kind for flags
    // either: a whole number is stored as a DWORD and checked against the smallest and largest
    // value of its table entry.
    [[nodiscard]] virtual std::int32_t GetSecurePDF() const = 0;
    virtual CError SetSecurePDF(std::int32_t value) = 0;
    // Loading leaves a password as the object had it, because the store skips the password kind
    // when it reads. An object filled from the registry therefore needs its passwords set
    // separately, even if they were set when the options were saved.
    [[nodiscard]] virtual std::u16string GetOpenPassword() const = 0;
    virtual CError SetOpenPassword(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetPermissionsPassword() const = 0;
    virtual CError SetPermissionsPassword(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowPrinting() const = 0;
    virtual CError SetAllowPrinting(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowCopying() const = 0;
    virtual CError SetAllowCopying(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowModifying() const = 0;
    virtual CError SetAllowModifying(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowComments() const = 0;
    virtual CError SetAllowComments(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetEncryption128() const = 0;
    virtual CError SetEncryption128(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowFormFilling() const = 0;
    virtual CError SetAllowFormFilling(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowAccessibility() const = 0;
    virtual CError SetAllowAccessibility(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetLowResPrintingOnly() const = 0;
    virtual CError SetLowResPrintingOnly(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAllowAssembly() const = 0;
    virtual CError SetAllowAssembly(std::int32_t value) = 0;
    // Loading checks this value differently from the other numbers: it has to be a code of the
    // paper size table, so a number between two codes is refused even if it lies inside the
    // option's limits.
    [[nodiscard]] virtual std::int32_t GetPageSize() const = 0;
    virtual CError SetPageSize(std::int32_t value) = 0;
    // Lengths are doubles and are stored as decimal text rather than as a DWORD, so a width of
    // 215.9 is kept as "215.9" and not cut to 215.
    [[nodiscard]] virtual double GetPageWidth() const = 0;
    virtual CError SetPageWidth(double value) = 0;
    [[nodiscard]] virtual double GetPageHeight() const = 0;
    virtual CError SetPageHeight(double value) = 0;
    [[nodiscard]] virtual std::int32_t GetOrientation() const = 0;
    virtual CError SetOrientation(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetScaling() const = 0;
    virtual CError SetScaling(std::int32_t value) = 0;
    // Colour and gray images each have downsample, compression, resolution and quality, in that
    // order; the mono run stops after resolution.
    [[nodiscard]] virtual std::int32_t GetColorDownsample() const = 0;
    virtual CError SetColorDownsample(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetColorCompression() const = 0;
    virtual CError SetColorCompression(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetColorResolution() const = 0;
    virtual CError SetColorResolution(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetColorQuality() const = 0;
    virtual CError SetColorQuality(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetGrayDownsample() const = 0;
    virtual CError SetGrayDownsample(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetGrayCompression() const = 0;
    virtual CError SetGrayCompression(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetGrayResolution() const = 0;
    virtual CError SetGrayResolution(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetGrayQuality() const = 0;
    virtual CError SetGrayQuality(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetMonoDownsample() const = 0;
    virtual CError SetMonoDownsample(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetMonoCompression() const = 0;
    virtual CError SetMonoCompression(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetMonoResolution() const = 0;
    virtual CError SetMonoResolution(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetCompressText() const = 0;
    virtual CError SetCompressText(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetEmbedAllFonts() const = 0;
    virtual CError SetEmbedAllFonts(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetSubsetFonts() const = 0;
    virtual CError SetSubsetFonts(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetSubsetPercent() const = 0;
    virtual CError SetSubsetPercent(std::int32_t value) = 0;
    [[nodiscard]] virtual std::u16string GetAlwaysEmbedFonts() const = 0;
    virtual CError SetAlwaysEmbedFonts(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetNeverEmbedFonts() const = 0;
    virtual CError SetNeverEmbedFonts(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetConvertCmykToRgb() const = 0;
    virtual CError SetConvertCmykToRgb(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetColorModel() const = 0;
    virtual CError SetColorModel(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetStartPage() const = 0;
    virtual CError SetStartPage(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetZoomMode() const = 0;
    virtual CError SetZoomMode(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetZoomPercent() const = 0;
    virtual CError SetZoomPercent(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetHideToolbar() const = 0;
    virtual CError SetHideToolbar(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetHideMenubar() const = 0;
    virtual CError SetHideMenubar(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetHideWindowUI() const = 0;
    virtual CError SetHideWindowUI(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetFitWindow() const = 0;
    virtual CError SetFitWindow(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetCenterWindow() const = 0;
    virtual CError SetCenterWindow(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetDisplayDocTitle() const = 0;
    virtual CError SetDisplayDocTitle(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetPageMode() const = 0;
    virtual CError SetPageMode(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetFullScreenExitMode() const = 0;
    virtual CError SetFullScreenExitMode(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetPageLayout() const = 0;
    virtual CError SetPageLayout(std::int32_t value) = 0;
    // The watermark list: the per-watermark values below read and write the selected entry.
    [[nodiscard]] virtual std::int32_t GetWatermarkCount() const = 0;
    // Removes the selected watermark; the one after it (or else the one before) is selected.
    virtual CError DeleteWatermark() = 0;
    // Inserts a watermark with the default values after the selected one (first when the
    // list is empty) and selects it.
    virtual CError InsertWatermark() = 0;
    // Moves the entry at `from` to `to` (both 0-based); the moved entry is selected.
    virtual CError MoveWatermark(std::int32_t from, std::int32_t to) = 0;
    // To visit three entries, select 0, 1 and 2 in turn. Loading a stored list selects entry 0, or
    // nothing (-1) when the list is empty. Inserting, deleting and moving also change the
    // selection: with A, B, C and B selected, one delete selects C and a second one selects A. An
    // index kept from before such a call can name another entry.
    virtual CError SelectWatermark(std::int32_t index) = 0;
    // Each entry holds the text values and the file values side by side, since the store keeps an
    // entry as a full value array that starts from the defaults. A value missing from a stored
    // entry therefore comes back as the default and not as the value of the entry before it.
    [[nodiscard]] virtual std::int32_t GetWatermarkType() const = 0;
    virtual CError SetWatermarkType(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetWatermarkOpacity() const = 0;
    virtual CError SetWatermarkOpacity(std::int32_t value) = 0;
    [[nodiscard]] virtual std::u16string GetWatermarkPages() const = 0;
    virtual CError SetWatermarkPages(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetWatermarkBackground() const = 0;
    virtual CError SetWatermarkBackground(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkSubtype() const = 0;
    virtual CError SetTextWatermarkSubtype(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetPageNumberFormat() const = 0;
    virtual CError SetPageNumberFormat(std::int32_t value) = 0;
    [[nodiscard]] virtual std::u16string GetWatermarkText() const = 0;
    virtual CError SetWatermarkText(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkMacros() const = 0;
    virtual CError SetTextWatermarkMacros(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkOption() const = 0;
    virtual CError SetTextWatermarkOption(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkFont() const = 0;
    virtual CError SetTextWatermarkFont(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkSize() const = 0;
    virtual CError SetTextWatermarkSize(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkColor() const = 0;
    virtual CError SetTextWatermarkColor(std::int32_t value) = 0;
    // Angles are doubles like the lengths, so a fraction such as 22.5 degrees can be set.
    [[nodiscard]] virtual double GetTextWatermarkAngle() const = 0;
    virtual CError SetTextWatermarkAngle(double value) = 0;
    [[nodiscard]] virtual std::int32_t GetTextWatermarkPosition() const = 0;
    virtual CError SetTextWatermarkPosition(std::int32_t value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkX() const = 0;
    virtual CError SetTextWatermarkX(double value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkY() const = 0;
    virtual CError SetTextWatermarkY(double value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkMarginLeft() const = 0;
    virtual CError SetTextWatermarkMarginLeft(double value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkMarginRight() const = 0;
    virtual CError SetTextWatermarkMarginRight(double value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkMarginTop() const = 0;
    virtual CError SetTextWatermarkMarginTop(double value) = 0;
    [[nodiscard]] virtual double GetTextWatermarkMarginBottom() const = 0;
    virtual CError SetTextWatermarkMarginBottom(double value) = 0;
    [[nodiscard]] virtual std::int32_t GetFileWatermarkSubtype() const = 0;
    virtual CError SetFileWatermarkSubtype(std::int32_t value) = 0;
    [[nodiscard]] virtual std::u16string GetFileWatermarkPath() const = 0;
    virtual CError SetFileWatermarkPath(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetFileWatermarkPage() const = 0;
    virtual CError SetFileWatermarkPage(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetFileWatermarkFillPage() const = 0;
    virtual CError SetFileWatermarkFillPage(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetFileWatermarkKeepAspect() const = 0;
    virtual CError SetFileWatermarkKeepAspect(std::int32_t value) = 0;
    [[nodiscard]] virtual double GetFileWatermarkWidth() const = 0;
    virtual CError SetFileWatermarkWidth(double value) = 0;
    [[nodiscard]] virtual double GetFileWatermarkHeight() const = 0;
    virtual CError SetFileWatermarkHeight(double value) = 0;
    [[nodiscard]] virtual double GetFileWatermarkAngle() const = 0;
    virtual CError SetFileWatermarkAngle(double value) = 0;
    [[nodiscard]] virtual double GetFileWatermarkCenterX() const = 0;
    virtual CError SetFileWatermarkCenterX(double value) = 0;
    [[nodiscard]] virtual double GetFileWatermarkCenterY() const = 0;
    virtual CError SetFileWatermarkCenterY(double value) = 0;
    // From here on there is again one value per object, so the selected watermark no longer
    // matters.
    [[nodiscard]] virtual std::int32_t GetRetainHyperlinks() const = 0;
    virtual CError SetRetainHyperlinks(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetRetainBookmarks() const = 0;
    virtual CError SetRetainBookmarks(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetRetainComments() const = 0;
    virtual CError SetRetainComments(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetParagraphBookmarks() const = 0;
    virtual CError SetParagraphBookmarks(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetExcelWholeWorkbook() const = 0;
    virtual CError SetExcelWholeWorkbook(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAutoRotate() const = 0;
    virtual CError SetAutoRotate(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetResolution() const = 0;
    virtual CError SetResolution(std::int32_t value) = 0;
    [[nodiscard]] virtual std::int32_t GetAscii85() const = 0;
    virtual CError SetAscii85(std::int32_t value) = 0;
    [[nodiscard]] virtual std::u16string GetMergeBefore() const = 0;
    virtual CError SetMergeBefore(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::u16string GetMergeAfter() const = 0;
    virtual CError SetMergeAfter(std::u16string_view value) = 0;
    [[nodiscard]] virtual std::int32_t GetOnePdfPerPage() const = 0;
    virtual CError SetOnePdfPerPage(std::int32_t value) = 0;
    // A new value is best added after this pair: methods placed at the end leave the slots of
    // those above unchanged.
    [[nodiscard]] virtual std::int32_t GetStitchPages() const = 0;
    virtual CError SetStitchPages(std::int32_t value) = 0;

  protected:
    // Protected and not virtual, so delete on an IOptions pointer does not compile for a caller
    // and the object has to go back to ZV_KRD2_DeleteOptionsInstance, on the side that allocated
    // it. A std::unique_ptr to IOptions needs that function in a custom deleter for the same
    // reason. The implementation has to destroy the object through its own class type.
    ~IOptions() = default;
};

} // namespace Vantrel::KRD

extern "C" {
// Makes a new options object with the default values; *options is null on failure.
Vantrel::KRD::CError ZV_KRD2_CreateOptionsInstance(Vantrel::KRD::IOptions** options);
// Frees an object made by ZV_KRD2_CreateOptionsInstance; null is code 3.
Vantrel::KRD::CError ZV_KRD2_DeleteOptionsInstance(Vantrel::KRD::IOptions* options);
}
