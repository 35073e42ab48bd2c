#pragma once

namespace Vantrel::QST {

class S_FixedPosSize_PageContent;

// Selects every item of a drawn page, as an unattended conversion (a batch or command-line run,
// no selection made by the user) converts whole pages; empty items never are. The item count
// bounds the walk, so a relinking fault cannot loop for ever.
void SelectWholePage(S_FixedPosSize_PageContent& content);

} // namespace Vantrel::QST
