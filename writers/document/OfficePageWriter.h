#pragma once

#include <cstddef>
#include <cstdint>

namespace Vantrel::QST {

class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class C_OfficeRunOutput;
class IConversionSource;
class S_FixedPosSize_TextItem;
struct S_EmitterContext;

// The page picture of a slide or publication page: when the page holds pictures or drawings,
// the page drawn on pixels without its upright text goes in as one JPEG picture behind the
// text, at the page's top left corner and of the page's size. Returns false when the page
// needed a picture and it could not be made or placed. The source's exceptions other than its
// std::runtime_error for a page it cannot draw pass through.
[[nodiscard]] bool AddOfficePagePicture(S_EmitterContext& context,
                                        C_OfficeRunOutput& office,
                                        IConversionSource& source,
                                        const C_Minimal_4_Conversion_PageTreeNode_or_Page& page,
                                        std::int32_t resolution);

// Writes the page's text into the slide or publication page: the Publisher "Object" mode one
// text box per selected item in drawing order (AddPublisherItemFrame), the other modes block
// by block (WriteOfficeTextBlock, after ComputeSlideLineScale for PowerPoint and, in the
// "Standard" mode, after the page's text box and its first empty line). Returns the number of
// items whose text the model refused (its bounds).
[[nodiscard]] std::int32_t WriteOfficePageText(S_EmitterContext& context,
                                               C_OfficeRunOutput& office,
                                               S_FixedPosSize_TextItem* first);

} // namespace Vantrel::QST
