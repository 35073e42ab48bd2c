// Reads arbitrary bytes as the two template files a user hands the conversion: a page template
// (regions laid over the document's pages, from the page range's template option) and the
// custom Excel template (through the working template in the user's data folder, which the
// column-types dialog writes and the spreadsheet conversion reads back), over the XML layer.
// A custom Excel template that loads is saved and loaded again: what a load accepted, a save
// must write so that the next load gives the same parameters.
#include "common/Log.h"
#include "common/MessageReporting.h"
#include "convert/model/C_FixedPosSize_SelectionManager.h"
#include "convert/model/PageTemplateFile.h"
#include "convert/model/WorkingTemplate.h"
#include "convert/model/testing/PagedTestDocument.h"
#include "tests/fixtures/ScopedEnv.h"
#include "tests/fixtures/TempDir.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

namespace {

using namespace Vantrel::QST;

// Nobody reads the messages and the log of a fuzz run; they would only slow it.
class Silence final : public Vantrel::QSR::IMessageListener, public Vantrel::Common::ILogSink {
  public:
    void ShowMessage(Vantrel::QSR::TMessageSeverity, std::u16string_view) override {}
    bool CanAsk() override { return false; }
    Vantrel::QSR::TAskAnswer
    Ask(Vantrel::QSR::TMessageSeverity, Vantrel::QSR::TAskButtons, std::u16string_view) override {
        return {};
    }
    void Write(Vantrel::Common::LogLevel, std::string_view) noexcept override {}
};

// The process's private data folder (XDG_DATA_HOME in a temporary folder) with the working
// template's path in it, made on the first input and kept for the rest of the run.
struct Session {
    Session() : dataHome("XDG_DATA_HOME", folder.Path().string()) {
        Vantrel::Common::SetLogSink(&silence);
        Vantrel::Common::SetMessageListener(&silence);
        file = WorkingTemplatePath();
    }
    ~Session() {
        Vantrel::Common::SetMessageListener(nullptr);
        Vantrel::Common::SetLogSink(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Vantrel::Testing::TempDir folder;
    Vantrel::Testing::ScopedEnv dataHome;
    Silence silence;
    std::optional<std::filesystem::path> file;
};

bool SameParameters(const ExcelParams& a, const ExcelParams& b) {
    const std::size_t count = static_cast<std::size_t>(std::clamp(a.KVLines, 0, a.kMaxVLines));
    return a.YHLine1 == b.YHLine1 && a.YHLine2 == b.YHLine2 && a.KVLines == b.KVLines &&
           a.XShiftEvenPages == b.XShiftEvenPages && a.iVLinesSplit == b.iVLinesSplit &&
           a.iKSpacesToCutTokens == b.iKSpacesToCutTokens &&
           std::equal(a.aVLines.begin(), a.aVLines.begin() + count, b.aVLines.begin()) &&
           std::equal(a.aVLineTypes.begin(), a.aVLineTypes.begin() + count, b.aVLineTypes.begin());
}

void RoundTripExcelTemplate(const ExcelParams& loaded) {
    Vantrel::Testing::PagedTestDocument saved(1);
    saved.excelParams = loaded;
    if (!SaveWorkingTemplate(saved)) {
        return; // a code the file cannot carry is refused, and reported
    }
    Vantrel::Testing::PagedTestDocument again(1);
    if (!LoadWorkingTemplate(again) || !SameParameters(loaded, again.excelParams)) {
        std::cerr << "a saved custom Excel template does not load back as it was saved\n";
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    if (!session.file) {
        std::cerr << "no working template path\n";
        std::abort();
    }
    {
        std::ofstream out(*session.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Vantrel::Testing::PagedTestDocument document(3);
    C_FixedPosSize_SelectionManager manager(&document, nullptr);
    LoadPageTemplates(manager, *session.file, 0);
    LoadPageTemplates(manager, *session.file, 2);
    if (LoadWorkingTemplate(document)) {
        RoundTripExcelTemplate(document.excelParams);
    }
    return 0;
}
