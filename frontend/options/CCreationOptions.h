/*
 * Holds the settings of a PDF creation job in memory and moves them to and from a registry key.
 * The main settings sit in one fixed array indexed by OptionId, while watermark settings sit in a
 * list of arrays of the same shape, reached through the selected index. Callers can use the named
 * accessors or the generic ones that take an OptionId; both work on the same stored values.
 * Watermark setters need a selected watermark, so InsertWatermark or SelectWatermark comes before
 * them. A page size has to be set before a custom width or height, because a named size overwrites
 * both.
 */
#pragma once

#include "frontend/options/IOptions.h"
#include "frontend/options/OptionTable.h"

#include <array>
#include <vector>

// The creation options object behind IOptions: every value kept by its table entry
// (OptionTable.h), the watermarks as a list of their own value sets with one selected entry.
// Setting a named page size sets the page width and height to that size. Thread rule: one
// thread per object.
namespace Vantrel::KRD {

// One slot for an option of whatever kind. It carries no tag: the kind in the option table decides
// which member counts, and the other stays at 0 or empty. Reading the wrong member therefore gives
// a plausible blank value instead of an error.
struct S_OptionValue {
    // A double represents each 32-bit integer exactly, so integer options lose nothing by sharing
    // this member with lengths.
    double number = 0; // Int, Length and Real values
    // Text and Password values, held as the slot's own copy.
    std::u16string text;
};

using OptionValues = std::array<S_OptionValue, kOptionCount>;

// The values of a new object: every default of the table.
[[nodiscard]] OptionValues DefaultOptionValues();

// The rule that binds the members together is that a slot's index equals its OptionId cast to an
// integer, in the main set and in each watermark alike. The table entry's place says which of the
// two holds the live value.
class CCreationOptions final : public IOptions {
  public:
    // The object must start from the table's defaults, since a blank slot holds 0 and that is not
    // the default of options such as the page width (210) or the scaling (100). It starts with no
    // watermark selected, so a watermark setter is refused until one is inserted.
    CCreationOptions();
    // Declaring the destructor keeps the compiler from generating move operations, so a std::move
    // of this object can at best copy both value sets.
    ~CCreationOptions() = default;

    // Reads value by value: one that is out of range, of another type or not parsable is passed
    // over, and the call still returns code 0. A key with nothing stored gives TRN::kFileDamaged
    // instead, and a new object then still has its defaults. Passwords come back empty because the
    // store never has them. After loading a list of watermarks the first one is selected. The key
    // stays open and remains the caller's.
    CError Load(Platform::HKEY key) override;
    // Integer options are written as DWORDs and lengths as decimal text, so a page width of 123.45
    // is stored as "123.45" whatever the locale. Document values such as the title go to the
    // sub-key "Document". Passwords are left out, so a saved and reloaded object needs them set
    // again.
    CError Save(Platform::HKEY key) const override;
    // Takes the interface, so the source may be another implementation. SelectWatermark is not
    // const, so the source's selection cannot be stepped through its watermarks by that call.
    CError CopyFrom(const IOptions& other) override;

    // By table entry, for the store and for tests: the value of the main set or of the
    // selected watermark (its default when none is selected).
    [[nodiscard]] double GetReal(OptionId id) const;
    // The integer view of the slot's double. GetReal also accepts integer options and gives the
    // same number.
    [[nodiscard]] std::int32_t GetNumber(OptionId id) const;
    // Returns a copy, which a later setter call does not change.
    [[nodiscard]] std::u16string GetText(OptionId id) const;
    // Serves integer options as well as lengths and reals. Both ends of the table's range are
    // accepted; a value past either end returns TRN::kWrongParameter and the slot keeps what it
    // had.
    CError SetReal(OptionId id, double value);
    // For PageSize the range is not enough, because the codes have gaps: the value must be a known
    // code, and a named one also replaces the page width and height.
    CError SetNumber(OptionId id, std::int32_t value);
    // The view only has to stay valid during the call, since the slot owns its string.
    CError SetText(OptionId id, std::u16string_view value);

    // A live, read-only view of the main set, not a snapshot: later setter calls show through it.
    // It includes the passwords in plain text, so take care when logging or dumping it.
    [[nodiscard]] const OptionValues& MainValues() const { return values; }
    // References to entries of this list do not survive inserting or deleting a watermark, because
    // the vector may move its elements.
    [[nodiscard]] const std::vector<OptionValues>& Watermarks() const { return watermarks; }

