/*
 * Loads metrics for the standard PDF fonts and uses them to encode and measure text. A request by
 * font number finds the installed AFM file, parses it and combines it with the Unicode map of the
 * outline file beside it, which links characters to glyph names and so to AFM entries. The result
 * is kept in a table guarded by a mutex and shared by later calls. Encoding looks up that entry
 * and splits the text into codes and missing characters; the codes can then be measured against
 * the same metrics.
 */
#include "platform/pdfedit/StandardFonts.h"

#include "platform/text/AnsiCodePage.h"
#include "platform/text/Utf.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Vantrel::Platform::PdfEdit {

namespace {

// One row per font: its PDF name and the file name, without extension, that each of the two font
// packages uses for the matching face.
struct FaceFiles {
    std::string_view baseFont;
    std::string_view urwName;     // fonts-urw-base35
    std::string_view gsfontsName; // gsfonts
    bool symbolic;
};

// The row position is the public font number, used directly as an index by StandardFont, so the
// order must not change.
constexpr std::array<FaceFiles, kStandardFontCount> kFaces{{
    {"Courier", "NimbusMonoPS-Regular", "n022003l", false},
    {"Courier-Bold", "NimbusMonoPS-Bold", "n022004l", false},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", "n022024l", false},
    {"Courier-Oblique", "NimbusMonoPS-Italic", "n022023l", false},
    {"Helvetica", "NimbusSans-Regular", "n019003l", false},
    {"Helvetica-Bold", "NimbusSans-Bold", "n019004l", false},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", "n019024l", false},
    {"Helvetica-Oblique", "NimbusSans-Italic", "n019023l", false},
    {"Times-Roman", "NimbusRoman-Regular", "n021003l", false},
    {"Times-Bold", "NimbusRoman-Bold", "n021004l", false},
    {"Times-Italic", "NimbusRoman-Italic", "n021023l", false},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", "n021024l", false},
    {"Symbol", "StandardSymbolsPS", "s050000l", true},
    {"ZapfDingbats", "D050000L", "d050000l", true},
}};

constexpr std::string_view kUrwFolder = "/usr/share/fonts/type1/urw-base35/";
constexpr std::string_view kGsfontsFolder = "/usr/share/fonts/type1/gsfonts/";
// 4 * 2^20 = 4194304 bytes, the largest metrics file that ReadAfm loads.
constexpr std::uintmax_t kMaxAfmBytes = 4u << 20;

struct FoundFace {
    std::filesystem::path afm;
    std::filesystem::path outlines; // .t1 or .pfb beside it; empty when there is none
};

// Tries the folders in order and stops at the first metrics file. Outlines are looked for only
// beside that file, so both come from the same package, and .t1 wins over .pfb. Missing outlines
// are no error here; LoadFace decides whether it can do without them.
FoundFace FindFace(const FaceFiles& face) {
    const std::pair<std::string_view, std::string_view> candidates[] = {
        {kUrwFolder, face.urwName}, {kGsfontsFolder, face.gsfontsName}};
    std::string looked;
    for (const auto& [folder, name] : candidates) {
        const std::filesystem::path afm = std::string(folder) + std::string(name) + ".afm";
        std::error_code error;
        if (std::filesystem::is_regular_file(afm, error)) {
            FoundFace found{afm, {}};
            for (const char* ending : {".t1", ".pfb"}) {
                auto outlines = afm;
                outlines.replace_extension(ending);
                if (std::filesystem::is_regular_file(outlines, error)) {
                    found.outlines = outlines;
                    break;
                }
            }
            return found;
        }
        // Collects the paths tried, so the exception can tell the user where a file was expected.
        looked += (looked.empty() ? "" : ", ") + afm.string();
    }
    throw std::runtime_error("the metrics of the standard font " + std::string(face.baseFont) +
                             " are not installed (looked for " + looked + ")");
}

std::string ReadAfm(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxAfmBytes) {
        throw std::runtime_error("cannot read the font metrics " + file.string());
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that cannot be opened, or yields fewer bytes than its size promised, ends here.
    if (!in) {
        throw std::runtime_error("cannot read the font metrics " + file.string());
    }
    return text;
}

// Returns a view into the argument, which must outlive it. Removing '\r' lets files with Windows
// line ends parse like the others.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts only text that is a number as a whole: "278" passes, while "12x" and empty text fail.
// After a failure value may still have changed, since "12x" stores 12 before the rest is rejected.
bool ParseNumber(std::string_view text, double& value) {
    text = Trim(text);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Splits at runs of blanks, so no empty words result. The words are views into text and are valid
// only as long as its characters are.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto start = text.find_first_not_of(" \t\r", pos);
        if (start == std::string_view::npos) {
            break;
        }
        const auto end = text.find_first_of(" \t\r", start);
        words.push_back(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        pos = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

// "C 32 ; WX 278 ; N space ; B 191 0 191 0 ;"
AfmGlyph ParseCharMetrics(std::string_view line) {
    // Fields that are absent or malformed keep their defaults, so a line without a usable code
    // yields code -1.
    AfmGlyph glyph;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // Each field ends at a semicolon; the last may end with the line instead. The blank piece
        // after a final semicolon has no words and is skipped.
        auto end = line.find(';', pos);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        const auto words = Words(line.substr(pos, end - pos));
        pos = end + 1;
        if (words.empty()) {
            continue;
        }
        double number = 0;
        if (words[0] == "C" && words.size() == 2 && ParseNumber(words[1], number)) {
            glyph.code = static_cast<int>(number);
        } else if ((words[0] == "WX" || words[0] == "W0X") && words.size() == 2 &&
                   ParseNumber(words[1], number)) {
            // Widths are kept as whole units, rounded to the nearest: 277.8 becomes 278.
            glyph.width = static_cast<int>(std::lround(number));
        } else if (words[0] == "N" && words.size() == 2) {
            glyph.name = std::string(words[1]);
        } else if (words[0] == "B" && words.size() == 5) {
            for (std::size_t i = 0; i < 4; ++i) {
                if (!ParseNumber(words[i + 1], glyph.box[i])) {
                    glyph.box = {};
                }
            }
        }
    }
    return glyph;
}

// Font-wide FreeType state, used while faces load (under the load lock).
struct FreeTypeLibrary {
    FT_Library library = nullptr;
    FreeTypeLibrary() {
        // A failed start is not fatal here. The null library makes LoadFace skip the outlines,
        // which symbolic fonts can do without.
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
        }
    }
    ~FreeTypeLibrary() {
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

// Releases the face however LoadFace is left, including by an exception.
struct FaceHandle {
    FT_Face face = nullptr;
    ~FaceHandle() {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

// The glyph name that the face's Unicode map gives a character, or empty.
std::string GlyphNameOf(FT_Face face, char32_t character) {
    if (face == nullptr) {
        return {};
    }
    // Index 0 is FreeType's answer for a character that the map does not contain, so it counts as
    // no name.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    char name[128] = {};
    if (index == 0 || FT_Get_Glyph_Name(face, index, name, sizeof name) != 0) {
        return {};
    }
    return name;
}

// Builds the metrics of one face. Widths come from the AFM file; the outline file only supplies
// the link from characters to glyph names. Latin fonts need that link and fail without it, while
// symbolic fonts take their codes straight from the AFM file and merely lose the list of
// characters.
StandardFontMetrics LoadFace(const FaceFiles& files, FT_Library library) {
    const FoundFace found = FindFace(files);
    const AfmFile afm = ParseAfm(ReadAfm(found.afm));
    StandardFontMetrics font;
    font.baseFont = std::string(files.baseFont);
    font.symbolic = files.symbolic;

    // The pointers refer to elements of afm.glyphs, which must not change while the map is in use.
    // With duplicate names emplace keeps the first glyph.
    std::map<std::string, const AfmGlyph*, std::less<>> byName;
    for (const auto& glyph : afm.glyphs) {
        byName.emplace(glyph.name, &glyph);
    }
    // An AFM box lists left, bottom, right and top, so index 3 is the top and index 1 the bottom.
    // These values are the fallback for the letters below.
    font.ascender = afm.fontBox[3];
    font.descender = std::min(0.0, afm.fontBox[1]);
    // Symbolic faces keep the bounding box, since their glyphs are no Latin letters to measure by.
    if (const auto d = byName.find("d"); d != byName.end() && !files.symbolic) {
        font.ascender = d->second->box[3];
    }
    if (const auto p = byName.find("p"); p != byName.end() && !files.symbolic) {
        font.descender = std::min(0.0, p->second->box[1]);
    }

    FaceHandle face;
    if (library != nullptr && !found.outlines.empty()) {
        if (FT_New_Face(library, found.outlines.c_str(), 0, &face.face) != 0 ||
            FT_Select_Charmap(face.face, FT_ENCODING_UNICODE) != 0) {
            // The face is open when only the selection of the Unicode map failed. It is closed and
            // reset to null, so the code below sees one state for "no usable outlines" and the
            // handle does not release it twice.
            if (face.face != nullptr) {
                FT_Done_Face(face.face);
            }
            face.face = nullptr;
        }
    }

    if (files.symbolic) {
        for (const auto& glyph : afm.glyphs) {
            // Glyphs outside the built-in encoding carry code -1 and cannot be reached by a single
            // byte.
            if (glyph.code >= 0 && glyph.code < 256) {
                const auto code = static_cast<std::size_t>(glyph.code);
                font.widths[code] = glyph.width;
                font.present[code] = true;
            }
        }
        if (face.face != nullptr) {
            FT_UInt index = 0;
            // FreeType reports the end of the map by setting index to 0, not by the character
            // value.
            for (FT_ULong c = FT_Get_First_Char(face.face, &index); index != 0;
                 c = FT_Get_Next_Char(face.face, c, &index)) {
                const std::string name = GlyphNameOf(face.face, static_cast<char32_t>(c));
                const auto glyph = byName.find(name);
                // Private-use values stand for the face's own codes, not for characters.
                if (glyph != byName.end() && glyph->second->code >= 32 &&
                    glyph->second->code < 256 && !(c >= 0xE000 && c <= 0xF8FF)) {
                    font.unicodeCodes.emplace_back(static_cast<char32_t>(c),
                                                   static_cast<std::uint8_t>(glyph->second->code));
                }
            }
        }
        // EncodeForStandardFont searches this list by bisection and relies on the order.
        std::sort(font.unicodeCodes.begin(), font.unicodeCodes.end());
        return font;
    }

    if (face.face == nullptr) {
        throw std::runtime_error("cannot read the glyph names of " + found.afm.string());
    }
    // Goes from code to character to glyph name to AFM entry. Code 65 decodes to U+0041, whose
    // glyph name "A" selects the width. The glyph's own AFM code plays no part, so accented
    // letters listed with code -1 are found too.
    for (int code = 32; code < 256; ++code) {
        const std::string byte(1, static_cast<char>(code));
        const std::u16string decoded = AnsiToUtf16(byte);
        if (decoded.size() != 1 || (decoded[0] >= 0x80 && decoded[0] < 0xA0)) {
            continue; // a code the code page leaves undefined
        }
        // The no-break space takes the width of the ordinary space, so code 160 is usable even if
        // the face has no separate glyph for it.
        const char32_t character = decoded[0] == 0xA0 ? U' ' : decoded[0];
        const auto glyph = byName.find(GlyphNameOf(face.face, character));
        if (glyph != byName.end()) {
            font.widths[static_cast<std::size_t>(code)] = glyph->second->width;
            font.present[static_cast<std::size_t>(code)] = true;
        }
    }
    return font;
}

} // namespace

// Reads line by line and ignores keys it does not know. Character lines count only between
// StartCharMetrics and EndCharMetrics, and only in the decimal "C " form.
AfmFile ParseAfm(std::string_view text) {
    if (text.substr(0, 16) != "StartFontMetrics") {
        throw std::runtime_error("not a font metrics file");
    }
    AfmFile afm;
    bool inCharMetrics = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        auto end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.starts_with("StartCharMetrics")) {
            inCharMetrics = true;
        } else if (line.starts_with("EndCharMetrics")) {
            inCharMetrics = false;
        } else if (inCharMetrics && line.starts_with("C ")) {
            afm.glyphs.push_back(ParseCharMetrics(line));
        } else if (line.starts_with("FontName ")) {
            afm.fontName = std::string(Trim(line.substr(9)));
        } else if (line.starts_with("FontBBox ")) {
            const auto words = Words(line.substr(9));
            for (std::size_t i = 0; i < 4 && i < words.size(); ++i) {
                if (!ParseNumber(words[i], afm.fontBox[i])) {
                    // Clears what ParseNumber may have stored from the start of a malformed word.
                    afm.fontBox[i] = 0;
                }
            }
        }
    }
    return afm;
}

// The first request for a font loads it and later ones return the same object. The reference stays
// usable after the lock is released because a filled slot is not replaced and its content is
// const.
const StandardFontMetrics& StandardFont(int number) {
    if (number < 0 || number >= kStandardFontCount) {
        throw std::out_of_range("no standard font " + std::to_string(number));
    }
    static std::mutex lock;
    static std::array<std::unique_ptr<const StandardFontMetrics>, kStandardFontCount> loaded;
    // Held during loading as well, so two threads cannot load the same face twice or use the
    // FreeType library at once.
    const std::scoped_lock guard(lock);
    auto& slot = loaded[static_cast<std::size_t>(number)];
    if (!slot) {
        static FreeTypeLibrary library;
        // If loading throws, the slot stays empty and the next call tries again.
        slot = std::make_unique<const StandardFontMetrics>(
            LoadFace(kFaces[static_cast<std::size_t>(number)], library.library));
    }
    return *slot;
}

EncodedText EncodeForStandardFont(int number, std::u16string_view text) {
    const StandardFontMetrics& font = StandardFont(number);
    EncodedText encoded;
    // Adds a character on its first occurrence only, which keeps the order of the text.
    auto addMissing = [&encoded](char32_t character) {
        if (encoded.missing.find(character) == std::u32string::npos) {
            encoded.missing.push_back(character);
        }
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        // ReadCodePoint advances pos, by two units for a surrogate pair. The start is kept so that
        // the Latin branch can pass exactly these units to the converter.
        const std::size_t start = pos;
        const char32_t character = ReadCodePoint(text, pos);
        if (font.symbolic) {
            // Finds the first entry not below the character; the equality test that follows tells
            // a match from a mere neighbour.
            const auto found = std::lower_bound(
                font.unicodeCodes.begin(), font.unicodeCodes.end(), character,
                [](const auto& entry, char32_t value) { return entry.first < value; });
            if (found != font.unicodeCodes.end() && found->first == character) {
                encoded.codes.push_back(static_cast<char>(found->second));
            } else if (font.baseFont == "ZapfDingbats" && character >= 32 && character < 256 &&
                       font.present[static_cast<std::size_t>(character)]) {
                // Dingbats stand for no characters one types: a character below 256 picks
                // the face's own code.
                encoded.codes.push_back(static_cast<char>(character));
            } else {
                addMissing(character);
            }
            continue;
        }
        const std::string byte = Utf16ToAnsi(text.substr(start, pos - start));
        // A '?' counts only when the text itself has a question mark. Otherwise it would be the
        // converter's substitute, and the character is reported as missing instead. The face must
        // also have a glyph at the code.
        const bool encodable = byte.size() == 1 && (byte[0] != '?' || character == U'?') &&
                               font.present[static_cast<unsigned char>(byte[0])];
        if (encodable) {
            encoded.codes += byte;
        } else {
            addMissing(character);
        }
    }
    return encoded;
}

// Adds the advance widths without kerning. Widths of 278 and 556 give 834, which is 10.008 units
// at size 12. Codes without a glyph add 0.
double CodedTextWidth(const StandardFontMetrics& font, std::string_view codes) {
    double width = 0;
    for (const char code : codes) {
        // Where char is signed, code 0xE9 would be -23 as an index; the cast makes it 233.
        width += font.widths[static_cast<unsigned char>(code)];
    }
    return width;
}

std::string CodePointList(std::u32string_view characters) {
    std::string list;
    for (const char32_t character : characters) {
        char hex[16];
        // Pads to at least four digits, so U+0041 keeps its zeros while U+1F600 prints five. Even
        // eight digits fit the buffer.
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character));
        if (!list.empty()) {
            list += ' ';
        }
        list += hex;
    }
    return list;
}

} // namespace Vantrel::Platform::PdfEdit
