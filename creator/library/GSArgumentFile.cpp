/*
 * Writes the argument text that makes Ghostscript turn PostScript into PDF, one argument to a
 * line. The option functions translate option values into two lists in S_GSArgumentParts:
 * command-line switches, and PostScript fragments for settings that need a dictionary.
 * BuildGSArgumentText then joins them, and the order matters: switches, fragments after -c, and
 * the input files after -f. Option values outside a table fall back to a default or leave the
 * switch out.
 */
#include "creator/library/GSArgumentFile.h"

#include "frontend/options/IOptions.h"
#include "platform/text/Utf.h"

#include <array>

namespace Vantrel::KRD {

namespace {

constexpr std::array<std::string_view, 8> kResolutions = {"72",  "144",  "288",  "300",
                                                          "600", "1200", "2400", "2540"};
constexpr std::array<std::string_view, 3> kAutoRotate = {"/None", "/PageByPage", "/All"};
constexpr std::array<std::string_view, 3> kDownsampleTypes = {"/Average", "/Subsample", "/Bicubic"};
// QFactor falls from 1.3 to 0.1, so a higher index means finer quality and larger images. The
// leading space separates the number from the /QFactor written before it.
constexpr std::array<std::string_view, 5> kJpegQuality = {
    " 1.3 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]",
    " 0.9 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]",
    " 0.5 /Blend 1 /HSample [2 1 1 2] /VSample [2 1 1 2]",
    " 0.25 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1]",
    " 0.1 /Blend 0 /HSample [1 1 1 1] /VSample [1 1 1 1]"};

// An index outside the table, negative ones included, gives an empty view, which the callers read
// as "not set".
template <std::size_t N>
std::string_view Pick(const std::array<std::string_view, N>& table, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < N
               ? table[static_cast<std::size_t>(index)]
               : std::string_view();
}

std::string Flag(std::string_view name, bool on) {
    return std::string("-d") + std::string(name) + (on ? "=true" : "=false");
}

// One image class (Color, Gray, Mono): its filter and its downsampling.
struct ImageClass {
    std::string_view name;
    std::int32_t compression;
    std::int32_t downsample;
    std::int32_t resolution;
    std::int32_t quality; // -1: no JPEG for this class
};

// Compression 0 turns encoding off. The meaning of 1 and 2 depends on the class: automatic choice
// and JPEG for colour and grey, CCITT fax and run length for mono.
void AddImageFilter(const ImageClass& image, S_GSArgumentParts& parts) {
    const std::string name(image.name);
    parts.switches.push_back(Flag("Encode" + name + "Images", image.compression != 0));
    const auto filter = [&](std::string_view encoder) {
        // For colour and grey images Ghostscript would choose the filter itself and pass over the
        // named one if automatic filtering stayed on.
        parts.switches.push_back(Flag("AutoFilter" + name + "Images", false));
        parts.switches.push_back("-d" + name + "ImageFilter=/" + std::string(encoder));
    };
    // The sign of the quality is what selects mono, so the qualities for colour and grey must not
    // be negative.
    const bool mono = image.quality < 0;
    switch (image.compression) {
    case 1:
        if (mono) {
            filter("CCITTFaxEncode");
        } else {
            parts.switches.push_back(Flag("AutoFilter" + name + "Images", true));
        }
        break;
    case 2:
        if (mono) {
            filter("RunLengthEncode");
            break;
        }
        filter("DCTEncode");
        // Quality 3 for Color yields "<< /ColorImageDict << /QFactor 0.25 /Blend 0", then the
        // sampling arrays and the closing brackets. An index outside the table adds no fragment
        // and leaves Ghostscript's own setting.
        if (const std::string_view quality = Pick(kJpegQuality, image.quality); !quality.empty()) {
            parts.fragments.push_back("<< /" + name + "ImageDict << /QFactor" +
                                      std::string(quality) + " >> >> setdistillerparams");
        }
        break;
    case 3:
        filter("FlateEncode");
        break;
    case 4:
        filter("LZWEncode");
        break;
    default:
        break;
    }
}

void AddImageDownsample(const ImageClass& image, S_GSArgumentParts& parts) {
    const std::string name(image.name);
    parts.switches.push_back(Flag("Downsample" + name + "Images", image.downsample != 0));
    if (image.downsample == 0) {
        return;
    }
    // The option counts from 1 because 0 means off: 3 picks index 2, /Bicubic. For a larger value
    // the type is left out but the resolution is still written.
    if (const std::string_view type = Pick(kDownsampleTypes, image.downsample - 1); !type.empty()) {
        parts.switches.push_back("-d" + name + "ImageDownsampleType=" + std::string(type));
    }
    parts.switches.push_back("-d" + name + "ImageResolution=" + std::to_string(image.resolution));
}

// Excludes the space, control and non-ASCII bytes, PostScript's delimiters, and '#', which
// PostScriptFontName uses as its own escape sign.
bool IsRegularNameByte(unsigned char c) {
    return c > 0x20 && c < 0x7F &&
           std::string_view("()<>[]{}/%#").find(static_cast<char>(c)) == std::string_view::npos;
}

// "Arial;Times" under AlwaysEmbed appends " /AlwaysEmbed [ /Arial /Times ]". An empty list appends
// nothing, which lets the caller see from the text whether a fragment is needed.
void AddFontList(std::string_view key, std::u16string_view list, std::string& fragment) {
    const std::vector<std::u16string> names = SplitFontList(list);
    if (names.empty()) {
        return;
    }
    fragment += " /" + std::string(key) + " [";
    for (const std::u16string& name : names) {
        fragment += " /" + PostScriptFontName(name);
    }
    fragment += " ]";
}

} // namespace

// Level 2 gives 1.4; a level outside the table gives 1.6.
std::string CompatibilityLine(std::int32_t level) {
    constexpr std::array<std::string_view, 5> kLevels = {"1.2", "1.3", "1.4", "1.5", "1.6"};
    const std::string_view version = Pick(kLevels, level);
    return "-dCompatibilityLevel=" + std::string(version.empty() ? "1.6" : version);
}

void AddPageSetupFileOptions(const IOptions& options, S_GSArgumentParts& parts) {
    if (options.GetAscii85() == 1) {
        parts.switches.emplace_back("-dASCII85EncodePages=true");
    }
    // Always written: without it Ghostscript turns pages by their text's direction.
    const std::string_view rotate = Pick(kAutoRotate, options.GetAutoRotate());
    parts.switches.push_back("-dAutoRotatePages=" + std::string(rotate.empty() ? "/None" : rotate));
    // Index 3 gives "-r300"; an index outside the table gives "-r600".
    const std::string_view resolution = Pick(kResolutions, options.GetResolution());
    parts.switches.push_back("-r" + std::string(resolution.empty() ? "600" : resolution));
}

void AddCompressionOptions(const IOptions& options, S_GSArgumentParts& parts) {
    parts.switches.push_back(Flag("CompressPages", options.GetCompressText() == 1));
    const ImageClass classes[] = {
        {"Color", options.GetColorCompression(), options.GetColorDownsample(),
         options.GetColorResolution(), options.GetColorQuality()},
        {"Gray", options.GetGrayCompression(), options.GetGrayDownsample(),
         options.GetGrayResolution(), options.GetGrayQuality()},
        {"Mono", options.GetMonoCompression(), options.GetMonoDownsample(),
         options.GetMonoResolution(), -1},
    };
    for (const ImageClass& image : classes) {
        AddImageFilter(image, parts);
        AddImageDownsample(image, parts);
    }
}

void AddFontColorOptions(const IOptions& options, S_GSArgumentParts& parts) {
    if (options.GetEmbedAllFonts() == 1) {
        parts.switches.emplace_back("-dEmbedAllFonts=true");
        // Ghostscript leaves the base-14 fonts out unless the never-embed list is emptied.
        parts.fragments.emplace_back("<< /NeverEmbed [ ] >> setdistillerparams");
    } else {
        // The font lists count only when not all fonts are embedded. Both go into one dictionary,
        // and none is written when both are empty.
        parts.switches.emplace_back("-dEmbedAllFonts=false");
        std::string lists;
        AddFontList("AlwaysEmbed", options.GetAlwaysEmbedFonts(), lists);
        AddFontList("NeverEmbed", options.GetNeverEmbedFonts(), lists);
        if (!lists.empty()) {
            parts.fragments.push_back("<<" + lists + " >> setdistillerparams");
        }
    }
    if (options.GetSubsetFonts() == 1) {
        parts.switches.emplace_back("-dSubsetFonts=true");
        parts.switches.push_back("-dMaxSubsetPct=" + std::to_string(options.GetSubsetPercent()));
    } else {
        parts.switches.emplace_back("-dSubsetFonts=false");
    }
    // The process colour model alone converts nothing in Ghostscript 10: the conversion
    // strategy does.
    constexpr std::array<std::string_view, 3> kModels = {"RGB", "CMYK", "Gray"};
    // Model 1 gives /DeviceCMYK and the strategy CMYK. A value outside the table writes neither
    // switch, so the two stay in step.
    if (const std::string_view model = Pick(kModels, options.GetColorModel()); !model.empty()) {
        parts.switches.push_back("-dProcessColorModel=/Device" + std::string(model));
        parts.switches.push_back("-sColorConversionStrategy=" + std::string(model));
    }
    if (options.GetConvertCmykToRgb() == 1) {
        parts.switches.emplace_back("-dConvertCMYKImagesToRGB=true");
    }
}

// "Times New" becomes "Times#20New". No space or delimiter gets through, since it would end the
// name early inside the fragment.
std::string PostScriptFontName(std::u16string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char byte : Platform::Utf16ToUtf8(name)) {
        // Without the unsigned cast a byte above 0x7F could be negative and index outside kHex.
        const auto c = static_cast<unsigned char>(byte);
        if (IsRegularNameByte(c)) {
            out += static_cast<char>(c);
        } else {
            out += '#';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

// Empty entries are dropped, so "A;;B;" gives A and B; spaces around a name are kept.
std::vector<std::u16string> SplitFontList(std::u16string_view list) {
    std::vector<std::u16string> names;
    while (!list.empty()) {
        const std::size_t end = list.find(u';');
        const std::u16string_view name = list.substr(0, end);
        if (!name.empty()) {
            names.emplace_back(name);
        }
        // Without the npos case, end + 1 would wrap to 0, nothing would be removed and the loop
        // would not end.
        list.remove_prefix(end == std::u16string_view::npos ? list.size() : end + 1);
    }
    return names;
}

// Collects the texts between pairs of double quotes and ignores what stands outside them. An empty
// pair is skipped, and an opening quote without a partner ends the list.
std::vector<std::u16string> QuotedPaths(std::u16string_view text) {
    std::vector<std::u16string> paths;
    for (;;) {
        const std::size_t open = text.find(u'"');
        if (open == std::u16string_view::npos) {
            return paths;
        }
        const std::size_t close = text.find(u'"', open + 1);
        if (close == std::u16string_view::npos) {
            return paths;
        }
        if (close > open + 1) {
            paths.emplace_back(text.substr(open + 1, close - open - 1));
        }
        text.remove_prefix(close + 1);
    }
}

// Tells whether a path can be written into the argument text, not whether the file can be written.
// QuotedPath escapes no quotes and a line break would split the argument, so paths should pass
// here first. UTF-8 bytes above 0x7F are accepted.
bool PathIsWritable(const std::filesystem::path& path) {
    const std::string& text = path.native();
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Ghostscript reads the output name as a format for page numbers, so "50%.pdf" has to be written
// as "50%%.pdf". Input names are taken literally and keep a single sign.
std::string QuotedPath(const std::filesystem::path& path, bool outputFile) {
    std::string out = "\"";
    for (const char c : path.native()) {
        out += c;
        if (outputFile && c == '%') {
            out += '%';
        }
    }
    out += '"';
    return out;
}

std::string BuildGSArgumentText(const IOptions& options,
                                const std::filesystem::path& psFile,
                                const std::filesystem::path& pdfFile,
                                const std::vector<std::filesystem::path>& before,
                                const std::vector<std::filesystem::path>& after) {
    // NOPAUSE and BATCH let Ghostscript run through without a prompt and quit after the last file.
    std::vector<std::string> lines = {"-sDEVICE=pdfwrite",
                                      "-q",
                                      "-sOutputFile=" + QuotedPath(pdfFile, true),
                                      CompatibilityLine(options.GetCompatibilityLevel()),
                                      "-dNOPAUSE",
                                      "-dBATCH",
                                      "-dSAFER"};
    S_GSArgumentParts parts;
    AddPageSetupFileOptions(options, parts);
    AddCompressionOptions(options, parts);
    AddFontColorOptions(options, parts);
    // The switches have to come before -c, after which Ghostscript reads arguments as PostScript.
    lines.insert(lines.end(), parts.switches.begin(), parts.switches.end());
    if (!parts.fragments.empty()) {
        lines.emplace_back("-c");
        lines.insert(lines.end(), parts.fragments.begin(), parts.fragments.end());
    }
    // Ends the PostScript begun by -c, so that what follows is read as file names. The files run
    // in this order into one PDF: before, psFile, after.
    lines.emplace_back("-f");
    for (const auto& file : before) {
        lines.push_back(QuotedPath(file, false));
    }
    lines.push_back(QuotedPath(psFile, false));
    for (const auto& file : after) {
        lines.push_back(QuotedPath(file, false));
    }
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    return text;
}

} // namespace Vantrel::KRD
