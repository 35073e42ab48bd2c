/*
 * Keeps distinct texts in arrival order, with a set beside the list to spot repeats.
 */
#include "pdf/reader/C_PDF_Warnings.h"

namespace Vantrel::QST {

void C_PDF_Warnings::Add(std::string text) {
    // Tested before the limit, so repeating a kept text never counts as dropped.
    if (seen.contains(text)) {
        return;
    }
    if (texts.size() >= maxWarnings) {
        ++dropped;
        return;
    }
    // Copied into the set first, since the next line moves the text away.
    seen.insert(text);
    texts.push_back(std::move(text));
}

} // namespace Vantrel::QST
