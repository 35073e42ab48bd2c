/*
 * Passes page drawing on to the inner source until a stop, then answers null for pages not drawn
 * before.
 */
#include "writers/batch/C_StopAfterPageSource.h"

namespace Vantrel::QST {

S_FixedPosSize_PageContent* C_StopAfterPageSource::DrawPageForConversion(std::int32_t pageNumber) {
    // A page already drawn is found first, so reading it again does not poll.
    if (!drawn.contains(pageNumber) && stopped && stopped()) {
        refused = true;
        return nullptr;
    }
    S_FixedPosSize_PageContent* content = inner.DrawPageForConversion(pageNumber);
    if (content != nullptr) {
        drawn.insert(pageNumber);
    }
    return content;
}

} // namespace Vantrel::QST
