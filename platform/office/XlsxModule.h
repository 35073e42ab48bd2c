#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The table of the module that holds the workbook writer's use of libxlsxwriter
// (LibxlsxwriterWorkbook.cpp).
namespace Vantrel::Platform::Office {

class ExcelWorkbookModel;

struct S_XlsxModule {
    static constexpr std::uint32_t kVersion = 1;
    static constexpr const char* kModuleFile = "qst_xlsx_module.so";

    // WriteXlsxWorkbook's work.
    std::string (*write)(const ExcelWorkbookModel& workbook, const std::filesystem::path& target);
};

} // namespace Vantrel::Platform::Office
