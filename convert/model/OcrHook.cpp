#include "convert/model/OcrHook.h"

#include "convert/model/ConversionSwitches.h"

namespace Vantrel::QST {

namespace {

// Set once at start-up by the program, like the message listener.
IOcrHook* installedHook = nullptr;

} // namespace

void SetOcrHook(IOcrHook* hook) {
    installedHook = hook;
}

bool OcrHookInstalled() noexcept {
    return installedHook != nullptr;
}

std::int32_t OcrPage(C_FixedPosSize_Document* document,
                     S_FixedPosSize_PageContent& content,
                     C_Minimal_4_Conversion_PageTreeNode_or_Page* page) noexcept {
    if (installedHook == nullptr || g_bUnattendedConversion != 0) {
        return 0;
    }
    try {
        return installedHook->OcrPage(document, content, page);
    } catch (...) {
        // A boundary: the hook reports its own failures; the page keeps its items.
        return 0;
    }
}

} // namespace Vantrel::QST
