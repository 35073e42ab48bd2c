#pragma once

#include "platform/registry/RegistryLocation.h"
#include "platform/registry/SqliteDatabase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The key tree of one hive in its SQLite database: keys (id, parent, name, folded name) and
// values (key, name, folded name, type, data). Ids are never reused, so a handle that names a
// deleted key cannot reach a newer key of the same name. Every operation is one transaction
// (BEGIN IMMEDIATE for writes) and returns a Win32 result; a busy database is retried before
// it is reported. One thread at a time (the registry's lock); throws only std::bad_alloc.
namespace Vantrel::Platform {

struct QueriedValue {
    std::uint32_t type = 0;
    std::vector<std::uint8_t> bytes; // as RegQueryValueEx hands them out
};

class RegistryHive {
  public:
    static constexpr std::int64_t kRootId = 1;
    using Path = std::span<const std::u16string_view>;

    // Opens or creates the hive's database; null when the store cannot be had (no folder, no
    // permission, not a database of ours).
    [[nodiscard]] static std::shared_ptr<RegistryHive> Open(const HiveFile& location);

    [[nodiscard]] const HiveFile& Location() const { return location; }
    [[nodiscard]] bool OwnedByThisProcess() const { return db->OwnedByThisProcess(); }
    [[nodiscard]] bool Writable() const { return !db->ReadOnly(); }

    [[nodiscard]] std::int32_t OpenPath(std::int64_t start, Path path, std::int64_t& id);
    [[nodiscard]] std::int32_t CreatePath(std::int64_t start, Path path, std::int64_t& id);
    [[nodiscard]] std::int32_t DeleteKey(std::int64_t start, Path path);
    [[nodiscard]] std::int32_t
    SubKeyName(std::int64_t key, std::uint32_t index, std::u16string& name);
    [[nodiscard]] std::int32_t
    SubKeyInfo(std::int64_t key, std::uint32_t& count, std::uint32_t& maxLength);

    [[nodiscard]] std::int32_t
    QueryValue(std::int64_t key, std::u16string_view name, QueriedValue& value);
    [[nodiscard]] std::int32_t SetValue(std::int64_t key,
                                        std::u16string_view name,
                                        std::uint32_t type,
                                        std::span<const std::uint8_t> data);
    [[nodiscard]] std::int32_t DeleteValue(std::int64_t key, std::u16string_view name);

    RegistryHive(HiveFile location, std::unique_ptr<SqliteDatabase> db);

  private:
    template <class Body> std::int32_t Transact(bool write, Body&& body);
    [[nodiscard]] bool KeyExists(std::int64_t id);
    [[nodiscard]] std::int64_t FindChild(std::int64_t parent, std::u16string_view name);
    [[nodiscard]] std::int32_t Walk(std::int64_t start, Path path, std::int64_t& id);
    void CreateSchema();

    HiveFile location;
    std::unique_ptr<SqliteDatabase> db;
};

} // namespace Vantrel::Platform
