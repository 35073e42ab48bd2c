/*
 * Opens a SQLite connection, falling back to read-only, and lends out prepared statements that
 * return to a per-connection cache. Prepare takes a statement out of the idle map or compiles a
 * new one; the caller binds, steps and reads columns; its destruction sends the handle back
 * through GiveBack. Failing SQLite result codes in binding, stepping, preparing and executing
 * become SqliteError, while Open reports an unopenable file as null. The process id recorded at
 * construction decides whether the destructor may touch the connection.
 */
#include "platform/registry/SqliteDatabase.h"

#include <new>
#include <sqlite3.h>
#include <unistd.h>

namespace Vantrel::Platform {
namespace {

// Long enough to ride out another process's write burst, short enough that a stuck writer
// surfaces as an error rather than a hung program.
constexpr int kBusyTimeoutMs = 5000;

// The message is the connection's most recent error, so this must run before another call on the
// same connection replaces it.
[[noreturn]] void Fail(sqlite3* db, int code) {
    throw SqliteError(code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

void Check(sqlite3* db, int code) {
    if (code != SQLITE_OK) {
        Fail(db, code);
    }
}

sqlite3* OpenWith(const std::filesystem::path& file, int flags) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        return db;
    }
    // SQLite usually hands back a handle even when opening fails, and it has to be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return nullptr;
}

} // namespace

// Runs through the home pointer, so a statement must be destroyed before the database that lent
// it.
void SqliteStatement::Release::operator()(sqlite3_stmt* statement) const noexcept {
    if (home != nullptr) {
        home->GiveBack(statement);
    } else {
        sqlite3_finalize(statement);
    }
}

SqliteStatement::SqliteStatement(SqliteDatabase& home, sqlite3* db, sqlite3_stmt* prepared)
    : db(db), statement(prepared, Release{&home}) {}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    Check(db, sqlite3_bind_int64(statement.get(), index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go
    // away before Step.
    Check(db, sqlite3_bind_text64(statement.get(), index, text.data(), text.size(),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    // A null pointer would store NULL; an empty value must stay an empty blob.
    if (bytes.empty()) {
        Check(db, sqlite3_bind_zeroblob(statement.get(), index, 0));
    } else {
        Check(db, sqlite3_bind_blob64(statement.get(), index, bytes.data(), bytes.size(),
                                      SQLITE_TRANSIENT));
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(db, sqlite3_bind_null(statement.get(), index));
    return *this;
}

bool SqliteStatement::Step() {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Whatever is neither a row nor the end throws, including SQLITE_BUSY once the busy timeout
    // has run out.
    Fail(db, rc);
}

void SqliteStatement::Run() {
    // Rows that do turn up are discarded, and stepping goes on until the statement is done.
    while (Step()) {
    }
}

bool SqliteStatement::IsNull(int column) const {
    // Ask for the type before reading the value: SQLite leaves it undefined once a read such as
    // Bytes has converted the column.
    return sqlite3_column_type(statement.get(), column) == SQLITE_NULL;
}

bool SqliteStatement::IsInteger(int column) const {
    return sqlite3_column_type(statement.get(), column) == SQLITE_INTEGER;
}

std::int64_t SqliteStatement::Integer(int column) const {
    // SQL NULL reads as 0 here; only IsNull tells the two apart.
    return sqlite3_column_int64(statement.get(), column);
}

std::string_view SqliteStatement::Bytes(int column) const {
    // The pointer is fetched before the size, so that the size describes the converted value. NULL
    // and a zero-length value both give an empty view.
    const void* data = sqlite3_column_blob(statement.get(), column);
    const int size = sqlite3_column_bytes(statement.get(), column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return {static_cast<const char*>(data), static_cast<std::size_t>(size)};
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file) {
    bool readOnly = false;
    sqlite3* db = OpenWith(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (db == nullptr) {
        db = OpenWith(file, SQLITE_OPEN_READONLY);
        readOnly = true;
    }
    if (db == nullptr) {
        return nullptr;
    }
    // SQLite may itself open a write-protected file read-only although writing was requested, so
    // the first open succeeding does not prove that the database is writable.
    readOnly = readOnly || sqlite3_db_readonly(db, "main") == 1;
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!readOnly) {
        // Keep the -wal and -shm files when the last writer closes: a user who may only read
        // the store (the machine hive) can read a WAL database only while they exist.
        int persist = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    }
    try {
        return std::make_unique<SqliteDatabase>(OpenKey{}, db, readOnly);
    } catch (const std::bad_alloc&) {
        // No object owns the handle yet when the allocation fails, so it is closed here.
        sqlite3_close(db);
        throw;
    }
}

SqliteDatabase::SqliteDatabase(OpenKey, sqlite3* db, bool readOnly)
    : db(db), readOnly(readOnly), owner(getpid()) {}

SqliteDatabase::~SqliteDatabase() {
    if (OwnedByThisProcess()) {
        // Idle statements go first, because sqlite3_close_v2 keeps the connection alive while any
        // statement is unfinalized.
        for (const auto& [sql, statement] : idle) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(db);
    }
}

SqliteStatement SqliteDatabase::Prepare(std::string_view sql) {
    if (const auto found = idle.find(std::string(sql)); found != idle.end()) {
        sqlite3_stmt* statement = found->second;
        // Taking the entry out gives each handle one user at a time; a second Prepare of the same
        // text meanwhile compiles its own.
        idle.erase(found);
        return {*this, db, statement};
    }
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(raw);
        Fail(db, rc);
    }
    return {*this, db, raw};
}

void SqliteDatabase::GiveBack(sqlite3_stmt* statement) noexcept {
    // Reset ends the execution and the locks it holds but keeps bound values, hence the separate
    // clearing.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    const char* text = sqlite3_sql(statement);
    try {
        // With two handles out for one text, the first returned is kept; emplace refuses the
        // second, which is finalized below.
        if (text != nullptr && idle.emplace(text, statement).second) {
            return;
        }
    } catch (const std::bad_alloc&) {
        // Not kept: finalized below.
    }
    sqlite3_finalize(statement);
}

bool SqliteDatabase::OwnedByThisProcess() const {
    return owner == getpid();
}

void SqliteDatabase::Execute(std::string_view sql) {
    // sqlite3_exec needs a terminated string, which a view does not promise. It stops at the first
    // failing statement, and earlier ones stay in effect unless a transaction encloses them.
    const std::string text(sql);
    Check(db, sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr));
}

} // namespace Vantrel::Platform
