/*
 * Turns the driver's layout records into annotation and destination text, first parsing the lines
 * and then writing them section by section. BuildLayoutHBC cuts the input into lines, Fields
 * splits and unescapes one line, and ReadRecord files it in S_Records if it has the right shape.
 * LinkText, CommentText and DestinationText then write their sections from that shared structure.
 * The link pass has to come before the destination pass, because resolving a link sets `used` on
 * its mark, and that flag decides whether a mark without an outline entry is written at all.
 */
#include "creator/office/LayoutHBC.h"

#include "creator/library/HBCFormat.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace Vantrel::Office {

namespace {

// Counts input lines, not accepted records: malformed and empty lines use it up too, so the
// parsing loop is bounded whatever the lines hold.
constexpr std::size_t kMaxRecords = 100'000;
constexpr std::size_t kMaxWarnings = 20;
// Compared with the bytes of one field after unescaping. A field of exactly 2000 bytes passes, and
// one byte more discards its whole line.
constexpr std::size_t kMaxText = 2000;
constexpr std::int32_t kMaxPage = 1'000'000;
// Stands in for a page that has no valid S record, since turning y round to count from the bottom
// needs some height to subtract from.
constexpr double kDefaultPageHeight = 29700; // 1/100 mm

// Tab-separated fields with "\\", "\t", "\n", "\r" escapes.
std::vector<std::string> Fields(std::string_view line) {
    // Starts with one empty field, so an empty line gives one empty field and not an empty vector.
    // An empty vector is the sign for a line over the limits, and ReadRecord ignores both.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c == '\\' && i + 1 < line.size()) {
            // The escaped character is consumed here, so an escaped backslash cannot start a
            // second escape: two backslashes followed by "t" give a backslash and a "t", not a
            // tab. An unknown escape yields its second character, and a lone backslash at the end
            // of a line is kept as it is.
            const char next = line[++i];
            fields.back() += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        } else {
            fields.back() += c;
        }
        // Checked after each character, so a huge field or a line full of tabs is given up as soon
        // as it passes a limit. The whole line is dropped, not cut short, because a shortened link
        // target would be a different address.
        if (fields.back().size() > kMaxText || fields.size() > 16) {
            return {};
        }
    }
    return fields;
}

// Accepts a number only when it fills the whole field: "12x", an empty field, "inf" and "nan" all
// give nullopt. The bound of 1e8 also keeps later conversions in range: 1e8 hundredths of a
// millimetre are about 23.6 million units of 1/600 inch, which fits an int32.
std::optional<double> Number(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value) || std::fabs(value) > 1e8) {
        return std::nullopt;
    }
    return value;
}

// The range is tested on the double before the cast, so the conversion cannot overflow. Pages
// count from 1, which leaves 0 free to mean "no page yet" in the writers below. A fraction is cut
// off: "2.7" is page 2.
std::optional<std::int32_t> Page(const std::string& text) {
    const auto value = Number(text);
    if (!value || *value < 1 || *value > kMaxPage) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*value);
}

// 1/100 mm to 1/600 inch.
std::int32_t To600th(double mm100) {
    // Cuts towards zero and does not round: 2500 gives 590.55 and so 590, while 2540 (one inch)
    // gives exactly 600.
    return static_cast<std::int32_t>(std::trunc(mm100 * 600.0 / 2540.0));
}

// Rounds to the nearest point, unlike To600th: 27160 gives 769.9 and so 770. It only scales; the
// caller has to turn y round to the bottom-left origin first.
std::int32_t ToPoints(double mm100) {
    return static_cast<std::int32_t>(std::lround(mm100 * 72.0 / 2540.0));
}

// Record texts may hold broken UTF-8, so the conversion used is the one that replaces bad
// sequences; every text handed to the formatters goes through here.
std::u16string Text(const std::string& utf8) {
    return Platform::Utf8ToUtf16Replacing(utf8);
}

// Still in the records' own units and orientation: 1/100 mm, with y growing downwards from the top
// of the page.
struct S_Place {
    std::int32_t page;
    double x, y;
};

