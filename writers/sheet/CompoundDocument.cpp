/*
 * Lays one byte stream out as a complete compound document in a single memory buffer. Sizes come
 * first: the stream's sectors and one directory sector fix how many allocation-table and list
 * sectors are needed, and their total fixes the buffer's length. After the header the sectors
 * follow in the order stream, directory, table, list, so each start is a plain sum. The helpers
 * write little-endian numbers at fixed offsets into the zero-filled buffer, and bytes that nothing
 * writes stay zero. The header has to be written before the table's sector numbers, because it
 * first marks all its slots free.
 */
#include "writers/sheet/CompoundDocument.h"

#include <array>
#include <vector>

namespace Vantrel::QST {

namespace {

constexpr std::size_t kSectorBytes = 512;
constexpr std::size_t kMiniStreamCutoff = 4096;
// The slots begin at byte 76 and fill the header sector exactly: 76 + 4 * 109 = 512.
constexpr std::size_t kHeaderSectorList = 109;
constexpr std::size_t kEntriesPerTableSector = kSectorBytes / 4;
constexpr std::size_t kEntriesPerListSector = kEntriesPerTableSector - 1; // last: next sector
constexpr std::size_t kDirectoryEntryBytes = 128;

// The top values of the 32-bit range are markers, not sector numbers. The limit on the stream's
// size keeps real sector numbers far below them.
constexpr std::uint32_t kFreeSector = 0xFFFFFFFFU;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFEU;
constexpr std::uint32_t kTableSector = 0xFFFFFFFDU;
constexpr std::uint32_t kListSector = 0xFFFFFFFCU;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFFU;

// Writes the low byte first, whatever the host's byte order. Nothing is appended, so the buffer
// must already reach past at + 1.
void Put16(std::string& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Rounds up, so a partly filled sector counts as a whole one: 4096 bytes give 8, 4097 give 9.
std::size_t SectorsFor(std::size_t bytes) {
    return (bytes + kSectorBytes - 1) / kSectorBytes;
}

// How many allocation-table sectors and sector-list sectors a file of `dataSectors` other
// sectors needs: the table must also cover its own sectors and the list's.
std::pair<std::size_t, std::size_t> TableSectorsFor(std::size_t dataSectors) {
    // Starts with the smallest table and grows it until it fits, since each added table sector is
    // one more sector to cover. For 128 data sectors the first round needs (128 + 1 + 127) / 128 =
    // 2; the second needs (128 + 2 + 127) / 128 = 2 and stops.
    std::size_t table = 1;
    std::size_t list = 0;
    for (;;) {
        // The test also keeps the unsigned subtraction from wrapping. A table of 110 sectors gives
        // (1 + 126) / 127 = 1 list sector, which is enough up to 236 table sectors.
        list = table > kHeaderSectorList
                   ? (table - kHeaderSectorList + kEntriesPerListSector - 1) / kEntriesPerListSector
                   : 0;
        const std::size_t needed =
            (dataSectors + table + list + kEntriesPerTableSector - 1) / kEntriesPerTableSector;
        if (needed <= table) {
            return {table, list};
        }
        table = needed;
    }
}

void WriteDirectoryEntry(std::string& out,
                         std::size_t at,
                         std::u16string_view name,
                         std::uint8_t type,
                         std::uint32_t child,
                         std::uint32_t start,
                         std::uint32_t size) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        Put16(out, at + 2 * i, name[i]);
    }
    // The length is in bytes and counts a closing zero unit, which the buffer already holds: a
    // name of 8 units gives 18. With 31 units it is 64, the whole name field.
    Put16(out, at + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    out[at + 66] = static_cast<char>(type);
    out[at + 67] = 1; // black: a tree of one entry per level is trivially balanced
    Put32(out, at + 68, kNoEntry);
    Put32(out, at + 72, kNoEntry);
    Put32(out, at + 76, child);
    Put32(out, at + 116, start);
    Put32(out, at + 120, size);
}

void WriteHeader(std::string& out,
                 std::size_t tableSectors,
                 std::uint32_t directorySector,
                 std::uint32_t firstListSector,
                 std::size_t listSectors) {
    static constexpr std::array<unsigned char, 8> kSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                                0xA1, 0xB1, 0x1A, 0xE1};
    for (std::size_t i = 0; i < kSignature.size(); ++i) {
        out[i] = static_cast<char>(kSignature[i]);
    }
    Put16(out, 24, 0x003E); // minor version
    Put16(out, 26, 0x0003); // major version 3: 512-byte sectors
    Put16(out, 28, 0xFFFE); // little-endian
    Put16(out, 30, 9);      // sector size 2^9
    Put16(out, 32, 6);      // mini sector size 2^6
    Put32(out, 44, static_cast<std::uint32_t>(tableSectors));
    Put32(out, 48, directorySector);
    // Readers compare a stream's size with this value to choose between mini and ordinary sectors,
    // so it must be the same cut-off that the stream is padded to.
    Put32(out, 56, static_cast<std::uint32_t>(kMiniStreamCutoff));
    Put32(out, 60, kEndOfChain); // no mini allocation table
    Put32(out, 64, 0);
    Put32(out, 68, listSectors > 0 ? firstListSector : kEndOfChain);
    Put32(out, 72, static_cast<std::uint32_t>(listSectors));
    for (std::size_t i = 0; i < kHeaderSectorList; ++i) {
        Put32(out, 76 + 4 * i, kFreeSector);
    }
}

} // namespace

