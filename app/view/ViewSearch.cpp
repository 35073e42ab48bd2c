// The page view's text search: the find bar, the search over the pages' words, and the mark
// of the match.
#include "app/shell/C_Conversion_ProgressDialog.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_FindBar.h"
#include "app/view/C_PDF_View.h"
#include "platform/text/Utf.h"
#include "sources/document/C_Document.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Converts to whole code points, so that search offsets count characters and a surrogate pair is
// one. ReadCodePoint moves `at` on, which is why the loop has no step. The UTF-16 length is an
// upper bound for the result.
std::u32string Utf32Of(std::u16string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        out += Platform::ReadCodePoint(text, at);
    }
    return out;
}

// Pages read before the progress window shows.
constexpr std::int32_t kQuietPages = 9;
// Room left above a match that is scrolled to.
constexpr double kMarginAboveHitPt = 24;

} // namespace

// Creates the search on first use and hands it a callback that supplies a page's words on request.
// The callback captures this view, so the search must not outlive it. Without a document, or when
// reading fails, the page counts as having no words and the search can go on.
C_TextSearch& C_PDF_View::Search() {
    if (!search) {
        search = std::make_unique<C_TextSearch>(pageCount, [this](std::int32_t page) {
            std::vector<std::u32string> words;
            C_Document* source = doc.SourceDocument();
            if (source == nullptr) {
                return words;
            }
            try {
                for (const S_DocumentWord& word : source->Words(page)) {
                    words.push_back(Utf32Of(Platform::Utf8ToUtf16Replacing(word.text)));
                }
            } catch (const std::exception&) {
                // A page that cannot be read has nothing to find.
                words.clear();
            }
            return words;
        });
    }
    return *search;
}

void C_PDF_View::OnFind() {
    findBar->CaseBox().setChecked(caseSensitive);
    // The last text found is offered only when the box is empty, so that what the user has typed
    // is kept.
    if (!searchText.empty() && findBar->TextBox().text().isEmpty()) {
        findBar->TextBox().setText(QString::fromStdU16String(searchText));
    }
    findBar->Open();
}

void C_PDF_View::SetCaseSensitive(bool value) {
    // The field changes first and the box only if it differs, so the call works both from the box
    // and from elsewhere.
    caseSensitive = value;
    if (findBar->CaseBox().isChecked() != value) {
        findBar->CaseBox().setChecked(value);
    }
}

// Searches from the shown page or from the last match, then records the match, scrolls to it and
// returns its page. Without a match, or after a cancel, it returns nothing and the view stays
// where it is.
std::optional<std::int32_t> C_PDF_View::FindInDocument(std::u16string_view text,
                                                       SearchDirection direction) {
    if (doc.SourceDocument() == nullptr || pageCount < 1 || text.empty()) {
        return std::nullopt;
    }
    const bool forward = direction == SearchDirection::Forward;
    const std::int32_t shown = ShownPage();
    // A fresh search starts at the shown page: forward from its first character, backward from
    // beyond its last.
    S_TextPosition from{shown, forward ? 0 : std::u32string::npos};
    // The same text again, its match still shown: on from the match (overlapping ones too).
    if (searchHit && searchText == text && searchCase == caseSensitive &&
        searchHit->page == shown) {
        // One character on, not one match length: after "aa" is found at 0 in "aaaa", the search
        // goes on from 1, so the match at 1 is not passed over.
        from = {searchHit->page, forward ? searchHit->offset + 1 : searchHit->offset};
    }
    C_Conversion_ProgressDialog progress(this);
    progress.SetRange(0, pageCount);
    progress.SetText(LoadResourceString(kStrSearching));
    // Called by the search as it goes through the pages. The window first appears at a value of
    // 10, so short searches do not flash it; returning false asks the search to stop.
    const C_TextSearch::PagePoll poll = [&](std::int32_t scanned) {
        progress.SetPosition(scanned + 1);
        if (scanned > kQuietPages && !progress.isVisible()) {
            progress.Show();
        }
        return !progress.CancelRequested();
    };
    const std::optional<S_TextHit> hit =
        Search().Find(Utf32Of(text), caseSensitive, direction, from, poll);
    // Forgetting the text as well makes the next search start afresh from the shown page; the
    // repaint removes the old mark.
    if (!hit) {
        searchHit.reset();
        searchText.clear();
        canvas->update();
        return std::nullopt;
    }
    searchHit = hit;
    searchText = std::u16string(text);
    // F3 and the bar go on with this text.
    if (findBar->TextBox().text().toStdU16String() != searchText) {
        findBar->TextBox().setText(QString::fromStdU16String(searchText));
    }
    // Kept with the match, so that switching case sensitivity starts a fresh search instead of
    // going on from a match made under the other rule.
    searchCase = caseSensitive;
    // The match's first word at the top of the window.
    double top = 0;
    const std::vector<std::size_t>& starts = Search().WordStarts(hit->page);
    // Finds the first word that starts after the match; the one before it holds the match's start.
    // With starts 0, 5, 9 and offset 6 it points at 9, so the index is 1.
    const auto word = std::upper_bound(starts.begin(), starts.end(), hit->offset);
    if (word != starts.begin()) {
        const auto index = static_cast<std::size_t>(word - starts.begin()) - 1;
        try {
            // The words are read again from the document, so their count is checked and a failed
            // read falls back to the top of the page; the match itself still stands.
            const std::vector<S_DocumentWord>& words = doc.SourceDocument()->Words(hit->page);
            if (index < words.size()) {
                top = std::max(0.0, words[index].box.top - kMarginAboveHitPt);
            }
        } catch (const std::exception&) {
            top = 0;
        }
    }
    GoToTarget(S_DocumentTarget{hit->page, S_PagePoint{0, top}});
    canvas->update();
    return hit->page;
}

