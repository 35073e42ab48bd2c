/*
 * Runs the registry calls end to end against real SQLite files: values, buffer sizes, result
 * codes, access rights, names, enumeration, deletion, unusable stores and two processes writing at
 * once. The fixture points QST_REGISTRY_DIR at a temporary folder before each test and unsets it
 * afterwards; some tests change the variable midway to reach another store. Key closes its handle
 * at the end of its scope, and several tests use an inner block to have that happen before the
 * next step.
 */
#include "platform/registry/Registry.h"

#include "platform/text/Utf.h"
#include "tests/fixtures/RunProgram.h"
#include "tests/fixtures/TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Vantrel::Platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first whatever the host's byte order, so the expected bytes are the same on
// any machine. The terminator is optional because strings may be stored without one.
Bytes Utf16Bytes(std::u16string_view text, bool terminator) {
    Bytes bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminator) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

// Closes its handle when the test is done with it, failed assertions included.
class Key {
  public:
    Key() = default;
    ~Key() {
        // A null handle means nothing was opened, either because Out was never used or because the
        // call failed.
        if (handle != HKEY{}) {
            (void)RegCloseKey(handle);
        }
    }
    // A copy would close the same handle a second time.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    // For one open or create call per Key: a second call through the same pointer would overwrite
    // the first handle without closing it.
    HKEY* Out() { return &handle; }
    operator HKEY() const { return handle; }

  private:
    HKEY handle{};
};

// Every test gets its own store in a private folder.
class RegistryTest : public ::testing::Test {
  protected:
    // The test framework builds a new fixture object for each test, so dir, and with it the store,
    // is new each time.
    void SetUp() override { setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { unsetenv("QST_REGISTRY_DIR"); }

    // ASSERT_EQ returns from this helper and not from the test that called it, so after a failure
    // the test runs on with a null key.
    void Create(Key& key, std::u16string_view path, std::uint32_t access = KEY_ALL_ACCESS) {
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_CURRENT_USER, path, REG_OPTION_NON_VOLATILE, access, key.Out()),
            ERROR_SUCCESS);
    }

    // Asks twice, as callers of the Win32 function do: with no buffer to learn the size, then with
    // a buffer of that size. It uses EXPECT_EQ because the ASSERT macros cannot be used in a
    // function that returns a value.
    static Bytes Query(HKEY key, std::u16string_view name, std::uint32_t& type) {
        std::uint32_t size = 0;
        EXPECT_EQ(RegQueryValueEx(key, name, &type, {}, &size), ERROR_SUCCESS);
        Bytes data(size);
        EXPECT_EQ(RegQueryValueEx(key, name, &type, data, &size), ERROR_SUCCESS);
        data.resize(size);
        return data;
    }

    // Made before SetUp runs and destroyed after TearDown, so the variable does not outlast the
    // folder it names.
    Testing::TempDir dir;
};

// The bytes written and read are listed separately because a string without a terminator comes
// back two bytes longer. The name serves both as failure label and as name of the value in the
// store.
struct ValueCase {
    const char* name;
    std::uint32_t type;
    Bytes written;
    Bytes read;
};

TEST_F(RegistryTest, ValuesRoundTripByType) {
    const ValueCase cases[] = {
        {"StringWithTerminator", REG_SZ, Utf16Bytes(u"Gr\u00FC\u00DFe \U0001F600", true),
         Utf16Bytes(u"Gr\u00FC\u00DFe \U0001F600", true)},
        {"StringGainsTerminator", REG_SZ, Utf16Bytes(u"abc", false), Utf16Bytes(u"abc", true)},
        {"EmptyString", REG_SZ, Utf16Bytes(u"", true), Utf16Bytes(u"", true)},
        {"ZeroByteString", REG_SZ, {}, {}},
        {"Dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}, {0x78, 0x56, 0x34, 0x12}},
        {"DwordMax", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"Binary", REG_BINARY, {0, 1, 0xFF, 0}, {0, 1, 0xFF, 0}},
        {"EmptyBinary", REG_BINARY, {}, {}},
    };
    // The cases share one key, each under its own value name, so none replaces another.
    Key key;
    Create(key, u"Software\\Values");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string name = Utf8ToUtf16Replacing(c.name);
        ASSERT_EQ(RegSetValueEx(key, name, c.type, c.written), ERROR_SUCCESS);
        std::uint32_t type = 0;
        EXPECT_EQ(Query(key, name, type), c.read);
        EXPECT_EQ(type, c.type);
    }
    // The default (unnamed) value is a value like any other.
    ASSERT_EQ(RegSetValueEx(key, u"", REG_SZ, Utf16Bytes(u"default", true)), ERROR_SUCCESS);
    std::uint32_t type = 0;
    EXPECT_EQ(Query(key, u"", type), Utf16Bytes(u"default", true));
}