std::optional<std::string> BuildCompoundDocument(std::u16string_view streamName,
                                                 std::string_view streamBytes) {
    // Beyond the name field's length, the size limit matters to the casts below: the stream's size
    // and all sector numbers must fit in 32 bits.
    if (streamName.empty() || streamName.size() > 31 ||
        streamBytes.size() > kMaxCompoundStreamBytes) {
        return std::nullopt;
    }
    // An empty stream also becomes 4096 bytes. It then takes sectors 0 to 7, the directory is
    // sector 8 and the table sector 9, so the file has 11 * 512 = 5632 bytes with its header.
    const std::size_t streamSize = std::max(streamBytes.size(), kMiniStreamCutoff);
    const std::size_t streamSectors = SectorsFor(streamSize);
    const std::size_t dataSectors = streamSectors + 1; // the stream, then the directory
    const auto [tableSectors, listSectors] = TableSectorsFor(dataSectors);
    const std::size_t totalSectors = dataSectors + tableSectors + listSectors;
    const auto directorySector = static_cast<std::uint32_t>(streamSectors);
    const std::size_t firstTable = dataSectors;
    const std::size_t firstList = firstTable + tableSectors;

    std::string out((1 + totalSectors) * kSectorBytes, '\0');
    // The header takes the first 512 bytes, so sector 0 starts at byte 512.
    const auto sectorAt = [](std::size_t sector) { return (1 + sector) * kSectorBytes; };
    WriteHeader(out, tableSectors, directorySector, static_cast<std::uint32_t>(firstList),
                listSectors);
    // Replaces as many bytes as it inserts, which keeps the buffer's length and every later
    // offset; the zeros behind the stream are its padding.
    out.replace(sectorAt(0), streamBytes.size(), streamBytes);

    // Allocation table: the stream's chain, the directory, the table's and the list's sectors.
    std::vector<std::uint32_t> table(tableSectors * kEntriesPerTableSector, kFreeSector);
    // Each entry names the sector that follows it in the chain. For 8 sectors, entries 0 to 6 hold
    // 1 to 7 and entry 7 ends the chain.
    for (std::size_t s = 0; s < streamSectors; ++s) {
        table[s] = s + 1 < streamSectors ? static_cast<std::uint32_t>(s + 1) : kEndOfChain;
    }
    table[directorySector] = kEndOfChain;
    for (std::size_t s = 0; s < tableSectors; ++s) {
        table[firstTable + s] = kTableSector;
    }
    for (std::size_t s = 0; s < listSectors; ++s) {
        table[firstList + s] = kListSector;
    }
    // The table's sectors are adjacent, so its entries can be written as one run. Entries past the
    // last sector keep the free marker.
    for (std::size_t i = 0; i < table.size(); ++i) {
        Put32(out, sectorAt(firstTable) + 4 * i, table[i]);
    }

    // Where the table's sectors are: the header's 109 entries, then the list sectors, each
    // ending with the number of the next one.
    for (std::size_t s = 0; s < tableSectors; ++s) {
        const auto sector = static_cast<std::uint32_t>(firstTable + s);
        if (s < kHeaderSectorList) {
            Put32(out, 76 + 4 * s, sector);
            continue;
        }
        // Table sector 109 gets index 0, the first slot of the first list sector; table sector 236
        // gets index 127, which is slot 0 of the second.
        const std::size_t index = s - kHeaderSectorList;
        const std::size_t listSector = index / kEntriesPerListSector;
        Put32(out, sectorAt(firstList + listSector) + 4 * (index % kEntriesPerListSector), sector);
    }
    for (std::size_t l = 0; l < listSectors; ++l) {
        const std::size_t base = sectorAt(firstList + l);
        for (std::size_t i = 0; i < kEntriesPerListSector; ++i) {
            const std::size_t s = kHeaderSectorList + l * kEntriesPerListSector + i;
            // Slots left over must be marked free, because a zero there would name sector 0, which
            // belongs to the stream.
            if (s >= tableSectors) {
                Put32(out, base + 4 * i, kFreeSector);
            }
        }
        Put32(out, base + 4 * kEntriesPerListSector,
              l + 1 < listSectors ? static_cast<std::uint32_t>(firstList + l + 1) : kEndOfChain);
    }

    // Directory: the root storage (no mini stream) and the one stream; the other two slots of
    // the sector are unused entries.
    const std::size_t directory = sectorAt(directorySector);
    // The child is entry 1 of the directory, the stream written next. Having no mini stream, the
    // root has an ended chain and size 0.
    WriteDirectoryEntry(out, directory, u"Root Entry", 5, 1, kEndOfChain, 0);
    // Start 0 is the stream's first sector. The size is the padded one: a smaller number would
    // send readers to the mini stream, which does not exist.
    WriteDirectoryEntry(out, directory + kDirectoryEntryBytes, streamName, 2, kNoEntry, 0,
                        static_cast<std::uint32_t>(streamSize));
    // A zero link would point to entry 0, the root, so the unused entries need explicit empty
    // links; their type stays 0.
    for (std::size_t e = 2; e < kSectorBytes / kDirectoryEntryBytes; ++e) {
        const std::size_t at = directory + e * kDirectoryEntryBytes;
        Put32(out, at + 68, kNoEntry);
        Put32(out, at + 72, kNoEntry);
        Put32(out, at + 76, kNoEntry);
    }
    return out;
}

} // namespace Vantrel::QST
