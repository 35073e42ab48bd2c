/*
 * Builds a ZIP archive with minizip in a temporary file and moves it over the target once it is
 * complete. The constructor creates the file and opens the archive on its descriptor, AddEntry
 * compresses or stores one entry at a time, and Finish closes the archive before committing the
 * file. These steps share the status and the archive pointer: a failure records a message and
 * drops the archive, and later calls check the status first, then whether an archive is left.
 */
#include "platform/zip/ZipWriter.h"

#include "platform/files/TemporaryFile.h"
#include "platform/zip/FdFileFunctions.h"

#include <cstring>
#include <limits>
#include <minizip/zip.h>
#include <string>
#include <sys/stat.h>
#include <zlib.h>

namespace Vantrel::Platform::Zip {

namespace {

// 1980-01-01 00:00:00 in MS-DOS form (the format's earliest date): year 0, month 1, day 1.
constexpr uLong kFixedDosDate = (1UL << 21) | (1UL << 16);
// "Version made by": Unix host (3), format version 2.0, so readers take the mode bits below.
constexpr uLong kVersionMadeBy = (3UL << 8) | 20;
// The Unix mode sits in the upper 16 bits of the external attributes. S_IFREG | 0644 is 33188 in
// decimal, the number Python reports in the writer's test.
constexpr uLong kRegularFileAttributes = static_cast<uLong>(S_IFREG | 0644) << 16;
// General purpose flag bit 11: the name is UTF-8.
constexpr uLong kUtf8NameFlag = 1UL << 11;
// Entries this large need ZIP64 sizes; deflate may grow incompressible data a little.
constexpr std::size_t kZip64Threshold = 0xF0000000U;
// zipWriteInFileInZip takes an unsigned int length.
constexpr std::size_t kWriteChunk = std::size_t{1} << 24;

// Closes a handle that is dropped without Finish. The result is lost here, so Finish calls
// zipClose itself.
struct ZipClose {
    void operator()(zipFile file) const noexcept { zipClose(file, nullptr); }
};
using ZipHandle = std::unique_ptr<std::remove_pointer_t<zipFile>, ZipClose>;

// An errno kept in the stream wins, as it tells more than minizip's general code.
std::string MinizipError(int code, const FdStream& stream) {
    if (stream.lastErrno != 0) {
        return std::strerror(stream.lastErrno);
    }
    switch (code) {
    case ZIP_PARAMERROR:
        return "invalid parameter";
    case ZIP_BADZIPFILE:
        return "entry too large for its header";
    case ZIP_INTERNALERROR:
        return "internal error";
    default:
        return "error " + std::to_string(code);
    }
}

} // namespace

// The temporary file, minizip's I/O state over its descriptor and the open archive, in the
// order they must be torn down (the handle first).
struct ZipWriter::Archive {
    // Members are destroyed in reverse order of declaration, so moving these lines would change
    // the teardown.
    std::unique_ptr<Files::TemporaryFile> file;
    FdStream stream;
    ZipHandle zip;
};

ZipWriter::ZipWriter(const std::filesystem::path& target) : target(target) {
    std::error_code error;
    auto file = Files::TemporaryFile::CreateBeside(target, error);
    if (!file) {
        status.message =
            "Cannot create a temporary file beside " + target.string() + ": " + error.message();
        return;
    }
    // On the heap the stream keeps its address when the writer is moved; minizip's I/O functions
    // are made from that object.
    archive = std::make_unique<Archive>();
    archive->file = std::move(file);
    archive->stream.fd = archive->file->Fd();
    zlib_filefunc64_def functions = FdFileFunctions(archive->stream);
    archive->zip.reset(
        zipOpen2_64(archive->file->Path().c_str(), APPEND_STATUS_CREATE, nullptr, &functions));
    // There is no return code to report, so ZIP_ERRNO stands in; it shows only when the stream
    // holds no errno.
    if (!archive->zip) {
        Abandon("Cannot start the archive " + target.string() + ": " +
                MinizipError(ZIP_ERRNO, archive->stream));
    }
}

// Defaulted here because destroying the unique_ptr needs the complete Archive, which the header
// only declares.
ZipWriter::~ZipWriter() = default;
ZipWriter::ZipWriter(ZipWriter&&) noexcept = default;
ZipWriter& ZipWriter::operator=(ZipWriter&&) noexcept = default;

ZipResult ZipWriter::Abandon(std::string message) {
    // Keeps the first message, as later failures tend to be its consequences.
    if (status) {
        status.message = std::move(message);
    }
    archive.reset(); // closes the handle, removes the temporary file
    return status;
}

ZipResult ZipWriter::AddEntry(std::string_view name, std::string_view bytes, ZipMethod method) {
    if (!status) {
        return status;
    }
    // A good status without an archive means Finish has succeeded. The misuse is recorded as a
    // failure; the saved target is not touched.
    if (!archive) {
        return Abandon("The archive " + target.string() + " is already finished");
    }
    // minizip needs a terminated string, which a string_view does not promise.
    const std::string entry(name);
    if (!IsSafeEntryName(name)) {
        return Abandon("Unsafe entry name \"" + entry + "\" for " + target.string());
    }
    if (names.contains(name)) {
        return Abandon("Duplicate entry \"" + entry + "\" in " + target.string());
    }
    zip_fileinfo info{};
    info.dosDate = kFixedDosDate;
    info.external_fa = kRegularFileAttributes;
    const int zipMethod = method == ZipMethod::Store ? 0 : Z_DEFLATED;
    const int level = method == ZipMethod::Store ? 0 : Z_DEFAULT_COMPRESSION;
    const int zip64 = bytes.size() >= kZip64Threshold ? 1 : 0;
    // Negative window bits give raw deflate data without a zlib header, as ZIP requires.
    int code = zipOpenNewFileInZip4_64(
        archive->zip.get(), entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, zipMethod, level,
        0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, kVersionMadeBy, kUtf8NameFlag, zip64);
    // Feeds the data in pieces of at most 16 MiB: 40 MiB goes as 16, 16 and 8. An empty entry
    // skips the loop but is still opened and closed.
    while (code == ZIP_OK && !bytes.empty()) {
        const std::size_t chunk = std::min(bytes.size(), kWriteChunk);
        code = zipWriteInFileInZip(archive->zip.get(), bytes.data(), static_cast<unsigned>(chunk));
        bytes.remove_prefix(chunk);
    }
    if (code == ZIP_OK) {
        code = zipCloseFileInZip(archive->zip.get());
    }
    if (code != ZIP_OK) {
        return Abandon("Cannot write the entry \"" + entry + "\" to " + target.string() + ": " +
                       MinizipError(code, archive->stream));
    }
    names.insert(entry);
    return {};
}

ZipResult ZipWriter::Finish() {
    if (!status) {
        return status;
    }
    if (!archive) {
        return Abandon("The archive " + target.string() + " is already finished");
    }
    // release() keeps the deleter from closing the handle a second time. Closing writes the
    // central directory, so it must come before the commit.
    const int code = zipClose(archive->zip.release(), nullptr);
    if (code != ZIP_OK) {
        return Abandon("Cannot finish the archive " + target.string() + ": " +
                       MinizipError(code, archive->stream));
    }
    if (const std::error_code error = archive->file->CommitTo(target)) {
        return Abandon("Cannot save the archive " + target.string() + ": " + error.message());
    }
    // A null archive marks the writer as finished.
    archive.reset();
    return {};
}

} // namespace Vantrel::Platform::Zip
