/*
 * Implements the Win32-style registry calls on top of RegistryHive. A call takes the table's lock,
 * turns its handle into an OpenKey (hive, key id, granted rights), checks the rights and passes
 * the work to the hive, whose result code goes back to the caller. RegOpenKeyEx and RegCreateKeyEx
 * share OpenOrCreate, and the calls on an open key go through WithKey. Closing a handle touches
 * only the table, so it works even when the key or its store is gone.
 */
#include "platform/registry/Registry.h"

#include "platform/registry/KeyName.h"
#include "platform/registry/RegistryHive.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Vantrel::Platform {
namespace {

// Rights that change the store; a handle on a read-only hive cannot be opened with them.
constexpr std::uint32_t kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x00010000u; // DELETE

bool IsRoot(HKEY key) {
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT;
}

// What a handle stands for. The shared pointer keeps the hive's connection alive while the handle
// is open, and `access` holds the rights asked for at opening.
struct OpenKey {
    std::shared_ptr<RegistryHive> hive;
    std::int64_t id = 0;
    std::uint32_t access = 0;
};

// The process's open handles and hive connections. Handles are process-wide in Win32, so
// this table is the registry's one piece of process-wide state; every call holds its lock.
class HandleTable {
  public:
    // Not recursive: a body run under it must not call another registry function, or the thread
    // would deadlock.
    std::mutex mutex;

    // The key behind a handle; after fork() the hive is reopened for this process.
    [[nodiscard]] std::int32_t Find(HKEY key, OpenKey& found) {
        // Roots have no table entry. They are located anew on every call, so they follow a store
        // that moves, while an open handle stays with the hive it was opened on.
        if (const auto hive = RootHive(key)) {
            found = {HiveAt(*hive), RegistryHive::kRootId, KEY_ALL_ACCESS};
            return found.hive ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
        }
        const auto entry = open.find(static_cast<std::uintptr_t>(key));
        if (entry == open.end()) {
            return ERROR_INVALID_HANDLE;
        }
        // The key id is kept, as the hive is reopened at the same location. Writing it back to the
        // entry means that each handle is switched only once after a fork.
        if (!entry->second.hive->OwnedByThisProcess()) {
            auto reopened = HiveAt(entry->second.hive->Location());
            if (!reopened) {
                return ERROR_ACCESS_DENIED;
            }
            entry->second.hive = std::move(reopened);
        }
        found = entry->second;
        return ERROR_SUCCESS;
    }

    // The first handle is 0x1004, then 0x1008 and so on. Values are not reused, so a handle kept
    // after closing is reported as invalid instead of reaching another key.
    [[nodiscard]] HKEY Add(OpenKey key) {
        nextHandle += kHandleStep;
        open.emplace(nextHandle, std::move(key));
        return HKEY{nextHandle};
    }

    // Drops the handle's share of the hive; the connection itself stays cached in `hives` for the
    // next open.
    [[nodiscard]] bool Remove(HKEY key) {
        return open.erase(static_cast<std::uintptr_t>(key)) == 1;
    }
    [[nodiscard]] std::size_t Count() const { return open.size(); }

  private:
    // Handle values start above the null handle and step like Win32's; the roots sit at
    // 0x80000000 and above, far from any count of handles one process reaches.
    static constexpr std::uintptr_t kHandleStep = 4;

    static std::optional<HiveFile> RootHive(HKEY key) {
        if (key == HKEY_CURRENT_USER) {
            return LocateHive(Hive::CurrentUser);
        }
        if (key == HKEY_LOCAL_MACHINE) {
            return LocateHive(Hive::LocalMachine);
        }
        if (key == HKEY_CLASSES_ROOT) {
            return LocateHive(Hive::ClassesRoot);
        }
        return std::nullopt;
    }

    // Gives the one connection for a hive file, opening it when there is none or when the cached
    // one was inherited through fork(). Null when the hive cannot be opened; the empty entry makes
    // the next call try again.
    std::shared_ptr<RegistryHive> HiveAt(const HiveFile& location) {
        // Pruning runs only when a new file is about to join the map, which is when older stores
        // may have fallen out of use.
        if (!hives.contains(location.file)) {
            PruneUnused();
        }
        auto& cached = hives[location.file];
        if (!cached || !cached->OwnedByThisProcess()) {
            // A failure is not cached: the folder may become usable later.
            cached = RegistryHive::Open(location);
        }
        return cached;
    }

