#include "convert/model/S_FixedPosSize_PageContent.h"

bool S_FixedPosSize_PageContent::ResolveOverlay(S_FixedPosSize_TextItem& /*item*/) {
    return false;
}
