#pragma once

// The C library's heap set for programs that draw page after page: memory freed by one page is
// kept for the next instead of going back to the system and faulting in again (a page's
// operator list, items and tables are allocated and freed anew on every page; left to its
// defaults the heap hands large blocks back and maps them again, a tenth of the text time of a
// long document). Blocks up to 32 MB come from the heap, and its top is given back only beyond
// 256 MB free. The peak stays the work's own: what is kept is reused, not added to. Called
// once, by a program's main, before the work starts.
namespace Vantrel::Common {

void KeepFreedHeapForReuse();

} // namespace Vantrel::Common