TEST_F(RegistryTest, SizeProtocol) {
    Key key;
    Create(key, u"Software\\Size");
    const Bytes text = Utf16Bytes(u"twelve chars", true); // 26 bytes
    ASSERT_EQ(RegSetValueEx(key, u"s", REG_SZ, text), ERROR_SUCCESS);

    // An empty buffer asks for the length alone and succeeds; it does not count as a buffer that
    // is too short.
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"s", &type, {}, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());

    // One byte too short, and filled with a pattern so that even a partial copy would show.
    Bytes shortBuffer(text.size() - 1, 0xAA);
    // Cleared so that the size checked below can only have been set by this call.
    size = 0;
    EXPECT_EQ(RegQueryValueEx(key, u"s", &type, shortBuffer, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(shortBuffer, Bytes(text.size() - 1, 0xAA)) << "nothing is copied on ERROR_MORE_DATA";

    // The buffer holds 36 bytes, and the size must report the 26 that were copied, not the
    // capacity.
    Bytes larger(text.size() + 10, 0xAA);
    EXPECT_EQ(RegQueryValueEx(key, u"s", nullptr, larger, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());
    EXPECT_TRUE(std::equal(text.begin(), text.end(), larger.begin()));

    // With a buffer but no size, the caller could not learn how much was written, so the call is
    // refused.
    EXPECT_EQ(RegQueryValueEx(key, u"s", nullptr, larger, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, ResultCodes) {
    Key key;
    Create(key, u"Software\\Codes");
    // Three bytes are wrong for both types below: an odd count for a string, and not the four a
    // number needs.
    const Bytes three{1, 2, 3};
    std::uint32_t size = 0;
    EXPECT_EQ(RegSetValueEx(key, u"odd", REG_SZ, three), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueEx(key, u"short", REG_DWORD, three), ERROR_INVALID_PARAMETER);
    // One byte over the limit, the smallest size that must be refused.
    EXPECT_EQ(RegSetValueEx(key, u"huge", REG_BINARY, Bytes(kMaxValueBytes + 1)),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueEx(key, u"missing", nullptr, {}, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, u"missing"), ERROR_FILE_NOT_FOUND);

    Key missing;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nowhere", 0, KEY_READ, missing.Out()),
              ERROR_FILE_NOT_FOUND);
    // A failed open must leave the handle null, or the destructor of Key would try to close it.
    EXPECT_EQ(static_cast<HKEY>(missing), HKEY{});

    // A plain HKEY, because the test closes it by hand and goes on using the stale handle. The
    // empty path opens the same key through a second handle.
    HKEY closed{};
    ASSERT_EQ(RegOpenKeyEx(key, u"", 0, KEY_READ, &closed), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueEx(closed, u"x", nullptr, {}, &size), ERROR_INVALID_HANDLE);
    // A number that no open call returned gets the same answer as a closed handle.
    EXPECT_EQ(RegQueryValueEx(HKEY{0x1234}, u"x", nullptr, {}, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS) << "roots are never closed";
}

TEST_F(RegistryTest, AccessRightsAreHonoured) {
    {
        Key setup;
        Create(setup, u"Software\\Rights");
        ASSERT_EQ(RegSetValueEx(setup, u"v", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);
    }
    Key reader;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Rights", 0, KEY_READ, reader.Out()),
              ERROR_SUCCESS);
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(reader, u"v", nullptr, {}, &size), ERROR_SUCCESS);
    // The refusal comes from the rights the handle was opened with and not from the store: the
    // same write succeeds through the writer below.
    EXPECT_EQ(RegSetValueEx(reader, u"v", REG_DWORD, Bytes{2, 0, 0, 0}), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValue(reader, u"v"), ERROR_ACCESS_DENIED);
    Key child;
    EXPECT_EQ(RegCreateKeyEx(reader, u"Child", 0, KEY_READ, child.Out()), ERROR_ACCESS_DENIED);

    Key writer;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Rights", 0, KEY_WRITE, writer.Out()),
              ERROR_SUCCESS);
    // KEY_WRITE does not include the right to read values, so the two rights are tested in both
    // directions.
    EXPECT_EQ(RegQueryValueEx(writer, u"v", nullptr, {}, &size), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegSetValueEx(writer, u"v", REG_DWORD, Bytes{2, 0, 0, 0}), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesCompareWithoutCase) {
    Key created;
    Create(created, u"Software\\Vantrel\\\u00C4rger");
    ASSERT_EQ(RegSetValueEx(created, u"iTest", REG_DWORD, Bytes{7, 0, 0, 0}), ERROR_SUCCESS);
    // Folds to the same name as the line before, so it replaces that value instead of adding a
    // second one; the query below must find 8 and not 7.
    ASSERT_EQ(RegSetValueEx(created, u"ITEST", REG_DWORD, Bytes{8, 0, 0, 0}), ERROR_SUCCESS);

    Key opened;
    // Differs from the created path in the case of each part, the non-ASCII letter included, and
    // ends in a single separator, which is accepted.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\vantrel\\\u00E4RGER\\", 0, KEY_READ,
                           opened.Out()),
              ERROR_SUCCESS);
    std::uint32_t type = 0;
    EXPECT_EQ(Query(opened, u"itest", type), (Bytes{8, 0, 0, 0}));

    Key parent;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\VANTREL", 0, KEY_READ, parent.Out()),
              ERROR_SUCCESS);
    std::array<char16_t, 16> name{};
    ASSERT_EQ(RegEnumKey(parent, 0, name), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name.data()), u"\u00C4rger") << "the first spelling is kept";
}

