/*
 * Holds the PDF creation options in memory and gives them out through typed getters and setters
 * that report failures as CError. One array of values, indexed by OptionId, serves the whole
 * document, and each watermark has a further array of the same shape. Find chooses between them by
 * the option's place in the spec table, so watermark options act on the selected entry and need
 * one selected before they can be set. The named accessors are thin forwards to the generic
 * number, real and text methods, where the range checks live. Two free functions create and delete
 * instances for callers that know just IOptions.
 */
#include "frontend/options/CCreationOptions.h"

#include "frontend/options/OptionsStore.h"
#include "frontend/options/PaperSizes.h"

#include <cmath>
#include <new>
#include <utility>

namespace Vantrel::KRD {

namespace {

// The one answer to a refused value, a bad index, a missing selection or a full list; callers
// cannot tell these apart by the code.
constexpr CError kWrongValue{TRN::kWrongParameter, 0, 0};
// A bound of our own on the list: each entry is drawn on every page.
constexpr std::int32_t kMaxWatermarks = 1000;

// Both bounds are allowed values. NaN and the infinities are refused first, whatever bounds the
// table gives.
bool InRange(const S_OptionSpec& spec, double value) {
    return std::isfinite(value) && value >= spec.minimum && value <= spec.maximum;
}

} // namespace

// Fills the number of every option, watermark options included, so the result can serve as the
// document's array or as a new watermark entry. Texts are left as S_OptionValue starts them.
OptionValues DefaultOptionValues() {
    OptionValues defaults;
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        defaults[i].number = kOptionSpecs[i].defaultValue;
    }
    return defaults;
}

CCreationOptions::CCreationOptions() : values(DefaultOptionValues()) {}

// Every generic getter and setter finds its storage here. The pointer can refer into the watermark
// list, so it must not be kept across a call that inserts, deletes, moves or loads entries.
const S_OptionValue* CCreationOptions::Find(OptionId id) const {
    const auto index = static_cast<std::size_t>(id);
    if (SpecOf(id).place != OptionPlace::Watermark) {
        return &values[index];
    }
    // The test is done on signed numbers, because selected is -1 after the last watermark was
    // deleted. Cast first, -1 would become a huge index.
    if (selected < 0 || selected >= static_cast<std::int32_t>(watermarks.size())) {
        return nullptr;
    }
    // An entry is a full array, so the same index works as for the document; the slots of other
    // options in it are not reached through Find.
    return &watermarks[static_cast<std::size_t>(selected)][index];
}

S_OptionValue* CCreationOptions::Find(OptionId id) {
    // as_const picks the const overload; without it this method would call itself forever. Casting
    // const away is allowed because the object is not const here.
    return const_cast<S_OptionValue*>(std::as_const(*this).Find(id));
}

// With no watermark selected, a watermark option reads as its default, so a caller that must know
// the difference has to ask GetWatermarkCount.
double CCreationOptions::GetReal(OptionId id) const {
    const S_OptionValue* value = Find(id);
    return value != nullptr ? value->number : SpecOf(id).defaultValue;
}

std::int32_t CCreationOptions::GetNumber(OptionId id) const {
    // Numbers are stored as double, and the cast cuts towards zero: 12.7 reads as 12.
    return static_cast<std::int32_t>(GetReal(id));
}

std::u16string CCreationOptions::GetText(OptionId id) const {
    const S_OptionValue* value = Find(id);
    // Returns a copy, which stays usable after the option changes. Without a selected watermark a
    // watermark text reads as empty.
    return value != nullptr ? value->text : std::u16string();
}

// A refused value leaves the old one in place; it is not clamped to the nearest bound. PageSize
// has a rule of its own and must be set through SetNumber.
CError CCreationOptions::SetReal(OptionId id, double value) {
    S_OptionValue* target = Find(id);
    if (target == nullptr || !InRange(SpecOf(id), value)) {
        return kWrongValue;
    }
    target->number = value;
    return {};
}

CError CCreationOptions::SetNumber(OptionId id, std::int32_t value) {
    if (id != OptionId::PageSize) {
        return SetReal(id, value);
    }
    // Paper codes are tested by a lookup, since a plain range would also let through numbers
    // between valid codes.
    if (!IsPageSizeCode(value)) {
        return kWrongValue;
    }
    values[static_cast<std::size_t>(OptionId::PageSize)].number = value;
    // A code with a known size also sets width and height: a sheet of 210 by 297 mm stores 210 and
    // 297. A valid code without a size leaves both as they were, so dimensions set earlier
    // survive.
    if (const auto size = PaperSizeOfCode(value)) {
        values[static_cast<std::size_t>(OptionId::PageWidth)].number = size->widthMm;
        values[static_cast<std::size_t>(OptionId::PageHeight)].number = size->heightMm;
    }
    return {};
}

