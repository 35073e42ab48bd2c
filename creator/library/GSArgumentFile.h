#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The argument file that Ghostscript reads as "gs @FILE": one argument a line, in the order
// Ghostscript needs them: the device, the output file, the compatibility level, -dNOPAUSE,
// -dBATCH and -dSAFER; then the option switches (-d, -s, -r); then the PostScript fragments
// after one -c; then -f and the files. Fragments hold no quotes, and every switch comes
// before -c, since Ghostscript takes everything after -c up to -f as PostScript. Pure
// functions of the options; immutable data.
namespace Vantrel::KRD {

class IOptions;

struct S_GSArgumentParts {
    std::vector<std::string> switches;
    std::vector<std::string> fragments;
};

// The three groups of option switches and fragments, appended to `parts`.
void AddPageSetupFileOptions(const IOptions& options, S_GSArgumentParts& parts);
void AddCompressionOptions(const IOptions& options, S_GSArgumentParts& parts);
void AddFontColorOptions(const IOptions& options, S_GSArgumentParts& parts);

// "-dCompatibilityLevel=1.2" for level 0 up to "=1.6" for level 4 and any other value.
[[nodiscard]] std::string CompatibilityLine(std::int32_t level);

// A font name as a PostScript name: printable ASCII other than the delimiters, '#' and '%'
// stands as it is, every other byte of its UTF-8 form as "#xx".
[[nodiscard]] std::string PostScriptFontName(std::u16string_view name);

// The names of a ";"-separated list; empty names are dropped.
[[nodiscard]] std::vector<std::u16string> SplitFontList(std::u16string_view list);

// The paths between pairs of double quotes of a merge option; empty ones are skipped and
// characters outside the pairs ignored.
[[nodiscard]] std::vector<std::u16string> QuotedPaths(std::u16string_view text);

// A path as one argument: in double quotes, every "%" doubled when it names the output file
// (Ghostscript reads "%d" and "%%" there). Paths holding a double quote or a control
// character cannot be written (the caller refuses them).
[[nodiscard]] bool PathIsWritable(const std::filesystem::path& path);
[[nodiscard]] std::string QuotedPath(const std::filesystem::path& path, bool outputFile);

// The whole file's text.
[[nodiscard]] std::string BuildGSArgumentText(const IOptions& options,
                                              const std::filesystem::path& psFile,
                                              const std::filesystem::path& pdfFile,
                                              const std::vector<std::filesystem::path>& before,
                                              const std::vector<std::filesystem::path>& after);

} // namespace Vantrel::KRD