    // Closes connections that no handle uses and that no root leads to any more (the store
    // moved, as when QST_REGISTRY_DIR changes).
    void PruneUnused() {
        std::vector<std::filesystem::path> current;
        for (const Hive hive : {Hive::ClassesRoot, Hive::CurrentUser, Hive::LocalMachine}) {
            if (const auto location = LocateHive(hive)) {
                current.push_back(location->file);
            }
        }
        std::erase_if(hives, [&](const auto& entry) {
            // A count of 1 means that only the map still holds the connection. The table's lock
            // keeps the count steady, as handles are added and removed under it.
            return entry.second.use_count() == 1 &&
                   std::find(current.begin(), current.end(), entry.first) == current.end();
        });
    }

    std::unordered_map<std::uintptr_t, OpenKey> open;
    std::map<std::filesystem::path, std::shared_ptr<RegistryHive>> hives;
    std::uintptr_t nextHandle = 0x1000;
};

// Built on first use, so registry calls made during static initialisation find it ready.
HandleTable& Table() {
    static HandleTable table;
    return table;
}

// Runs one registry call under the table's lock; the boundary where nothing may escape.
template <class Body> std::int32_t Locked(Body&& body) noexcept {
    try {
        HandleTable& table = Table();
        const std::lock_guard lock(table.mutex);
        return body(table);
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    } catch (...) {
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// Every requested bit must be present: a KEY_READ handle (0x20019) asked for KEY_SET_VALUE (0x2)
// has no common bit and is refused.
bool Allows(const OpenKey& key, std::uint32_t rights) {
    return (key.access & rights) == rights;
}

// Opens first and creates only if something is missing, so RegCreateKeyEx on an existing key needs
// no KEY_CREATE_SUB_KEY on the parent.
std::int32_t OpenOrCreate(
    HKEY parent, std::u16string_view subKey, std::uint32_t access, HKEY* result, bool create) {
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = HKEY{};
    return Locked([&](HandleTable& table) -> std::int32_t {
        OpenKey base;
        if (const std::int32_t rc = table.Find(parent, base); rc != ERROR_SUCCESS) {
            return rc;
        }
        const auto path = SplitKeyPath(subKey);
        if (!path) {
            return ERROR_INVALID_PARAMETER;
        }
        // Tested before the path is looked up, so a read-only hive answers ERROR_ACCESS_DENIED
        // even for a missing key. KEY_READ shares no bit with kWriteRights (0x10006) and passes.
        if ((access & kWriteRights) != 0 && !base.hive->Writable()) {
            return ERROR_ACCESS_DENIED;
        }
        // The new handle gets the rights asked for here; the parent's rights count only when a key
        // must be created.
        OpenKey opened{base.hive, 0, access};
        std::int32_t rc = base.hive->OpenPath(base.id, *path, opened.id);
        if (rc == ERROR_FILE_NOT_FOUND && create) {
            rc = Allows(base, KEY_CREATE_SUB_KEY) ? base.hive->CreatePath(base.id, *path, opened.id)
                                                  : ERROR_ACCESS_DENIED;
        }
        // A handle is added only on success, so a failed call leaves *result null and nothing to
        // close.
        if (rc == ERROR_SUCCESS) {
            *result = table.Add(std::move(opened));
        }
        return rc;
    });
}

// Finds `key` and checks that it was opened with `rights`, then runs `body` on it.
template <class Body> std::int32_t WithKey(HKEY key, std::uint32_t rights, Body&& body) {
    return Locked([&](HandleTable& table) -> std::int32_t {
        // A copy of the table entry: changes that a body makes to it do not reach the open handle.
        OpenKey found;
        if (const std::int32_t rc = table.Find(key, found); rc != ERROR_SUCCESS) {
            return rc;
        }
        if (!Allows(found, rights)) {
            return ERROR_ACCESS_DENIED;
        }
        return body(found);
    });
}

// The buffer must have room for the name and one more unit; the caller checks this, as nothing is
// checked here.
void CopyName(std::u16string_view name, std::span<char16_t> buffer) {
    std::copy(name.begin(), name.end(), buffer.begin());
    buffer[name.size()] = u'\0';
}

} // namespace

std::int32_t RegOpenKeyEx(HKEY parent,
                          std::u16string_view subKey,
                          std::uint32_t /*options*/,
                          std::uint32_t access,
                          HKEY* result) {
    return OpenOrCreate(parent, subKey, access, result, false);
}

std::int32_t RegCreateKeyEx(HKEY parent,
                            std::u16string_view subKey,
                            std::uint32_t /*options*/,
                            std::uint32_t access,
                            HKEY* result) {
    return OpenOrCreate(parent, subKey, access, result, true);
}

std::int32_t RegCloseKey(HKEY key) {
    return Locked([&](HandleTable& table) {
        // Roots are not in the table, so Remove would report them as invalid handles.
        if (IsRoot(key)) {
            return ERROR_SUCCESS;
        }
        return table.Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    });
}

std::int32_t RegQueryValueEx(HKEY key,
                             std::u16string_view name,
                             std::uint32_t* type,
                             std::span<std::uint8_t> data,
                             std::uint32_t* byteSize) {
    // A caller with a buffer but no size pointer could not tell how many bytes were filled in.
    // This is checked before the handle, so it wins over ERROR_INVALID_HANDLE.
    if ((byteSize == nullptr && !data.empty()) || name.size() > kMaxValueNameChars) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, KEY_QUERY_VALUE, [&](OpenKey& found) -> std::int32_t {
        QueriedValue value;
        if (const std::int32_t rc = found.hive->QueryValue(found.id, name, value);
            rc != ERROR_SUCCESS) {
            return rc;
        }
        if (type != nullptr) {
            *type = value.type;
        }
        // Set before the fit is tested, so the caller learns the size to retry with: a 10-byte
        // value and a 4-byte buffer give 10 and ERROR_MORE_DATA.
        if (byteSize != nullptr) {
            *byteSize = static_cast<std::uint32_t>(value.bytes.size());
        }
        // Must come before the size test, or a plain size query would end in ERROR_MORE_DATA.
        if (data.empty()) {
            return ERROR_SUCCESS;
        }
        if (value.bytes.size() > data.size()) {
            return ERROR_MORE_DATA;
        }
        std::copy(value.bytes.begin(), value.bytes.end(), data.begin());
        return ERROR_SUCCESS;
    });
}

std::int32_t RegSetValueEx(HKEY key,
                           std::u16string_view name,
                           std::uint32_t type,
                           std::span<const std::uint8_t> data) {
    if (name.size() > kMaxValueNameChars) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, KEY_SET_VALUE, [&](OpenKey& found) {
        return found.hive->SetValue(found.id, name, type, data);
    });
}

