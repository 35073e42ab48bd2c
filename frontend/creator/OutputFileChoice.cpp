/*
 * Settles where a new PDF goes. A candidate is built from the last file used or from the cleaned
 * document name, made absolute against the output folder, and offered in the save dialog when
 * program type and settings call for it. The existing-file rule then frees that path or moves on
 * to a numbered name. An old file can be deleted during the choice itself, so a successful call
 * may already have changed the disk. Failures show their box where they are found and callers only
 * pass the code on; a cancel travels the same way without a box.
 */
#include "frontend/creator/OutputFileChoice.h"

#include "common/ErrorBox.h"
#include "frontend/creator/ICreatorUi.h"
#include "frontend/options/COptions.h"
#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace Vantrel::TRN {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kWordPrefix = u"Microsoft Word - ";
constexpr std::u16string_view kProjectPrefix = u"Microsoft Project - ";
// Long enough for any title, short enough that "<name>_<n>.pdf" stays within a file name's 255
// bytes even when every character takes three bytes in UTF-8.
constexpr std::size_t kMaxNameLength = 80;
constexpr std::u16string_view kContextStart = u"`anonymous-namespace'::";

fs::path PathOf(std::u16string_view text) {
    return fs::path(Platform::Utf16ToUtf8(text));
}

std::u16string TextOf(const fs::path& path) {
    return Platform::Utf8ToUtf16Replacing(path.string());
}

// Whether anything (a file, a folder, a link, even a dangling one) holds the name.
bool NameTaken(std::u16string_view path) {
    // With an error_code the call does not throw; a failed look-up gives a type other than
    // not_found, so the name is avoided rather than treated as free.
    std::error_code error;
    // Any failure but "not found" (no right to look, a name too long) counts as taken.
    return fs::symlink_status(PathOf(path), error).type() != fs::file_type::not_found;
}

// '/' is not listed because the caller starts after the last one, so it cannot occur in the part
// that is checked.
bool IsInvalidNameChar(char16_t c) {
    switch (c) {
    case u'"':
    case u'*':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'|':
    case u'\\':
    case 0x81:
    case 0x8D:
    case 0x8F:
    case 0x90:
    case 0x9D:
    case 0xA0:
        return true;
    default:
        return c < 0x20 || c == 0x7F;
    }
}

// Returns the very error it has shown, so a caller can return the result directly and must not
// show a second box.
CError Fail(Common::NativeWindow parent,
            std::u16string_view context,
            TErrorCode code,
            std::uint32_t location,
            std::uint32_t systemError) {
    const CError error{code, location, systemError};
    std::u16string text(kContextStart);
    text.append(context);
    Common::ShowErrorBox(parent, text, error);
    return error;
}

bool IsFolder(std::u16string_view path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(PathOf(path), error);
}

std::u16string OutputFolder(const COptions& settings) {
    const std::u16string configured = settings.GetOutputDirectory();
    // The fallback is empty when there is no usable HOME; Join then returns the bare name and the
    // target stays relative.
    return IsFolder(configured) ? configured : GetMyDocumentsFolder();
}

// "a/b" from a folder and a name; the name alone when there is no folder.
std::u16string Join(const std::u16string& folder, std::u16string_view name) {
    if (folder.empty()) {
        return std::u16string(name);
    }
    // An absolute right-hand side would replace the folder altogether. Both callers pass a
    // relative name: one is cut after its last slash, the other has just been tested.
    return TextOf(PathOf(folder) / PathOf(name));
}