// `corner` is the top-left corner. ReadRecord lets in only links whose right and bottom are not
// smaller than it, so a rectangle may be empty but never inverted.
struct S_Link {
    S_Place corner;
    double right, bottom;
    std::string target;
};

// One possible target of an internal link: a bookmark, a heading or a workbook cell. `name` is
// what links are matched against and what an outline entry shows; `destination` is the generated
// name that joins the link annotation to its destination.
struct S_Mark {
    std::string name; // bookmark name or heading title
    S_Place place;
    std::string destination;
    bool outlined = false;
    // Set by LinkText when a link resolves to this mark. It keeps the destination in the output
    // even when the mark gets no outline entry; otherwise the link would point to nothing.
    bool used = false;
};

struct S_Comment {
    S_Place place;
    std::string author, text;
};

// Everything accepted from the input, in input order within each list. The vectors grow only while
// parsing, so the pointers that DestinationOf returns stay valid while the output is written.
struct S_Records {
    std::vector<S_Link> links;
    std::vector<S_Mark> bookmarks, headings, cells;
    // Empty unless a T record said that the driver's time ran out.
    std::optional<double> stoppedAfter;
    std::vector<S_Comment> comments;
    // Keyed by page number. A later S record for the same page replaces the earlier height.
    std::map<std::int32_t, double> pageHeights;
};

// Reads page, x and y from three neighbouring fields starting at `at`. One bad field rejects the
// whole place, so no caller sees a half-filled one.
std::optional<S_Place> PlaceOf(const std::vector<std::string>& f, std::size_t at) {
    if (f.size() < at + 3) {
        return std::nullopt;
    }
    const auto page = Page(f[at]);
    const auto x = Number(f[at + 1]);
    const auto y = Number(f[at + 2]);
    if (!page || !x || !y) {
        return std::nullopt;
    }
    return S_Place{*page, *x, *y};
}

// The first field chooses the kind, and the field count must match exactly, so a missing or
// surplus tab rejects the record instead of shifting its values. The layouts have to stay in step
// with the records.add calls in the driver script. The heading level and the page width are not
// read.
void ReadRecord(const std::vector<std::string>& f, S_Records& records) {
    if (f.empty()) {
        return;
    }
    const std::string& kind = f[0];
    if (kind == "L" && f.size() == 7) {
        const auto corner = PlaceOf(f, 1);
        const auto right = Number(f[4]);
        const auto bottom = Number(f[5]);
        // Comparing right and bottom with the corner refuses reversed rectangles; equality passes,
        // so one of zero width or height is kept.
        if (corner && right && bottom && *right >= corner->x && *bottom >= corner->y) {
            records.links.push_back({*corner, *right, *bottom, f[6]});
        }
    } else if (kind == "B" && f.size() == 6) {
        // The index is tested as a number but appended as the original text: index "1" gives
        // "BmkBmk1". The test keeps free text out of the destination name. Bookmarks, headings and
        // cells are numbered separately, so each list has a prefix of its own; otherwise bookmark
        // 1 and heading 1 would share a name.
        if (const auto place = PlaceOf(f, 3); place && Number(f[1])) {
            records.bookmarks.push_back({f[2], *place, "BmkBmk" + f[1]});
        }
    } else if (kind == "H" && f.size() == 7) {
        if (const auto place = PlaceOf(f, 4); place && Number(f[1])) {
            records.headings.push_back({f[3], *place, "ParBmk" + f[1]});
        }
    } else if (kind == "D" && f.size() == 6) {
        if (const auto place = PlaceOf(f, 3); place && Number(f[1])) {
            records.cells.push_back({f[2], *place, "CellDest" + f[1]});
        }
    } else if (kind == "T" && f.size() == 2) {
        records.stoppedAfter = Number(f[1]);
    } else if (kind == "C" && f.size() == 6) {
        if (const auto place = PlaceOf(f, 1)) {
            records.comments.push_back({*place, f[4], f[5]});
        }
    } else if (kind == "S" && f.size() == 4) {
        const auto page = Page(f[1]);
        const auto height = Number(f[3]);
        if (page && height && *height > 0) {
            records.pageHeights[*page] = *height;
        }
    }
}