std::int32_t RegDeleteValue(HKEY key, std::u16string_view name) {
    if (name.size() > kMaxValueNameChars) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, KEY_SET_VALUE,
                   [&](OpenKey& found) { return found.hive->DeleteValue(found.id, name); });
}

std::int32_t RegDeleteKey(HKEY key, std::u16string_view subKey) {
    const auto path = SplitKeyPath(subKey);
    // An empty path would name `key` itself, which cannot be deleted through its own handle.
    if (!path || path->empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    return WithKey(key, KEY_CREATE_SUB_KEY,
                   [&](OpenKey& found) { return found.hive->DeleteKey(found.id, *path); });
}

// The index is looked up anew on each call, so adding or deleting sub-keys between calls shifts
// the names. After deleting index 0, the former index 1 is found at 0.
std::int32_t RegEnumKey(HKEY key, std::uint32_t index, std::span<char16_t> buffer) {
    return WithKey(key, KEY_ENUMERATE_SUB_KEYS, [&](OpenKey& found) -> std::int32_t {
        std::u16string name;
        if (const std::int32_t rc = found.hive->SubKeyName(found.id, index, name);
            rc != ERROR_SUCCESS) {
            return rc;
        }
        // Equal sizes fail too, because the NUL needs a place: a 5-unit name takes a buffer of 6.
        if (name.size() >= buffer.size()) {
            return ERROR_MORE_DATA;
        }
        CopyName(name, buffer);
        return ERROR_SUCCESS;
    });
}

std::int32_t RegQueryInfoKey(HKEY key, std::uint32_t* subKeyCount, std::uint32_t* maxSubKeyLen) {
    return WithKey(key, KEY_QUERY_VALUE, [&](OpenKey& found) -> std::int32_t {
        // Collected in locals first, so the caller's variables stay untouched on failure. For
        // RegEnumKey, a buffer of the longest length plus one fits every name counted here.
        std::uint32_t count = 0;
        std::uint32_t longest = 0;
        if (const std::int32_t rc = found.hive->SubKeyInfo(found.id, count, longest);
            rc != ERROR_SUCCESS) {
            return rc;
        }
        if (subKeyCount != nullptr) {
            *subKeyCount = count;
        }
        if (maxSubKeyLen != nullptr) {
            *maxSubKeyLen = longest;
        }
        return ERROR_SUCCESS;
    });
}

// Takes the lock directly instead of through Locked, since it returns a count and not a result
// code.
std::size_t OpenHandleCount() {
    HandleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    return table.Count();
}

} // namespace Vantrel::Platform
