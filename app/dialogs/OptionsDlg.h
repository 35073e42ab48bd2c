#pragma once

#include "convert/model/ConversionOptions.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace Vantrel::QST {

class C_Minimal_4_Conversion_Document;

// What the options dialog needs of the program besides the options: how many documents are
// open (changes that reach only documents opened later are told then), and the active
// document whose custom Excel layout "Save for CL-version" writes (null: none).
struct S_OptionsDialogContext {
    std::function<int()> openDocumentCount;
    std::function<const C_Minimal_4_Conversion_Document*()> templateDocument;
};

// The modal "Options..." dialog over the conversion options: pages General, MS Word Conversion
// Parameters and MS Excel Conversion Parameters. OK applies the pages to the options; "Set as
// Default" asks, applies and writes them to the profile (the OCR mode of this run excepted);
// "Save for CL-version" applies and writes a custom Excel template (".tqst" added when
// missing); "Restore Standard" shows and applies the standard values. Every typed number is
// read without the locale, must be finite and lies in the one range the start-up reading
// uses; a refused value shows its warning, keeps the dialog open and changes nothing. Cancel
// gives back every value the dialog found when it opened, whatever it applied or restored
// since. Controls are named "ctl<id>". One thread.
class OptionsDlg final : public QDialog {
  public:
    OptionsDlg(QWidget* parent, ConversionOptions& options, S_OptionsDialogContext context);

    // The controls from the options, with their enabled states.
    void LoadControls(const ConversionOptions& values);
    // The options the controls stand for, from `values`; false with the warning shown (and
    // `values` untouched) when a typed number is refused. `changed` gets the captions of the
    // changed options that reach only documents opened later.
    [[nodiscard]] bool ReadControls(ConversionOptions& values, std::vector<QString>& changed);
    // OK's, "Set as Default"'s and "Restore Standard"'s work; true when the options changed.
    bool ApplyAll();
    bool StoreAll();
    void RestoreStandard();
    bool SaveTemplate(const std::filesystem::path& file);

    [[nodiscard]] QTabWidget& Pages() const { return *pages; }

    // OK: applies and closes, or stays open with the refusal told. Cancel: every value as it
    // was when the dialog opened.
    void accept() override;
    void reject() override;

  private:
    QWidget* MakeGeneralPage();
    QWidget* MakeWordPage();
    QWidget* MakeExcelPage();
    void FollowGeneral();
    void FollowWord();
    void OnMethodClicked();
    void OnFormatClicked();
    void TellLaterChanges(const std::vector<QString>& changed);

    ConversionOptions& options;
    const ConversionOptions atOpen;
    ConversionOptions remembered;
    S_OptionsDialogContext context;
    QTabWidget* pages = nullptr;
    // General page.
    QCheckBox* forceSpaces;
    QCheckBox* forceSpacesNumbers;
    QCheckBox* invalidUnicode;
    QRadioButton* repeatedAll;
    QRadioButton* repeatedExcel;
    QCheckBox* keepFonts;
    QRadioButton* factorSmallest;
    QRadioButton* factorSmaller;
    QRadioButton* factorStandard;
    QRadioButton* downsampleAuto;
    QRadioButton* downsampleLarge;
    QRadioButton* resolution150;
    QRadioButton* resolution300;
    QCheckBox* forceSpacesOcr;
    QCheckBox* ocrZoning;
    QComboBox* ocrMode;
    QCheckBox* convertImagePages;
    // Word page.
    QCheckBox* defaultMargins;
    QLineEdit* margin;
    QRadioButton* autoDetect;
    QRadioButton* manual;
    QCheckBox* imagesBackground;
    QCheckBox* vectorBackground;
    QCheckBox* keepHyphens;
    QLineEdit* columnWidth;
    QCheckBox* header;
    QLineEdit* headerValue;
    QCheckBox* footer;
    QLineEdit* footerValue;
    QLineEdit* fontSize;
    QRadioButton* anchorPage;
    QRadioButton* anchorParagraph;
    QCheckBox* chooseEach;
    QRadioButton* methodFrames;
    QRadioButton* methodForms;
    QRadioButton* methodText;
    QRadioButton* formatDocument;
    QRadioButton* formatRtf;
    std::vector<QWidget*> marginControls;
    std::vector<QWidget*> headerControls;
    std::vector<QWidget*> footerControls;
    std::vector<QWidget*> fontControls;
    // Excel page.
    QCheckBox* dataAsText;
    QCheckBox* trailingMinus;
    QCheckBox* separateDollar;
    QCheckBox* europeanNumbers;
    QCheckBox* tableUnfold;
    QCheckBox* columnForecast;
};

// Shows the dialog over the process-wide options.
void ShowOptionsDialog(QWidget* parent, S_OptionsDialogContext context);

} // namespace Vantrel::QST
