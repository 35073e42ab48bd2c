/*
 * Gives the four grid passes empty bodies: each returns without reading or changing the page
 * content.
 */
#include "convert/layout/GridFinalPasses.h"

void RemoveEmptyRows(S_FixedPosSize_PageContent& /*pageContent*/) {}
void MergeOverlappingColumnsInRuns(S_FixedPosSize_PageContent& /*pageContent*/) {}
void RemoveEmptyColumns(S_FixedPosSize_PageContent& /*pageContent*/) {}
void ClassifyParagraphAlignment(S_FixedPosSize_PageContent& /*pageContent*/) {}
