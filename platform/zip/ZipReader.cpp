/*
 * Lists a ZIP archive's entries through minizip, then inflates them into a string or into files
 * beneath a folder. Open fills `entries` and the parallel `positions`; ReadEntry and ExtractEntry
 * pass Inflate an index and a sink that stores the bytes. Inflate draws the data from minizip or,
 * for entries sized by a ZIP64 extra field, from InflateZip64, which reads the descriptor
 * directly. Both routes push their pieces through one lambda that applies the limits and adds to
 * `totalInflated`, which keeps growing across reads until the next Open. A default ZipResult is
 * success; one built from a message is failure.
 */
#include "platform/zip/ZipReader.h"

#include "platform/files/ScopedFd.h"
#include "platform/zip/FdFileFunctions.h"
#include "platform/zip/Zip64Extra.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <zlib.h>

namespace Vantrel::Platform::Zip {

namespace {

// Inflated bytes are handed on in pieces of this size, so no buffer follows a declared size.
constexpr unsigned kReadChunk = 1U << 16;
// "Version made by" host numbers whose external attributes carry a Unix mode in the high half.
constexpr uLong kUnixHost = 3;
constexpr uLong kDosDirectoryAttribute = 0x10;
constexpr uLong kEncryptedFlag = 1;
// A directory field that the ZIP64 extra field gives instead.
constexpr std::uint64_t kZip64Marker = 0xFFFFFFFFU;
constexpr std::uint32_t kDirectorySignature = 0x02014b50U;
// The fixed part of a directory record; the entry's name follows it, then the extra field.
constexpr std::size_t kDirectoryRecordBytes = 46;
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50U;
// The fixed part of a local header; the name, the extra field and then the entry's data follow it.
constexpr std::size_t kLocalHeaderBytes = 30;

// Builds the value from the last byte down, so the first byte ends up lowest: 50 4b 01 02 gives
// 0x02014b50. `count` must not exceed 4, or the high bytes are shifted out of the 32-bit result.
std::uint32_t Little(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

// Reads exactly `size` bytes at `offset`; false at the end of the file or on an error.
bool ReadAt(int fd, std::uint64_t offset, std::uint8_t* into, std::size_t size) {
    // pread may deliver less than was asked, so pointer, size and offset advance together until
    // nothing is left. An interrupted call is repeated from the same place, and a size of 0
    // succeeds without reading, as for an empty extra field.
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

struct UnzClose {
    void operator()(unzFile file) const noexcept { unzClose(file); }
};
using UnzHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, UnzClose>;

// Closes the entry minizip has open unless the caller closed it to see its CRC check.
class CurrentEntryGuard {
  public:
    explicit CurrentEntryGuard(unzFile file) : file(file) {}
    ~CurrentEntryGuard() {
        if (file != nullptr) {
            unzCloseCurrentFile(file);
        }
    }
    // A copy would close the same entry a second time.
    CurrentEntryGuard(const CurrentEntryGuard&) = delete;
    CurrentEntryGuard& operator=(const CurrentEntryGuard&) = delete;
    // Empties `file` before closing, so the destructor does nothing afterwards. minizip reports a
    // CRC mismatch through this return value, which the destructor has no way to pass on.
    int Close() { return unzCloseCurrentFile(std::exchange(file, nullptr)); }

  private:
    unzFile file;
};

std::string Quoted(std::string_view name) {
    return std::string("\"").append(name).append("\"");
}

// Takes minizip's and zlib's codes alike, since unzReadCurrentFile can return either. InflateZip64
// passes its own findings through here too, so both routes word the same damage the same way.
std::string UnzError(int code) {
    switch (code) {
    case UNZ_ERRNO:
        return "read error or truncated archive";
    case UNZ_BADZIPFILE:
        return "damaged archive";
    case UNZ_CRCERROR:
        return "CRC mismatch";
    case Z_DATA_ERROR:
        return "damaged compressed data";
    case Z_MEM_ERROR:
        return "out of memory";
    case Z_BUF_ERROR:
        return "truncated compressed data";
    default:
        return "error " + std::to_string(code);
    }
}

ZipEntryInfo MakeEntryInfo(std::string name, const unz_file_info64& info) {
    ZipEntryInfo entry;
    // The high byte of `version` is the host and the high half of `external_fa` its mode: 0x031E
    // gives host 3, and 0x41ED0000 gives mode 040755, a directory. For other hosts those high bits
    // are not read as a mode, so such an entry is never taken for a link.
    const bool unixHost = (info.version >> 8) == kUnixHost;
    const auto mode = static_cast<mode_t>(info.external_fa >> 16);
    entry.isLink = unixHost && S_ISLNK(mode);
    // A trailing "/" marks a directory whatever the host; the Unix mode or the DOS attribute bit
    // is consulted according to the host. `name` is read here, so it may be moved into the entry
    // only afterwards.
    entry.isDirectory = (!name.empty() && name.back() == '/') || (unixHost && S_ISDIR(mode)) ||
                        (!unixHost && (info.external_fa & kDosDirectoryAttribute) != 0);
    entry.size = info.uncompressed_size;
    entry.compressedSize = info.compressed_size;
    entry.name = std::move(name);
    return entry;
}

bool EqualsCaseless(std::string_view a, std::string_view b) {
    // Both ends are passed, so names of different length compare unequal instead of reading past
    // the shorter one. Folding covers A to Z only and does not depend on the locale; other bytes
    // must match exactly.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        return fold(x) == fold(y);
    });
}

// The name to check and create: a directory's trailing "/" dropped.
std::string_view PathName(const ZipEntryInfo& entry) {
    // With "a/" left whole, ExtractEntry would split at the slash and be left with an empty last
    // name to create. The view points into `entry.name`, so it must not outlive the entry.
    std::string_view name = entry.name;
    if (entry.isDirectory && !name.empty() && name.back() == '/') {
        name.remove_suffix(1);
    }
    return name;
}

// Belt and braces to IsSafeEntryName: the joined path, normalised, stays below the folder.
bool StaysInside(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path base = folder.lexically_normal();
    const std::filesystem::path joined = (folder / name).lexically_normal();
    const auto [baseEnd, joinedAt] =
        std::mismatch(base.begin(), base.end(), joined.begin(), joined.end());
    // The folder must be used up first and something must remain: "out" with "x/y" leaves "x",
    // while "out" with "../z" normalises to "z" and differs at once. A folder written "out/" ends
    // in an empty component, which counts as used up too.
    return (baseEnd == base.end() || baseEnd->empty()) && joinedAt != joined.end();
}

// Describes the errno of the call that just failed, so nothing that may set errno should come in
// between.
std::string Errno() {
    return std::strerror(errno);
}

// Opens (creating with 0700 when missing) the folder `name` inside `parent`, never through a
// link.
int OpenSubfolder(int parent, const std::string& name) {
    // An existing name is accepted because earlier entries often share the folder. What it really
    // is gets settled by the open below: O_DIRECTORY rejects a file and O_NOFOLLOW a link. The
    // caller owns the descriptor, and -1 leaves errno set for the message.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        return -1;
    }
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, std::string_view bytes) {
    // write may take only part of the bytes, so the written front is dropped and the rest tried
    // again. An empty piece, which inflate can produce, succeeds without a call.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The sizes and local header offset of the directory record at `offset`, with the fields its
// ZIP64 extra field gives; nullopt when the record or its ZIP64 field cannot be read.
std::optional<Zip64Fields> ReadZip64Record(int fd, std::uint64_t offset) {
    std::array<std::uint8_t, kDirectoryRecordBytes> record{};
    // The signature check stops a wrong offset from being read as a record with arbitrary lengths.
    if (!ReadAt(fd, offset, record.data(), record.size()) ||
        Little(record.data(), 4) != kDirectorySignature) {
        return std::nullopt;
    }
    // Zip64Fields starts with the uncompressed size, but the record stores the compressed size
    // first, at 20, and the uncompressed one at 24; hence the crossed order.
    Zip64Fields fields{Little(record.data() + 24, 4), Little(record.data() + 20, 4),
                       Little(record.data() + 42, 4)};
    const std::uint32_t nameLength = Little(record.data() + 28, 2);
    // The length is a 16-bit number, so the buffer is at most 65535 bytes whatever the archive
    // says.
    std::vector<std::uint8_t> extra(Little(record.data() + 30, 2));
    if (!ReadAt(fd, offset + kDirectoryRecordBytes + nameLength, extra.data(), extra.size()) ||
        !ApplyZip64Extra(extra, fields)) {
        return std::nullopt;
    }
    return fields;
}

} // namespace

// The descriptor, minizip's I/O state over it and the open archive, torn down handle first.
struct ZipReader::Archive {
    // The parameter hides the member of the same name, so `stream.fd` receives the plain
    // descriptor number while the member `fd` holds the ScopedFd. Members are destroyed in reverse
    // order: `zip` must stay declared after `stream` and `fd`, which closing it may still use.
    explicit Archive(int fd) : fd(fd) { stream.fd = fd; }
    Files::ScopedFd fd;
    FdStream stream;
    UnzHandle zip;
    std::filesystem::path file;
};

// These are defined here because unique_ptr needs the complete Archive to destroy it, and the
// header only declares that type. A moved-from reader has a null `archive`, which ReadEntry and
// ExtractTo test for.
ZipReader::ZipReader() = default;
ZipReader::~ZipReader() = default;
ZipReader::ZipReader(ZipReader&&) noexcept = default;
ZipReader& ZipReader::operator=(ZipReader&&) noexcept = default;

ZipResult ZipReader::Open(const std::filesystem::path& file, const ZipLimits& newLimits) {
    // The old state goes first and the new one is built in locals, so every early return below
    // leaves the reader empty. The inflated total starts again at 0 for the new archive.
    archive.reset();
    entries.clear();
    positions.clear();
    totalInflated = 0;
    limits = newLimits;
    const std::string where = file.string();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {"Cannot open the archive " + where + ": " + Errno()};
    }
    // From here the Archive owns the descriptor, so the returns below need no close. It lives on
    // the heap, so the address of `stream` given to minizip's callbacks stays the same when the
    // reader is moved.
    auto opened = std::make_unique<Archive>(fd);
    opened->file = file;
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the answer concerns the very file
    // that is read afterwards.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return {"The archive " + where + " is not a regular file"};
    }
    zlib_filefunc64_def functions = FdFileFunctions(opened->stream);
    opened->zip.reset(unzOpen2_64(where.c_str(), &functions));
    if (!opened->zip) {
        return {"The file " + where + " is not a ZIP archive, or it is damaged or truncated"};
    }
    unz_global_info64 global{};
    if (const int code = unzGetGlobalInfo64(opened->zip.get(), &global); code != UNZ_OK) {
        return {"Cannot read the directory of " + where + ": " + UnzError(code)};
    }
    if (global.number_entry > limits.maxEntries) {
        return {"The archive " + where + " has " + std::to_string(global.number_entry) +
                " entries, more than the limit of " + std::to_string(limits.maxEntries)};
    }
    std::vector<ZipEntryInfo> listed;
    std::vector<EntryPosition> listedAt;
    int code = unzGoToFirstFile(opened->zip.get());
    while (code == UNZ_OK) {
        // The entries actually met are counted as well, so the limit does not rest on the count
        // the archive states about itself.
        if (listed.size() >= limits.maxEntries) {
            return {"The archive " + where + " has more entries than the limit of " +
                    std::to_string(limits.maxEntries)};
        }
        // The first call, without buffers, only learns the length of the name; the second fills a
        // string of exactly that size.
        unz_file_info64 info{};
        code =
            unzGetCurrentFileInfo64(opened->zip.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (code != UNZ_OK) {
            break;
        }
        std::string name(info.size_filename, '\0');
        unz64_file_pos at{};
        code = unzGetCurrentFileInfo64(opened->zip.get(), &info, name.data(),
                                       static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0);
        if (code == UNZ_OK) {
            code = unzGetFilePos64(opened->zip.get(), &at);
        }
        if (code != UNZ_OK) {
            break;
        }
        // Remembers where the directory record lies, so that Inflate can jump back to it without
        // searching by name. `zip64` stays false unless the block below sets it, which leaves the
        // entry to minizip.
        EntryPosition position{at.pos_in_zip_directory, at.num_of_file};
        if (info.uncompressed_size == kZip64Marker || info.compressed_size == kZip64Marker) {
            // minizip keeps the directory's markers: the entry's sizes and place come from its
            // ZIP64 extra field, read from the directory record itself.
            if (const auto wide = ReadZip64Record(opened->fd.Get(), at.pos_in_zip_directory)) {
                info.uncompressed_size = wide->uncompressedSize;
                info.compressed_size = wide->compressedSize;
                position.zip64 = true;
                position.localHeaderOffset = wide->localHeaderOffset;
                position.crc = static_cast<std::uint32_t>(info.crc);
            }
        }
        listed.push_back(MakeEntryInfo(std::move(name), info));
        listedAt.push_back(position);
        code = unzGoToNextFile(opened->zip.get());
    }
    // Reaching the end of the list is the one good way out of the loop; a failed call inside it
    // breaks with its own code, which is reported here.
    if (code != UNZ_END_OF_LIST_OF_FILE) {
        return {"Cannot read the directory of " + where + " after entry " +
                std::to_string(listed.size()) + ": " + UnzError(code)};
    }
    // The three are replaced together, after the last possible error, so `positions[i]` belongs to
    // `entries[i]`.
    archive = std::move(opened);
    entries = std::move(listed);
    positions = std::move(listedAt);
    return {};
}

