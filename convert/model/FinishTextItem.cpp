#include "convert/model/FinishTextItem.h"

#include "convert/model/S_FixedPosSize_TextItem.h"

void FinishTextItem(S_FixedPosSize_TextItem& item, C_FixedPosSize_Document* /*document*/) {
    item.right = item.inkEnd;
    item.advanceEnd = item.inkEnd;
}
