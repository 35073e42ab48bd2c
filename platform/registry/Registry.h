#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Our registry: keys and values the programs keep their settings in, over one SQLite database
// per hive (see RegistryLocation.h for where the files live). Keys form a tree whose paths use
// '\' separators and compare case-insensitively; values are REG_SZ (stored as UTF-8 text),
// REG_DWORD (an integer) or any other type (bytes as they were given).
//
// Handles are process-wide, as in Win32: any thread may use any handle. Every call takes one
// process-wide lock, so calls are serialised inside a process; each hive has one connection
// per process. Between processes the databases run in WAL mode with a busy timeout, every
// write is one BEGIN IMMEDIATE transaction and a busy store is retried, so several programs
// may read and write the same hive at once. A handle whose key another handle (or another
// process) deleted stays valid to close; every other call on it fails with ERROR_KEY_DELETED.
// Connections are not carried across fork(): a child opens its own.
//
// No function throws; every failure is a Win32 result code.
namespace Vantrel::Platform {

// An opaque key handle. The null value names no key; the predefined roots below are never
// closed by anyone (closing one succeeds and does nothing).
enum class HKEY : std::uintptr_t {};

inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};

// Access rights of a handle, checked on every call made through it.
inline constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
inline constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
inline constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr std::uint32_t KEY_NOTIFY = 0x0010;
inline constexpr std::uint32_t READ_CONTROL = 0x00020000;
inline constexpr std::uint32_t KEY_READ =
    READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY;
inline constexpr std::uint32_t KEY_WRITE = READ_CONTROL | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
inline constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

inline constexpr std::uint32_t REG_OPTION_NON_VOLATILE = 0;

inline constexpr std::uint32_t REG_NONE = 0;
inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_BINARY = 3;
inline constexpr std::uint32_t REG_DWORD = 4;

inline constexpr std::int32_t ERROR_SUCCESS = 0;
inline constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::int32_t ERROR_INVALID_DATA = 13;
inline constexpr std::int32_t ERROR_OUTOFMEMORY = 14;
inline constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::int32_t ERROR_MORE_DATA = 234;
inline constexpr std::int32_t ERROR_NO_MORE_ITEMS = 259;
inline constexpr std::int32_t ERROR_REGISTRY_CORRUPT = 1015;   // the store is not a registry
inline constexpr std::int32_t ERROR_REGISTRY_IO_FAILED = 1016; // the store failed, or stayed busy
inline constexpr std::int32_t ERROR_KEY_DELETED = 1018;

// Bounds: a key name component (Win32's 255), a value name (Win32's 16,383) and a value's
// data. Win32 sets no hard data limit; ours keeps a value written by a hostile process from
// sizing a huge buffer in the reader.
inline constexpr std::size_t kMaxKeyNameChars = 255;
inline constexpr std::size_t kMaxValueNameChars = 16383;
inline constexpr std::size_t kMaxValueBytes = 1u << 20;
// Win32's limit on the depth of the key tree.
inline constexpr std::size_t kMaxKeyDepth = 512;

// Opens the existing key `subKey` below `parent` ('\'-separated, empty for `parent` itself).
// ERROR_FILE_NOT_FOUND when a component is missing, ERROR_ACCESS_DENIED when the hive's store
// cannot be opened (or only for reading, and `access` asks for a right that writes),
// ERROR_INVALID_PARAMETER for an empty component or one over the bounds. `options` is ignored;
// on failure *result is null.
[[nodiscard]] std::int32_t RegOpenKeyEx(HKEY parent,
                                        std::u16string_view subKey,
                                        std::uint32_t options,
                                        std::uint32_t access,
                                        HKEY* result);

// As RegOpenKeyEx, creating the missing keys along the path in one transaction. Creating
// needs KEY_CREATE_SUB_KEY on `parent` (ERROR_ACCESS_DENIED otherwise).
[[nodiscard]] std::int32_t RegCreateKeyEx(HKEY parent,
                                          std::u16string_view subKey,
                                          std::uint32_t options,
                                          std::uint32_t access,
                                          HKEY* result);

// Closes a handle. ERROR_INVALID_HANDLE for a handle that is not open.
std::int32_t RegCloseKey(HKEY key);

// Reads the value `name` (empty: the default value). `data` is the caller's buffer; an empty
// span asks for the size only. *byteSize (may be null only with an empty span) receives the
// stored size in bytes; when it exceeds data.size() the result is ERROR_MORE_DATA and nothing
// is copied. REG_SZ data comes out as UTF-16LE including its terminating NUL, except for a
// string written with zero bytes, which has none. *type may be null. A value whose stored
// form is damaged, or larger than kMaxValueBytes, gives ERROR_INVALID_DATA.
[[nodiscard]] std::int32_t RegQueryValueEx(HKEY key,
                                           std::u16string_view name,
                                           std::uint32_t* type,
                                           std::span<std::uint8_t> data,
                                           std::uint32_t* byteSize);

// Writes a value. REG_SZ data is UTF-16LE of an even size (a terminating NUL is optional and
// not stored; lone surrogates become U+FFFD); REG_DWORD data is exactly 4 bytes, little-endian.
// Other sizes give ERROR_INVALID_PARAMETER, as does data over kMaxValueBytes.
[[nodiscard]] std::int32_t RegSetValueEx(HKEY key,
                                         std::u16string_view name,
                                         std::uint32_t type,
                                         std::span<const std::uint8_t> data);

// ERROR_FILE_NOT_FOUND when the value does not exist.
[[nodiscard]] std::int32_t RegDeleteValue(HKEY key, std::u16string_view name);

// Deletes the key `subKey` (a path below `key`) with its values. Like Win32 it refuses, with
// ERROR_ACCESS_DENIED, a key that still has sub-keys; an empty `subKey` is
// ERROR_INVALID_PARAMETER. Needs KEY_CREATE_SUB_KEY on `key`.
[[nodiscard]] std::int32_t RegDeleteKey(HKEY key, std::u16string_view subKey);

// Copies the name of the sub-key at `index` (in case-insensitive name order) into `buffer`
// with a terminating NUL. ERROR_MORE_DATA when the name and its NUL do not fit,
// ERROR_NO_MORE_ITEMS past the last sub-key.
[[nodiscard]] std::int32_t RegEnumKey(HKEY key, std::uint32_t index, std::span<char16_t> buffer);

// The number of direct sub-keys and the length of the longest name in UTF-16 code units
// (without terminator); either pointer may be null.
[[nodiscard]] std::int32_t
RegQueryInfoKey(HKEY key, std::uint32_t* subKeyCount, std::uint32_t* maxSubKeyLen);

// Handles open in this process, the predefined roots not counted; lets tests check that
// every handle is closed exactly once.
[[nodiscard]] std::size_t OpenHandleCount();

} // namespace Vantrel::Platform
