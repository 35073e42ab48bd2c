/*
 * Runs the registry key wrapper against a store kept in a temporary directory of each test. The
 * fixture redirects the store first, then notes how many handles are open; the count is compared
 * again once the test body has ended and its local keys are destroyed. A key therefore has to live
 * in the test body, and a handle opened by a raw call has to be closed there by hand. Raw calls
 * also prepare or hold state that does not come from the wrapper's own writes, such as strings
 * without a terminator.
 */
#include "common/CWinRegKey.h"

#include "tests/fixtures/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Vantrel::Common {
namespace {

using namespace Platform;

const std::u16string kBase = u"Software\\Vantrel\\Quillstone\\3.0\\Test";

// Every test gets its own store; each starts and must end with no handle open.
class CWinRegKeyTest : public ::testing::Test {
  protected:
    // The directory is set before the first registry call of the test. The baseline is a measured
    // count, not an assumed zero, so handles already open in the process do not disturb the
    // comparison.
    void SetUp() override {
        setenv("QST_REGISTRY_DIR", dir.Path().c_str(), 1);
        baseline = OpenHandleCount();
    }
    void TearDown() override {
        EXPECT_EQ(OpenHandleCount(), baseline) << "a handle leaked or was closed twice";
        unsetenv("QST_REGISTRY_DIR");
    }
    // Uses EXPECT rather than ASSERT because ASSERT returns without a value and cannot stand in a
    // function that returns a key. After a failure the caller goes on with a key that may be
    // closed.
    CWinRegKey CreateBase() {
        CWinRegKey key;
        EXPECT_TRUE(key.Create(HKEY_CURRENT_USER, kBase, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS));
        return key;
    }

    // As a fixture member the directory is built before SetUp and destroyed after TearDown, so it
    // exists for as long as the variable points to it.
    Testing::TempDir dir;
    std::size_t baseline = 0;
};

TEST_F(CWinRegKeyTest, CopiesShareOneHandleClosedOnce) {
    auto first = std::make_unique<CWinRegKey>(CreateBase());
    EXPECT_EQ(OpenHandleCount(), baseline + 1);
    CWinRegKey second(*first);
    CWinRegKey third;
    third = *first;
    EXPECT_EQ(second.GetHandle(), first->GetHandle());
    EXPECT_EQ(OpenHandleCount(), baseline + 1);

    // Destroys the object that opened the handle while two copies remain; the write that follows
    // works only if the handle belongs to the holders jointly.
    first.reset();
    EXPECT_TRUE(second.WriteDWORD(u"kept", 5)) << "the copy keeps the handle open";
    // Drops one of the two remaining shares: this object counts as closed at once, while the
    // handle stays open for the other.
    third.Close();
    EXPECT_FALSE(third.IsOpen());
    std::uint32_t value = 0;
    EXPECT_TRUE(second.ReadDWORD(u"kept", value));
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(OpenHandleCount(), baseline + 1);
    // The last share goes here, so the count must fall now and not only when the object is
    // destroyed.
    second.Release();
    EXPECT_EQ(OpenHandleCount(), baseline);
}

TEST_F(CWinRegKeyTest, AssignOfSameRecordChangesNothing) {
    CWinRegKey key = CreateBase();
    CWinRegKey copy(key);
    // Both objects already share one record, so the number of holders must stay at two through
    // these three assignments. One reference too few would close the handle at the Close below;
    // one too many would keep it open past TearDown.
    copy.Assign(key);
    key = key; // self-assignment must not drop the last reference before taking it again
    copy = key;
    copy.Close();
    EXPECT_TRUE(key.WriteBool(u"alive", true));
    EXPECT_EQ(OpenHandleCount(), baseline + 1);
}

TEST_F(CWinRegKeyTest, AttachedHandlesAreNeverClosed) {
    HKEY raw{};
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kBase, 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
    {
        // The block ends the life of both keys before the raw handle is closed. Had either of them
        // closed it, the RegCloseKey below would not succeed.
        CWinRegKey attached;
        attached.Attach(raw);
        CWinRegKey copy(attached);
        EXPECT_TRUE(copy.WriteDWORD(u"v", 1));
    }
    EXPECT_EQ(RegCloseKey(raw), ERROR_SUCCESS) << "the attached handle was closed by the key";

    CWinRegKey root;
    root.Attach(HKEY_CURRENT_USER);
    EXPECT_EQ(root.GetHandle(), HKEY_CURRENT_USER);
    CWinRegKey child;
    // The path exists because the raw create above made it, and closing that handle did not remove
    // the key.
    EXPECT_TRUE(child.Open(root, kBase, KEY_READ));
    root.Close();

    CWinRegKey empty;
    // Attaching a null handle gives the same state as a key that was never opened.
    empty.Attach(HKEY{});
    EXPECT_FALSE(empty.IsOpen());
    EXPECT_EQ(empty.GetHandle(), HKEY{});
}

TEST_F(CWinRegKeyTest, OpenAndCreateResults) {
    CWinRegKey empty;
    CWinRegKey key;
    // A closed parent is reported as a bad parameter, unlike reads and writes on a closed key,
    // which report an invalid handle.
    EXPECT_FALSE(key.Open(empty, u"x", KEY_READ));
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(key.Create(empty, u"x", 0, KEY_READ));
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_PARAMETER);

