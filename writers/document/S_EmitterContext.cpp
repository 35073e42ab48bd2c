#include "writers/document/S_EmitterContext.h"

#include "convert/model/ConversionOptions.h"

namespace Vantrel::QST {

// The options keep the four page margins in points as left, right, top, bottom.
double S_EmitterContext::LeftMargin() const {
    return options.WordPageMargins[0];
}
double S_EmitterContext::RightMargin() const {
    return options.WordPageMargins[1];
}
double S_EmitterContext::TopMargin() const {
    return options.WordPageMargins[2];
}
double S_EmitterContext::BottomMargin() const {
    return options.WordPageMargins[3];
}

} // namespace Vantrel::QST
