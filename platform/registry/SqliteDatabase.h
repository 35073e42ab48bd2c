#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

// A thin RAII layer over one SQLite connection and its prepared statements, private to the
// registry. Errors are thrown as SqliteError carrying SQLite's result code; the registry turns
// them into Win32 codes at its boundary. A connection belongs to the process that opened it:
// after fork() the child never closes (or uses) the parent's connection, as SQLite requires.
// One thread at a time per connection (the registry's lock sees to that).
namespace Vantrel::Platform {

class SqliteError : public std::runtime_error {
  public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    [[nodiscard]] int Code() const { return code; }

  private:
    int code;
};

class SqliteDatabase;

class SqliteStatement {
  public:
    // A statement of the database's (SqliteDatabase::Prepare), given back to it (reset, its
    // bindings cleared) when this object goes, for the next Prepare of the same text.
    SqliteStatement(SqliteDatabase& home, sqlite3* db, sqlite3_stmt* prepared);

    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& BindBlob(int index, std::span<const std::uint8_t> bytes);
    SqliteStatement& BindNull(int index);

    // True while a row is available; false when the statement is done.
    [[nodiscard]] bool Step();
    void Run(); // steps once, expecting no row

    [[nodiscard]] bool IsNull(int column) const;
    [[nodiscard]] bool IsInteger(int column) const;
    [[nodiscard]] std::int64_t Integer(int column) const;
    // Text or blob bytes of a column, valid until the next Step.
    [[nodiscard]] std::string_view Bytes(int column) const;

  private:
    struct Release {
        SqliteDatabase* home; // null: finalized
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    sqlite3* db;
    std::unique_ptr<sqlite3_stmt, Release> statement;
};

class SqliteDatabase {
  public:
    // Opens (creating when allowed) the database file; null when it can be opened neither for
    // writing nor, when it exists, for reading.
    [[nodiscard]] static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file);

    class OpenKey {
        friend class SqliteDatabase;
        OpenKey() = default;
    };
    SqliteDatabase(OpenKey, sqlite3* db, bool readOnly);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Execute(std::string_view sql); // one or more statements without results
    // The statement for the text; one prepared for the same text before and given back is
    // used again, since preparing costs more than most of the registry's queries.
    [[nodiscard]] SqliteStatement Prepare(std::string_view sql);
    [[nodiscard]] bool ReadOnly() const { return readOnly; }
    [[nodiscard]] bool OwnedByThisProcess() const;

  private:
    friend class SqliteStatement;
    // Keeps a statement that is done with for its text (finalizes it when one is kept).
    void GiveBack(sqlite3_stmt* statement) noexcept;

    sqlite3* db; // owned: closed by the destructor
    bool readOnly;
    pid_t owner;
    std::unordered_map<std::string, sqlite3_stmt*> idle; // by SQL text; finalized on close
};

} // namespace Vantrel::Platform
