#pragma once

#include "app/shell/C_SidePanel.h"
#include "app/view/C_ViewSelection.h"

#include <cstdint>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Vantrel::Ui {
class CommandBinder;
}

namespace Vantrel::QST {

// What a conversion panel tells the program: the page-selection mode, the Pages choice or the
// range text changed (the document's selection follows), or an option box changed.
struct S_PanelHooks {
    std::function<void(PageSelectionMode mode, std::int32_t filter, const std::string& range)>
        selectionChanged;
    std::function<void()> optionsChanged;
};

// The side panels of the conversions: the big convert button (a command sent through the
// frame's routing, so it waits for a document), and, for the kinds that convert a selection,
// the page-selection controls every such panel shares: "Selected Area", "Pages" with its
// All / Odd / Even choice, "Page Range" with its edit (taken on Return and when the edit loses
// the focus). Owned by its dock (Qt parent); one thread.
class C_ConversionPanel : public C_SidePanel {
  public:
    C_ConversionPanel(int index,
                      std::uint32_t convertCommand,
                      Ui::CommandBinder& binder,
                      S_PanelHooks hooks,
                      QWidget* parent);

    // Shows a document's page-selection state (without telling the hooks).
    void ShowSelectionState(const C_ViewSelection& selection);
    [[nodiscard]] PageSelectionMode Mode() const;
    [[nodiscard]] QString RangeText() const;
    [[nodiscard]] QPushButton& ConvertButton() const { return *convertButton; }
    [[nodiscard]] bool HasPageSelection() const { return selectedArea != nullptr; }

  protected:
    void SetUpControls() override;
    // The kind's own controls, below the shared ones.
    virtual void SetUpOwnControls() {}
    [[nodiscard]] virtual bool WithPageSelection() const { return true; }
    // A separator line of the panel.
    QWidget* AddSeparator(int x, int y, int width);
    QWidget* AddCaption(const QString& text, QRect geometry, bool title);
    [[nodiscard]] Ui::CommandBinder& Binder() const { return binder; }
    void TellOptionsChanged() const;

  private:
    void TellSelection();

    std::uint32_t convertCommand;
    Ui::CommandBinder& binder;
    S_PanelHooks hooks;
    QPushButton* convertButton = nullptr;
    QRadioButton* selectedArea = nullptr;
    QRadioButton* pages = nullptr;
    QRadioButton* pageRange = nullptr;
    QComboBox* pagesChoice = nullptr;
    QLineEdit* rangeEdit = nullptr;
    bool showing = false;
};

// Word: method and output lists, the two graphics boxes and "Advanced Options...".
class CConv2WordDlgBar final : public C_ConversionPanel {
  public:
    CConv2WordDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);
    [[nodiscard]] int MethodIndex() const;
    [[nodiscard]] int FormatIndex() const;
    [[nodiscard]] QComboBox& MethodList() const { return *method; }
    [[nodiscard]] QComboBox& FormatList() const { return *format; }
    // The graphics boxes from the program's options.
    void UpdateGraphicsChecks();

  protected:
    void SetUpOwnControls() override;

  private:
    void TakeGraphicsChecks();
    QComboBox* method = nullptr;
    QComboBox* format = nullptr;
    QCheckBox* allGraphics = nullptr;
    QCheckBox* vectorGraphics = nullptr;
};

// Excel: three spreadsheet options acting at once, and "More Advanced Options...".
class CConv2ExelDlgBar final : public C_ConversionPanel {
  public:
    CConv2ExelDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);
    void UpdateOptionChecks();

  protected:
    void SetUpOwnControls() override;

  private:
    QCheckBox* datesAsText = nullptr;
    QCheckBox* europeanNumbers = nullptr;
    QCheckBox* separateDollars = nullptr;
};

// Publisher: the page selection and the conversion mode ("Standard", "Paragraf", "Object"),
// which the conversion passes to the layout writer as its Publisher mode.
class CConv2PublisherDlgBar final : public C_ConversionPanel {
  public:
    CConv2PublisherDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);
    [[nodiscard]] int ModeIndex() const;
    [[nodiscard]] QComboBox& ModeList() const { return *mode; }

  protected:
    void SetUpOwnControls() override;

  private:
    QComboBox* mode = nullptr;
};

// The layout writer's Publisher mode for the panel's conversion mode entry: 3 for "Standard",
// 2 for "Paragraf", 1 for "Object", 0 for anything else.
[[nodiscard]] std::int32_t PublisherModeFor(int modeIndex);

// HTML and PowerPoint: the convert button and the page selection only.
class C_PlainConversionPanel final : public C_ConversionPanel {
  public:
    using C_ConversionPanel::C_ConversionPanel;
};

// Image to Word: the convert button and the output list; Image to Excel: the button.
class CImage2WordDlgBar final : public C_ConversionPanel {
  public:
    CImage2WordDlgBar(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);
    [[nodiscard]] int FormatIndex() const;

  protected:
    void SetUpOwnControls() override;
    [[nodiscard]] bool WithPageSelection() const override { return false; }

  private:
    QComboBox* format = nullptr;
};

class CImageToExcel final : public C_ConversionPanel {
  public:
    CImageToExcel(Ui::CommandBinder& binder, S_PanelHooks hooks, QWidget* parent);

  protected:
    [[nodiscard]] bool WithPageSelection() const override { return false; }
};

} // namespace Vantrel::QST
