#include "convert/model/DetectHyperlink.h"

S_FixedPosSize_TextItem* DetectHyperlink(S_FixedPosSize_TextItem* item) {
    return item;
}

bool IsAllowedLinkTarget(std::u16string_view /*target*/) {
    return false;
}
