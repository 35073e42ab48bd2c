/*
 * Finds out at start-up which optional modules lie beside the program and words the message about
 * those that do not. The probe looks only at the file system, sets one flag per part and collects
 * a failure text for each absent module; the report function then joins such texts into a single
 * message.
 */
#include "app/shell/OptionalComponents.h"

#include "app/shell/ShellStrings.h"
#include "platform/module/LoadModule.h"
#include "platform/ocr/OcrModule.h"
#include "platform/pdfedit/PdfEditModule.h"
#include "platform/text/Utf.h"

#include <filesystem>
#include <system_error>

namespace Vantrel::QST {

namespace {

// True when the module file is beside the program; else a failure naming the part.
bool ProbeModule(const char* moduleFile, std::uint32_t partName, S_OptionalComponents& components) {
    const std::filesystem::path module =
        std::filesystem::path(Platform::Module::ModuleFolder()) / moduleFile;
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing, and start-up goes on.
    std::error_code error;
    if (std::filesystem::is_regular_file(module, error)) {
        return true;
    }
    std::u16string failure = LoadResourceString(partName);
    failure.append(u": ");
    failure.append(Platform::Utf8ToUtf16Replacing(module.string()));
    failure.append(u" is missing");
    components.failures.push_back(std::move(failure));
    return false;
}

} // namespace

S_OptionalComponents ProbeOptionalComponents() {
    S_OptionalComponents components;
    // The calls run in this order, so a PDF editing failure precedes a text recognition failure in
    // the report.
    components.pdfEditing = ProbeModule(Platform::PdfEdit::S_PdfEditModule::kModuleFile,
                                        kStrPdfEditingName, components);
    components.ocr = ProbeModule(Platform::Ocr::S_OcrModule::kModuleFile, kStrOcrName, components);
    return components;
}

std::u16string ComposeFailureReport(const std::vector<std::u16string>& failures) {
    if (failures.empty()) {
        return {};
    }
    std::u16string text = LoadResourceString(kStrComponentsFailed);
    for (const std::u16string& failure : failures) {
        // Each entry brings its own leading line break, so the heading needs none and two failures
        // give four lines: heading, two entries, closing sentence.
        text.append(u"\n- ");
        text.append(failure);
    }
    text.append(u"\n");
    text.append(LoadResourceString(kStrCommandsDisabled));
    return text;
}

} // namespace Vantrel::QST
