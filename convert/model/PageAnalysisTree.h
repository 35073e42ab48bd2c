#pragma once

namespace Vantrel::QST {

// Base of the histograms that the layout analysis hangs on a page content (the per-group
// alignment histograms and the line histogram). The page content owns them through this base so
// that the page model does not depend on the analysis that defines them.
class PageAnalysisTree {
  public:
    PageAnalysisTree() = default;
    virtual ~PageAnalysisTree() = default;
    PageAnalysisTree(const PageAnalysisTree&) = delete;
    PageAnalysisTree& operator=(const PageAnalysisTree&) = delete;
};

} // namespace Vantrel::QST