TEST_F(RegistryTest, EnumeratesInStableOrder) {
    Key parent;
    Create(parent, u"Software\\Enum");
    // Created in an order other than the sorted one, so the list below cannot match by order of
    // insertion.
    for (const auto* name : {u"beta", u"Alpha", u"gamma-long-name"}) {
        Key child;
        ASSERT_EQ(RegCreateKeyEx(parent, name, 0, KEY_READ, child.Out()), ERROR_SUCCESS);
    }
    std::uint32_t count = 0;
    std::uint32_t longest = 0;
    ASSERT_EQ(RegQueryInfoKey(parent, &count, &longest), ERROR_SUCCESS);
    EXPECT_EQ(count, 3u);
    // The length of "gamma-long-name" in characters, without a terminator.
    EXPECT_EQ(longest, 15u);

    std::vector<std::u16string> names;
    // Sixteen units hold the longest name, 15 characters, and its NUL exactly.
    std::array<char16_t, 16> buffer{};
    std::uint32_t index = 0;
    // Leaves index at the number of names found, so the next call asks for the first position past
    // the end.
    for (; RegEnumKey(parent, index, buffer) == ERROR_SUCCESS; ++index) {
        names.emplace_back(buffer.data());
    }
    EXPECT_EQ(RegEnumKey(parent, index, buffer), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma-long-name"}));

    std::array<char16_t, 15> exact{}; // the longest name without room for its NUL
    EXPECT_EQ(RegEnumKey(parent, 2, exact), ERROR_MORE_DATA);
}

TEST_F(RegistryTest, DeleteKeyRefusesSubKeysAndTakesValues) {
    Key parent;
    // Creates Tree on the way to Leaf, which gives Tree a sub-key.
    Create(parent, u"Software\\Tree\\Leaf");
    // Opened before the deletions and kept, to show later what a handle to a deleted key answers.
    Key tree;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Tree", 0, KEY_ALL_ACCESS, tree.Out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(tree, u"v", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_SUCCESS);

    Key software;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_ALL_ACCESS, software.Out()),
              ERROR_SUCCESS);
    // The order of these calls matters. Tree is refused while Leaf exists, goes once Leaf is gone
    // even though it still holds a value, and is not found the second time.
    EXPECT_EQ(RegDeleteKey(software, u"Tree"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKey(software, u"Tree\\Leaf"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(software, u"Tree"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(software, u"Tree"), ERROR_FILE_NOT_FOUND);
    // An empty path would name the key behind the handle itself, which this call does not delete.
    EXPECT_EQ(RegDeleteKey(software, u""), ERROR_INVALID_PARAMETER);

    // The open handle outlives its key gracefully, even once the path exists again.
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(tree, u"v", nullptr, {}, &size), ERROR_KEY_DELETED);
    Key again;
    // The new Tree gets a new id. The old handle therefore still reports a deleted key, and the
    // value of the old Tree does not reappear in the new one.
    Create(again, u"Software\\Tree");
    EXPECT_EQ(RegQueryValueEx(again, u"v", nullptr, {}, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegSetValueEx(tree, u"v", REG_DWORD, Bytes{1, 0, 0, 0}), ERROR_KEY_DELETED);
    Key under;
    // Creating below a deleted key must fail too, or the new key would hang under a parent that no
    // longer exists.
    EXPECT_EQ(RegCreateKeyEx(tree, u"x", 0, KEY_READ, under.Out()), ERROR_KEY_DELETED);
    std::array<char16_t, 8> buffer{};
    EXPECT_EQ(RegEnumKey(tree, 0, buffer), ERROR_KEY_DELETED);
}

TEST_F(RegistryTest, RejectsMalformedPaths) {
    const std::u16string longest(kMaxKeyNameChars, u'k');
    const std::u16string tooLong(kMaxKeyNameChars + 1, u'k');
    std::u16string tooDeep;
    // 513 parts, each a valid name. A single separator at the end is accepted elsewhere, so the
    // depth is what gets this path refused.
    for (int i = 0; i < 513; ++i) {
        tooDeep += u"d\\";
    }
    const struct {
        const char* name;
        std::u16string path;
        std::int32_t expected;
    } cases[] = {
        {"LeadingSeparator", u"\\Software", ERROR_INVALID_PARAMETER},
        {"DoubleSeparator", u"Software\\\\X", ERROR_INVALID_PARAMETER},
        {"OnlySeparator", u"\\", ERROR_INVALID_PARAMETER},
        {"LongestComponent", longest, ERROR_SUCCESS},
        {"ComponentTooLong", tooLong, ERROR_INVALID_PARAMETER},
        {"TooDeep", tooDeep, ERROR_INVALID_PARAMETER},
    };
    // The longest allowed name must succeed and one character more must fail, which pins the limit
    // from both sides.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Key key;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, c.path, 0, KEY_READ, key.Out()), c.expected);
    }
}

TEST_F(RegistryTest, UnusableStoreFailsWithCode) {
    // A regular file where a parent folder should be. mkdir then fails with ENOTDIR and not
    // ENOENT, so MakeFolder gives up at once. This fails for root as well, which missing
    // permissions would not.
    const auto file = dir / "not-a-folder";
    std::ofstream(file) << "x";
    setenv("QST_REGISTRY_DIR", (file / "sub").c_str(), 1);
    Key key;
    EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_ALL_ACCESS, key.Out()),
              ERROR_ACCESS_DENIED);

    // A file in the hive's place that is no database of ours.
    setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1);
    // 4096 bytes without the SQLite file header. The test asks just for a failure and leaves open
    // which code is returned.
    std::ofstream(dir / "machine.db") << std::string(4096, 'g');
    EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_ALL_ACCESS, key.Out()),
              ERROR_SUCCESS);
    // Neither failed call may leave an entry in the handle table.
    EXPECT_EQ(OpenHandleCount(), 0u);
}