CError CCreationOptions::SetText(OptionId id, std::u16string_view value) {
    S_OptionValue* target = Find(id);
    if (target == nullptr) {
        return kWrongValue;
    }
    // The characters are copied, so the caller's buffer may go away afterwards. Length and content
    // are not checked for any text option.
    target->text.assign(value);
    return {};
}

// The limit on watermarks is passed along, because loaded entries do not go through
// InsertWatermark, where it is otherwise enforced. Running out of memory becomes an error code
// instead of an exception.
CError CCreationOptions::Load(Platform::HKEY key) {
    try {
        return LoadOptionValues(key, values, watermarks, kMaxWatermarks, selected);
    } catch (const std::bad_alloc&) {
        return {TRN::kNotEnoughMemory, 0, 0};
    }
}

CError CCreationOptions::Save(Platform::HKEY key) const {
    try {
        // The selection is not handed over, so which watermark was selected is not part of what is
        // saved.
        return SaveOptionValues(key, values, watermarks);
    } catch (const std::bad_alloc&) {
        return {TRN::kNotEnoughMemory, 0, 0};
    }
}

CError CCreationOptions::CopyFrom(const IOptions& other) {
    // Another implementation of IOptions gives null here and is refused before anything has
    // changed.
    const auto* source = dynamic_cast<const CCreationOptions*>(&other);
    if (source == nullptr) {
        return kWrongValue;
    }
    // Values, list and selection are copied together, since the index has meaning just for the
    // list it came with. The two objects share nothing afterwards.
    values = source->values;
    watermarks = source->watermarks;
    selected = source->selected;
    return {};
}

std::int32_t CCreationOptions::GetWatermarkCount() const {
    return static_cast<std::int32_t>(watermarks.size());
}

// Removes the selected entry and keeps the index, so the following entry becomes the selected one.
// Deleting entry 0 of three leaves selected at 0, which is now the former entry 1.
CError CCreationOptions::DeleteWatermark() {
    if (selected < 0 || selected >= GetWatermarkCount()) {
        return kWrongValue;
    }
    watermarks.erase(watermarks.begin() + selected);
    // This happens when the last entry was removed: with three entries and selected 2, the count
    // drops to 2 and selected becomes 1. Deleting the sole entry gives -1, which means no
    // selection.
    if (selected >= GetWatermarkCount()) {
        selected = GetWatermarkCount() - 1;
    }
    return {};
}

// The new entry has default values, goes right behind the selected one and becomes the selection,
// so the setters that follow fill it in.
CError CCreationOptions::InsertWatermark() {
    if (GetWatermarkCount() >= kMaxWatermarks) {
        return kWrongValue;
    }
    // With three entries and selected 0 the new one lands at 1. An empty list uses 0 whatever
    // selected holds, and a selection of -1 in a filled list gives 0, the front.
    const std::int32_t at = watermarks.empty() ? 0 : selected + 1;
    watermarks.insert(watermarks.begin() + at, DefaultOptionValues());
    // Changed after the insert, so that a failed allocation does not move the selection.
    selected = at;
    return {};
}

// Here "to" is the index the entry has when the move is done. From A, B, C, D, moving 0 to 2 first
// leaves B, C, D and then gives B, C, A, D; moving 3 to 1 gives A, D, B, C.
CError CCreationOptions::MoveWatermark(std::int32_t from, std::int32_t to) {
    const std::int32_t count = GetWatermarkCount();
    if (from < 0 || from >= count || to < 0 || to >= count) {
        return kWrongValue;
    }
    // The contents must be taken out before the erase, which destroys the slot.
    OptionValues moved = std::move(watermarks[static_cast<std::size_t>(from)]);
    watermarks.erase(watermarks.begin() + from);
    // The list is one shorter now, so a target of count - 1 is its end, which insert accepts.
    watermarks.insert(watermarks.begin() + to, std::move(moved));
    // The selection follows the moved entry, even if another one was selected before.
    selected = to;
    return {};
}

// A refused index keeps the old selection. On an empty list every index is refused.
CError CCreationOptions::SelectWatermark(std::int32_t index) {
    if (index < 0 || index >= GetWatermarkCount()) {
        return kWrongValue;
    }
    selected = index;
    return {};
}