// The text comes from the bar, and an empty box opens the bar instead of searching.
void C_PDF_View::OnFindNext(SearchDirection direction) {
    const std::u16string text = findBar->TextBox().text().toStdU16String();
    if (text.empty()) {
        OnFind();
        return;
    }
    // Stopped() tells a search the user cancelled from one that found nothing, so a cancel brings
    // no message.
    if (!FindInDocument(text, direction) && !Search().Stopped()) {
        ShowInfoMessage(LoadResourceString(kStrNoMatches));
    }
}

// Gives one rectangle for each word the match touches, in canvas coordinates. The result is empty
// unless the match lies on the page now drawn, so a mark cannot land on another page.
std::vector<QRectF> C_PDF_View::SearchHitRects() const {
    std::vector<QRectF> rects;
    C_Document* source = doc.SourceDocument();
    if (!searchHit || !search || source == nullptr || searchHit->page != drawnPage) {
        return rects;
    }
    const std::vector<std::size_t>& starts = search->WordStarts(drawnPage);
    const std::size_t textEnd = search->PageText(drawnPage).size();
    const std::size_t first = searchHit->offset;
    const std::size_t last = std::min(first + searchHit->length, textEnd);
    try {
        const std::vector<S_DocumentWord>& words = source->Words(drawnPage);
        for (std::size_t i = 0; i < starts.size() && i < words.size(); ++i) {
            // A word's characters, without the separator after it.
            const std::size_t begin = starts[i];
            // Takes off the separator: in "red fox " with starts 0 and 4, the words run from 0 to
            // 3 and from 4 to 7. A match for "d f" covers 2 to 5, so it marks the last third of
            // the first word and the first third of the second.
            const std::size_t end = (i + 1 < starts.size() ? starts[i + 1] : textEnd) - 1;
            const std::size_t from = std::max(begin, first);
            const std::size_t to = std::min(end, last);
            // Skips words outside the match and empty ones; the latter would make the division by
            // length below a division by zero.
            if (from >= to || end <= begin) {
                continue;
            }
            // The marked part of the word's box, by its share of the characters.
            const S_PageRect& box = words[i].box;
            const double width = box.right - box.left;
            const double length = static_cast<double>(end - begin);
            S_PageRect part = box;
            part.left = box.left + width * static_cast<double>(from - begin) / length;
            part.right = box.left + width * static_cast<double>(to - begin) / length;
            rects.push_back(CanvasRectOf(part));
        }
    } catch (const std::exception&) {
        // Drops the rectangles gathered so far, so that a failed read shows no mark rather than
        // part of one.
        rects.clear();
    }
    return rects;
}

} // namespace Vantrel::QST
