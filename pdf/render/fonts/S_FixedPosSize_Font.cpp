/*
 * Starts a font record with its simple widths unknown and picks the record whose face draws: the
 * descendant of a Type0 font that has one, otherwise itself.
 */
#include "pdf/render/fonts/S_FixedPosSize_Font.h"

namespace Vantrel::QST {

S_FixedPosSize_Font::S_FixedPosSize_Font() {
    widths.fill(-1.0);
}

S_FixedPosSize_Font::~S_FixedPosSize_Font() = default;

const S_FixedPosSize_Font& S_FixedPosSize_Font::FaceOwner() const {
    return kind == Vantrel::QST::FontKind::Type0 && descendant ? *descendant : *this;
}

S_FixedPosSize_Font& S_FixedPosSize_Font::FaceOwner() {
    return kind == Vantrel::QST::FontKind::Type0 && descendant ? *descendant : *this;
}

} // namespace Vantrel::QST