    key = CreateBase();
    // A key may open a child under itself: its own record is held through the call.
    EXPECT_TRUE(key.Create(key, u"Child", 0, KEY_ALL_ACCESS));
    // The object now stands for the child, so this value lands there and not in the base key.
    EXPECT_TRUE(key.WriteDWORD(u"inChild", 1));

    // A failed open leaves the key empty, its previous handle released.
    EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, u"Software\\Missing", KEY_READ));
    EXPECT_EQ(key.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key.IsOpen());
}

TEST_F(CWinRegKeyTest, ReadStringReadsEveryLength) {
    CWinRegKey key = CreateBase();
    // The lengths step across the edge of the first buffer: with a terminator, 129 characters take
    // 260 bytes, 130 take 262 and 131 take 264. The explicit length 4 keeps the inner NUL of the
    // last case, which must survive because only the terminator is removed.
    const struct {
        const char* name;
        std::u16string text;
    } cases[] = {
        {"Empty", u""},
        {"FitsFirstBuffer", std::u16string(129, u'a')},
        {"ExactlyFirstBuffer", std::u16string(130, u'b')}, // 262 bytes with the terminator
        {"JustPastFirstBuffer", std::u16string(131, u'c')},
        {"Long", std::u16string(5000, u'\u00E9')},
        {"Surrogates", u"\U0001F600 x"},
        {"TrailingNulKept", std::u16string(u"abc\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(key.WriteString(u"s", c.text));
        std::u16string read = u"old";
        EXPECT_TRUE(key.ReadString(u"s", read));
        EXPECT_EQ(read, c.text);
        EXPECT_EQ(key.GetLastError(), ERROR_SUCCESS);
    }
}

TEST_F(CWinRegKeyTest, ReadStringOfStoredBytesWithoutTerminator) {
    CWinRegKey key = CreateBase();
    // These are the four UTF-16 bytes of "hi" and nothing more. A reader that drops the last
    // character without looking would return "h".
    const std::vector<std::uint8_t> noTerminator{'h', 0, 'i', 0};
    ASSERT_EQ(RegSetValueEx(key.GetHandle(), u"plain", REG_SZ, noTerminator), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key.GetHandle(), u"zero", REG_SZ, {}), ERROR_SUCCESS);
    std::u16string read = u"old";
    EXPECT_TRUE(key.ReadString(u"plain", read));
    EXPECT_EQ(read, u"hi");
    EXPECT_TRUE(key.ReadString(u"zero", read));
    EXPECT_EQ(read, u"");
}

TEST_F(CWinRegKeyTest, ReadFailuresSetCodesAndOutputs) {
    CWinRegKey key = CreateBase();
    ASSERT_TRUE(key.WriteDWORD(u"number", 3));
    ASSERT_TRUE(key.WriteString(u"text", u"a string longer than four bytes"));
    ASSERT_TRUE(key.WriteString(u"tiny", u"a"));

    std::uint32_t number = 99;
    EXPECT_FALSE(key.ReadDWORD(u"missing", number));
    EXPECT_EQ(number, 0u);
    EXPECT_EQ(key.GetLastError(), ERROR_FILE_NOT_FOUND);
    // With its terminator "a" fills four bytes, exactly the size of a DWORD, so the size alone
    // cannot reject it; the stored type has to be checked.
    for (const auto* name : {u"text", u"tiny"}) {
        number = 99;
        EXPECT_FALSE(key.ReadDWORD(name, number));
        EXPECT_EQ(number, 0u);
        EXPECT_EQ(key.GetLastError(), ERROR_INVALID_DATA);
    }

    bool flag = true;
    EXPECT_FALSE(key.ReadBool(u"missing", flag));
    EXPECT_TRUE(flag) << "ReadBool leaves the output alone";
    EXPECT_EQ(key.GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key.ReadBool(u"text", flag));
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_DATA);
    // The stored number is 3, so a value other than 0 and 1 is still accepted as a bool.
    EXPECT_TRUE(key.ReadBool(u"number", flag));

    std::u16string text = u"old";
    EXPECT_FALSE(key.ReadString(u"number", text));
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_DATA);
    EXPECT_EQ(text, u"");
}

