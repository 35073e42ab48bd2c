/*
 * Appends the entries of an HBC file to the end of a PostScript job. MergeHBCData drives the work:
 * it loads the HBC text whole, ParseHBC cuts it into page sections and document text,
 * ReadPostScriptPages searches the job for its page height and count, and EndOfJobEntries rewrites
 * each section. The job and the rewritten entries then go to a temporary file, which replaces the
 * job as the last step. The searches and the copy share one input stream, so its state must be
 * cleared and its position set before each of them reads.
 */
#include "creator/library/HBCMerge.h"

#include "creator/library/HBCFormat.h"
#include "frontend/options/IOptions.h"
#include "platform/files/TemporaryFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <unistd.h>

namespace Vantrel::KRD {

namespace {

// The step of FindTextInFile. Its test lays bytes across exactly this boundary, so a new value
// here needs new test data.
constexpr std::size_t kChunkBytes = 10240;
// A bound of our own: an HBC file is a few lines per link; one past this is not ours.
constexpr std::uintmax_t kMaxHBCBytes = 64u << 20;
// How far into the PostScript its header comments are looked for.
constexpr std::int64_t kHeaderSearchBytes = 1 << 20;
// 0.12 points per unit, so 600 units become 72 points.
constexpr double kPointsPer600th = 72.0 / 600.0;
// Needed for the fallback page height from the options: 297 mm gives about 841.89 points.
constexpr double kPointsPerMm = 72.0 / 25.4;

// Marks where a PostScript token ends, so that "/Rect" is not recognised inside a longer name such
// as "/RectX".
bool IsDelimiterOrSpace(char c) {
    return std::string_view(" \t\r\n\f()<>[]{}/%").find(c) != std::string_view::npos;
}

// to_chars ignores the locale, so the decimal sign is a point as PostScript requires; 72 becomes
// "72.00".
std::string Decimal(double value) {
    char buffer[32];
    const auto result =
        std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

// Gives 0 when no digits lead the text or the number overflows: "x" gives 0, "12x" gives 12.
// MergeHBCData drops sections with page 0.
std::int32_t LeadingNumber(std::string_view text) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// Reads "[ a b c d ]" at `pos` (after "/Rect"); the four numbers and the position after "]".
std::optional<std::pair<std::array<double, 4>, std::size_t>> ReadRect(std::string_view text,
                                                                      std::size_t pos) {
    const auto skipSpace = [&] {
        while (pos < text.size() &&
               std::string_view(" \t\r\n").find(text[pos]) != std::string_view::npos) {
            ++pos;
        }
    };
    // White space between "/Rect" and the bracket is optional.
    skipSpace();
    if (pos >= text.size() || text[pos] != '[') {
        return std::nullopt;
    }
    ++pos;
    std::array<double, 4> numbers{};
    for (double& number : numbers) {
        skipSpace();
        // from_chars does not skip leading white space, hence the skip before each number.
        const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), number);
        if (result.ec != std::errc()) {
            return std::nullopt;
        }
        pos = static_cast<std::size_t>(result.ptr - text.data());
    }
    skipSpace();
    // A fifth number or a missing bracket ends here; the caller then copies the original text
    // unchanged.
    if (pos >= text.size() || text[pos] != ']') {
        return std::nullopt;
    }
    return std::pair{numbers, pos + 1};
}

// 1/600 inch from the top-left to points from the bottom-left, corners ordered.
std::string ConvertedRect(const std::array<double, 4>& r, double heightPt) {
    // With a height of 792, [600 600 1800 900] gives x 72 and 216, y 720 and 684. Turning the y
    // axis over makes the top edge the larger value, so the corners are put in order again below.
    const double x1 = r[0] * kPointsPer600th;
    const double x2 = r[2] * kPointsPer600th;
    const double y1 = heightPt - r[1] * kPointsPer600th;
    const double y2 = heightPt - r[3] * kPointsPer600th;
    return "/Rect [" + Decimal(std::min(x1, x2)) + " " + Decimal(std::min(y1, y2)) + " " +
           Decimal(std::max(x1, x2)) + " " + Decimal(std::max(y1, y2)) + "]";
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size == 0 || size > kMaxHBCBytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        throw std::ios_base::failure("cannot read " + file.string());
    }
    return text;
}

// Takes the word after `skipWords` others on the line of the label's first occurrence. With 2
// skipped, "%%DocumentMedia: A4 595 842 80" gives 842. A word that is no number, such as
// "(atend)", and a value that is not positive both give nullopt.
std::optional<double> NumberAfter(std::istream& in, std::string_view label, std::size_t skipWords) {
    const auto at = FindTextInFile(in, label, 0);
    if (!at || *at > kHeaderSearchBytes) {
        return std::nullopt;
    }
    // The search may have hit the end of the file, and getline would fail on the state bits left
    // from that.
    in.clear();
    in.seekg(*at + static_cast<std::int64_t>(label.size()));
    std::string line;
    std::getline(in, line);
    std::string_view rest(line);
    for (std::size_t word = 0;; ++word) {
        const std::size_t begin = rest.find_first_not_of(" \t");
        if (begin == std::string_view::npos) {
            return std::nullopt;
        }
        rest.remove_prefix(begin);
        // The last word has no separator after it; min turns npos into the length of the rest.
        // "\r" counts as a separator for lines that end in "\r\n".
        const std::size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
        if (word == skipWords) {
            double value = 0;
            const auto result = std::from_chars(rest.data(), rest.data() + end, value);
            if (result.ec != std::errc() || !(value > 0)) {
                return std::nullopt;
            }
            return value;
        }
        rest.remove_prefix(end);
    }
}

