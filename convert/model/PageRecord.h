#pragma once

namespace Vantrel::QST {

// Base of the records that other parts of the engine and the writers hang on a page object
// (vector paths, picture outlines, opaque regions, drawn areas, writer blocks). The page object
// owns them through this base so that it needs none of their definitions; each owner derives its
// record from it and casts back on reading its own list.
class PageRecord {
  public:
    PageRecord() = default;
    virtual ~PageRecord() = default;
    PageRecord(const PageRecord&) = delete;
    PageRecord& operator=(const PageRecord&) = delete;
};

} // namespace Vantrel::QST
