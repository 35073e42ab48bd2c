#include "convert/layout/BuildCells.h"

S_FixedPosSize_TextItem* BuildCells(S_FixedPosSize_PageContent& /*pageContent*/) {
    return nullptr;
}
