/*
 * Stores a tree of keys and their values in two SQLite tables and answers operations with Win32
 * result codes. Open prepares folder, connection and schema before anyone holds the hive. After
 * that, an operation hands a lambda to Transact, which begins the transaction, runs the lambda,
 * then commits, rolls back or retries. KeyExists, FindChild and Walk begin no transaction
 * themselves and rely on the one their caller has open for a consistent view. Names are stored as
 * spelled and in folded form; lookups compare the folded form.
 */
#include "platform/registry/RegistryHive.h"

#include "platform/registry/KeyName.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryValue.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cstdint>
#include <sqlite3.h>

namespace Vantrel::Platform {
namespace {

// Attempts at a transaction that found the database busy even after the busy timeout; with
// the timeout this rides out several seconds of a competing writer.
constexpr int kBusyRetries = 4;

// UNIQUE(parent, folded) makes two spellings of one name collide under the same parent. SQLite
// treats NULL parents as distinct there, so it is the fixed id 1 that keeps the root single. The
// data column has no declared type, so SQLite keeps a value as the integer, text or blob it was
// bound as. The whole script can be run again on an existing store without changing it.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS vals(
    key INTEGER NOT NULL,
    name TEXT NOT NULL,
    folded TEXT NOT NULL,
    type INTEGER NOT NULL,
    data,
    PRIMARY KEY(key, folded)) WITHOUT ROWID;
INSERT OR IGNORE INTO keys(id, parent, name, folded) VALUES(1, NULL, '', '');
)";

std::string Folded(std::u16string_view name) {
    return Utf16ToUtf8(FoldName(name));
}