// Folds only `text`, and only the letters A to Z, so `prefix` has to be given in lower case.
// Without the locale, the result is the same on every machine.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// The colon belongs to each prefix, so "httpx:" does not pass as "http:". Only the scheme is
// examined, and what follows it is passed on unchanged.
bool IsUriAddress(std::string_view target) {
    for (const std::string_view scheme : {"http:", "https:", "mailto:", "file:"}) {
        if (StartsWithNoCase(target, scheme)) {
            return true;
        }
    }
    return false;
}

// The destination of an internal link "#name": a bookmark of that name, or a heading whose
// title is the name before "|outline".
S_Mark* DestinationOf(std::string_view name, S_Records& records) {
    // Bookmarks are searched before cells and headings come last, and the first match in record
    // order wins when names repeat. Names are compared exactly, including case.
    for (std::vector<S_Mark>* marks : {&records.bookmarks, &records.cells}) {
        for (S_Mark& mark : *marks) {
            if (mark.name == name) {
                return &mark;
            }
        }
    }
    constexpr std::string_view kOutline = "|outline";
    // The strict ">" refuses a target that is nothing but "|outline", which would otherwise look
    // for an empty title. "Chapter (one)|outline" loses its last eight characters and is looked up
    // as "Chapter (one)".
    if (name.size() > kOutline.size() && name.substr(name.size() - kOutline.size()) == kOutline) {
        const std::string_view title = name.substr(0, name.size() - kOutline.size());
        for (S_Mark& mark : records.headings) {
            if (mark.name == title) {
                return &mark;
            }
        }
    }
    return nullptr;
}

// Warnings past the limit are dropped silently, so a document with thousands of bad links cannot
// flood the caller; the earliest ones are kept.
void Warn(S_LayoutHBC& result, std::string text) {
    if (result.warnings.size() < kMaxWarnings) {
        result.warnings.push_back(std::move(text));
    }
}