// A store this user may read but not write, as the machine hive is for most users.
TEST_F(RegistryTest, ReadOnlyStoreRefusesWriteAccess) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind root";
    }
    {
        // In a block of its own, so the handle is closed before the store is switched.
        Key key;
        ASSERT_EQ(
            RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Fixed", 0, KEY_ALL_ACCESS, key.Out()),
            ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, u"v", REG_DWORD, Bytes{9, 0, 0, 0}), ERROR_SUCCESS);
    }
    // Point the roots elsewhere so the writable connection closes, then back at the frozen copy.
    Testing::TempDir other;
    setenv("QST_REGISTRY_DIR", other.Path().c_str(), 1);
    Key elsewhere;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"x", 0, KEY_READ, elsewhere.Out()),
              ERROR_SUCCESS);
    // The file becomes read-only and the folder loses its write permission, so SQLite can neither
    // change the database nor create files beside it.
    std::filesystem::permissions(dir / "machine.db", std::filesystem::perms::owner_read);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1);

    Key writer;
    // Write access is refused when the key is opened, before a write is tried; the same key opens
    // for reading just below.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Fixed", 0, KEY_WRITE, writer.Out()),
              ERROR_ACCESS_DENIED);
    Key reader;
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Fixed", 0, KEY_READ, reader.Out()),
              ERROR_SUCCESS);
    std::array<std::uint8_t, 4> data{};
    std::uint32_t size = 0;
    EXPECT_EQ(RegQueryValueEx(reader, u"v", nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(data[0], 9);
    // The predefined root was not opened with chosen rights, so here the read-only store itself
    // has to cause the refusal.
    EXPECT_EQ(RegSetValueEx(HKEY_LOCAL_MACHINE, u"w", REG_DWORD, data), ERROR_ACCESS_DENIED);
    // Gives the folder its write permission back, without which its files could not be deleted
    // when the test's folder is cleaned up.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
}

TEST_F(RegistryTest, HivesAreSeparateFiles) {
    Key user;
    Key machine;
    Key classes;
    Create(user, u"Same");
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Other", 0, KEY_ALL_ACCESS, machine.Out()),
              ERROR_SUCCESS);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u".pdf", 0, KEY_ALL_ACCESS, classes.Out()),
              ERROR_SUCCESS);
    Key probe;
    // Exists in the user's hive alone, so finding it here would mean that two roots share one
    // store.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Same", 0, KEY_READ, probe.Out()),
              ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(std::filesystem::exists(dir / "user.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "machine.db"));
    EXPECT_TRUE(std::filesystem::exists(dir / "classes.db"));
}

// Returns what the tool printed, line break included, which is why the expected strings end in \n.
std::string RunSqlite(const std::filesystem::path& db, const std::string& sql) {
    return Vantrel::Testing::RunProgram({"sqlite3", db.string(), sql}).out;
}

// The store is an ordinary SQLite database that other tools can read.
TEST_F(RegistryTest, StoreReadsBackWithSqliteTool) {
    if (!Vantrel::Testing::PeerAvailable("sqlite3")) {
        GTEST_SKIP() << "sqlite3 command not installed";
    }
    {
        Key key;
        Create(key, u"Software\\Reader");
        ASSERT_EQ(RegSetValueEx(key, u"Text", REG_SZ, Utf16Bytes(u"Gr\u00FC\u00DFe \u20AC", true)),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, u"Number", REG_DWORD, Bytes{0x2A, 0, 0, 0}), ERROR_SUCCESS);
    }
    const auto db = dir / "user.db";
    // The journal mode is recorded in the database file, so a separate program sees the mode the
    // hive chose.
    EXPECT_EQ(RunSqlite(db, "PRAGMA journal_mode"), "wal\n");
    // typeof shows how SQLite stored the value, which the bytes alone would not tell. The expected
    // literal is split before the "e" because a hex escape takes in all hex digits that follow,
    // and \x9F would swallow it.
    EXPECT_EQ(RunSqlite(db, "SELECT typeof(data), data FROM vals WHERE name = 'Text'"),
              "text|Gr\xC3\xBC\xC3\x9F"
              "e \xE2\x82\xAC\n");
    // The bytes 2A 00 00 00 were stored as the integer 0x2A, which is 42.
    EXPECT_EQ(RunSqlite(db, "SELECT typeof(data), data FROM vals WHERE name = 'Number'"),
              "integer|42\n");
}