// The low byte of an SQLite result is its primary code, so the mask folds extended codes in:
// SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xFF is 8, SQLITE_READONLY. A database still busy
// after the last retry ends in the default branch.
std::int32_t ToWin32(int sqliteCode) {
    switch (sqliteCode & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return ERROR_ACCESS_DENIED;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR: // a table or column missing: not a store of ours
        return ERROR_REGISTRY_CORRUPT;
    default:
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// Both codes report a lock conflict that may be gone on the next attempt. The mask matters here
// too: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xFF is 5, SQLITE_BUSY.
bool IsBusy(int sqliteCode) {
    return (sqliteCode & 0xFF) == SQLITE_BUSY || (sqliteCode & 0xFF) == SQLITE_LOCKED;
}

// Rolls back an open transaction unless it was committed; never throws.
class TransactionGuard {
  public:
    explicit TransactionGuard(SqliteDatabase& db) : db(db) {}
    ~TransactionGuard() {
        if (open) {
            try {
                db.Execute("ROLLBACK");
            } catch (const SqliteError&) {
                // SQLite rolls back by itself when a statement failed badly enough.
            }
        }
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;
    // The flag is cleared after COMMIT has returned, so a COMMIT that throws still leads to the
    // ROLLBACK in the destructor.
    void Commit() {
        db.Execute("COMMIT");
        open = false;
    }

  private:
    SqliteDatabase& db;
    bool open = true;
};

// Text and blob both come out as Kind::Blob, which is enough because FromStoredColumn treats the
// two alike. The bytes are a view that owns nothing, so QueryValue converts them while the
// statement is still alive.
StoredColumn ColumnOf(const SqliteStatement& row, int column) {
    StoredColumn stored;
    if (row.IsNull(column)) {
        return stored;
    }
    if (row.IsInteger(column)) {
        stored.kind = StoredColumn::Kind::Integer;
        stored.integer = row.Integer(column);
        return stored;
    }
    stored.kind = StoredColumn::Kind::Blob;
    stored.bytes = row.Bytes(column);
    return stored;
}

// Text and blob are bound through different calls so that SQLite records different storage
// classes, and other tools see a string as text. The column's view must stay valid until the
// statement has run.
void BindColumn(SqliteStatement& statement, int index, const StoredColumn& column) {
    switch (column.kind) {
    case StoredColumn::Kind::Null:
        statement.BindNull(index);
        break;
    case StoredColumn::Kind::Integer:
        statement.Bind(index, column.integer);
        break;
    case StoredColumn::Kind::Text:
        statement.Bind(index, column.bytes);
        break;
    case StoredColumn::Kind::Blob:
        statement.BindBlob(index, {reinterpret_cast<const std::uint8_t*>(column.bytes.data()),
                                   column.bytes.size()});
        break;
    }
}

} // namespace

std::shared_ptr<RegistryHive> RegistryHive::Open(const HiveFile& location) {
    if (!PrepareHiveFolder(location)) {
        return nullptr;
    }
    auto db = SqliteDatabase::Open(location.file);
    if (!db) {
        return nullptr;
    }
    auto hive = std::make_shared<RegistryHive>(location, std::move(db));
    try {
        hive->CreateSchema();
    } catch (const SqliteError&) {
        return nullptr;
    }
    return hive;
}

RegistryHive::RegistryHive(HiveFile location, std::unique_ptr<SqliteDatabase> db)
    : location(std::move(location)), db(std::move(db)) {}

// Throws SqliteError when the tables cannot be had; Open turns that into null.
void RegistryHive::CreateSchema() {
    if (db->ReadOnly()) {
        // A store that cannot be written is probed instead of created. The two queries name the
        // columns used later, so a missing table or column throws here and not in the middle of an
        // operation. LIMIT 0 fetches no rows.
        db->Prepare("SELECT id, parent, name, folded FROM keys WHERE id = 1").Run();
        db->Prepare("SELECT key, name, folded, type, data FROM vals LIMIT 0").Run();
        return;
    }
    // Switching to WAL needs a moment without other connections' transactions; the busy
    // timeout covers that. Once a file is in WAL mode it stays so.
    db->Execute("PRAGMA journal_mode=WAL");
    // In WAL mode this skips the sync at each commit: a power cut may lose the latest commits but
    // leaves the database consistent.
    db->Execute("PRAGMA synchronous=NORMAL");
    // The WAL file stays on disk (see SqliteDatabase); keep it from staying large.
    db->Execute("PRAGMA journal_size_limit=1048576");
    for (int attempt = 0;; ++attempt) {
        try {
            // BEGIN comes before the guard, so a BEGIN that fails does not trigger a ROLLBACK with
            // no transaction open.
            db->Execute("BEGIN IMMEDIATE");
            TransactionGuard guard(*db);
            db->Execute(kSchema);
            guard.Commit();
            return;
        } catch (const SqliteError& e) {
            if (!IsBusy(e.Code()) || attempt >= kBusyRetries) {
                throw;
            }
        }
    }
}

// Runs the body in one transaction, possibly more than once: a busy error thrown inside it unwinds
// through the guard, which rolls back, and the loop starts over. A body must therefore set its
// outputs afresh on each run and keep no state from the one before.
template <class Body> std::int32_t RegistryHive::Transact(bool write, Body&& body) {
    for (int attempt = 0;; ++attempt) {
        try {
            // A write takes the write lock at the start. If it began by reading and asked for the
            // lock later, another writer could have committed in between, and waiting would not
            // make the old snapshot writable.
            db->Execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
            TransactionGuard guard(*db);
            const std::int32_t result = body();
            // A write that returns an error code is rolled back, so keys CreatePath inserted
            // before a failure do not remain. A read has nothing to undo, and its commit just ends
            // it.
            if (result == ERROR_SUCCESS || !write) {
                guard.Commit();
            }
            return result;
        } catch (const SqliteError& e) {
            // Attempts 0 to 4 make five runs in all before a busy database is reported.
            if (!IsBusy(e.Code()) || attempt >= kBusyRetries) {
                return ToWin32(e.Code());
            }
        }
    }
}

bool RegistryHive::KeyExists(std::int64_t id) {
    auto statement = db->Prepare("SELECT 1 FROM keys WHERE id = ?");
    return statement.Bind(1, id).Step();
}

// Returns 0 when there is no such child. No key has that id, because the root is 1 and
// AUTOINCREMENT counts upwards from there.
std::int64_t RegistryHive::FindChild(std::int64_t parent, std::u16string_view name) {
    auto statement = db->Prepare("SELECT id FROM keys WHERE parent = ? AND folded = ?");
    statement.Bind(1, parent).Bind(2, Folded(name));
    return statement.Step() ? statement.Integer(0) : 0;
}

// The start key is checked first, so a handle to a deleted key gives ERROR_KEY_DELETED and not
// "not found". An empty path yields the start key itself. When a part is missing, id is left at 0.
std::int32_t RegistryHive::Walk(std::int64_t start, Path path, std::int64_t& id) {
    if (!KeyExists(start)) {
        return ERROR_KEY_DELETED;
    }
    id = start;
    for (const auto part : path) {
        id = FindChild(id, part);
        if (id == 0) {
            return ERROR_FILE_NOT_FOUND;
        }
    }
    return ERROR_SUCCESS;
}

std::int32_t RegistryHive::OpenPath(std::int64_t start, Path path, std::int64_t& id) {
    return Transact(false, [&] { return Walk(start, path, id); });
}

// Looks with a read transaction first, so an existing path takes no write lock and also opens on a
// read-only store.
std::int32_t RegistryHive::CreatePath(std::int64_t start, Path path, std::int64_t& id) {
    const std::int32_t found = OpenPath(start, path, id);
    if (found != ERROR_FILE_NOT_FOUND) {
        return found;
    }
    return Transact(true, [&]() -> std::int32_t {
        if (!KeyExists(start)) {
            return ERROR_KEY_DELETED;
        }
        // The tree may have changed since the read transaction ended, so the walk starts again
        // from the top and looks for each part before inserting it. For A, B, C with only A
        // present, it steps into A, then inserts B under A and C under B.
        id = start;
        for (const auto part : path) {
            const std::int64_t child = FindChild(id, part);
            if (child != 0) {
                id = child;
                continue;
            }
            auto insert =
                db->Prepare("INSERT INTO keys(parent, name, folded) VALUES(?, ?, ?) RETURNING id");
            insert.Bind(1, id).Bind(2, Utf16ToUtf8(part)).Bind(3, Folded(part));
            if (!insert.Step()) {
                return ERROR_REGISTRY_IO_FAILED;
            }
            id = insert.Integer(0);
        }
        return ERROR_SUCCESS;
    });
}

std::int32_t RegistryHive::DeleteKey(std::int64_t start, Path path) {
    return Transact(true, [&]() -> std::int32_t {
        std::int64_t id = 0;
        const std::int32_t found = Walk(start, path, id);
        if (found != ERROR_SUCCESS) {
            return found;
        }
        // The root is refused even when it is empty, since every path starts from its row.
        if (id == kRootId ||
            db->Prepare("SELECT 1 FROM keys WHERE parent = ?").Bind(1, id).Step()) {
            return ERROR_ACCESS_DENIED; // Win32 refuses a key that still has sub-keys
        }
        // The schema has no foreign key from vals to keys, so the values are removed by hand, in
        // the same transaction as their key.
        db->Prepare("DELETE FROM vals WHERE key = ?").Bind(1, id).Run();
        db->Prepare("DELETE FROM keys WHERE id = ?").Bind(1, id).Run();
        return ERROR_SUCCESS;
    });
}

std::int32_t RegistryHive::SubKeyName(std::int64_t key, std::uint32_t index, std::u16string& name) {
    return Transact(false, [&]() -> std::int32_t {
        if (!KeyExists(key)) {
            return ERROR_KEY_DELETED;
        }
        // The index is a position in the sorted list as it stands during this call, so adding or
        // deleting a sibling between two calls shifts later positions. With three sub-keys, index
        // 2 is the last and index 3 gives ERROR_NO_MORE_ITEMS.
        auto statement = db->Prepare(
            "SELECT name FROM keys WHERE parent = ? ORDER BY folded, id LIMIT 1 OFFSET ?");
        if (!statement.Bind(1, key).Bind(2, std::int64_t{index}).Step()) {
            return ERROR_NO_MORE_ITEMS;
        }
        name = Utf8ToUtf16Replacing(statement.Bytes(0));
        return ERROR_SUCCESS;
    });
}

std::int32_t
RegistryHive::SubKeyInfo(std::int64_t key, std::uint32_t& count, std::uint32_t& maxLength) {
    return Transact(false, [&]() -> std::int32_t {
        if (!KeyExists(key)) {
            return ERROR_KEY_DELETED;
        }
        // Reset inside the body, because a retried run would otherwise add to the counts of the
        // one before.
        count = 0;
        maxLength = 0;
        auto statement = db->Prepare("SELECT name FROM keys WHERE parent = ?");
        statement.Bind(1, key);
        while (statement.Step()) {
            // Length is counted in UTF-16 units, as the callers' buffers are, and not in stored
            // bytes: an "Ä" takes two bytes in UTF-8 but counts as one.
            const std::size_t length = Utf8ToUtf16Replacing(statement.Bytes(0)).size();
            maxLength = std::max(
                maxLength, static_cast<std::uint32_t>(std::min<std::size_t>(length, UINT32_MAX)));
            ++count;
        }
        return ERROR_SUCCESS;
    });
}

std::int32_t
RegistryHive::QueryValue(std::int64_t key, std::u16string_view name, QueriedValue& value) {
    return Transact(false, [&]() -> std::int32_t {
        if (!KeyExists(key)) {
            return ERROR_KEY_DELETED;
        }
        auto statement = db->Prepare("SELECT type, data FROM vals WHERE key = ? AND folded = ?");
        if (!statement.Bind(1, key).Bind(2, Folded(name)).Step()) {
            return ERROR_FILE_NOT_FOUND;
        }
        const std::int64_t type = statement.Integer(0);
        // SQLite does not enforce the declared INTEGER type, so a row written by another program
        // may hold text or a number outside 32 bits here.
        if (!statement.IsInteger(0) || type < 0 || type > UINT32_MAX) {
            return ERROR_INVALID_DATA;
        }
        value.type = static_cast<std::uint32_t>(type);
        auto bytes = FromStoredColumn(value.type, ColumnOf(statement, 1));
        if (!bytes) {
            return ERROR_INVALID_DATA;
        }
        value.bytes = std::move(*bytes);
        return ERROR_SUCCESS;
    });
}

std::int32_t RegistryHive::SetValue(std::int64_t key,
                                    std::u16string_view name,
                                    std::uint32_t type,
                                    std::span<const std::uint8_t> data) {
    // The column is a view into this string, so the string is declared outside the lambda and a
    // retried transaction can bind the same bytes again. Converting first also means that invalid
    // data never takes the write lock.
    std::string text;
    const auto column = ToStoredColumn(type, data, text);
    if (!column) {
        return ERROR_INVALID_PARAMETER;
    }
    return Transact(true, [&]() -> std::int32_t {
        // Without this check, a write through a handle to a deleted key would leave a row in vals
        // that belongs to no key.
        if (!KeyExists(key)) {
            return ERROR_KEY_DELETED;
        }
        // An existing value keeps the spelling of its name, as in Win32.
        auto statement = db->Prepare(
            "INSERT INTO vals(key, name, folded, type, data) VALUES(?, ?, ?, ?, ?) "
            "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
        statement.Bind(1, key).Bind(2, Utf16ToUtf8(name)).Bind(3, Folded(name));
        statement.Bind(4, std::int64_t{type});
        BindColumn(statement, 5, *column);
        statement.Run();
        return ERROR_SUCCESS;
    });
}

std::int32_t RegistryHive::DeleteValue(std::int64_t key, std::u16string_view name) {
    return Transact(true, [&]() -> std::int32_t {
        if (!KeyExists(key)) {
            return ERROR_KEY_DELETED;
        }
        // RETURNING gives a row when something was deleted, so one statement both deletes the
        // value and tells whether it existed.
        auto statement = db->Prepare("DELETE FROM vals WHERE key = ? AND folded = ? RETURNING 1");
        if (!statement.Bind(1, key).Bind(2, Folded(name)).Step()) {
            return ERROR_FILE_NOT_FOUND;
        }
        statement.Run();
        return ERROR_SUCCESS;
    });
}

} // namespace Vantrel::Platform
