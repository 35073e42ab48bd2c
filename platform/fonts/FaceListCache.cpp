/*
 * Saves the installed faces as lines of tab-separated fields and reads them back while the
 * recorded surroundings still match. Save writes a header, the env lines, a src line per source,
 * the face lines and a closing end line; Load walks them in one pass and gives up at the first
 * line that is malformed or stale, so a caller gets the whole list or nothing. Both sides build
 * the state text with EnvironmentLine and SourceState, which turns the check for changes into a
 * comparison of strings.
 */
#include "platform/fonts/FaceListCache.h"

#include "platform/files/ReplaceFileContents.h"
#include "platform/text/Utf.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace Vantrel::Platform::Fonts {
namespace {

// Version 2 lists are stamped with font folders instead of every font file; a list of an older
// version is made again.
constexpr std::string_view kHeader = "quillstone-face-list 2";
// Save writes nothing when given more than these, and Load refuses a file that goes beyond them.
constexpr std::size_t kMaxFaces = 100000;
constexpr std::size_t kMaxSources = 100000;
constexpr std::int32_t kMaxFaceIndex = 0xFFFF;

// The variables fontconfig reads to find its configuration, folders and caches.
constexpr std::array<const char*, 8> kEnvironment = {
    "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "HOME",
    "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_DATA_DIRS",      "XDG_CACHE_HOME"};

// Frees tabs and line ends to separate fields and lines. The backslash has to be escaped as well:
// otherwise a name holding a backslash followed by the letter t would come back from Unescape as a
// tab.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escape and accepts only what Escape can write: an unknown letter after a backslash, or a
// backslash with nothing after it, gives no value, and the caller then drops the whole list.
std::optional<std::string> Unescape(std::string_view text) {
    if (text.find('\\') == std::string_view::npos) {
        return std::string(text); // the common case: nothing to undo
    }
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// The next line of `rest` without its end, as std::getline gives it; none when nothing is left.
std::optional<std::string_view> NextLine(std::string_view& rest) {
    if (rest.empty()) {
        return std::nullopt;
    }
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    // When the line end is the last character, end + 1 equals the size and substr gives an empty
    // view, so a closing line end yields no extra empty line.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

// Gives at least one field even for an empty line, so Load may use front() unchecked. Empty fields
// are kept: an env line for an unset variable ends in a tab and still splits into the four fields
// StillHolds expects.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

template <typename Number> std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole field: "4x0" parses as 4 but stops at the x, so it is
    // refused, as are an empty field and a value too large for the type.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A source as it stands now: its kind (0 missing, 1 file, 2 folder, 3 other), size and
// modification time in nanoseconds.
std::string SourceState(const char* path) {
    struct stat info {};
    // stat follows symbolic links, so the state is that of the file linked to. Any failure counts
    // as missing, a folder that may not be searched included.
    if (::stat(path, &info) != 0) {
        return "0\t0\t0";
    }
    const int kind = S_ISREG(info.st_mode) ? 1 : S_ISDIR(info.st_mode) ? 2 : 3;
    const std::int64_t nanoseconds =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return std::to_string(kind) + '\t' + std::to_string(info.st_size) + '\t' +
           std::to_string(nanoseconds);
}

std::string EnvironmentLine(const char* name) {
    const char* value = std::getenv(name);
    // The flag tells a variable that is set but empty from one that is not set; the value field is
    // empty for both.
    return std::string("env\t") + name + '\t' + (value != nullptr ? "1\t" : "0\t") +
           Escape(value != nullptr ? value : "");
}

// Writes nine fields, the leading tag included, in the order ParseFace reads them by index. A
// change to the order or the number of fields must be made in both, with a new header version so
// that lists already saved are refused.
std::string FaceLine(const InstalledFace& face) {
    return "face\t" + Escape(Utf16ToUtf8(face.fullName)) + '\t' +
           Escape(Utf16ToUtf8(face.familyName)) + '\t' + std::to_string(face.weight) + '\t' +
           (face.italic ? '1' : '0') + '\t' + (face.inCollection ? '1' : '0') + '\t' +
           std::to_string(static_cast<int>(face.format)) + '\t' + std::to_string(face.faceIndex) +
           '\t' + Escape(face.file.string());
}

std::optional<bool> ParseFlag(std::string_view text) {
    if (text == "0" || text == "1") {
        return text == "1";
    }
    return std::nullopt;
}

std::optional<std::u16string> ParseFaceName(std::string_view field) {
    const auto text = Unescape(field);
    if (!text) {
        return std::nullopt;
    }
    std::u16string name = Utf8ToUtf16Replacing(*text);
    // The limit counts UTF-16 units after unescaping and conversion, not the bytes of the field.
    if (name.size() > kMaxFaceNameUnits) {
        return std::nullopt;
    }
    return name;
}

std::optional<InstalledFace> ParseFace(const std::vector<std::string_view>& fields) {
    if (fields.size() != 9) {
        return std::nullopt;
    }
    InstalledFace face;
    auto fullName = ParseFaceName(fields[1]);
    auto familyName = ParseFaceName(fields[2]);
    const auto weight = ParseNumber<std::int32_t>(fields[3]);
    const auto italic = ParseFlag(fields[4]);
    const auto inCollection = ParseFlag(fields[5]);
    const auto format = ParseNumber<int>(fields[6]);
    const auto index = ParseNumber<std::int32_t>(fields[7]);
    const auto file = Unescape(fields[8]);
    // Everything is checked before it is used: the format must lie in 0 to 2 before the cast to
    // FaceFormat, and the file must be non-empty before front() may look at it. A relative path is
    // refused because its meaning would depend on the current folder.
    if (!fullName || !familyName || !weight || *weight < 0 || *weight > 1000 || !italic ||
        !inCollection || !format || *format < 0 || *format > 2 || !index || *index < 0 ||
        *index > kMaxFaceIndex || !file || file->empty() || file->front() != '/') {
        return std::nullopt;
    }
    face.fullName = std::move(*fullName);
    face.familyName = std::move(*familyName);
    face.weight = *weight;
    face.italic = *italic;
    face.inCollection = *inCollection;
    face.format = static_cast<FaceFormat>(*format);
    face.faceIndex = *index;
    face.file = *file;
    return face;
}

// Whether a saved "src" or "env" line still holds: the same state now.
bool StillHolds(const std::vector<std::string_view>& fields, std::string_view kind) {
    if (kind == "env") {
        if (fields.size() != 4) {
            return false;
        }
        // The name is taken from the line itself. The saved value stays escaped for the
        // comparison, as EnvironmentLine escapes the present one in the same way.
        const std::string name(fields[1]);
        return EnvironmentLine(name.c_str()) ==
               "env\t" + name + '\t' + std::string(fields[2]) + '\t' + std::string(fields[3]);
    }
    if (fields.size() != 5) {
        return false;
    }
    const auto path = Unescape(fields[1]);
    // The three fields are joined with tabs again to match SourceState: a regular file of 4 bytes
    // must give 1, 4 and the saved time.
    return path && SourceState(path->c_str()) == std::string(fields[2]) + '\t' +
                                                     std::string(fields[3]) + '\t' +
                                                     std::string(fields[4]);
}

std::optional<std::string> ReadBounded(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // Checked before the buffer below is allocated, so an oversized file costs no memory.
    if (error || size > FaceListCache::kMaxFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank after its size was taken gives fewer bytes than asked for and is refused.
    if (in.gcount() != static_cast<std::streamsize>(text.size())) {
        return std::nullopt;
    }
    return text;
}

// Writes `text` as the whole new content of `file`, its folder made private when new.
void ReplaceFile(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    const auto folder = file.parent_path();
    // Makes only the folders above ours. The last one is left to mkdir, which sets mode 0700 as it
    // creates it; a folder that already exists keeps the bits it has.
    std::filesystem::create_directories(folder.parent_path(), error);
    // Our own folder is private, as our other per-user folders are.
    if (error || (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)) {
        return;
    }
    (void)Files::ReplaceFileContents(file, text); // a list not saved is made again next time
}

} // namespace

FaceListCache::FaceListCache(std::filesystem::path file) : file(std::move(file)) {}

std::optional<std::vector<InstalledFace>> FaceListCache::Load() const {
    if (file.empty()) {
        return std::nullopt;
    }
    const auto text = ReadBounded(file);
    if (!text) {
        return std::nullopt;
    }
    // Lines and fields below are views into `text`, which must outlive them; the faces hold
    // copies.
    std::string_view rest = *text;
    // An empty file yields no line at all, which compares unequal to the header too.
    if (NextLine(rest) != kHeader) {
        return std::nullopt;
    }
    std::vector<InstalledFace> faces;
    std::size_t sources = 0;
    // Save puts the env and src lines first, so a stale list is refused before any face is parsed.
    // The loop itself accepts the kinds in any order.
    while (const auto line = NextLine(rest)) {
        const auto fields = SplitTabs(*line);
        const std::string_view kind = fields.front();
        // The only successful way out. The end line is written last, so meeting it shows that the
        // list was not cut off; whatever follows it is not read.
        if (kind == "end" && fields.size() == 1) {
            return faces;
        }
        if (kind == "face") {
            auto face = ParseFace(fields);
            if (!face || faces.size() >= kMaxFaces) {
                return std::nullopt;
            }
            faces.push_back(std::move(*face));
        } else if ((kind != "src" && kind != "env") || ++sources > kMaxSources ||
                   !StillHolds(fields, kind)) {
            return std::nullopt;
        }
    }
    return std::nullopt; // cut short: no end line
}

void FaceListCache::Save(const std::vector<std::filesystem::path>& sources,
                         const std::vector<InstalledFace>& faces) const {
    // A list over the limits is not saved at all: a shortened one would look complete to Load.
    if (file.empty() || sources.size() > kMaxSources || faces.size() > kMaxFaces) {
        return;
    }
    std::string text(kHeader);
    text += '\n';
    for (const char* name : kEnvironment) {
        text += EnvironmentLine(name) + '\n';
    }
    for (const auto& source : sources) {
        text += "src\t" + Escape(source.string()) + '\t' + SourceState(source.c_str()) + '\n';
    }
    for (const auto& face : faces) {
        text += FaceLine(face) + '\n';
    }
    text += "end\n";
    ReplaceFile(file, text);
}

std::filesystem::path DefaultFaceListCacheFile() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    std::filesystem::path folder;
    // A relative or empty value is passed over as if unset; the first character of an empty string
    // is its closing null, not a slash.
    if (cacheHome != nullptr && cacheHome[0] == '/') {
        folder = cacheHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = std::filesystem::path(home) / ".cache";
    } else {
        // An empty path turns the cache off: Load then finds nothing and Save does nothing.
        return {};
    }
    return folder / "vantrel" / "installed-faces";
}

} // namespace Vantrel::Platform::Fonts
