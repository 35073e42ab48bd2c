// qst-probe reg: reads and writes single registry values from the command line.
//   reg get ROOT 'KEY\PATH' NAME            prints a DWORD in decimal, a string as UTF-8, other
//                                           types as lowercase hex, on one line
//   reg set [--string] ROOT 'KEY\PATH' NAME VALUE
//                                           a VALUE in plain decimal that fits 32 bits (no sign,
//                                           no leading zeros) is written as REG_DWORD, anything
//                                           else as REG_SZ; --string always writes REG_SZ
//   reg delete ROOT 'KEY\PATH' NAME          removes the value
// ROOT is HKCU, HKLM or HKCR. A missing key or value, or a failed write, is an error (exit 3).
#include "common/CWinRegKey.h"
#include "platform/text/Utf.h"
#include "tools/qst-probe/ProbeVerb.h"

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <vector>

namespace Vantrel::Probe {
namespace {

using Common::CWinRegKey;
using namespace Platform;

struct RegRequest {
    std::string operation;
    bool forceString = false;
    HKEY root{};
    std::string rootName;
    std::u16string path;
    std::u16string name;
    std::string value; // set only
};

HKEY ParseRoot(const std::string& name) {
    if (name == "HKCU") {
        return HKEY_CURRENT_USER;
    }
    if (name == "HKLM") {
        return HKEY_LOCAL_MACHINE;
    }
    if (name == "HKCR") {
        return HKEY_CLASSES_ROOT;
    }
    throw UsageError("unknown root '" + name + "' (HKCU, HKLM or HKCR)");
}

RegRequest ParseRequest(std::span<const std::string> args) {
    RegRequest request;
    if (args.empty()) {
        throw UsageError("missing operation");
    }
    request.operation = args[0];
    args = args.subspan(1);
    if (request.operation == "set" && !args.empty() && args[0] == "--string") {
        request.forceString = true;
        args = args.subspan(1);
    }
    const std::size_t wanted = request.operation == "set" ? 4 : 3;
    if (request.operation != "get" && request.operation != "set" && request.operation != "delete") {
        throw UsageError("unknown operation '" + request.operation + "'");
    }
    if (args.size() != wanted) {
        throw UsageError("wrong number of arguments for '" + request.operation + "'");
    }
    request.rootName = args[0];
    request.root = ParseRoot(args[0]);
    request.path = Utf8ToUtf16Replacing(args[1]);
    request.name = Utf8ToUtf16Replacing(args[2]);
    if (wanted == 4) {
        request.value = args[3];
    }
    return request;
}

// Plain decimal only, so that texts such as "007" or "+1" keep their spelling as strings.
std::optional<std::uint32_t> AsDword(const std::string& text) {
    if (text.empty() || (text.size() > 1 && text[0] == '0')) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::string KeyText(const RegRequest& request) {
    return "'" + request.rootName + "\\" + Utf16ToUtf8(request.path) + "'";
}

std::string ValueText(const RegRequest& request) {
    return "value '" + Utf16ToUtf8(request.name) + "' of key " + KeyText(request);
}

// `subject` names what failed; `code` is the registry's Win32 result.
[[noreturn]] void Fail(const std::string& what, const std::string& subject, std::int32_t code) {
    throw std::runtime_error(what + " " + subject + " (code " + std::to_string(code) + ")");
}

std::string Hex(std::span<const std::uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const std::uint8_t byte : bytes) {
        out.push_back(kDigits[byte >> 4]);
        out.push_back(kDigits[byte & 0xF]);
    }
    return out;
}

std::string ReadOther(const RegRequest& request, CWinRegKey& key) {
    std::uint32_t size = 0;
    std::int32_t rc = RegQueryValueEx(key.GetHandle(), request.name, nullptr, {}, &size);
    std::vector<std::uint8_t> bytes(rc == ERROR_SUCCESS ? size : 0);
    if (rc == ERROR_SUCCESS && size != 0) {
        rc = RegQueryValueEx(key.GetHandle(), request.name, nullptr, bytes, &size);
    }
    if (rc != ERROR_SUCCESS) {
        Fail("cannot read", ValueText(request), rc);
    }
    bytes.resize(size);
    return Hex(bytes);
}

int Get(const RegRequest& request, CWinRegKey& key) {
    if (!key.Open(request.root, request.path, KEY_READ)) {
        Fail("cannot open key", KeyText(request), key.GetLastError());
    }
    std::uint32_t number = 0;
    std::u16string text;
    if (key.ReadDWORD(request.name, number)) {
        std::cout << number << '\n';
    } else if (key.GetLastError() != ERROR_INVALID_DATA) {
        Fail("no", ValueText(request), key.GetLastError());
    } else if (key.ReadString(request.name, text)) {
        std::cout << Utf16ToUtf8(text) << '\n';
    } else {
        std::cout << ReadOther(request, key) << '\n';
    }
    return kExitOk;
}

int Set(const RegRequest& request, CWinRegKey& key) {
    if (!key.Create(request.root, request.path, REG_OPTION_NON_VOLATILE, KEY_WRITE)) {
        Fail("cannot create key", KeyText(request), key.GetLastError());
    }
    const auto number = request.forceString ? std::nullopt : AsDword(request.value);
    const bool written = number
                             ? key.WriteDWORD(request.name, *number)
                             : key.WriteString(request.name, Utf8ToUtf16Replacing(request.value));
    if (!written) {
        Fail("cannot write", ValueText(request), key.GetLastError());
    }
    return kExitOk;
}

int Delete(const RegRequest& request, CWinRegKey& key) {
    if (!key.Open(request.root, request.path, KEY_WRITE)) {
        Fail("cannot open key", KeyText(request), key.GetLastError());
    }
    if (!key.DeleteValue(request.name)) {
        Fail("cannot delete", ValueText(request), key.GetLastError());
    }
    return kExitOk;
}

} // namespace

int RunRegVerb(std::span<const std::string> args) {
    const RegRequest request = ParseRequest(args);
    CWinRegKey key;
    if (request.operation == "get") {
        return Get(request, key);
    }
    if (request.operation == "set") {
        return Set(request, key);
    }
    return Delete(request, key);
}

} // namespace Vantrel::Probe
