/*
 * Wraps the registry calls in a key object whose copies share one KeyRef, and closes an owned
 * handle when the count reaches 0. Open and Create obtain the new handle first, then drop the old
 * record, then build the new one, so after a failed registry call the object refers to no key.
 * Value operations check IsOpen, call the registry and store its result through Fail or Result for
 * GetLastError. IsOpen itself resets that error, so a failure code has to be stored after it. Tree
 * deletion recurses through local keys that close themselves on return.
 */
#include "common/CWinRegKey.h"

#include <memory>
#include <span>
#include <vector>

namespace Vantrel::Common {

using namespace Platform;

namespace {

// ReadString's first guess, in bytes: MAX_PATH, which most settings fit.
constexpr std::uint32_t kFirstReadBytes = 260;
// Another process may grow a value between the size answer and the read; give up after a few
// rounds rather than loop for ever.
constexpr int kMaxReadRounds = 8;

// Writes each unit low byte first and appends a two-byte terminator that counts towards the stored
// size: u"A" becomes 41 00 00 00, and an empty string becomes two zero bytes.
std::vector<std::uint8_t> StringBytes(const std::u16string& text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Low byte first whatever the machine's own order: 0x12345678 becomes 78 56 34 12.
std::vector<std::uint8_t> DwordBytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

} // namespace

CWinRegKey::CWinRegKey(const CWinRegKey& other) : ref(other.ref) {
    // Counts the new copy on the shared record, if there is one. The last error is not copied and
    // starts at 0.
    AddRef();
}

CWinRegKey::~CWinRegKey() {
    Release();
}

void CWinRegKey::CreateRef(HKEY key, bool owns) {
    try {
        // The count starts at 1 for this object. The old pointer is overwritten without being
        // released, so callers must call Release first.
        ref = std::make_unique<KeyRef>(KeyRef{key, 1, owns}).release();
    } catch (const std::bad_alloc&) {
        // No record exists yet that could close an owned handle later, so it would leak. A handle
        // that is not owned stays with the caller.
        if (owns) {
            (void)RegCloseKey(key);
        }
        throw KeyRefAllocError();
    }
}

void CWinRegKey::AddRef() {
    if (ref != nullptr) {
        ++ref->count;
    }
}

void CWinRegKey::Release() {
    if (ref == nullptr) {
        return;
    }
    if (--ref->count == 0) {
        // Takes the record back so that it is deleted at the end of this block, after its handle
        // has been closed.
        const std::unique_ptr<KeyRef> last(ref);
        if (last->owns && last->key != kNoHandle) {
            (void)RegCloseKey(last->key);
        }
    }
    // Also cleared while other copies remain, so a second Release, or the destructor after Close,
    // does not lower the count again.
    ref = nullptr;
}

HKEY* CWinRegKey::NormalizeHandle(HKEY* key) {
    // Folds the zero handle into kNoHandle, so that Attach has a single value to test for "no
    // key".
    if (*key == HKEY{}) {
        *key = kNoHandle;
    }
    return key;
}

CWinRegKey& CWinRegKey::Attach(HKEY key) {
    lastError = ERROR_SUCCESS;
    Release();
    if (*NormalizeHandle(&key) != kNoHandle) {
        // Attached handles are not owned: the last copy frees the record but leaves the handle
        // open.
        CreateRef(key, false);
    }
    return *this;
}

CWinRegKey& CWinRegKey::Assign(const CWinRegKey& other) {
    lastError = ERROR_SUCCESS;
    // Also covers self-assignment. Releasing first could free the very record that is about to be
    // shared, or clear the pointer to be copied.
    if (ref == other.ref) {
        return *this;
    }
    Release();
    ref = other.ref;
    AddRef();
    return *this;
}

HKEY CWinRegKey::GetHandle() {
    lastError = ERROR_SUCCESS;
    return ref != nullptr ? ref->key : HKEY{};
}

bool CWinRegKey::IsOpen() {
    lastError = ERROR_SUCCESS;
    return ref != nullptr && ref->key != kNoHandle;
}

bool CWinRegKey::Open(const CWinRegKey& parent,
                      const std::u16string& subKey,
                      std::uint32_t access) {
    if (parent.ref == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Hold the parent's record: `parent` may be this very key, whose Release would otherwise
    // close the handle the open is made under.
    const CWinRegKey keepParent(parent);
    return Open(keepParent.ref->key, subKey, access);
}

bool CWinRegKey::Open(HKEY parent, const std::u16string& subKey, std::uint32_t access) {
    HKEY opened{};
    lastError = RegOpenKeyEx(parent, subKey, 0, access, &opened);
    // Comes after the open because the parent may be the handle this key holds. The old key is
    // dropped even when the open failed.
    Release();
    if (lastError != ERROR_SUCCESS) {
        return false;
    }
    CreateRef(opened, true);
    return true;
}

bool CWinRegKey::Create(const CWinRegKey& parent,
                        const std::u16string& subKey,
                        std::uint32_t options,
                        std::uint32_t access) {
    if (parent.ref == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Keeps the parent's record alive when the parent is this same key, as in Open.
    const CWinRegKey keepParent(parent);
    return Create(keepParent.ref->key, subKey, options, access);
}

bool CWinRegKey::Create(HKEY parent,
                        const std::u16string& subKey,
                        std::uint32_t options,
                        std::uint32_t access) {
    HKEY created{};
    lastError = RegCreateKeyEx(parent, subKey, options, access, &created);
    // The same order as in Open: the old handle may be the parent and has to outlive the call.
    Release();
    if (lastError != ERROR_SUCCESS) {
        return false;
    }
    CreateRef(created, true);
    return true;
}

bool CWinRegKey::Close() {
    lastError = ERROR_SUCCESS;
    Release();
    return true;
}

bool CWinRegKey::EnumSubKeys(std::list<std::u16string>& names) {
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    std::uint32_t longest = 0;
    if (const auto rc = RegQueryInfoKey(ref->key, nullptr, &longest); rc != ERROR_SUCCESS) {
        return Fail(rc);
    }
    // One unit is for the terminator, and one more is never offered to RegEnumKey, so it stays 0
    // and ends the name even if the room is filled. With a longest name of 8, the buffer has 10
    // units and the room 9.
    std::vector<char16_t> buffer(std::size_t{longest} + 2);
    const std::span<char16_t> room(buffer.data(), std::size_t{longest} + 1);
    names.clear();
    for (std::uint32_t index = 0;; ++index) {
        const std::int32_t rc = RegEnumKey(ref->key, index, room);
        if (rc == ERROR_NO_MORE_ITEMS) {
            return Result(ERROR_SUCCESS);
        }
        if (rc != ERROR_SUCCESS) {
            // A failure during the walk discards the names gathered so far, so the caller never
            // mistakes a partial list for the whole.
            names.clear();
            return Fail(rc);
        }
        names.emplace_back(room.data());
    }
}

bool CWinRegKey::DeleteSubKey(const std::u16string& name) {
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return Result(RegDeleteKey(ref->key, name));
}

bool CWinRegKey::DeleteSubKeyTree(const std::u16string& name) {
    return DeleteTree(name, 0);
}

bool CWinRegKey::DeleteTree(const std::u16string& name, std::size_t depth) {
    if (ref == nullptr) {
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // The store cannot hold deeper trees; a damaged one must not exhaust the stack.
    if (depth > kMaxKeyDepth) {
        return Fail(ERROR_INVALID_DATA);
    }
    CWinRegKey local;
    std::list<std::u16string> children;
    // The names are all collected before the first deletion. Deleting during the walk could shift
    // the indexes and make it skip keys.
    if (!local.Open(*this, name, KEY_ALL_ACCESS) || !local.EnumSubKeys(children)) {
        return Fail(local.GetLastError());
    }
    for (const auto& child : children) {
        if (!local.DeleteTree(child, depth + 1)) {
            // The failure was recorded in the local key, which is about to vanish, so each level
            // copies the code up to its own object.
            return Fail(local.GetLastError());
        }
    }
    return DeleteSubKey(name);
}

bool CWinRegKey::ReadBool(const std::u16string& name, bool& value) {
    // ReadDWORD sets its output to 0 on failure, so a local takes the number and the caller's
    // value stays as it was.
    std::uint32_t number = 0;
    if (!ReadDWORD(name, number)) {
        return false;
    }
    value = number != 0;
    return true;
}

bool CWinRegKey::ReadDWORD(const std::u16string& name, std::uint32_t& value) {
    value = 0;
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    std::uint8_t bytes[4] = {};
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    const std::int32_t rc = RegQueryValueEx(ref->key, name, &type, bytes, &size);
    // A longer value of another type answers "more data"; what the caller learns is the type.
    if ((rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) && (type != REG_DWORD || size != 4)) {
        return Fail(ERROR_INVALID_DATA);
    }
    if (rc != ERROR_SUCCESS) {
        return Fail(rc);
    }
    // The low byte comes first. The top byte is made unsigned before its shift, since as an int it
    // could reach the sign bit.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
    return Result(ERROR_SUCCESS);
}

bool CWinRegKey::ReadString(const std::u16string& name, std::u16string& value) {
    value.clear();
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    std::uint32_t size = kFirstReadBytes;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> buffer;
    std::int32_t rc = ERROR_MORE_DATA;
    for (int round = 0; rc == ERROR_MORE_DATA && round < kMaxReadRounds; ++round) {
        // The two spare bytes keep the buffer from being empty when the size is 0. Each call
        // writes back the size it needs, which sets up the next round: a 600-byte string is
        // refused at 260 and read with 600.
        buffer.assign(std::size_t{size} + 2, 0);
        rc = RegQueryValueEx(ref->key, name, &type, std::span(buffer.data(), size), &size);
    }
    // Running out of rounds also ends here, with "more data" as the reported error.
    if (rc != ERROR_SUCCESS) {
        return Fail(rc);
    }
    if (type != REG_SZ) {
        return Fail(ERROR_INVALID_DATA);
    }
    // Whole characters only, so a zero-byte string (or an odd size) never reads before the
    // start or past the end of what came back.
    for (std::uint32_t i = 0; i + 1 < size; i += 2) {
        value.push_back(static_cast<char16_t>(buffer[i] | (buffer[i + 1] << 8)));
    }
    // Removes one terminator at most. A string stored without one keeps all its characters, and
    // the bytes 41 00 00 00 give u"A".
    if (!value.empty() && value.back() == u'\0') {
        value.pop_back();
    }
    return Result(ERROR_SUCCESS);
}

bool CWinRegKey::WriteBool(const std::u16string& name, bool value) {
    return WriteDWORD(name, value ? 1 : 0);
}

bool CWinRegKey::WriteString(const std::u16string& name, const std::u16string& value) {
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return Result(RegSetValueEx(ref->key, name, REG_SZ, StringBytes(value)));
}

bool CWinRegKey::WriteDWORD(const std::u16string& name, std::uint32_t value) {
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return Result(RegSetValueEx(ref->key, name, REG_DWORD, DwordBytes(value)));
}

bool CWinRegKey::DeleteValue(const std::u16string& name) {
    if (!IsOpen()) {
        return Fail(ERROR_INVALID_HANDLE);
    }
    return Result(RegDeleteValue(ref->key, name));
}

std::int32_t CWinRegKey::GetLastError() {
    return lastError;
}

bool CWinRegKey::Fail(std::int32_t error) {
    lastError = error;
    return false;
}

// Stores the registry's answer and turns it into the boolean that the calling method returns, so
// success also clears an older error.
bool CWinRegKey::Result(std::int32_t error) {
    lastError = error;
    return error == ERROR_SUCCESS;
}

} // namespace Vantrel::Common