TEST_F(CWinRegKeyTest, OperationsOnClosedKeyFailWithInvalidHandle) {
    CWinRegKey key;
    std::uint32_t number = 0;
    bool flag = false;
    std::u16string text;
    std::list<std::u16string> names{u"untouched"};
    // A braced list is evaluated from left to right, so EnumSubKeys runs last and the error code
    // read after the loop is the one left by that call.
    const std::vector<std::pair<const char*, bool>> results = {
        {"ReadDWORD", key.ReadDWORD(u"v", number)}, {"ReadBool", key.ReadBool(u"v", flag)},
        {"ReadString", key.ReadString(u"v", text)}, {"WriteDWORD", key.WriteDWORD(u"v", 1)},
        {"WriteBool", key.WriteBool(u"v", true)},   {"WriteString", key.WriteString(u"v", u"x")},
        {"DeleteValue", key.DeleteValue(u"v")},     {"DeleteSubKey", key.DeleteSubKey(u"v")},
        {"EnumSubKeys", key.EnumSubKeys(names)},
    };
    for (const auto& [name, ok] : results) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(names, std::list<std::u16string>{u"untouched"});
    EXPECT_FALSE(key.DeleteSubKeyTree(u"v"));
    EXPECT_EQ(key.GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(CWinRegKeyTest, EnumSubKeysListsInOrder) {
    CWinRegKey key = CreateBase();
    std::list<std::u16string> names{u"stale"};
    EXPECT_TRUE(key.EnumSubKeys(names));
    EXPECT_TRUE(names.empty());
    // Created out of order on purpose, so the sorted result cannot come from the order of
    // creation. Each child closes at the end of its round, and the key it made stays in the store.
    for (const auto* name : {u"zeta", u"Alpha", u"mid"}) {
        CWinRegKey child;
        ASSERT_TRUE(child.Create(key, name, 0, KEY_READ));
    }
    EXPECT_TRUE(key.EnumSubKeys(names));
    EXPECT_EQ(names, (std::list<std::u16string>{u"Alpha", u"mid", u"zeta"}));
}

TEST_F(CWinRegKeyTest, DeleteSubKeyTreeRemovesThreeLevels) {
    CWinRegKey key = CreateBase();
    // Creating a deep path also makes the levels above it, so Tree and Tree\A need no call of
    // their own. Keep is the sibling that must survive.
    for (const auto* path : {u"Tree\\A\\One", u"Tree\\A\\Two", u"Tree\\B", u"Keep"}) {
        CWinRegKey leaf;
        ASSERT_TRUE(leaf.Create(key, path, 0, KEY_ALL_ACCESS));
        ASSERT_TRUE(leaf.WriteString(u"v", path));
    }
    // The plain delete refuses a key that still has subkeys; only the tree variant goes down into
    // them.
    EXPECT_FALSE(key.DeleteSubKey(u"Tree"));
    EXPECT_EQ(key.GetLastError(), ERROR_ACCESS_DENIED);

    EXPECT_TRUE(key.DeleteSubKeyTree(u"Tree"));
    std::list<std::u16string> names;
    EXPECT_TRUE(key.EnumSubKeys(names));
    EXPECT_EQ(names, std::list<std::u16string>{u"Keep"});

    EXPECT_FALSE(key.DeleteSubKeyTree(u"Tree"));
    EXPECT_EQ(key.GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
} // namespace Vantrel::Common
