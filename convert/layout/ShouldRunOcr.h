#pragma once

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;
class S_FixedPosSize_PageContent;

// Whether the page is to be read by OCR before it is converted. Never in an unattended
// conversion (g_bUnattendedConversion). Then by the document's OCR_mode: 2 always, 3 never;
// otherwise only for a page of an image document that has no text item and no vector drawing
// (pageKind 2), and not when bConvertImagePages is on with OCR_mode 1.
[[nodiscard]] bool ShouldRunOcr(const C_Minimal_4_Conversion_Document& document,
                                const S_FixedPosSize_PageContent& pageContent);

// Whether ShouldRunOcr may pick a page that has a text item: only when the document's OCR_mode
// reads every page (outside an unattended conversion). Otherwise a page with text keeps its
// drawn items whatever else it draws.
[[nodiscard]] bool OcrMayReadTextPages(const C_Minimal_4_Conversion_Document& document);

} // namespace Vantrel::QST
