#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vantrel::QST {

class IConversionSource;
struct S_PageExtent;

// A slide's background picture: the page drawn without the text that its frames carry, at the
// scale that gives its longer side `longSidePx` pixels, laid over white and encoded as JPEG.
// Nullopt, with the reason in `why`, when the page has no size, its pixels cannot be made or
// the encoder fails; the source's exceptions other than std::runtime_error pass through.
[[nodiscard]] std::optional<std::string> RenderSlideBackground(IConversionSource& source,
                                                               std::int32_t pageNumber,
                                                               const S_PageExtent& extent,
                                                               std::int32_t longSidePx,
                                                               std::string& why);

} // namespace Vantrel::QST
