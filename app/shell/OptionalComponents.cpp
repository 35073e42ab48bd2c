#include "app/shell/OptionalComponents.h"

#include "app/shell/ShellStrings.h"
#include "platform/module/LoadModule.h"
#include "platform/ocr/OcrModule.h"
#include "platform/text/Utf.h"

#include <filesystem>
#include <system_error>

namespace Vantrel::QST {

S_OptionalComponents ProbeOptionalComponents() {
    S_OptionalComponents components;
    const std::filesystem::path ocrModule =
        std::filesystem::path(Platform::Module::ModuleFolder()) /
        Platform::Ocr::S_OcrModule::kModuleFile;
    std::error_code error;
    components.ocr = std::filesystem::is_regular_file(ocrModule, error);
    if (!components.ocr) {
        std::u16string failure = LoadResourceString(kStrOcrName);
        failure.append(u": ");
        failure.append(Platform::Utf8ToUtf16Replacing(ocrModule.string()));
        failure.append(u" is missing");
        components.failures.push_back(std::move(failure));
    }
    return components;
}

std::u16string ComposeFailureReport(const std::vector<std::u16string>& failures) {
    if (failures.empty()) {
        return {};
    }
    std::u16string text = LoadResourceString(kStrComponentsFailed);
    for (const std::u16string& failure : failures) {
        text.append(u"\n- ");
        text.append(failure);
    }
    text.append(u"\n");
    text.append(LoadResourceString(kStrCommandsDisabled));
    return text;
}

} // namespace Vantrel::QST
