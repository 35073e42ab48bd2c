#pragma once

class S_FixedPosSize_PageContent;
class S_FixedPosSize_TextItem;

// Replaces the part of `target` that lies under `item` by item's characters: target is split at
// item's left and right ends, item's text goes between, and the absorbed parts and `item` are
// unlinked and deleted through the page content. False, and nothing changed, when target cannot
// be split at item's left.
bool SpliceItemInto(S_FixedPosSize_PageContent& pageContent,
                    S_FixedPosSize_TextItem& target,
                    S_FixedPosSize_TextItem& item);