// The existing-file rule. Code 0 when the target is free to be written.
CError ResolveExisting(ICreatorUi& ui,
                       Common::NativeWindow parent,
                       std::u16string& target,
                       const KRD::IOptions& options,
                       const COptions& settings) {
    if (!NameTaken(target)) {
        return {};
    }
    const std::int32_t action = settings.GetReplaceExistingAction();
    // Decided before the action's value is checked: with one PDF per page a free name is taken
    // whatever the action says, even for an unknown value.
    if (action == 2 || options.GetOnePdfPerPage() == 1) {
        return GetAutoFileName(parent, target);
    }
    // Both ways of overwriting share the removal below; the location tells a removal by rule
    // (0x172020B) from one the user confirmed (0x172020A).
    std::uint32_t location = 0x172020B;
    if (action == 1) {
        switch (ui.ConfirmReplace(parent, target)) {
        case ReplaceChoice::Cancel:
            return {kAbortedByCaller, 0, 0};
        case ReplaceChoice::NewName:
            return GetAutoFileName(parent, target);
        case ReplaceChoice::Overwrite:
            location = 0x172020A;
            break;
        }
    } else if (action != 0) {
        return Fail(parent, u"GetPDFFilePath", kInternalInconsistency, 0x172020C, EINVAL);
    }
    // Only a file or a link goes, never a folder: the link itself, not what it names.
    std::error_code error;
    const auto type = fs::symlink_status(PathOf(target), error).type();
    if (type == fs::file_type::directory || !fs::remove(PathOf(target), error)) {
        // A folder is refused without a system error of its own, so EISDIR is reported in its
        // place.
        const auto code = error ? static_cast<std::uint32_t>(error.value()) : EISDIR;
        return Fail(parent, u"GetPDFFilePath: DeleteFile() failed", kCannotCreateFile, location,
                    code);
    }
    return {};
}

// Returns the first documents entry that names an existing folder. Entries that are malformed,
// relative or missing on disk are passed over, and an empty result lets the caller try its next
// choice.
std::u16string FromUserDirs(const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path base =
        config != nullptr && fs::path(config).is_absolute() ? fs::path(config) : home / ".config";
    std::ifstream in(base / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        constexpr std::string_view key = "XDG_DOCUMENTS_DIR=\"";
        // The key ends in a quote, so a line holding only the 19 characters of the key also ends
        // in one. The size test rejects it; otherwise the length computed below would wrap around.
        if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') {
            continue;
        }
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.starts_with("$HOME")) {
            // Five is the length of "$HOME": with home "/h", "$HOME/Papers" becomes "/h/Papers".
            value = home.string() + value.substr(5);
        }
        std::error_code error;
        if (fs::path(value).is_absolute() && fs::is_directory(value, error)) {
            return Platform::Utf8ToUtf16Replacing(value);
        }
    }
    return {};
}

} // namespace

void ReplaceInvalidFileNameChars(std::u16string& path) {
    const std::size_t slash = path.rfind(u'/');
    const std::size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    // False for an empty name part, so "/tmp/" is left as it is. Dots are checked after the
    // replacement, so ":." becomes "_." and needs no further change.
    bool onlyDots = start < path.size();
    for (std::size_t i = start; i < path.size(); ++i) {
        if (IsInvalidNameChar(path[i])) {
            path[i] = u'_';
        }
        onlyDots = onlyDots && path[i] == u'.';
    }
    if (onlyDots) {
        std::fill(path.begin() + static_cast<std::ptrdiff_t>(start), path.end(), u'_');
    }
}

std::u16string DefaultDocumentName(std::u16string_view documentName) {
    const std::size_t cut = documentName.find_last_of(u"/\\");
    std::u16string name(cut == std::u16string_view::npos ? documentName
                                                         : documentName.substr(cut + 1));
    // A dot in first place is no extension, so ".hidden" stays whole. ".." loses its second dot,
    // the remaining "." is cleaned to "_", and the blank test below turns that into "Output".
    if (const std::size_t dot = name.rfind(u'.'); dot != std::u16string::npos && dot > 0) {
        name.resize(dot);
    }
    // The order matters for a title with both prefixes: the Word one stands in front and has to go
    // before the Project one can match.
    if (name.starts_with(kWordPrefix)) {
        name.erase(0, kWordPrefix.size());
    }
    if (name.starts_with(kProjectPrefix)) {
        name.erase(0, kProjectPrefix.size());
    }
    // Counted in UTF-16 units. At three bytes each, 80 units take 240 bytes; the longest suffix
    // "_99999" and ".pdf" add 10, which makes 250.
    if (name.size() > kMaxNameLength) {
        name.resize(kMaxNameLength);
        if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) {
            name.pop_back(); // never half a surrogate pair
        }
    }
    ReplaceInvalidFileNameChars(name);
    if (name.find_first_not_of(u" _") == std::u16string::npos) {
        return std::u16string(kDefaultOutputName);
    }
    return name;
}