const ZipEntryInfo*
ZipReader::FindIndex(std::string_view name, bool caseless, std::size_t& index) const {
    // Searches in directory order, so the first of several equal names wins. `index` is written
    // only on a match, and the pointer leads into `entries`, so it is good until the next Open.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (caseless ? EqualsCaseless(entries[i].name, name) : entries[i].name == name) {
            index = i;
            return &entries[i];
        }
    }
    return nullptr;
}

const ZipEntryInfo* ZipReader::Find(std::string_view name) const {
    std::size_t index = 0;
    return FindIndex(name, false, index);
}

const ZipEntryInfo* ZipReader::FindCaseless(std::string_view name) const {
    std::size_t index = 0;
    return FindIndex(name, true, index);
}

// `sink` takes a string_view and returns a ZipResult; a failure from it stops the reading and is
// returned as it is. The view covers a buffer that is reused for the next piece, so the sink must
// copy what it keeps. An archive must be open.
template <typename Sink> ZipResult ZipReader::Inflate(std::size_t index, Sink&& sink) const {
    const ZipEntryInfo& entry = entries.at(index);
    const std::string name = Quoted(entry.name);
    if (entry.isLink || entry.isDirectory) {
        return {"The entry " + name + " is not a file"};
    }
    // Refuses by the declared size before any data is inflated: 4194304 declared bytes against a
    // limit of 1048576 end here. A declaration that is too low passes, and is caught by the count
    // in `take`.
    if (entry.size > limits.maxEntryBytes) {
        return {"The entry " + name + " declares " + std::to_string(entry.size) +
                " bytes, more than the limit of " + std::to_string(limits.maxEntryBytes)};
    }
    unzFile zip = archive->zip.get();
    unz64_file_pos at{positions[index].offsetInDirectory, positions[index].index};
    // Flags and method are read afresh because ZipEntryInfo is not given them. Sizes are taken
    // from `entry`, since for a ZIP64 entry this record may still show the markers.
    unz_file_info64 info{};
    int code = unzGoToFilePos64(zip, &at);
    if (code == UNZ_OK) {
        code = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    }
    if (code != UNZ_OK) {
        return {"Cannot find the entry " + name + ": " + UnzError(code)};
    }
    if ((info.flag & kEncryptedFlag) != 0) {
        return {"The entry " + name + " is encrypted"};
    }
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
        return {"The entry " + name + " uses compression method " +
                std::to_string(info.compression_method) + ", not stored or deflated"};
    }
    std::uint64_t produced = 0;
    // Every inflated piece passes the limits before the sink sees it.
    const auto take = [&](std::string_view bytes) -> ZipResult {
        // Counts the piece before judging it, so the one that crosses the limit never reaches the
        // sink. With a limit of 100000 and pieces of 65536, the second brings the count to 131072
        // and is refused.
        produced += bytes.size();
        if (produced > limits.maxEntryBytes) {
            return {"The entry " + name + " inflates past the limit of " +
                    std::to_string(limits.maxEntryBytes) + " bytes"};
        }
        if (totalInflated + bytes.size() > limits.maxTotalBytes) {
            return {"Reading the entry " + name + " takes the archive past the limit of " +
                    std::to_string(limits.maxTotalBytes) + " inflated bytes"};
        }
        // Bytes stay counted even when the entry fails later on, so repeated attempts at a damaged
        // entry also use up the archive's total.
        totalInflated += bytes.size();
        return sink(bytes);
    };
    // InflateZip64 checks the CRC itself, whereas the other branch gets it from minizip on
    // closing. The length check after both branches is shared.
    if (positions[index].zip64) {
        if (ZipResult result = InflateZip64(index, info.compression_method, take); !result) {
            return result;
        }
    } else {
        if ((code = unzOpenCurrentFile(zip)) != UNZ_OK) {
            return {"Cannot open the entry " + name + ": " + UnzError(code)};
        }
        // Created only once the entry is open; it closes the entry on each early return in the
        // loop.
        CurrentEntryGuard guard(zip);
        std::array<char, kReadChunk> buffer{};
        while (true) {
            const int got = unzReadCurrentFile(zip, buffer.data(), kReadChunk);
            if (got < 0) {
                return {"Cannot read the entry " + name + ": " + UnzError(got)};
            }
            if (got == 0) {
                break;
            }
            if (ZipResult result =
                    take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
                !result) {
                return result;
            }
        }
        // Closed by hand at the end of the data because this is where minizip gives its verdict on
        // the CRC; leaving it to the destructor would lose the result.
        if ((code = guard.Close()) != UNZ_OK) {
            return {"The entry " + name + " is damaged: " + UnzError(code)};
        }
    }
    // Catches an entry that inflates to fewer or more bytes than declared while staying within the
    // limits.
    if (produced != entry.size) {
        return {"The entry " + name + " holds " + std::to_string(produced) + " bytes, not the " +
                std::to_string(entry.size) + " it declares"};
    }
    return {};
}

