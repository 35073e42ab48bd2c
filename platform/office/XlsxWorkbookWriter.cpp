/*
 * Hands the workbook to the write function of a module loaded on first use, and returns its
 * message or the load error.
 */
#include "platform/office/XlsxWorkbookWriter.h"

#include "platform/module/LoadModule.h"
#include "platform/office/XlsxModule.h"

namespace Vantrel::Platform::Office {

std::string WriteXlsxWorkbook(const ExcelWorkbookModel& workbook,
                              const std::filesystem::path& target) {
    // libxlsxwriter is mapped when the first workbook is written.
    static const auto module = Module::LoadModule<S_XlsxModule>();
    // The static keeps a failed load too, so later calls report the same error without trying
    // again.
    if (module.table == nullptr) {
        return "the workbook cannot be written: " + module.error;
    }
    return module.table->write(workbook, target);
}

} // namespace Vantrel::Platform::Office
