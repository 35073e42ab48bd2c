/*
 * Splits following an outline entry or a link into a decision and its execution. PlanOutlineAction
 * turns the action, target and address text into a plan without showing or opening anything for
 * the user. Carry then jumps in the view, shows a refusal, or asks and calls one of the effects
 * handed in, which lets a caller swap what happens outside the view. ExecuteOutlineAction and
 * ExecuteLinkAction differ only in the structure they unpack; both take the folder of the view's
 * document as the base for relative names.
 */
#include "app/view/OutlineActions.h"

#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/ViewerFileType.h"
#include "common/MessageBoxModel.h"
#include "platform/text/Utf.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// The value the result of AskQuestion is compared with; any other answer leaves the address or
// file unopened.
constexpr int kAnswerYes = 6;

std::string Lowered(std::string text) {
    // Changes A to Z only, so the result does not depend on the locale.
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// http, https and mailto only; the scheme is what comes before the first colon.
bool IsOpenableAddress(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    const std::string scheme = Lowered(address.substr(0, colon));
    if (scheme == "mailto") {
        return colon + 1 < address.size();
    }
    return (scheme == "http" || scheme == "https") && address.compare(colon, 3, "://") == 0 &&
           address.size() > colon + 3;
}

// A file named by a document: absolute as given, else relative to the document's folder.
std::filesystem::path Resolve(const std::string& name, const std::filesystem::path& folder) {
    std::filesystem::path file(name);
    if (file.is_relative()) {
        file = folder / file;
    }
    // Works on the text alone: folder /a/b and name ../c.pdf give /a/c.pdf, whether or not the
    // file exists.
    return file.lexically_normal();
}

std::u16string WithValue(std::uint32_t stringId, std::u16string_view value) {
    std::u16string text = LoadResourceString(stringId);
    // Replaces the first mark only and does not scan the value put in, so a %1 inside an address
    // stays; a text without the mark comes back unchanged.
    const std::size_t mark = text.find(u"%1");
    if (mark != std::u16string::npos) {
        text.replace(mark, 2, value);
    }
    return text;
}

void Carry(C_PDF_View& view, const S_OutlinePlan& plan, const S_OutlineEffects& effects) {
    switch (plan.kind) {
    case S_OutlinePlan::Kind::Nothing:
        return;
    case S_OutlinePlan::Kind::Jump:
        view.GoToTarget(plan.target);
        return;
    case S_OutlinePlan::Kind::OpenAddress:
        // The question comes first, so it appears even if no openAddress effect was given.
        if (AskQuestion(Common::kMbYesNo,
                        WithValue(kStrOpenWebAddress,
                                  Platform::Utf8ToUtf16Replacing(plan.address))) == kAnswerYes &&
            effects.openAddress) {
            effects.openAddress(plan.address);
        }
        return;
    case S_OutlinePlan::Kind::RefuseAddress:
        ShowWarningMessage(
            WithValue(kStrAddressNotOpened, Platform::Utf8ToUtf16Replacing(plan.address)));
        return;
    case S_OutlinePlan::Kind::OpenDocument:
        // A GoToRemote plan has askFirst false and skips the question.
        if (plan.askFirst &&
            AskQuestion(Common::kMbYesNo,
                        WithValue(kStrOpenLinkedFile, Platform::Utf8ToUtf16Replacing(
                                                          plan.file.string()))) != kAnswerYes) {
            return;
        }
        if (effects.openDocument) {
            effects.openDocument(plan.file, plan.target);
        }
        return;
    case S_OutlinePlan::Kind::RefuseLaunch:
        ShowWarningMessage(
            WithValue(kStrLaunchRefused, Platform::Utf8ToUtf16Replacing(plan.file.string())));
        return;
    }
}

} // namespace

S_OutlinePlan PlanOutlineAction(DocumentActionKind action,
                                const S_DocumentTarget& target,
                                const std::string& uri,
                                const std::filesystem::path& documentFolder) {
    S_OutlinePlan plan;
    switch (action) {
    case DocumentActionKind::Uri:
        plan.address = uri;
        plan.kind = IsOpenableAddress(uri) ? S_OutlinePlan::Kind::OpenAddress
                                           : S_OutlinePlan::Kind::RefuseAddress;
        return plan;
    case DocumentActionKind::GoToRemote: {
        if (uri.empty()) {
            return plan;
        }
        std::string name = uri;
        // sub/annex becomes sub/annex.pdf, while v1.2 already counts as having the extension .2
        // and is left alone.
        if (std::filesystem::path(name).extension().empty()) {
            name += ".pdf";
        }
        plan.kind = S_OutlinePlan::Kind::OpenDocument;
        plan.file = Resolve(name, documentFolder);
        plan.target = target;
        return plan;
    }
    case DocumentActionKind::Launch: {
        if (uri.empty()) {
            return plan;
        }
        // Set before the check, since the refusal message names the full path too.
        plan.file = Resolve(uri, documentFolder);
        // Only a document the viewer shows, by what the file holds (or its name while it is
        // missing); never a program.
        if (ViewerFileTypeOf(plan.file)) {
            plan.kind = S_OutlinePlan::Kind::OpenDocument;
            plan.askFirst = true;
        } else {
            plan.kind = S_OutlinePlan::Kind::RefuseLaunch;
        }
        return plan;
    }
    case DocumentActionKind::GoTo:
    case DocumentActionKind::Other:
    case DocumentActionKind::None:
        break;
    }
    // All three kinds jump when the target has a page; a page number of 0 or less leaves the plan
    // at Nothing.
    if (target.pageNumber > 0) {
        plan.kind = S_OutlinePlan::Kind::Jump;
        plan.target = target;
    }
    return plan;
}

S_OutlineEffects DefaultOutlineEffects() {
    S_OutlineEffects effects;
    effects.openAddress = [](const std::string& address) {
        // StrictMode makes a malformed address an invalid QUrl instead of repairing it.
        QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
    };
    return effects;
}

void ExecuteOutlineAction(C_PDF_View& view,
                          const S_DocumentOutlineEntry& entry,
                          const S_OutlineEffects& effects) {
    Carry(view,
          PlanOutlineAction(entry.action, entry.target, entry.uri, view.Doc().Path().parent_path()),
          effects);
}

void ExecuteLinkAction(C_PDF_View& view,
                       const S_DocumentLink& link,
                       const S_OutlineEffects& effects) {
    Carry(view,
          PlanOutlineAction(link.action, link.target, link.uri, view.Doc().Path().parent_path()),
          effects);
}

} // namespace Vantrel::QST
