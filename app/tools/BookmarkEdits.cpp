/*
 * Edits a document's outline through the PDF editing library and cleans the page numbers and
 * attachment names typed for it. AddBookmarks and FindShownOutline first select the document by
 * id, because the library calls that follow name no document, and they leave it selected. A typed
 * page goes through LeadingPageNumber, which answers 0 for unusable text, so AddBookmarks needs
 * just one range check.
 */
#include "app/tools/BookmarkEdits.h"

#include "platform/pdfedit/PdfEditLibrary.h"
#include "platform/text/Utf.h"

#include <cstdint>

namespace Vantrel::QST {

namespace {

std::u16string Decimal(int value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

} // namespace

int LeadingPageNumber(std::u16string_view text) {
    std::int64_t value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // The bound is tested after each digit, so neither the 64-bit sum nor the cast to int can
        // overflow: "12a" gives 12, "1000000000" gives 0.
        if (value > 999999999) {
            return 0;
        }
    }
    return static_cast<int>(value);
}

std::u16string TypedAttachmentName(std::u16string_view typed) {
    std::u16string name(typed);
    // A name that came from elsewhere may still hold a Windows folder.
    const std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string::npos) {
        name.erase(0, slash + 1);
    }
    const std::size_t first = name.find_first_not_of(u" \t");
    if (first == std::u16string::npos) {
        return {};
    }
    name = name.substr(first, name.find_last_not_of(u" \t") - first + 1);
    if (name == u"." || name == u"..") {
        return {};
    }
    return name;
}

std::u16string AttachmentName(const std::filesystem::path& file) {
    std::u16string name =
        TypedAttachmentName(Platform::Utf8ToUtf16Replacing(file.filename().string()));
    return name.empty() ? std::u16string(u"attachment") : name;
}

int FindShownOutline(Platform::PdfEdit::PdfEditLibrary& library,
                     int id,
                     const std::vector<std::size_t>& path,
                     const std::string& title) {
    if (path.empty() || library.SelectDocument(id) == 0) {
        return 0;
    }
    int item = 0;
    for (const std::size_t index : path) {
        // Item 0 stands for the root, so the first turn starts at the top level: path {2, 0} takes
        // the third top-level bookmark, then its first child.
        item = library.FirstOutline(item);
        for (std::size_t k = 0; k < index && item != 0; ++k) {
            item = library.NextOutline(item);
        }
        if (item == 0) {
            return 0;
        }
    }
    // The panel shows control characters as spaces.
    std::u16string shown = library.OutlineTitle(item);
    for (char16_t& unit : shown) {
        if (unit < 0x20) {
            unit = u' ';
        }
    }
    // After an edit the same position may hold another bookmark, so the title has to match as
    // well.
    return Platform::Utf16ToUtf8(shown) == title ? item : 0;
}

void AddBookmarks(Platform::PdfEdit::PdfEditLibrary& library,
                  int id,
                  const std::vector<BookmarkEntry>& entries,
                  std::vector<std::u16string>& messages) {
    if (library.SelectDocument(id) == 0) {
        messages.emplace_back(u"The document is not open in the PDF editing library.");
        return;
    }
    const int pageCount = library.PageCount();
    for (const BookmarkEntry& entry : entries) {
        const int outline = library.NewOutline(0, entry.label);
        if (outline == 0) {
            std::u16string text(u"Create Bookmark ");
            text.append(entry.label).append(u" failed!");
            messages.push_back(std::move(text));
            continue;
        }
        switch (entry.type) {
        case 0: {
            // Text without leading digits gives page 0, which fails the range check and is shown
            // as 0 in the message.
            const int page = LeadingPageNumber(entry.page);
            if (page >= 1 && page <= pageCount) {
                library.SetOutlineDestination(outline, page, 0.0);
            } else {
                std::u16string text(u"Can't create ");
                text.append(entry.label)
                    .append(u": Destinate page ")
                    .append(Decimal(page))
                    .append(u" is invalid!");
                messages.push_back(std::move(text));
                // The outline was made before its page was checked, so it has to be taken out
                // again or a bookmark without a destination would stay.
                library.RemoveOutline(outline);
            }
            break;
        }
        case 1:
            library.SetOutlineWebLink(outline, entry.target);
            break;
        default:
            library.SetOutlineFileLink(outline, entry.target);
            break;
        }
    }
}

} // namespace Vantrel::QST
