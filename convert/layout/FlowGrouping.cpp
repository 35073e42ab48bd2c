#include "convert/layout/FlowGrouping.h"

void FlowGrouping(S_FixedPosSize_PageContent& /*pageContent*/,
                  const C_Minimal_4_Conversion_PageTreeNode_or_Page* /*page*/) {}
