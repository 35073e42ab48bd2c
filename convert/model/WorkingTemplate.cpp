/*
 * Saving and loading both get their path from WorkingTemplatePath and stop when it yields nothing,
 * so the template writer and reader run only with a path in hand. A folder failure arrives as an
 * exception, is logged with its reason and becomes nullopt. Each caller then reports its own
 * message number and returns false.
 */
#include "convert/model/WorkingTemplate.h"

#include "common/Log.h"
#include "common/UserDataFolder.h"
#include "convert/model/ExcelTemplateFile.h"
#include "convert/model/ReportOrLogMessage.h"

#include <exception>
#include <string>

namespace Vantrel::QST {

namespace {

constexpr const char* kWorkingTemplateName = "tempYelm.xml";
constexpr std::uint32_t kSaveErrorMessage = 51;
constexpr std::uint32_t kLoadErrorMessage = 55;
constexpr Vantrel::QSR::TMessageSeverity kErrorSeverity = 1;

} // namespace

std::optional<std::filesystem::path> WorkingTemplatePath() {
    try {
        return Vantrel::Common::GetUserDataFolder() / kWorkingTemplateName;
    } catch (const std::exception& error) {
        Vantrel::Common::LogMessage(Vantrel::Common::LogLevel::Error,
                                    std::string("working template: ") + error.what());
        return std::nullopt;
    }
}

bool SaveWorkingTemplate(const C_Minimal_4_Conversion_Document& document) {
    const std::optional<std::filesystem::path> file = WorkingTemplatePath();
    if (!file) {
        // The path lookup has only logged the cause; this adds the message for the failed save.
        ReportOrLogMessage(kSaveErrorMessage, kErrorSeverity);
        return false;
    }
    return SaveCustomExcelTemplate(*file, &document);
}

bool LoadWorkingTemplate(C_Minimal_4_Conversion_Document& document) {
    const std::optional<std::filesystem::path> file = WorkingTemplatePath();
    if (!file) {
        // Returning before LoadExcelParams leaves the caller's document unchanged.
        ReportOrLogMessage(kLoadErrorMessage, kErrorSeverity);
        return false;
    }
    return LoadExcelParams(*file, document);
}

} // namespace Vantrel::QST