// From here on each accessor names its OptionId and forwards by type: integers to GetNumber and
// SetNumber, reals to GetReal and SetReal, strings to GetText and SetText. A new accessor must use
// the pair that fits its option, since reading a real through GetNumber would lose its fraction.
std::int32_t CCreationOptions::GetCompatibilityLevel() const {
    return GetNumber(OptionId::CompatibilityLevel);
}
CError CCreationOptions::SetCompatibilityLevel(std::int32_t value) {
    return SetNumber(OptionId::CompatibilityLevel, value);
}
std::u16string CCreationOptions::GetTitle() const {
    return GetText(OptionId::Title);
}
CError CCreationOptions::SetTitle(std::u16string_view value) {
    return SetText(OptionId::Title, value);
}
std::u16string CCreationOptions::GetSubject() const {
    return GetText(OptionId::Subject);
}
CError CCreationOptions::SetSubject(std::u16string_view value) {
    return SetText(OptionId::Subject, value);
}
std::u16string CCreationOptions::GetAuthor() const {
    return GetText(OptionId::Author);
}
CError CCreationOptions::SetAuthor(std::u16string_view value) {
    return SetText(OptionId::Author, value);
}
std::u16string CCreationOptions::GetKeywords() const {
    return GetText(OptionId::Keywords);
}
CError CCreationOptions::SetKeywords(std::u16string_view value) {
    return SetText(OptionId::Keywords, value);
}
std::int32_t CCreationOptions::GetSecurePDF() const {
    return GetNumber(OptionId::SecurePDF);
}
// Setting this leaves passwords and permissions alone; they sit in slots of their own and can be
// set in any order.
CError CCreationOptions::SetSecurePDF(std::int32_t value) {
    return SetNumber(OptionId::SecurePDF, value);
}
std::u16string CCreationOptions::GetOpenPassword() const {
    return GetText(OptionId::OpenPassword);
}
// Storing a password does not change SecurePDF, so a caller that wants both must set both.
CError CCreationOptions::SetOpenPassword(std::u16string_view value) {
    return SetText(OptionId::OpenPassword, value);
}
std::u16string CCreationOptions::GetPermissionsPassword() const {
    return GetText(OptionId::PermissionsPassword);
}
CError CCreationOptions::SetPermissionsPassword(std::u16string_view value) {
    return SetText(OptionId::PermissionsPassword, value);
}
std::int32_t CCreationOptions::GetAllowPrinting() const {
    return GetNumber(OptionId::AllowPrinting);
}
// Flags are numbers too: a value outside the range in the table is refused, not turned into 0 or
// 1.
CError CCreationOptions::SetAllowPrinting(std::int32_t value) {
    return SetNumber(OptionId::AllowPrinting, value);
}
std::int32_t CCreationOptions::GetAllowCopying() const {
    return GetNumber(OptionId::AllowCopying);
}
CError CCreationOptions::SetAllowCopying(std::int32_t value) {
    return SetNumber(OptionId::AllowCopying, value);
}
std::int32_t CCreationOptions::GetAllowModifying() const {
    return GetNumber(OptionId::AllowModifying);
}
CError CCreationOptions::SetAllowModifying(std::int32_t value) {
    return SetNumber(OptionId::AllowModifying, value);
}
std::int32_t CCreationOptions::GetAllowComments() const {
    return GetNumber(OptionId::AllowComments);
}
CError CCreationOptions::SetAllowComments(std::int32_t value) {
    return SetNumber(OptionId::AllowComments, value);
}
std::int32_t CCreationOptions::GetEncryption128() const {
    return GetNumber(OptionId::Encryption128);
}
// Not compared with the compatibility level here; each of the two is checked against its own range
// alone.
CError CCreationOptions::SetEncryption128(std::int32_t value) {
    return SetNumber(OptionId::Encryption128, value);
}
std::int32_t CCreationOptions::GetAllowFormFilling() const {
    return GetNumber(OptionId::AllowFormFilling);
}
CError CCreationOptions::SetAllowFormFilling(std::int32_t value) {
    return SetNumber(OptionId::AllowFormFilling, value);
}
std::int32_t CCreationOptions::GetAllowAccessibility() const {
    return GetNumber(OptionId::AllowAccessibility);
}
CError CCreationOptions::SetAllowAccessibility(std::int32_t value) {
    return SetNumber(OptionId::AllowAccessibility, value);
}
std::int32_t CCreationOptions::GetLowResPrintingOnly() const {
    return GetNumber(OptionId::LowResPrintingOnly);
}
// Kept apart from AllowPrinting, and neither setter adjusts the other.
CError CCreationOptions::SetLowResPrintingOnly(std::int32_t value) {
    return SetNumber(OptionId::LowResPrintingOnly, value);
}
std::int32_t CCreationOptions::GetAllowAssembly() const {
    return GetNumber(OptionId::AllowAssembly);
}
CError CCreationOptions::SetAllowAssembly(std::int32_t value) {
    return SetNumber(OptionId::AllowAssembly, value);
}
std::int32_t CCreationOptions::GetPageSize() const {
    return GetNumber(OptionId::PageSize);
}
// Can change three options at once. When a caller sets a paper code and its own dimensions, the
// code has to come first, or the width and height of the code replace them.
CError CCreationOptions::SetPageSize(std::int32_t value) {
    return SetNumber(OptionId::PageSize, value);
}
double CCreationOptions::GetPageWidth() const {
    return GetReal(OptionId::PageWidth);
}
// Changes the width alone, in millimetres like the paper sizes. The PageSize code stays, so code
// and dimensions can differ afterwards.
CError CCreationOptions::SetPageWidth(double value) {
    return SetReal(OptionId::PageWidth, value);
}
// Returned as a real because paper sizes have fractions: 215.9 mm would read as 215 through
// GetNumber.
double CCreationOptions::GetPageHeight() const {
    return GetReal(OptionId::PageHeight);
}
CError CCreationOptions::SetPageHeight(double value) {
    return SetReal(OptionId::PageHeight, value);
}
std::int32_t CCreationOptions::GetOrientation() const {
    return GetNumber(OptionId::Orientation);
}
// Width and height are not swapped here; the orientation is stored beside them.
CError CCreationOptions::SetOrientation(std::int32_t value) {
    return SetNumber(OptionId::Orientation, value);
}
std::int32_t CCreationOptions::GetScaling() const {
    return GetNumber(OptionId::Scaling);
}
CError CCreationOptions::SetScaling(std::int32_t value) {
    return SetNumber(OptionId::Scaling, value);
}
std::int32_t CCreationOptions::GetColorDownsample() const {
    return GetNumber(OptionId::ColorDownsample);
}
CError CCreationOptions::SetColorDownsample(std::int32_t value) {
    return SetNumber(OptionId::ColorDownsample, value);
}
std::int32_t CCreationOptions::GetColorCompression() const {
    return GetNumber(OptionId::ColorCompression);
}
CError CCreationOptions::SetColorCompression(std::int32_t value) {
    return SetNumber(OptionId::ColorCompression, value);
}
std::int32_t CCreationOptions::GetColorResolution() const {
    return GetNumber(OptionId::ColorResolution);
}
// The resolution is accepted whatever ColorDownsample holds, so the two can be set in either
// order.
CError CCreationOptions::SetColorResolution(std::int32_t value) {
    return SetNumber(OptionId::ColorResolution, value);
}
std::int32_t CCreationOptions::GetColorQuality() const {
    return GetNumber(OptionId::ColorQuality);
}
CError CCreationOptions::SetColorQuality(std::int32_t value) {
    return SetNumber(OptionId::ColorQuality, value);
}
std::int32_t CCreationOptions::GetGrayDownsample() const {
    return GetNumber(OptionId::GrayDownsample);
}
// Gray images have their own four values, and a change to the colour ones does not carry over.
CError CCreationOptions::SetGrayDownsample(std::int32_t value) {
    return SetNumber(OptionId::GrayDownsample, value);
}
std::int32_t CCreationOptions::GetGrayCompression() const {
    return GetNumber(OptionId::GrayCompression);
}
CError CCreationOptions::SetGrayCompression(std::int32_t value) {
    return SetNumber(OptionId::GrayCompression, value);
}
std::int32_t CCreationOptions::GetGrayResolution() const {
    return GetNumber(OptionId::GrayResolution);
}
CError CCreationOptions::SetGrayResolution(std::int32_t value) {
    return SetNumber(OptionId::GrayResolution, value);
}
std::int32_t CCreationOptions::GetGrayQuality() const {
    return GetNumber(OptionId::GrayQuality);
}
CError CCreationOptions::SetGrayQuality(std::int32_t value) {
    return SetNumber(OptionId::GrayQuality, value);
}
std::int32_t CCreationOptions::GetMonoDownsample() const {
    return GetNumber(OptionId::MonoDownsample);
}
// The mono group has three values where colour and gray have four: it has no quality accessor.
CError CCreationOptions::SetMonoDownsample(std::int32_t value) {
    return SetNumber(OptionId::MonoDownsample, value);
}
std::int32_t CCreationOptions::GetMonoCompression() const {
    return GetNumber(OptionId::MonoCompression);
}
CError CCreationOptions::SetMonoCompression(std::int32_t value) {
    return SetNumber(OptionId::MonoCompression, value);
}
std::int32_t CCreationOptions::GetMonoResolution() const {
    return GetNumber(OptionId::MonoResolution);
}
CError CCreationOptions::SetMonoResolution(std::int32_t value) {
    return SetNumber(OptionId::MonoResolution, value);
}
std::int32_t CCreationOptions::GetCompressText() const {
    return GetNumber(OptionId::CompressText);
}
CError CCreationOptions::SetCompressText(std::int32_t value) {
    return SetNumber(OptionId::CompressText, value);
}
std::int32_t CCreationOptions::GetEmbedAllFonts() const {
    return GetNumber(OptionId::EmbedAllFonts);
}
CError CCreationOptions::SetEmbedAllFonts(std::int32_t value) {
    return SetNumber(OptionId::EmbedAllFonts, value);
}
std::int32_t CCreationOptions::GetSubsetFonts() const {
    return GetNumber(OptionId::SubsetFonts);
}
CError CCreationOptions::SetSubsetFonts(std::int32_t value) {
    return SetNumber(OptionId::SubsetFonts, value);
}
std::int32_t CCreationOptions::GetSubsetPercent() const {
    return GetNumber(OptionId::SubsetPercent);
}
// Leaves SubsetFonts as it is, so setting a percentage does not switch subsetting on.
CError CCreationOptions::SetSubsetPercent(std::int32_t value) {
    return SetNumber(OptionId::SubsetPercent, value);
}
std::u16string CCreationOptions::GetAlwaysEmbedFonts() const {
    return GetText(OptionId::AlwaysEmbedFonts);
}
// The list is kept as one string, neither split nor compared with NeverEmbedFonts, so a font named
// in both is not reported here.
CError CCreationOptions::SetAlwaysEmbedFonts(std::u16string_view value) {
    return SetText(OptionId::AlwaysEmbedFonts, value);
}
std::u16string CCreationOptions::GetNeverEmbedFonts() const {
    return GetText(OptionId::NeverEmbedFonts);
}
CError CCreationOptions::SetNeverEmbedFonts(std::u16string_view value) {
    return SetText(OptionId::NeverEmbedFonts, value);
}
std::int32_t CCreationOptions::GetConvertCmykToRgb() const {
    return GetNumber(OptionId::ConvertCmykToRgb);
}
CError CCreationOptions::SetConvertCmykToRgb(std::int32_t value) {
    return SetNumber(OptionId::ConvertCmykToRgb, value);
}
std::int32_t CCreationOptions::GetColorModel() const {
    return GetNumber(OptionId::ColorModel);
}
CError CCreationOptions::SetColorModel(std::int32_t value) {
    return SetNumber(OptionId::ColorModel, value);
}
std::int32_t CCreationOptions::GetStartPage() const {
    return GetNumber(OptionId::StartPage);
}
CError CCreationOptions::SetStartPage(std::int32_t value) {
    return SetNumber(OptionId::StartPage, value);
}
std::int32_t CCreationOptions::GetZoomMode() const {
    return GetNumber(OptionId::ZoomMode);
}
CError CCreationOptions::SetZoomMode(std::int32_t value) {
    return SetNumber(OptionId::ZoomMode, value);
}
std::int32_t CCreationOptions::GetZoomPercent() const {
    return GetNumber(OptionId::ZoomPercent);
}
// ZoomMode is not changed along with it; a caller that wants the percentage to count sets the mode
// as well.
CError CCreationOptions::SetZoomPercent(std::int32_t value) {
    return SetNumber(OptionId::ZoomPercent, value);
}
std::int32_t CCreationOptions::GetHideToolbar() const {
    return GetNumber(OptionId::HideToolbar);
}
CError CCreationOptions::SetHideToolbar(std::int32_t value) {
    return SetNumber(OptionId::HideToolbar, value);
}
std::int32_t CCreationOptions::GetHideMenubar() const {
    return GetNumber(OptionId::HideMenubar);
}
CError CCreationOptions::SetHideMenubar(std::int32_t value) {
    return SetNumber(OptionId::HideMenubar, value);
}
std::int32_t CCreationOptions::GetHideWindowUI() const {
    return GetNumber(OptionId::HideWindowUI);
}
CError CCreationOptions::SetHideWindowUI(std::int32_t value) {
    return SetNumber(OptionId::HideWindowUI, value);
}
std::int32_t CCreationOptions::GetFitWindow() const {
    return GetNumber(OptionId::FitWindow);
}
CError CCreationOptions::SetFitWindow(std::int32_t value) {
    return SetNumber(OptionId::FitWindow, value);
}
std::int32_t CCreationOptions::GetCenterWindow() const {
    return GetNumber(OptionId::CenterWindow);
}
CError CCreationOptions::SetCenterWindow(std::int32_t value) {
    return SetNumber(OptionId::CenterWindow, value);
}
std::int32_t CCreationOptions::GetDisplayDocTitle() const {
    return GetNumber(OptionId::DisplayDocTitle);
}
CError CCreationOptions::SetDisplayDocTitle(std::int32_t value) {
    return SetNumber(OptionId::DisplayDocTitle, value);
}
std::int32_t CCreationOptions::GetPageMode() const {
    return GetNumber(OptionId::PageMode);
}
CError CCreationOptions::SetPageMode(std::int32_t value) {
    return SetNumber(OptionId::PageMode, value);
}
std::int32_t CCreationOptions::GetFullScreenExitMode() const {
    return GetNumber(OptionId::FullScreenExitMode);
}
// Stored independently of PageMode, so it can be set before or after it.
CError CCreationOptions::SetFullScreenExitMode(std::int32_t value) {
    return SetNumber(OptionId::FullScreenExitMode, value);
}
std::int32_t CCreationOptions::GetPageLayout() const {
    return GetNumber(OptionId::PageLayout);
}
CError CCreationOptions::SetPageLayout(std::int32_t value) {
    return SetNumber(OptionId::PageLayout, value);
}
// Options that the table places in a watermark read from the selected entry, so the answer changes
// with SelectWatermark, InsertWatermark, DeleteWatermark and MoveWatermark.
std::int32_t CCreationOptions::GetWatermarkType() const {
    return GetNumber(OptionId::WatermarkType);
}
// For an option placed in a watermark this fails while nothing is selected. The usual order is
// InsertWatermark or SelectWatermark first, then the setters, with each result checked.
CError CCreationOptions::SetWatermarkType(std::int32_t value) {
    return SetNumber(OptionId::WatermarkType, value);
}
std::int32_t CCreationOptions::GetWatermarkOpacity() const {
    return GetNumber(OptionId::WatermarkOpacity);
}
CError CCreationOptions::SetWatermarkOpacity(std::int32_t value) {
    return SetNumber(OptionId::WatermarkOpacity, value);
}
std::u16string CCreationOptions::GetWatermarkPages() const {
    return GetText(OptionId::WatermarkPages);
}
// The page list is stored as text and not parsed, so a malformed one is not noticed at this point.
CError CCreationOptions::SetWatermarkPages(std::u16string_view value) {
    return SetText(OptionId::WatermarkPages, value);
}
std::int32_t CCreationOptions::GetWatermarkBackground() const {
    return GetNumber(OptionId::WatermarkBackground);
}
CError CCreationOptions::SetWatermarkBackground(std::int32_t value) {
    return SetNumber(OptionId::WatermarkBackground, value);
}
std::int32_t CCreationOptions::GetTextWatermarkSubtype() const {
    return GetNumber(OptionId::TextWatermarkSubtype);
}
CError CCreationOptions::SetTextWatermarkSubtype(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkSubtype, value);
}
std::int32_t CCreationOptions::GetPageNumberFormat() const {
    return GetNumber(OptionId::PageNumberFormat);
}
CError CCreationOptions::SetPageNumberFormat(std::int32_t value) {
    return SetNumber(OptionId::PageNumberFormat, value);
}
std::u16string CCreationOptions::GetWatermarkText() const {
    return GetText(OptionId::WatermarkText);
}
// The text is stored exactly as given; macros in it are not expanded here.
CError CCreationOptions::SetWatermarkText(std::u16string_view value) {
    return SetText(OptionId::WatermarkText, value);
}
std::int32_t CCreationOptions::GetTextWatermarkMacros() const {
    return GetNumber(OptionId::TextWatermarkMacros);
}
CError CCreationOptions::SetTextWatermarkMacros(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkMacros, value);
}
std::int32_t CCreationOptions::GetTextWatermarkOption() const {
    return GetNumber(OptionId::TextWatermarkOption);
}
CError CCreationOptions::SetTextWatermarkOption(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkOption, value);
}
std::int32_t CCreationOptions::GetTextWatermarkFont() const {
    return GetNumber(OptionId::TextWatermarkFont);
}
// The font is held as a number checked against the table, not as a font name.
CError CCreationOptions::SetTextWatermarkFont(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkFont, value);
}
std::int32_t CCreationOptions::GetTextWatermarkSize() const {
    return GetNumber(OptionId::TextWatermarkSize);
}
CError CCreationOptions::SetTextWatermarkSize(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkSize, value);
}
std::int32_t CCreationOptions::GetTextWatermarkColor() const {
    return GetNumber(OptionId::TextWatermarkColor);
}
// A colour passes through a double without loss, because a double holds every 32-bit integer
// exactly: 16744448 comes back as 16744448.
CError CCreationOptions::SetTextWatermarkColor(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkColor, value);
}
double CCreationOptions::GetTextWatermarkAngle() const {
    return GetReal(OptionId::TextWatermarkAngle);
}
// Fractions such as 22.5 are kept. The angle is not wrapped: 370 is tested against the range as
// 370, not as 10.
CError CCreationOptions::SetTextWatermarkAngle(double value) {
    return SetReal(OptionId::TextWatermarkAngle, value);
}
std::int32_t CCreationOptions::GetTextWatermarkPosition() const {
    return GetNumber(OptionId::TextWatermarkPosition);
}
// Leaves the X and Y values alone, so they are still there if the position is changed back.
CError CCreationOptions::SetTextWatermarkPosition(std::int32_t value) {
    return SetNumber(OptionId::TextWatermarkPosition, value);
}
double CCreationOptions::GetTextWatermarkX() const {
    return GetReal(OptionId::TextWatermarkX);
}
CError CCreationOptions::SetTextWatermarkX(double value) {
    return SetReal(OptionId::TextWatermarkX, value);
}
double CCreationOptions::GetTextWatermarkY() const {
    return GetReal(OptionId::TextWatermarkY);
}
CError CCreationOptions::SetTextWatermarkY(double value) {
    return SetReal(OptionId::TextWatermarkY, value);
}
double CCreationOptions::GetTextWatermarkMarginLeft() const {
    return GetReal(OptionId::TextWatermarkMarginLeft);
}
// The four margins are set one by one. If a later one is refused, the earlier ones stay changed,
// so the caller must restore them if it wants all or nothing.
CError CCreationOptions::SetTextWatermarkMarginLeft(double value) {
    return SetReal(OptionId::TextWatermarkMarginLeft, value);
}
double CCreationOptions::GetTextWatermarkMarginRight() const {
    return GetReal(OptionId::TextWatermarkMarginRight);
}
CError CCreationOptions::SetTextWatermarkMarginRight(double value) {
    return SetReal(OptionId::TextWatermarkMarginRight, value);
}
double CCreationOptions::GetTextWatermarkMarginTop() const {
    return GetReal(OptionId::TextWatermarkMarginTop);
}
CError CCreationOptions::SetTextWatermarkMarginTop(double value) {
    return SetReal(OptionId::TextWatermarkMarginTop, value);
}
double CCreationOptions::GetTextWatermarkMarginBottom() const {
    return GetReal(OptionId::TextWatermarkMarginBottom);
}
CError CCreationOptions::SetTextWatermarkMarginBottom(double value) {
    return SetReal(OptionId::TextWatermarkMarginBottom, value);
}
std::int32_t CCreationOptions::GetFileWatermarkSubtype() const {
    return GetNumber(OptionId::FileWatermarkSubtype);
}
CError CCreationOptions::SetFileWatermarkSubtype(std::int32_t value) {
    return SetNumber(OptionId::FileWatermarkSubtype, value);
}
std::u16string CCreationOptions::GetFileWatermarkPath() const {
    return GetText(OptionId::FileWatermarkPath);
}
// The file is not opened or looked for here, so a wrong path is accepted.
CError CCreationOptions::SetFileWatermarkPath(std::u16string_view value) {
    return SetText(OptionId::FileWatermarkPath, value);
}
std::int32_t CCreationOptions::GetFileWatermarkPage() const {
    return GetNumber(OptionId::FileWatermarkPage);
}
// Checked against the table's range, not against the number of pages in the file.
CError CCreationOptions::SetFileWatermarkPage(std::int32_t value) {
    return SetNumber(OptionId::FileWatermarkPage, value);
}
std::int32_t CCreationOptions::GetFileWatermarkFillPage() const {
    return GetNumber(OptionId::FileWatermarkFillPage);
}
CError CCreationOptions::SetFileWatermarkFillPage(std::int32_t value) {
    return SetNumber(OptionId::FileWatermarkFillPage, value);
}
std::int32_t CCreationOptions::GetFileWatermarkKeepAspect() const {
    return GetNumber(OptionId::FileWatermarkKeepAspect);
}
// Width and height are not recalculated when this changes; they keep the numbers last set.
CError CCreationOptions::SetFileWatermarkKeepAspect(std::int32_t value) {
    return SetNumber(OptionId::FileWatermarkKeepAspect, value);
}
double CCreationOptions::GetFileWatermarkWidth() const {
    return GetReal(OptionId::FileWatermarkWidth);
}
CError CCreationOptions::SetFileWatermarkWidth(double value) {
    return SetReal(OptionId::FileWatermarkWidth, value);
}
double CCreationOptions::GetFileWatermarkHeight() const {
    return GetReal(OptionId::FileWatermarkHeight);
}
CError CCreationOptions::SetFileWatermarkHeight(double value) {
    return SetReal(OptionId::FileWatermarkHeight, value);
}
double CCreationOptions::GetFileWatermarkAngle() const {
    return GetReal(OptionId::FileWatermarkAngle);
}
// Separate from TextWatermarkAngle, so an entry can hold both and changing one does not affect the
// other.
CError CCreationOptions::SetFileWatermarkAngle(double value) {
    return SetReal(OptionId::FileWatermarkAngle, value);
}
double CCreationOptions::GetFileWatermarkCenterX() const {
    return GetReal(OptionId::FileWatermarkCenterX);
}
// The two centre coordinates are independent reals; moving a watermark takes both setters.
CError CCreationOptions::SetFileWatermarkCenterX(double value) {
    return SetReal(OptionId::FileWatermarkCenterX, value);
}
double CCreationOptions::GetFileWatermarkCenterY() const {
    return GetReal(OptionId::FileWatermarkCenterY);
}
CError CCreationOptions::SetFileWatermarkCenterY(double value) {
    return SetReal(OptionId::FileWatermarkCenterY, value);
}
std::int32_t CCreationOptions::GetRetainHyperlinks() const {
    return GetNumber(OptionId::RetainHyperlinks);
}
CError CCreationOptions::SetRetainHyperlinks(std::int32_t value) {
    return SetNumber(OptionId::RetainHyperlinks, value);
}
std::int32_t CCreationOptions::GetRetainBookmarks() const {
    return GetNumber(OptionId::RetainBookmarks);
}
CError CCreationOptions::SetRetainBookmarks(std::int32_t value) {
    return SetNumber(OptionId::RetainBookmarks, value);
}
std::int32_t CCreationOptions::GetRetainComments() const {
    return GetNumber(OptionId::RetainComments);
}
CError CCreationOptions::SetRetainComments(std::int32_t value) {
    return SetNumber(OptionId::RetainComments, value);
}
std::int32_t CCreationOptions::GetParagraphBookmarks() const {
    return GetNumber(OptionId::ParagraphBookmarks);
}
CError CCreationOptions::SetParagraphBookmarks(std::int32_t value) {
    return SetNumber(OptionId::ParagraphBookmarks, value);
}
std::int32_t CCreationOptions::GetExcelWholeWorkbook() const {
    return GetNumber(OptionId::ExcelWholeWorkbook);
}
CError CCreationOptions::SetExcelWholeWorkbook(std::int32_t value) {
    return SetNumber(OptionId::ExcelWholeWorkbook, value);
}
std::int32_t CCreationOptions::GetAutoRotate() const {
    return GetNumber(OptionId::AutoRotate);
}
// Does not touch Orientation, which has its own slot.
CError CCreationOptions::SetAutoRotate(std::int32_t value) {
    return SetNumber(OptionId::AutoRotate, value);
}
std::int32_t CCreationOptions::GetResolution() const {
    return GetNumber(OptionId::Resolution);
}
// A value of its own beside the colour, gray and mono resolutions; none of them follows it.
CError CCreationOptions::SetResolution(std::int32_t value) {
    return SetNumber(OptionId::Resolution, value);
}
std::int32_t CCreationOptions::GetAscii85() const {
    return GetNumber(OptionId::Ascii85);
}
CError CCreationOptions::SetAscii85(std::int32_t value) {
    return SetNumber(OptionId::Ascii85, value);
}
std::u16string CCreationOptions::GetMergeBefore() const {
    return GetText(OptionId::MergeBefore);
}
// Kept as plain text: whether it names anything that exists is not checked here.
CError CCreationOptions::SetMergeBefore(std::u16string_view value) {
    return SetText(OptionId::MergeBefore, value);
}
std::u16string CCreationOptions::GetMergeAfter() const {
    return GetText(OptionId::MergeAfter);
}
CError CCreationOptions::SetMergeAfter(std::u16string_view value) {
    return SetText(OptionId::MergeAfter, value);
}
std::int32_t CCreationOptions::GetOnePdfPerPage() const {
    return GetNumber(OptionId::OnePdfPerPage);
}
// Not checked against StitchPages, so both can be on at the same time as far as this class is
// concerned.
CError CCreationOptions::SetOnePdfPerPage(std::int32_t value) {
    return SetNumber(OptionId::OnePdfPerPage, value);
}
std::int32_t CCreationOptions::GetStitchPages() const {
    return GetNumber(OptionId::StitchPages);
}
CError CCreationOptions::SetStitchPages(std::int32_t value) {
    return SetNumber(OptionId::StitchPages, value);
}

} // namespace Vantrel::KRD