// Turns "a.pdf" into "a_0.pdf", then "a_1.pdf", and so on. The name is only tested, not created,
// so asking again without writing the file gives the same answer. `path` changes only on success.
CError GetAutoFileName(Common::NativeWindow parent, std::u16string& path) {
    const fs::path original = PathOf(path);
    const fs::path folder = original.parent_path();
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    for (int n = 0; n < kMaxAutoNames; ++n) {
        const fs::path candidate = folder / (stem + "_" + std::to_string(n) + extension);
        const std::u16string text = TextOf(candidate);
        if (!NameTaken(text)) {
            path = text;
            return {};
        }
    }
    return Fail(parent, u"GetAutoFileName: cannot create a unique file name", kUnknownError,
                0x172040A, 0);
}

std::u16string GetMyDocumentsFolder() {
    const char* home = std::getenv("HOME");
    // A relative HOME is treated like a missing one, since its meaning would depend on the working
    // directory.
    if (home == nullptr || !fs::path(home).is_absolute()) {
        return {};
    }
    if (std::u16string fromConfig = FromUserDirs(home); !fromConfig.empty()) {
        return fromConfig;
    }
    std::error_code error;
    const fs::path documents = fs::path(home) / "Documents";
    return TextOf(fs::is_directory(documents, error) ? documents : fs::path(home));
}

CError GetPDFFilePath(ICreatorUi& ui,
                      Common::NativeWindow parent,
                      std::u16string_view documentName,
                      std::u16string& target,
                      KRD::IOptions& options,
                      COptions& settings,
                      TAppType appType) {
    // Other program types build the name from the document, never from the last file, and get no
    // save dialog.
    const bool creatorProgram =
        appType == kAppTypePrintJob || appType == kAppTypeFile || appType == kAppTypeOther;
    // Survives only when the last file is wanted but none is stored; the absolute-path step below
    // then puts it into the output folder.
    target = std::u16string(kDefaultOutputName) + u".pdf";
    if (creatorProgram && settings.GetDefaultFileName() == 1) {
        if (const std::u16string last = settings.GetLastFilePath(); !last.empty()) {
            target = last;
        }
    } else {
        target = Join(OutputFolder(settings), DefaultDocumentName(documentName) + u".pdf");
    }
    // A bare name would land wherever the program happens to run: it goes into the folder.
    if (!PathOf(target).is_absolute()) {
        target = Join(OutputFolder(settings), target);
    }
    if (creatorProgram && settings.GetPromptPDFDestination()) {
        // Needed for a remembered path, which has not been through DefaultDocumentName; a freshly
        // built name is already clean.
        ReplaceInvalidFileNameChars(target);
        if (const CError chosen = ui.ShowSaveAsDialog(parent, target, options, settings);
            chosen.code != kNoError) {
            return chosen;
        }
    }
    // Every step before the dialog leaves some text in `target`, so only a path written back by
    // the dialog can be empty here.
    if (target.empty()) {
        return Fail(parent, u"GetPDFFilePath: output file name is empty", kInternalInconsistency,
                    0x172020D, EINVAL);
    }
    return ResolveExisting(ui, parent, target, options, settings);
}

} // namespace Vantrel::TRN