template <typename Take>
ZipResult ZipReader::InflateZip64(std::size_t index, std::uint64_t method, Take&& take) const {
    const ZipEntryInfo& entry = entries[index];
    const EntryPosition& position = positions[index];
    const std::string name = Quoted(entry.name);
    const int fd = archive->fd.Get();
    std::array<std::uint8_t, kLocalHeaderBytes> header{};
    if (!ReadAt(fd, position.localHeaderOffset, header.data(), header.size()) ||
        Little(header.data(), 4) != kLocalHeaderSignature) {
        return {"The entry " + name + " has no local header where the directory places it"};
    }
    // The lengths come from the local header, as its extra field can differ from the directory's.
    // A header at 0 with a 10-byte name and no extra field puts the data at 0 + 30 + 10 + 0 = 40.
    std::uint64_t at = position.localHeaderOffset + kLocalHeaderBytes +
                       Little(header.data() + 26, 2) + Little(header.data() + 28, 2);
    std::uint64_t left = entry.compressedSize;
    z_stream stream{};
    // The negative window size selects raw deflate data, which is how ZIP stores it, without a
    // zlib header and trailer.
    if (method == Z_DEFLATED && inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return {"Cannot open the entry " + name + ": out of memory"};
    }
    // Releases zlib's state on every return below. `active` is false for stored entries, whose
    // stream was never initialised.
    struct InflateEnd {
        z_stream* stream;
        bool active;
        ~InflateEnd() {
            if (active) {
                inflateEnd(stream);
            }
        }
    } end{&stream, method == Z_DEFLATED};
    std::vector<std::uint8_t> input(kReadChunk);
    std::vector<std::uint8_t> output(kReadChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    bool finished = false;
    while (!finished) {
        // Reads no further than the compressed size: 150000 bytes come as 65536, 65536 and 18928.
        // A stored entry ends when nothing is left, a deflated one when its stream says so.
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, kReadChunk));
        if (piece == 0 && method != Z_DEFLATED) {
            break;
        }
        if (piece > 0 && !ReadAt(fd, at, input.data(), piece)) {
            return {"Cannot read the entry " + name + ": read error or truncated archive"};
        }
        at += piece;
        left -= piece;
        if (method != Z_DEFLATED) {
            crc = crc32(crc, input.data(), static_cast<uInt>(piece));
            if (ZipResult result =
                    take(std::string_view(reinterpret_cast<const char*>(input.data()), piece));
                !result) {
                return result;
            }
            continue;
        }
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(piece);
        // One piece of input can inflate to many buffers of output, so inflate is called again
        // while it fills the buffer completely. A buffer with room to spare means that this input
        // is used up.
        do {
            stream.next_out = output.data();
            stream.avail_out = static_cast<uInt>(output.size());
            const int status = inflate(&stream, Z_NO_FLUSH);
            // When output and input run out together, the extra call makes no progress and returns
            // Z_BUF_ERROR. That is harmless while pieces still arrive; with an empty piece it
            // means the data stops too early.
            if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && piece > 0)) {
                return {"The entry " + name + " is damaged: " + UnzError(status)};
            }
            const std::size_t made = output.size() - stream.avail_out;
            crc = crc32(crc, output.data(), static_cast<uInt>(made));
            if (ZipResult result =
                    take(std::string_view(reinterpret_cast<const char*>(output.data()), made));
                !result) {
                return result;
            }
            finished = status == Z_STREAM_END;
        } while (!finished && stream.avail_out == 0);
        // The compressed bytes are used up without an end of stream, so another round could only
        // repeat this one.
        if (!finished && piece == 0) {
            return {"The entry " + name + " is damaged: " + UnzError(Z_BUF_ERROR)};
        }
    }
    // The CRC covers the inflated bytes and is compared with the directory's value. uLong may be
    // wider than 32 bits, hence the cast.
    if (static_cast<std::uint32_t>(crc) != position.crc) {
        return {"The entry " + name + " is damaged: " + UnzError(UNZ_CRCERROR)};
    }
    return {};
}

