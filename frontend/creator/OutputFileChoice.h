#pragma once

#include "common/CError.h"
#include "common/IMessageBoxHost.h"
#include "frontend/creator/TRNExports.h"

#include <string>
#include <string_view>

namespace Vantrel::KRD {
class IOptions;
}

// The target file of a creation whose caller left it empty: a default name from the document
// name or the last file used, the optional save dialog, and the rule for a target that already
// exists ("ReplaceExistingAction": 0 overwrite, 1 ask, 2 pick a free name). A built name never
// leaves its folder: the document name's folder part is dropped and characters that a file
// name cannot hold, or that would climb out of the folder, become '_'. One thread.
namespace Vantrel::TRN {

class COptions;
class ICreatorUi;

inline constexpr std::u16string_view kDefaultOutputName = u"Output";

// The file-name part of a document name (after the last '/' or '\\', without its extension),
// the "Microsoft Word - " and then "Microsoft Project - " prefixes removed, cleaned by
// ReplaceInvalidFileNameChars and bounded in length; "Output" when nothing usable is left.
[[nodiscard]] std::u16string DefaultDocumentName(std::u16string_view documentName);

// In the part after the last '/' (the whole text when there is none): '"', '*', ':', '<',
// '>', '?', '|', '\\', the control characters, U+0081, U+008D, U+008F, U+0090, U+009D and
// U+00A0 become '_', and a part of dots only ("." or "..") becomes underscores.
void ReplaceInvalidFileNameChars(std::u16string& path);

// The first free "<folder>/<name>_<n><extension>" for n = 0, 1, ...; code 1 (0x172040A)
// with its error box when none of the first kMaxAutoNames is free.
inline constexpr int kMaxAutoNames = 100000;
[[nodiscard]] CError GetAutoFileName(Common::NativeWindow parent, std::u16string& path);

// The user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents when it
// exists, else the home folder); empty when there is no home.
[[nodiscard]] std::u16string GetMyDocumentsFolder();

// The whole choice. Code 0 with `target` set; 4 when the user cancelled (no box); any other
// code has shown its error box.
[[nodiscard]] CError GetPDFFilePath(ICreatorUi& ui,
                                    Common::NativeWindow parent,
                                    std::u16string_view documentName,
                                    std::u16string& target,
                                    KRD::IOptions& options,
                                    COptions& settings,
                                    TAppType appType);

} // namespace Vantrel::TRN
