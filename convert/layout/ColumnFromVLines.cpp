#include "convert/layout/ColumnFromVLines.h"

std::int32_t ColumnFromVLines(const C_Minimal_4_Conversion_Document& /*document*/,
                              const S_FixedPosSize_PageContent& /*pageContent*/,
                              const S_FixedPosSize_TextItem& /*item*/,
                              std::int32_t /*baseline*/) {
    return 0;
}