// Makes an instance that the caller owns and must give back to ZV_KRD2_DeleteOptionsInstance. The
// out pointer is cleared before the allocation, so after a failure it is null and not a leftover
// value.
Vantrel::KRD::CError ZV_KRD2_CreateOptionsInstance(Vantrel::KRD::IOptions** options) {
    if (options == nullptr) {
        return {Vantrel::TRN::kWrongParameter, 0, 0};
    }
    *options = nullptr;
    // No exception leaves this function. Whatever the constructor throws is reported as lack of
    // memory, the expected cause, as it mainly allocates.
    try {
        *options = new Vantrel::KRD::CCreationOptions();
        return {};
    } catch (...) {
        return {Vantrel::TRN::kNotEnoughMemory, 0, 0};
    }
}

// Takes back an instance made by ZV_KRD2_CreateOptionsInstance. Each pointer may be passed once,
// since the type test already reads the object and needs it alive.
Vantrel::KRD::CError ZV_KRD2_DeleteOptionsInstance(Vantrel::KRD::IOptions* options) {
    auto* object = dynamic_cast<Vantrel::KRD::CCreationOptions*>(options);
    // Null as well as an object of another IOptions class ends here, and nothing is deleted.
    if (object == nullptr) {
        return {Vantrel::TRN::kWrongParameter, 0, 0};
    }
    // Deleted through its concrete type, so the right destructor runs without relying on the one
    // in IOptions.
    delete object;
    return {};
}