bool CopyStream(std::istream& in, int fd) {
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and sets the fail bit, yet its bytes still have to
        // be written. The loop condition is therefore tested after this block has gone out.
        const auto count = static_cast<std::size_t>(in.gcount());
        for (std::size_t done = 0; done < count;) {
            // write may take fewer bytes than offered, so the loop goes on from `done`; an
            // interrupted call is simply repeated.
            const ssize_t written = ::write(fd, block.data() + done, count - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written < 0) {
                return false;
            }
            done += static_cast<std::size_t>(written);
        }
    }
    // Reaching the end sets the eof and fail bits; bad alone tells a read error from a normal end.
    return !in.bad();
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

S_HBCSections ParseHBC(std::string_view text) {
    S_HBCSections sections;
    std::size_t pos = text.find('@');
    while (pos != std::string_view::npos) {
        const std::string_view rest = text.substr(pos);
        if (rest.substr(0, kHBCBookmarkMarker.size()) == kHBCBookmarkMarker) {
            // The extra 1 skips the newline after the marker. min covers a text that ends right at
            // the marker, where substr would otherwise throw.
            const std::size_t start = std::min(text.size(), pos + kHBCBookmarkMarker.size() + 1);
            sections.documentText = text.substr(start);
            return sections;
        }
        // Reached just for an "@" before the first page section, since the inner loop below leaves
        // `pos` on a marker or at npos.
        if (rest.substr(0, kHBCPageMarker.size()) != kHBCPageMarker) {
            pos = text.find('@', pos + 1);
            continue;
        }
        const std::size_t numberStart = pos + kHBCPageMarker.size();
        const std::size_t close = text.find('@', numberStart);
        // A page marker that is never closed ends the parse; the sections found so far are kept.
        if (close == std::string_view::npos) {
            return sections;
        }
        const std::int32_t page = LeadingNumber(text.substr(numberStart, close - numberStart));
        // The section runs to the next marker; an "@" that opens none belongs to it.
        std::size_t end = close + 1;
        for (;;) {
            end = text.find('@', end);
            if (end == std::string_view::npos ||
                text.substr(end, kHBCPageMarker.size()) == kHBCPageMarker ||
                text.substr(end, kHBCBookmarkMarker.size()) == kHBCBookmarkMarker) {
                break;
            }
            ++end;
        }
        const std::string_view body = text.substr(
            close + 1, end == std::string_view::npos ? std::string_view::npos : end - close - 1);
        // Two markers in a row leave no entry for the first page. Repeated pages are kept as
        // separate sections, not joined.
        if (!body.empty()) {
            sections.pages.emplace_back(page, std::string(body));
        }
        pos = end;
    }
    return sections;
}

std::optional<std::int64_t>
FindTextInFile(std::istream& in, std::string_view text, std::int64_t start) {
    if (text.empty() || start < 0) {
        return std::nullopt;
    }
    // An earlier search may have left the stream at its end with the fail bit set, and seekg would
    // then fail.
    in.clear();
    in.seekg(start);
    if (!in) {
        return std::nullopt;
    }
    std::string window; // the carry-over of the last round, then this round's bytes
    std::int64_t windowStart = start;
    std::vector<char> chunk(kChunkBytes);
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count == 0) {
            return std::nullopt;
        }
        window.append(chunk.data(), count);
        if (const std::size_t found = window.find(text); found != std::string::npos) {
            return windowStart + static_cast<std::int64_t>(found);
        }
        // One byte less than the text is carried over: enough for a match that straddles two
        // chunks, too little to hold one already ruled out. If "abcd" begins 2 bytes before offset
        // 10240, 3 bytes stay, windowStart becomes 10237 and the match at index 1 gives 10238.
        const std::size_t keep = std::min(window.size(), text.size() - 1);
        windowStart += static_cast<std::int64_t>(window.size() - keep);
        window.erase(0, window.size() - keep);
    }
}

