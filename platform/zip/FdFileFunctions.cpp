/*
 * Lets minizip read and write through a descriptor that is already open. The table carries the
 * address of the stream state; Open hands that address back as the stream, and the later callbacks
 * get the descriptor and the error slot from it. Failed system calls leave their errno in the
 * state, where Error reports it to minizip and the owner can read it afterwards.
 */
#include "platform/zip/FdFileFunctions.h"

#include <cerrno>
#include <limits>
#include <sys/types.h>
#include <unistd.h>

namespace Vantrel::Platform::Zip {

namespace {

FdStream& StreamOf(voidpf stream) {
    return *static_cast<FdStream*>(stream);
}

// Keeps the first error, since later ones are often just its consequences. EIO stands in when a
// call failed without setting errno, so that a failure is never stored as 0.
void NoteError(FdStream& stream) {
    if (stream.lastErrno == 0) {
        stream.lastErrno = errno != 0 ? errno : EIO;
    }
}

// Opens nothing: a non-null result tells minizip that the stream is ready.
voidpf Open(voidpf opaque, const void* /*filename*/, int /*mode*/) {
    return opaque;
}

uLong Read(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
    FdStream& fd = StreamOf(stream);
    auto* out = static_cast<char*>(buffer);
    uLong done = 0;
    // One read may return less than asked, say 1000 of 4096 bytes; the loop then asks for the
    // other 3096, so a short count means end of file or an error.
    while (done < size) {
        const ssize_t got = ::read(fd.fd, out + done, size - done);
        // A signal interrupted the call before any data moved, so it is simply repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            NoteError(fd);
            break;
        }
        if (got == 0) {
            break; // end of file: minizip sees the short count
        }
        done += static_cast<uLong>(got);
    }
    return done;
}

uLong Write(voidpf /*opaque*/, voidpf stream, const void* buffer, uLong size) {
    FdStream& fd = StreamOf(stream);
    const auto* in = static_cast<const char*>(buffer);
    uLong done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd.fd, in + done, size - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure here, unlike in Read: without progress the loop would never
        // end.
        if (put <= 0) {
            NoteError(fd);
            break;
        }
        done += static_cast<uLong>(put);
    }
    return done;
}

ZPOS64_T Tell(voidpf /*opaque*/, voidpf stream) {
    FdStream& fd = StreamOf(stream);
    const off_t at = ::lseek(fd.fd, 0, SEEK_CUR);
    if (at < 0) {
        NoteError(fd);
        return static_cast<ZPOS64_T>(-1);
    }
    return static_cast<ZPOS64_T>(at);
}

long Seek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
    FdStream& fd = StreamOf(stream);
    // An origin other than the two tested below counts from the start of the file.
    int whence = SEEK_SET;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        whence = SEEK_CUR;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        whence = SEEK_END;
    }
    // minizip passes offsets from the file, which can be anything: keep them in off_t's range.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<off_t>::max())) {
        return -1;
    }
    if (::lseek(fd.fd, static_cast<off_t>(offset), whence) < 0) {
        NoteError(fd);
        return -1;
    }
    // Success is 0 and not the new position, which minizip asks for through Tell.
    return 0;
}

int Close(voidpf /*opaque*/, voidpf /*stream*/) {
    return 0;
}

int Error(voidpf /*opaque*/, voidpf stream) {
    // The noted error is not cleared here, so after one failure each later query reports it too.
    return StreamOf(stream).lastErrno;
}

} // namespace

zlib_filefunc64_def FdFileFunctions(FdStream& stream) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = Open;
    functions.zread_file = Read;
    functions.zwrite_file = Write;
    functions.ztell64_file = Tell;
    functions.zseek64_file = Seek;
    functions.zclose_file = Close;
    functions.zerror_file = Error;
    // The table stores the address, so the stream must stay in place for as long as the table is
    // in use.
    functions.opaque = &stream;
    return functions;
}

} // namespace Vantrel::Platform::Zip