// Two processes append 1,000 values each to one key at the same time; none may be lost.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValuesPerProcess = 1000;
    {
        Key key; // opened before fork, so the children inherit a connection they must not use
        Create(key, u"Software\\Concurrent");
    }
    std::vector<pid_t> children;
    // Each child writes under its own prefix, so the names never meet and the total must be the
    // sum of both.
    for (const char16_t prefix : {u'a', u'b'}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The child opens the key itself, after the fork, and so gets a handle of its own to
            // write through.
            HKEY key{};
            int failures = RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Concurrent", 0,
                                          KEY_ALL_ACCESS, &key) != ERROR_SUCCESS;
            for (int i = 0; i < kValuesPerProcess; ++i) {
                const std::u16string name =
                    std::u16string(1, prefix).append(Utf8ToUtf16Replacing(std::to_string(i)));
                // The number is spread over the two low bytes: 999 is 0x03E7 and is written as E7
                // 03 00 00.
                const Bytes data{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 0,
                                 0};
                failures += RegSetValueEx(key, name, REG_DWORD, data) != ERROR_SUCCESS;
            }
            // Ends the child without running destructors or the rest of the test program. A normal
            // return would carry on with the parent's tests and remove the temporary folder while
            // it is still in use.
            _exit(failures == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Both writers have to be finished before the values are counted.
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Key key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Concurrent", 0, KEY_READ, key.Out()),
              ERROR_SUCCESS);
    int found = 0;
    for (const char16_t prefix : {u'a', u'b'}) {
        for (int i = 0; i < kValuesPerProcess; ++i) {
            const std::u16string name =
                std::u16string(1, prefix).append(Utf8ToUtf16Replacing(std::to_string(i)));
            std::array<std::uint8_t, 4> data{};
            std::uint32_t size = 0;
            // A value counts only when it is present and holds its own number, so a lost write and
            // a mixed-up one both lower the total.
            found += RegQueryValueEx(key, name, nullptr, data, &size) == ERROR_SUCCESS &&
                     data[0] == static_cast<std::uint8_t>(i) &&
                     data[1] == static_cast<std::uint8_t>(i >> 8);
        }
    }
    EXPECT_EQ(found, 2 * kValuesPerProcess);
}

} // namespace
} // namespace Vantrel::Platform
