#pragma once

#include "pdf/render/colour/C_PDF_Function.h"
#include "pdf/render/colour/S_PDF_ColorSpace.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Vantrel::QST {

// Turns a colour-space object (a name or an array, resolved) into an S_PDF_ColorSpace: the
// device and CIE families, ICCBased through the ICC layer with the profile read from the
// stream's decoded bytes in memory, Indexed with hival clamped to 255 and to the lookup data,
// Separation and DeviceN with their tint transform and parsed alternate, and Pattern. Nested
// spaces (Indexed bases, ICC and tint alternates) stop at maxColorSpaceNesting. What cannot be
// read becomes DeviceGray and is reported through `report` with the place it was found ("11"
// an unknown name, "12" an unknown family, "13" nesting too deep); nothing ends the process.
// An ICC profile's transform comes from `share` (one of the space's own without it). Borrows
// the context. One thread. Throws only bad_alloc.
class C_PDF_ColorSpaceParser {
  public:
    using Report = std::function<void(std::u16string_view insert, std::string_view what)>;
    using ShareProfile = std::function<std::shared_ptr<S_PDF_IccTransform>(
        std::unique_ptr<Platform::Color::IccProfile> profile)>;

    C_PDF_ColorSpaceParser(const S_PDF_FunctionContext& context,
                           bool useBWforUnknownColors,
                           Report report,
                           ShareProfile share = {})
        : context(context), useBWforUnknownColors(useBWforUnknownColors), report(std::move(report)),
          share(std::move(share)) {}

    // Null for a null object; otherwise never null.
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> Parse(const S_PDF_Object* object,
                                                          int depth = 0);

  private:
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> Make(std::int32_t typeCode) const;
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> Fallback(std::u16string_view insert,
                                                             std::string_view what);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseName(std::string_view name,
                                                              bool asAlternate);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseArray(const S_PDF_Object& array,
                                                               int depth);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseLab(const S_PDF_Object* dictionary);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseICC(const S_PDF_Object* streamValue,
                                                             int depth);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseIndexed(const S_PDF_Object& family,
                                                                 int depth);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace>
    ParseTinted(const S_PDF_Object& family, std::int32_t typeCode, int depth);
    [[nodiscard]] std::unique_ptr<S_PDF_ColorSpace> ParseResolved(const S_PDF_Object* value,
                                                                  int depth);

    S_PDF_FunctionContext context;
    bool useBWforUnknownColors;
    Report report;
    ShareProfile share;
};

} // namespace Vantrel::QST
