#pragma once

#include <optional>

namespace Vantrel::QST {

// The Word panel's lists: method 0 Standard, 1 Frames, 2 Text; format 0 ".docx", 1 ".doc",
// 2 ".rtf".
enum class WordMethod { Standard = 0, Frames = 1, Text = 2 };
enum class WordOutput { Docx = 0, Doc = 1, Rtf = 2 };

// What a Word conversion does for the panel's choice: the layout writer (Standard, Frames) or
// the Text method's writer, RTF only, the Frames method, and whether DOCX may be written.
struct S_WordCall {
    bool layout = true;
    bool rtfOnly = false;
    bool framesMode = false;
    bool docxAllowed = false;
    friend bool operator==(const S_WordCall&, const S_WordCall&) = default;
};

// The call for the panel's selections; nullopt for a selection outside the lists. The format
// the user chose decides RTF: ".rtf" writes RTF, ".doc" and ".docx" go through the Word step.
[[nodiscard]] std::optional<S_WordCall> WordCallFor(int methodIndex, int formatIndex);

} // namespace Vantrel::QST
