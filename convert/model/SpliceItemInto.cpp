#include "convert/model/SpliceItemInto.h"

bool SpliceItemInto(S_FixedPosSize_PageContent& /*pageContent*/,
                    S_FixedPosSize_TextItem& /*target*/,
                    S_FixedPosSize_TextItem& /*item*/) {
    return false;
}
