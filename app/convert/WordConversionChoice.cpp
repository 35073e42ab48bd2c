/*
 * Turns the two list indexes into writer flags by plain comparisons, after refusing values outside
 * 0 to 2. Method 1 with format 2, for example, gives layout, framesMode and rtfOnly without
 * docxAllowed.
 */
#include "app/convert/WordConversionChoice.h"

namespace Vantrel::QST {

std::optional<S_WordCall> WordCallFor(int methodIndex, int formatIndex) {
    if (methodIndex < 0 || methodIndex > 2 || formatIndex < 0 || formatIndex > 2) {
        return std::nullopt;
    }
    const auto method = static_cast<WordMethod>(methodIndex);
    const auto format = static_cast<WordOutput>(formatIndex);
    S_WordCall call;
    call.layout = method != WordMethod::Text;
    call.framesMode = method == WordMethod::Frames;
    call.rtfOnly = format == WordOutput::Rtf;
    call.docxAllowed = format == WordOutput::Docx;
    return call;
}

} // namespace Vantrel::QST
