#pragma once

#include <cstdint>

namespace Vantrel::QST {

class C_FixedPosSize_Document;
class C_Minimal_4_Conversion_PageTreeNode_or_Page;
class S_FixedPosSize_PageContent;

// The OCR source's entry as the layout analysis calls it. The OCR source installs its
// implementation at start-up; without one (and in tests) OcrPage does nothing. One thread.
class IOcrHook {
  public:
    IOcrHook() = default;
    virtual ~IOcrHook() = default;
    IOcrHook(const IOcrHook&) = delete;
    IOcrHook& operator=(const IOcrHook&) = delete;

    // Recognises the page and replaces the content's items; the result is not used by callers.
    virtual std::int32_t OcrPage(C_FixedPosSize_Document* document,
                                 S_FixedPosSize_PageContent& content,
                                 C_Minimal_4_Conversion_PageTreeNode_or_Page* page) = 0;
};

// Installs the process-wide hook (not owned; null removes it).
void SetOcrHook(IOcrHook* hook);

// Whether a hook is installed, so that a page the OCR decision picks is really read.
[[nodiscard]] bool OcrHookInstalled() noexcept;

// Hands the page to the installed hook; 0 without one and, untouched, in an unattended
// conversion (g_bUnattendedConversion). Never throws: the hook reports its own failures.
std::int32_t OcrPage(C_FixedPosSize_Document* document,
                     S_FixedPosSize_PageContent& content,
                     C_Minimal_4_Conversion_PageTreeNode_or_Page* page) noexcept;

} // namespace Vantrel::QST
