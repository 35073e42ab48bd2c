#pragma once

#include "platform/registry/Registry.h"

#include <cstdint>
#include <list>
#include <new>
#include <string>

namespace Vantrel::Common {

// The shared record behind copies of one key: the handle, how many keys share it, and whether
// the last of them closes it.
struct KeyRef {
    Platform::HKEY key;
    std::int32_t count;
    bool owns;
};

// Raised when the shared record cannot be allocated; the new handle is closed first.
class KeyRefAllocError : public std::bad_alloc {
  public:
    [[nodiscard]] const char* what() const noexcept override {
        return "Vantrel::Common::CWinRegKey::CreateRef";
    }
};

// One open registry key. Copies share one reference-counted KeyRef, so a key can be passed by
// value and its handle is closed exactly once, by the last copy that lets go (and never when
// the handle was attached, such as a predefined root). Every operation reports success as a
// boolean and keeps the registry's Win32 result in the last-error field: 6 for a key that is
// not open, 13 for a value of another type, 87 for an empty parent. Nothing throws except
// KeyRefAllocError. Thread rule: the copies sharing one record belong to one thread (the
// count is a plain integer), as the settings code that uses them runs on one thread.
class CWinRegKey {
  public:
    // The value of a handle field that holds no handle.
    static constexpr Platform::HKEY kNoHandle{~std::uintptr_t{0}};

    CWinRegKey() = default;
    CWinRegKey(const CWinRegKey& other);
    CWinRegKey& operator=(const CWinRegKey& other) { return Assign(other); }

    // The operations in their fixed slot order; other modules depend on it.
    virtual void CreateRef(Platform::HKEY key, bool owns);
    virtual void AddRef();
    virtual void Release();
    virtual Platform::HKEY* NormalizeHandle(Platform::HKEY* key);
    virtual ~CWinRegKey();
    virtual CWinRegKey& Attach(Platform::HKEY key);
    virtual CWinRegKey& Assign(const CWinRegKey& other);
    [[nodiscard]] virtual Platform::HKEY GetHandle();
    [[nodiscard]] virtual bool IsOpen();
    virtual bool Open(const CWinRegKey& parent, const std::u16string& subKey, std::uint32_t access);
    virtual bool Open(Platform::HKEY parent, const std::u16string& subKey, std::uint32_t access);
    virtual bool Create(const CWinRegKey& parent,
                        const std::u16string& subKey,
                        std::uint32_t options,
                        std::uint32_t access);
    virtual bool Create(Platform::HKEY parent,
                        const std::u16string& subKey,
                        std::uint32_t options,
                        std::uint32_t access);
    virtual bool Close();
    // Replaces `names` with the direct sub-keys in the registry's order; untouched on failure
    // before the walk starts, emptied on failure during it.
    virtual bool EnumSubKeys(std::list<std::u16string>& names);
    virtual bool DeleteSubKey(const std::u16string& name);
    // Deletes the sub-key and everything below it, leaves first; a failure part-way leaves the
    // keys not yet reached.
    virtual bool DeleteSubKeyTree(const std::u16string& name);
    // A REG_DWORD read as a boolean (not 0); `value` keeps what it had on failure.
    virtual bool ReadBool(const std::u16string& name, bool& value);
    // A REG_SZ value without its terminating NUL; `value` is emptied first.
    virtual bool ReadString(const std::u16string& name, std::u16string& value);
    // A REG_DWORD value; `value` is 0 after any failure.
    virtual bool ReadDWORD(const std::u16string& name, std::uint32_t& value);
    virtual bool WriteBool(const std::u16string& name, bool value);
    virtual bool WriteString(const std::u16string& name, const std::u16string& value);
    virtual bool WriteDWORD(const std::u16string& name, std::uint32_t value);
    virtual bool DeleteValue(const std::u16string& name);
    [[nodiscard]] virtual std::int32_t GetLastError();

  private:
    bool DeleteTree(const std::u16string& name, std::size_t depth);
    bool Fail(std::int32_t error);
    bool Result(std::int32_t error);

    // Shared with the other copies: the last one to Release frees it (see KeyRef::count).
    KeyRef* ref = nullptr;
    std::int32_t lastError = 0;
};

} // namespace Vantrel::Common