ZipResult ZipReader::ReadEntry(std::string_view name, std::string& out) const {
    out.clear();
    std::size_t index = 0;
    // A reader without an archive answers like one that lacks the name; Inflate would dereference
    // `archive`.
    if (!archive || FindIndex(name, false, index) == nullptr) {
        return {"The archive has no entry " + Quoted(name)};
    }
    // Reserve no more than a chunk's worth ahead of the data: the declared size is input.
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entries[index].size, kReadChunk)));
    ZipResult result = Inflate(index, [&out](std::string_view bytes) {
        out.append(bytes);
        return ZipResult{};
    });
    // Pieces taken before the failure are dropped, so a caller sees the whole content or an empty
    // string.
    if (!result) {
        out.clear();
    }
    return result;
}

ZipResult ZipReader::ExtractTo(const std::filesystem::path& folder) const {
    if (!archive) {
        return {"No archive is open"};
    }
    // This pass covers all entries before the folder is made, so one bad name at the end of the
    // archive leaves nothing on disk.
    for (const ZipEntryInfo& entry : entries) {
        if (entry.isLink) {
            return {"The entry " + Quoted(entry.name) + " is a link"};
        }
        if (!IsSafeEntryName(PathName(entry)) || !StaysInside(folder, PathName(entry))) {
            return {"The entry name " + Quoted(entry.name) + " is unsafe"};
        }
    }
    // Creates the last component only, so the parent must exist. An existing name is accepted
    // here, and the open below fails if it is not a folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return {"Cannot create the folder " + folder.string() + ": " + Errno()};
    }
    const Files::ScopedFd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.Get() < 0) {
        return {"Cannot open the folder " + folder.string() + ": " + Errno()};
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (ZipResult result = ExtractEntry(root.Get(), i); !result) {
            return result;
        }
    }
    return {};
}

