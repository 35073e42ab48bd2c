#pragma once

#include <minizip/ioapi.h>

namespace Vantrel::Platform::Zip {

// minizip's file functions over a descriptor we opened ourselves (exclusively, without
// following links), so minizip never opens a path on its own. The state must outlive the
// minizip handle; its close function leaves the descriptor to its owner. The functions are C
// callbacks and throw nothing. One thread.
struct FdStream {
    int fd = -1;
    int lastErrno = 0; // the first failed call's errno, 0 when none failed
};

// The table to give zipOpen2_64 / unzOpen2_64 (with the stream's address as the "path").
[[nodiscard]] zlib_filefunc64_def FdFileFunctions(FdStream& stream);

} // namespace Vantrel::Platform::Zip