// A single pass that tracks strings, arrays and whether an entry is open. Each "[ ... pdfmark"
// comes out as "{ [ ... pdfmark } stopped pop": stopped catches the error and leaves a boolean,
// which pop removes. Text outside entries is copied as it is.
std::string EndOfJobEntries(std::string_view text, std::int32_t page, double heightPt) {
    std::string out;
    int arrayDepth = 0;
    int stringDepth = 0;
    bool inEntry = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Inside a string nothing is interpreted, so brackets, "/Rect" or "pdfmark" in a title or
        // address stay untouched.
        if (stringDepth > 0) {
            out += c;
            // The escaped character is copied along with its backslash, so "\(" and "\)" do not
            // change the depth.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[i + 1];
                i += 2;
                continue;
            }
            stringDepth += c == '(' ? 1 : (c == ')' ? -1 : 0);
            ++i;
            continue;
        }
        if (c == '(') {
            stringDepth = 1;
        } else if (c == '[' && !inEntry) {
            inEntry = true;
            // The opening bracket counts as depth 1 and is normally closed by pdfmark, not by "]".
            // Nested arrays such as "/Border [0 0 0]" go to 2 and back.
            arrayDepth = 1;
            out += "{ [";
            if (page > 0) {
                out += "/SrcPg " + std::to_string(page) + " ";
            }
            ++i;
            continue;
        } else if (c == '[') {
            ++arrayDepth;
        } else if (c == ']' && arrayDepth > 0) {
            --arrayDepth;
        } else if (inEntry && arrayDepth == 1 && page > 0 && text.substr(i, 5) == "/Rect" &&
                   (i + 5 == text.size() || IsDelimiterOrSpace(text[i + 5]))) {
            if (const auto rect = ReadRect(text, i + 5)) {
                out += ConvertedRect(rect->first, heightPt);
                // Continues behind the "]". Both brackets of the rectangle were consumed, so
                // arrayDepth stays right.
                i = rect->second;
                continue;
            }
        } else if (inEntry && arrayDepth == 1 && text.substr(i, 7) == "pdfmark" &&
                   (i + 7 == text.size() || IsDelimiterOrSpace(text[i + 7]))) {
            out += "pdfmark } stopped pop";
            inEntry = false;
            i += 7;
            continue;
        }
        out += c;
        ++i;
    }
    if (inEntry) {
        out += " } pop"; // an entry without its operator is dropped, not run
    }
    // Keeps the next section's entries from running on in the same line.
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    return out;
}

S_PostScriptPages ReadPostScriptPages(std::istream& in) {
    S_PostScriptPages pages;
    // "%%DocumentMedia: name width height weight colour type"; "%%BoundingBox: llx lly urx ury".
    pages.heightPt = NumberAfter(in, "%%DocumentMedia:", 2);
    // The media height is preferred; the upper y of the bounding box serves when it is not
    // declared.
    if (!pages.heightPt) {
        pages.heightPt = NumberAfter(in, "%%BoundingBox:", 3);
    }
    if (const auto count = NumberAfter(in, "%%Pages:", 0)) {
        // The cap keeps the cast within the range of int32.
        pages.count = static_cast<std::int32_t>(std::min(*count, 1e9));
    }
    return pages;
}

bool MergeHBCData(const std::filesystem::path& psFile,
                  const std::filesystem::path& hbcFile,
                  const IOptions& options) {
    // One option that is not 0 is enough for the merge; the entries are not filtered by option
    // here.
    if (options.GetRetainHyperlinks() == 0 && options.GetRetainBookmarks() == 0 &&
        options.GetRetainComments() == 0 && options.GetParagraphBookmarks() == 0) {
        return true;
    }
    std::error_code error;
    // A missing HBC file means nothing to merge, whereas an empty one makes ReadWholeFile give
    // nullopt and the merge report false.
    if (hbcFile.empty() || !std::filesystem::exists(hbcFile, error)) {
        return true;
    }
    std::ifstream ps(psFile, std::ios::binary);
    // On failure file_size returns the largest value, not 0, so `error` has to be tested after the
    // call.
    if (!ps || std::filesystem::file_size(psFile, error) == 0 || error) {
        return false;
    }
    const std::optional<std::string> hbc = ReadWholeFile(hbcFile);
    if (!hbc) {
        return false;
    }
    const S_HBCSections sections = ParseHBC(*hbc);
    const S_PostScriptPages pages = ReadPostScriptPages(ps);
    const double heightPt = pages.heightPt.value_or(options.GetPageHeight() * kPointsPerMm);
    // The leading newline closes a last line of the job that has none, so the comment starts on a
    // line of its own.
    std::string added = "\n%%Links, comments and outline entries of the printed document\n";
    for (const auto& [page, text] : sections.pages) {
        // A page the job does not have would make Ghostscript refuse the whole entry anyway.
        if (page >= 1 && (!pages.count || page <= *pages.count)) {
            added += EndOfJobEntries(text, page, heightPt);
        }
    }
    // Page 0 leaves out /SrcPg and the rectangle conversion; these entries name their page
    // themselves where they need one.
    added += EndOfJobEntries(sections.documentText, 0, heightPt);

    auto merged = Platform::Files::TemporaryFile::CreateBeside(psFile, error);
    if (!merged) {
        return false;
    }
    // The header searches have moved the stream and may have left it at its end. Without this
    // reset the copy would lose the start of the job or all of it.
    ps.clear();
    ps.seekg(0);
    if (!CopyStream(ps, merged->Fd()) || !WriteAll(merged->Fd(), added)) {
        return false;
    }
    // psFile is not written to before this call, so the failures above leave it as it was.
    // CommitTo's result is true on an error, hence the negation.
    return !merged->CommitTo(psFile);
}

} // namespace Vantrel::KRD