ZipResult ZipReader::ExtractEntry(int root, std::size_t index) const {
    const ZipEntryInfo& entry = entries[index];
    const std::string_view path = PathName(entry);
    const std::string name = Quoted(entry.name);
    // Walk the folders one at a time from the root, never through a link.
    std::unique_ptr<Files::ScopedFd> parent;
    // `at` is a borrowed number, first the root's and then that of `parent`. For "a/b/c.txt" the
    // loop opens "a", then "b" inside it, and leaves "c.txt" as the last name.
    int at = root;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', start)) {
        auto next = std::make_unique<Files::ScopedFd>(
            OpenSubfolder(at, std::string(path.substr(start, slash - start))));
        if (next->Get() < 0) {
            return {"Cannot create the folder for the entry " + name + ": " + Errno()};
        }
        // The new folder is already open relative to the old one, so the old descriptor can be let
        // go now; replacing `parent` any earlier would pull `at` from under OpenSubfolder.
        parent = std::move(next);
        at = parent->Get();
        start = slash + 1;
    }
    const std::string leaf(path.substr(start));
    // Goes through the same helper as the walk, so a directory entry listed after its own files
    // finds the folder present and succeeds.
    if (entry.isDirectory) {
        const Files::ScopedFd made(OpenSubfolder(at, leaf));
        return made.Get() >= 0 ? ZipResult{}
                               : ZipResult{"Cannot create the folder " + name + ": " + Errno()};
    }
    // O_EXCL makes a second entry of the same name, or a file already there, an error instead of
    // an overwrite. That return comes before the unlink below, so the existing file is kept.
    const Files::ScopedFd out(
        ::openat(at, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.Get() < 0) {
        return {"Cannot create the file for the entry " + name + ": " + Errno()};
    }
    ZipResult result = Inflate(index, [&](std::string_view bytes) {
        return WriteAll(out.Get(), bytes)
                   ? ZipResult{}
                   : ZipResult{"Cannot write the file for the entry " + name + ": " + Errno()};
    });
    // Removes the partly written file. The exclusive open succeeded, so the name was created by
    // this call; files from earlier entries are left alone.
    if (!result) {
        ::unlinkat(at, leaf.c_str(), 0);
    }
    return result;
}

} // namespace Vantrel::Platform::Zip