// Makes a target from the document fit for a one-line message: at most 200 bytes, with control
// characters turned into spaces. The cast to unsigned char matters where char is signed, because
// UTF-8 bytes from 0x80 up would otherwise compare as negative and be blanked.
std::string Shown(std::string_view target) {
    std::string shown(target.substr(0, 200));
    for (char& c : shown) {
        c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return shown;
}

std::string LinkText(S_Records& records, S_LayoutHBC& result) {
    std::string text;
    // No record can have page 0, so the first annotation always differs from it and opens with a
    // page marker.
    std::int32_t currentPage = 0;
    for (const S_Link& link : records.links) {
        const KRD::S_HBCRect rect{To600th(link.corner.x), To600th(link.corner.y),
                                  To600th(link.right), To600th(link.bottom)};
        if (!link.target.empty() && link.target[0] == '#') {
            // The "#" is stripped before the lookup, because the records hold bare names. A link
            // that finds no mark is left out before anything is written for it, so the text holds
            // no reference to a missing destination.
            S_Mark* mark = DestinationOf(std::string_view(link.target).substr(1), records);
            if (mark == nullptr) {
                Warn(result, "the link to \"" + Shown(link.target) +
                                 "\" has no destination in the document: dropped");
                continue;
            }
            // Has to happen before DestinationText runs, which reads the flag to decide whether
            // this destination is written.
            mark->used = true;
            text += KRD::FormatLinkAnnotation(rect, Text(mark->destination), currentPage,
                                              link.corner.page, KRD::THBCLinkKind::Internal);
        } else if (IsUriAddress(link.target)) {
            // Mail and file addresses take this path too; they are written as the same kind of
            // link as web addresses.
            text += KRD::FormatLinkAnnotation(rect, Text(link.target), currentPage,
                                              link.corner.page, KRD::THBCLinkKind::Web);
        } else {
            Warn(result, "the link to \"" + Shown(link.target) +
                             "\" is not a web, mail or file address: dropped");
        }
    }
    return text;
}

std::string CommentText(const S_Records& records) {
    std::string text;
    // Counts separately from LinkText, so the comment section begins with its own page marker even
    // when the last link stood on the same page.
    std::int32_t currentPage = 0;
    for (const S_Comment& comment : records.comments) {
        text += KRD::HBCPageChange(currentPage, comment.place.page);
        text += KRD::FormatCommentAnnotation(To600th(comment.place.x), To600th(comment.place.y),
                                             Text(comment.author), Text(comment.text));
    }
    return text;
}

// A bookmark whose name begins with "_" is one the word processor keeps for itself (the
// targets of a table of contents, the last edit place): a destination for the links to it,
// never an outline entry.
bool IsHiddenBookmark(std::string_view name) {
    return !name.empty() && name[0] == '_';
}

// Writes a destination for each mark that is outlined or used, and an outline entry right after it
// for the outlined ones. A mark that is neither leaves no trace. The output keeps record order
// within bookmarks, then headings, then cells.
std::string DestinationText(const S_Records& records, const S_LayoutSwitches& switches) {
    std::string text;
    // `outlined` is the user's switch for this list. `bookmarks` says whether the underscore rule
    // applies, which it must not for headings, whose titles may really begin with "_".
    const auto add = [&](const std::vector<S_Mark>& marks, bool outlined, bool bookmarks) {
        for (const S_Mark& mark : marks) {
            const bool outline = outlined && !(bookmarks && IsHiddenBookmark(mark.name));
            if (!outline && !mark.used) {
                continue;
            }
            const auto height = records.pageHeights.find(mark.place.page);
            const double pageHeight =
                height != records.pageHeights.end() ? height->second : kDefaultPageHeight;
            // y is turned round before scaling, since destinations count from the bottom of the
            // page: on a page 29700 high, a mark at 2540 from the top gives 27160 and so 770
            // points.
            text +=
                KRD::FormatDestination(Text(mark.destination), mark.place.page,
                                       ToPoints(mark.place.x), ToPoints(pageHeight - mark.place.y));
            if (outline) {
                text += KRD::FormatOutlineEntry(Text(mark.destination), Text(mark.name));
            }
        }
    };
    add(records.bookmarks, switches.bookmarks, true);
    add(records.headings, switches.headings, false);
    // Cells never get an outline entry, so they appear only when a link has marked them as used.
    add(records.cells, false, false);
    return text;
}

} // namespace

// Switches act while writing, not while parsing: all records are read, and a section that is off
// is skipped. With links off no mark becomes used, so a bookmark or heading then needs its own
// switch to appear.
S_LayoutHBC BuildLayoutHBC(std::string_view records, const S_LayoutSwitches& switches) {
    S_Records parsed;
    std::size_t count = 0;
    while (!records.empty() && count++ < kMaxRecords) {
        // A last line without a newline is read like the others: find gives npos, and the minimum
        // brings it back to the remaining size. The second minimum stops the step over the newline
        // from running past the end.
        const std::size_t end = std::min(records.find('\n'), records.size());
        ReadRecord(Fields(records.substr(0, end)), parsed);
        records.remove_prefix(std::min(records.size(), end + 1));
    }
    S_LayoutHBC result;
    // Given before the link pass, so that it comes first and cannot be crowded out by link
    // warnings once the limit is reached.
    if (parsed.stoppedAfter) {
        Warn(result, "the document's layout was read for " +
                         std::to_string(static_cast<long long>(*parsed.stoppedAfter)) +
                         " seconds only: later links, bookmarks and comments are not carried");
    }
    // Fills in the `used` flags as well as the text, so it must stay above the call of
    // DestinationText.
    const std::string links = switches.links ? LinkText(parsed, result) : std::string();
    const std::string comments = switches.comments ? CommentText(parsed) : std::string();
    const std::string destinations = DestinationText(parsed, switches);
    result.text = links + comments;
    // The marker is written only when destinations follow, so a document with nothing to carry
    // gives an entirely empty text.
    if (!destinations.empty()) {
        result.text += std::string(KRD::kHBCBookmarkMarker) + "\n" + destinations;
    }
    return result;
}

} // namespace Vantrel::Office
