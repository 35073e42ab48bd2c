/*
 * Opens a file as a ZIP archive, either to unpack it or to tell whether it is XPS at all.
 * UnpackXpsPackage copies the document's limits into the reader before Open and turns a failed
 * step into a C_XPS_Exception. IsXpsPackage answers false instead, and goes from cheap to costly
 * tests: the first bytes, the entry names, then the text of the root relationships.
 */
#include "sources/xps/UnpackXpsPackage.h"

#include "platform/zip/ZipReader.h"
#include "sources/xps/C_XPS_ConversionSource.h"
#include "sources/xps/C_XPS_Exception.h"
#include "sources/xps/XpsText.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace Vantrel::QST {

void UnpackXpsPackage(const std::filesystem::path& file,
                      const std::filesystem::path& target,
                      const S_XPS_Limits& limits) {
    namespace Zip = Platform::Zip;
    Zip::ZipLimits zipLimits;
    zipLimits.maxEntries = limits.maxEntries;
    zipLimits.maxEntryBytes = limits.maxEntryBytes;
    zipLimits.maxTotalBytes = limits.maxTotalBytes;
    Zip::ZipReader reader;
    if (const Zip::ZipResult opened = reader.Open(file, zipLimits); !opened) {
        throw C_XPS_Exception("C_XPS_UnPacking failed: " + opened.message);
    }
    if (reader.Entries().empty()) {
        throw C_XPS_Exception("C_XPS_UnPacking failed: the package has no entries");
    }
    if (const Zip::ZipResult extracted = reader.ExtractTo(target); !extracted) {
        throw C_XPS_Exception("C_XPS_UnPacking failed: " + extracted.message);
    }
}

bool IsXpsPackage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> head{};
    // A file shorter than four bytes fails the read, so head is only judged when full.
    if (!in.read(head.data(), head.size()) ||
        !LooksLikeZip(std::span(reinterpret_cast<const std::uint8_t*>(head.data()), head.size()))) {
        return false;
    }
    namespace Zip = Platform::Zip;
    Zip::ZipReader reader;
    if (!reader.Open(file)) {
        return false;
    }
    for (const Zip::ZipEntryInfo& entry : reader.Entries()) {
        const std::size_t dot = entry.name.rfind('.');
        // A name without a dot must be ruled out first, since substr throws at npos; "Doc.FDSEQ"
        // passes whatever its case.
        if (!entry.isDirectory && dot != std::string::npos &&
            EqualsIgnoringCase(std::string_view(entry.name).substr(dot), ".fdseq")) {
            return true;
        }
    }
    // A sequence part under another name is found through the package's relationships.
    const Zip::ZipEntryInfo* rels = reader.FindCaseless("_rels/.rels");
    std::string text;
    constexpr std::uint64_t kMaxRelsBytes = 1U << 20U;
    // The size is tested before the entry is read, so relationships of 1 MiB (1,048,576 bytes) or
    // more are not read and the answer is false.
    return rels != nullptr && rels->size < kMaxRelsBytes && reader.ReadEntry(rels->name, text) &&
           text.find("/fixedrepresentation") != std::string::npos;
}

} // namespace Vantrel::QST
