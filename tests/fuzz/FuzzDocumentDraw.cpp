// Opens arbitrary bytes as a viewer opens a file, through the document object: by content a
// PDF file, an XPS package or a raster image. Then, for the first pages, what a viewer asks of
// a page it shows: its size, the page drawn on pixels (small, with a cancel poll that lets the
// drawing run), its words with a hit test at the page's centre and over its whole area, and
// its links; and the outline. The input never touches the disk: it is handed over as a memory
// file (memfd) named by its /proc path.
#include "sources/document/C_Document.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The pages of one input looked at: enough for the lazy page tree's second read.
constexpr std::int32_t kMaxPages = 2;
// The drawing's longer side in pixels, at most; a page too large for the smallest scale the
// document object takes is not drawn.
constexpr double kMaxSidePixels = 256;
constexpr double kMinScale = 0.01;

// The input as a memory file; closed with the object.
class MemoryFile {
  public:
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : fd(::memfd_create("fuzz-input", MFD_CLOEXEC)) {
        std::size_t written = 0;
        while (fd >= 0 && written < size) {
            const ssize_t n = ::write(fd, data + written, size - written);
            if (n <= 0) {
                Close();
                return;
            }
            written += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { Close(); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    [[nodiscard]] bool Ok() const { return fd >= 0; }
    [[nodiscard]] std::string Path() const { return "/proc/self/fd/" + std::to_string(fd); }

  private:
    void Close() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    int fd;
};

void LookAtPage(Vantrel::QST::C_Document& document, std::int32_t pageNumber) {
    using namespace Vantrel::QST;
    const std::optional<S_DocumentPageSize> size = document.PageSize(pageNumber);
    if (size && size->widthPt > 0 && size->heightPt > 0) {
        const double longer = std::max(size->widthPt, size->heightPt);
        const double scale = std::min(1.0, kMaxSidePixels / longer);
        if (scale >= kMinScale) {
            int polls = 0;
            (void)document.DrawPage(pageNumber, scale, [&polls] { return ++polls < 0; });
        }
    }
    const double width = size ? size->widthPt : 0;
    const double height = size ? size->heightPt : 0;
    (void)document.WordAt(pageNumber, {width / 2, height / 2});
    (void)document.WordsIn(pageNumber, {0, 0, width, height});
    (void)document.Links(pageNumber);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const MemoryFile file(data, size);
    if (!file.Ok()) {
        return 0;
    }
    std::unique_ptr<Vantrel::QST::C_Document> document;
    try {
        document = Vantrel::QST::C_Document::Open(file.Path());
    } catch (const std::exception&) {
        return 0; // a clean refusal is a correct answer for hostile input
    }
    const std::int32_t pages = std::min(document->PageCount(), kMaxPages);
    for (std::int32_t n = 1; n <= pages; ++n) {
        try {
            LookAtPage(*document, n);
        } catch (const std::exception&) {
            // A page that cannot be read fails alone; the document stays usable.
        }
    }
    try {
        (void)document->Outline();
    } catch (const std::exception&) {
    }
    return 0;
}