    [[nodiscard]] std::int32_t GetCompatibilityLevel() const override;
    CError SetCompatibilityLevel(std::int32_t value) override;
    [[nodiscard]] std::u16string GetTitle() const override;
    CError SetTitle(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetSubject() const override;
    CError SetSubject(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetAuthor() const override;
    CError SetAuthor(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetKeywords() const override;
    CError SetKeywords(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetSecurePDF() const override;
    CError SetSecurePDF(std::int32_t value) override;
    // The password exists only in memory, never in the store, so it is empty after Load into a new
    // object.
    [[nodiscard]] std::u16string GetOpenPassword() const override;
    CError SetOpenPassword(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetPermissionsPassword() const override;
    CError SetPermissionsPassword(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetAllowPrinting() const override;
    CError SetAllowPrinting(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowCopying() const override;
    CError SetAllowCopying(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowModifying() const override;
    CError SetAllowModifying(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowComments() const override;
    CError SetAllowComments(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetEncryption128() const override;
    CError SetEncryption128(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowFormFilling() const override;
    CError SetAllowFormFilling(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowAccessibility() const override;
    CError SetAllowAccessibility(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetLowResPrintingOnly() const override;
    CError SetLowResPrintingOnly(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAllowAssembly() const override;
    CError SetAllowAssembly(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetPageSize() const override;
    // Code 204 sets the page to 210 x 297 and code 4 sets the width to 215.9. Code 0 is accepted
    // but names no size, so the width and height stay: after 4 and then 0 the width is still
    // 215.9. Codes in the gaps, such as 5 or 211, are refused.
    CError SetPageSize(std::int32_t value) override;
    // In millimetres, like the named paper sizes.
    [[nodiscard]] double GetPageWidth() const override;
    // Call this after SetPageSize. In the other order a named size replaces the custom width.
    CError SetPageWidth(double value) override;
    [[nodiscard]] double GetPageHeight() const override;
    CError SetPageHeight(double value) override;
    [[nodiscard]] std::int32_t GetOrientation() const override;
    CError SetOrientation(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetScaling() const override;
    CError SetScaling(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetColorDownsample() const override;
    CError SetColorDownsample(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetColorCompression() const override;
    CError SetColorCompression(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetColorResolution() const override;
    CError SetColorResolution(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetColorQuality() const override;
    CError SetColorQuality(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetGrayDownsample() const override;
    CError SetGrayDownsample(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetGrayCompression() const override;
    CError SetGrayCompression(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetGrayResolution() const override;
    CError SetGrayResolution(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetGrayQuality() const override;
    CError SetGrayQuality(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetMonoDownsample() const override;
    CError SetMonoDownsample(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetMonoCompression() const override;
    CError SetMonoCompression(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetMonoResolution() const override;
    CError SetMonoResolution(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetCompressText() const override;
    CError SetCompressText(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetEmbedAllFonts() const override;
    CError SetEmbedAllFonts(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetSubsetFonts() const override;
    CError SetSubsetFonts(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetSubsetPercent() const override;
    CError SetSubsetPercent(std::int32_t value) override;
    [[nodiscard]] std::u16string GetAlwaysEmbedFonts() const override;
    CError SetAlwaysEmbedFonts(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetNeverEmbedFonts() const override;
    CError SetNeverEmbedFonts(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetConvertCmykToRgb() const override;
    CError SetConvertCmykToRgb(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetColorModel() const override;
    CError SetColorModel(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetStartPage() const override;
    CError SetStartPage(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetZoomMode() const override;
    CError SetZoomMode(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetZoomPercent() const override;
    CError SetZoomPercent(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetHideToolbar() const override;
    CError SetHideToolbar(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetHideMenubar() const override;
    CError SetHideMenubar(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetHideWindowUI() const override;
    CError SetHideWindowUI(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetFitWindow() const override;
    CError SetFitWindow(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetCenterWindow() const override;
    CError SetCenterWindow(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetDisplayDocTitle() const override;
    CError SetDisplayDocTitle(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetPageMode() const override;
    CError SetPageMode(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetFullScreenExitMode() const override;
    CError SetFullScreenExitMode(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetPageLayout() const override;
    CError SetPageLayout(std::int32_t value) override;
    // Valid indices run from 0 to this count minus 1. Load limits the count to 1000, even when the
    // store claims more.
    [[nodiscard]] std::int32_t GetWatermarkCount() const override;
    // Removes the selected watermark. The one that followed it moves into its index and becomes
    // the selected one: with c, a, b and index 1 selected, the list becomes c, b and b is
    // selected.
    CError DeleteWatermark() override;
    // The new watermark starts with the table's defaults and becomes the selected one, so the
    // setters that follow fill it without a SelectWatermark call.
    CError InsertWatermark() override;
    // The selection follows a selected watermark that is moved: with a, b, c and c selected,
    // moving 2 to 0 gives c, a, b with c still selected. An index outside the list returns
    // TRN::kWrongParameter.
    CError MoveWatermark(std::int32_t from, std::int32_t to) override;
    // An index equal to the count is already refused: with two watermarks, 2 returns
    // TRN::kWrongParameter.
    CError SelectWatermark(std::int32_t index) override;
    [[nodiscard]] std::int32_t GetWatermarkType() const override;
    // Watermark setters write to the selected entry alone. With none selected they return
    // TRN::kWrongParameter, whereas the getters still answer with a default.
    CError SetWatermarkType(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetWatermarkOpacity() const override;
    CError SetWatermarkOpacity(std::int32_t value) override;
    [[nodiscard]] std::u16string GetWatermarkPages() const override;
    CError SetWatermarkPages(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetWatermarkBackground() const override;
    CError SetWatermarkBackground(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkSubtype() const override;
    CError SetTextWatermarkSubtype(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetPageNumberFormat() const override;
    CError SetPageNumberFormat(std::int32_t value) override;
    [[nodiscard]] std::u16string GetWatermarkText() const override;
    CError SetWatermarkText(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkMacros() const override;
    CError SetTextWatermarkMacros(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkOption() const override;
    CError SetTextWatermarkOption(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkFont() const override;
    CError SetTextWatermarkFont(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkSize() const override;
    CError SetTextWatermarkSize(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkColor() const override;
    CError SetTextWatermarkColor(std::int32_t value) override;
    [[nodiscard]] double GetTextWatermarkAngle() const override;
    CError SetTextWatermarkAngle(double value) override;
    [[nodiscard]] std::int32_t GetTextWatermarkPosition() const override;
    CError SetTextWatermarkPosition(std::int32_t value) override;
    [[nodiscard]] double GetTextWatermarkX() const override;
    CError SetTextWatermarkX(double value) override;
    [[nodiscard]] double GetTextWatermarkY() const override;
    CError SetTextWatermarkY(double value) override;
    [[nodiscard]] double GetTextWatermarkMarginLeft() const override;
    CError SetTextWatermarkMarginLeft(double value) override;
    [[nodiscard]] double GetTextWatermarkMarginRight() const override;
    CError SetTextWatermarkMarginRight(double value) override;
    [[nodiscard]] double GetTextWatermarkMarginTop() const override;
    CError SetTextWatermarkMarginTop(double value) override;
    [[nodiscard]] double GetTextWatermarkMarginBottom() const override;
    CError SetTextWatermarkMarginBottom(double value) override;
    [[nodiscard]] std::int32_t GetFileWatermarkSubtype() const override;
    CError SetFileWatermarkSubtype(std::int32_t value) override;
    [[nodiscard]] std::u16string GetFileWatermarkPath() const override;
    CError SetFileWatermarkPath(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetFileWatermarkPage() const override;
    CError SetFileWatermarkPage(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetFileWatermarkFillPage() const override;
    CError SetFileWatermarkFillPage(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetFileWatermarkKeepAspect() const override;
    CError SetFileWatermarkKeepAspect(std::int32_t value) override;
    [[nodiscard]] double GetFileWatermarkWidth() const override;
    CError SetFileWatermarkWidth(double value) override;
    [[nodiscard]] double GetFileWatermarkHeight() const override;
    CError SetFileWatermarkHeight(double value) override;
    [[nodiscard]] double GetFileWatermarkAngle() const override;
    CError SetFileWatermarkAngle(double value) override;
    [[nodiscard]] double GetFileWatermarkCenterX() const override;
    CError SetFileWatermarkCenterX(double value) override;
    [[nodiscard]] double GetFileWatermarkCenterY() const override;
    CError SetFileWatermarkCenterY(double value) override;
    [[nodiscard]] std::int32_t GetRetainHyperlinks() const override;
    CError SetRetainHyperlinks(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetRetainBookmarks() const override;
    CError SetRetainBookmarks(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetRetainComments() const override;
    CError SetRetainComments(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetParagraphBookmarks() const override;
    CError SetParagraphBookmarks(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetExcelWholeWorkbook() const override;
    CError SetExcelWholeWorkbook(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAutoRotate() const override;
    CError SetAutoRotate(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetResolution() const override;
    CError SetResolution(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetAscii85() const override;
    CError SetAscii85(std::int32_t value) override;
    [[nodiscard]] std::u16string GetMergeBefore() const override;
    CError SetMergeBefore(std::u16string_view value) override;
    [[nodiscard]] std::u16string GetMergeAfter() const override;
    CError SetMergeAfter(std::u16string_view value) override;
    [[nodiscard]] std::int32_t GetOnePdfPerPage() const override;
    CError SetOnePdfPerPage(std::int32_t value) override;
    [[nodiscard]] std::int32_t GetStitchPages() const override;
    CError SetStitchPages(std::int32_t value) override;

  private:
    // A watermark option has no slot to point at while nothing is selected. That case is why
    // getters fall back to the default and setters refuse.
    [[nodiscard]] const S_OptionValue* Find(OptionId id) const;
    // The pointer may lead into an element of the watermark list, so do not keep it across a call
    // that inserts, deletes or moves watermarks.
    [[nodiscard]] S_OptionValue* Find(OptionId id);

    // Has a slot for each table entry, watermark options included, so that one index works for
    // both sets; the live values of watermark options are in the list below.
    OptionValues values;
    // Kept in list order, which Save and Load preserve. Each entry is a complete value set, so a
    // long list costs kOptionCount slots per watermark.
    std::vector<OptionValues> watermarks;
    // Must be -1 or a valid index of the list. Whatever inserts, deletes, moves or loads
    // watermarks has to adjust it in the same step.
    std::int32_t selected = -1; // the selected watermark, -1 for none
};

} // namespace Vantrel::KRD
