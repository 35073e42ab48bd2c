/*
 * Moves the nine front-end settings between a COptions object and one registry key of the current
 * user. Load and Save get hold of the key and pass it to LoadFromKey and SaveToKey, which also
 * serve a caller that already has a key open. Both directions stop at the first problem and undo
 * nothing, so a failed load can leave some fields new and others old.
 */
#include "frontend/options/COptions.h"

namespace Vantrel::TRN {

namespace {

using Common::CWinRegKey;

// Reads an enumerated number: false (code 8) when it is stored and outside 0..maximum; a
// missing value or one of another type keeps the field.
bool ReadEnumerated(CWinRegKey& key,
                    const char16_t* name,
                    std::uint32_t maximum,
                    std::int32_t& field) {
    std::uint32_t value = 0;
    if (!key.ReadDWORD(name, value)) {
        return true;
    }
    // The comparison is unsigned, so a stored -1 arrives as 4294967295 and is refused here, with
    // no separate check for negative numbers.
    if (value > maximum) {
        return false;
    }
    field = static_cast<std::int32_t>(value);
    return true;
}

void ReadString(CWinRegKey& key, const char16_t* name, std::u16string& field) {
    std::u16string value;
    if (key.ReadString(name, value)) {
        field = std::move(value);
    }
}

} // namespace

CError COptions::CopyFrom(const COptions& other) {
    *this = other;
    return {};
}

CError COptions::LoadFromKey(CWinRegKey& key) {
    key.ReadBool(u"ShowPDFCreationInfo", showPDFCreationInfo);
    key.ReadBool(u"OpenResultInViewer", openResultInViewer);
    key.ReadBool(u"AlwaysSecurePDF", alwaysSecurePDF);
    key.ReadBool(u"PromptPDFDestination", promptPDFDestination);
    const CError outOfRange{kInternalInconsistency, 0, 0};
    // A stored 2 exceeds the maximum of 1, so the load ends here with the four flags already read
    // and both paths still unread.
    if (!ReadEnumerated(key, u"DefaultFileName", 1, defaultFileName)) {
        return outOfRange;
    }
    ReadString(key, u"LastFilePath", lastFilePath);
    ReadString(key, u"OutputDirectory", outputDirectory);
    if (!ReadEnumerated(key, u"ReplaceExistingAction", 2, replaceExistingAction) ||
        !ReadEnumerated(key, u"Units", 2, units)) {
        return outOfRange;
    }
    return {};
}

CError COptions::Load() {
    CWinRegKey key;
    // Any failure to open, not just a missing key, ends in success with the fields untouched.
    if (!key.Open(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                  Platform::KEY_READ)) {
        return {};
    }
    return LoadFromKey(key);
}

CError COptions::SaveToKey(CWinRegKey& key) {
    // The && chain ends at the first failed write, so the key's last error still belongs to that
    // write when it is reported. DefaultFileName is narrowed to 0 or 1 on the way out: 7 is stored
    // as 0.
    const bool written = key.WriteDWORD(u"ShowPDFCreationInfo", showPDFCreationInfo ? 1 : 0) &&
                         key.WriteDWORD(u"OpenResultInViewer", openResultInViewer ? 1 : 0) &&
                         key.WriteDWORD(u"AlwaysSecurePDF", alwaysSecurePDF ? 1 : 0) &&
                         key.WriteDWORD(u"PromptPDFDestination", promptPDFDestination ? 1 : 0) &&
                         key.WriteDWORD(u"DefaultFileName", defaultFileName == 1 ? 1 : 0) &&
                         key.WriteString(u"LastFilePath", lastFilePath) &&
                         key.WriteString(u"OutputDirectory", outputDirectory) &&
                         key.WriteDWORD(u"ReplaceExistingAction",
                                        static_cast<std::uint32_t>(replaceExistingAction)) &&
                         key.WriteDWORD(u"Units", static_cast<std::uint32_t>(units));
    if (!written) {
        return {kUnknownError, 0, static_cast<std::uint32_t>(key.GetLastError())};
    }
    return {};
}

CError COptions::Save() {
    CWinRegKey key;
    if (!key.Create(Platform::HKEY_CURRENT_USER, std::u16string(kOptionsKeyPath),
                    Platform::REG_OPTION_NON_VOLATILE, Platform::KEY_ALL_ACCESS)) {
        return {kCannotCreateJobKey, 0, static_cast<std::uint32_t>(key.GetLastError())};
    }
    return SaveToKey(key);
}

} // namespace Vantrel::TRN
