#pragma once

#include "common/CError.h"
#include "common/CWinRegKey.h"

#include <cstdint>
#include <string>

// The creation front end's own settings, beside the creation options under the user's
// "Software\Vantrel\Quillstone\3.0\Options": progress window, opening the result, security,
// how the target file is chosen, and the options dialog's length unit. Setters store what
// they are given; only loading checks ranges. A plain value object: one thread per object.
namespace Vantrel::TRN {

inline constexpr std::u16string_view kOptionsKeyPath =
    u"Software\\Vantrel\\Quillstone\\3.0\\Options";

class COptions {
  public:
    COptions() = default;
    virtual ~COptions() = default;
    COptions(const COptions&) = default;
    COptions& operator=(const COptions&) = default;

    virtual CError CopyFrom(const COptions& other);
    // Code 8 when an enumerated value is out of range (the values after it are not read).
    virtual CError LoadFromKey(Common::CWinRegKey& key);
    // A missing key is no error: nothing changes.
    virtual CError Load();
    // Code 1 with the key's last error as SEC at the first write that fails.
    virtual CError SaveToKey(Common::CWinRegKey& key);
    // Code 5000 with the key's system error when the key cannot be created.
    virtual CError Save();

    [[nodiscard]] virtual bool GetShowPDFCreationInfo() const { return showPDFCreationInfo; }
    virtual void SetShowPDFCreationInfo(bool value) { showPDFCreationInfo = value; }
    [[nodiscard]] virtual bool GetOpenResultInViewer() const { return openResultInViewer; }
    virtual void SetOpenResultInViewer(bool value) { openResultInViewer = value; }
    [[nodiscard]] virtual bool GetAlwaysSecurePDF() const { return alwaysSecurePDF; }
    virtual void SetAlwaysSecurePDF(bool value) { alwaysSecurePDF = value; }
    [[nodiscard]] virtual bool GetPromptPDFDestination() const { return promptPDFDestination; }
    virtual void SetPromptPDFDestination(bool value) { promptPDFDestination = value; }
    [[nodiscard]] virtual std::int32_t GetDefaultFileName() const { return defaultFileName; }
    virtual void SetDefaultFileName(std::int32_t value) { defaultFileName = value; }
    [[nodiscard]] virtual std::u16string GetLastFilePath() const { return lastFilePath; }
    virtual void SetLastFilePath(const std::u16string& value) { lastFilePath = value; }
    [[nodiscard]] virtual std::u16string GetOutputDirectory() const { return outputDirectory; }
    virtual void SetOutputDirectory(const std::u16string& value) { outputDirectory = value; }
    [[nodiscard]] virtual std::int32_t GetReplaceExistingAction() const {
        return replaceExistingAction;
    }
    virtual void SetReplaceExistingAction(std::int32_t value) { replaceExistingAction = value; }
    [[nodiscard]] virtual std::int32_t GetUnits() const { return units; }
    virtual void SetUnits(std::int32_t value) { units = value; }

  private:
    bool showPDFCreationInfo = true;
    bool openResultInViewer = false;
    bool alwaysSecurePDF = false;
    bool promptPDFDestination = true;
    std::int32_t defaultFileName = 0;
    std::u16string lastFilePath;
    std::u16string outputDirectory;
    std::int32_t replaceExistingAction = 1;
    std::int32_t units = 0;
};

} // namespace Vantrel::TRN
