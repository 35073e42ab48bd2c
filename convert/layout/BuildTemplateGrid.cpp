#include "convert/layout/BuildTemplateGrid.h"

S_FixedPosSize_TextItem* BuildTemplateGrid(S_FixedPosSize_PageContent& /*pageContent*/,
                                           C_Minimal_4_Conversion_Document& /*document*/) {
    return nullptr;
}
