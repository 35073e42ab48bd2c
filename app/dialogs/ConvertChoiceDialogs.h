#pragma once

#include <QDialog>

#include <span>
#include <vector>

class QPushButton;

namespace Vantrel::QST {

// One choice of a convert-choice dialog: its heading, what it does, and the object name of its
// Convert button (what the modal responder and the harness answer with).
struct S_ConvertChoice {
    const char16_t* heading;
    const char16_t* description;
    const char* buttonName;
};

// A modal dialog of described choices, each with its own Convert button, a help button at the
// lower left (the program's help, the dialog staying open) and Cancel. Exec gives Accepted
// after a Convert button, with Chosen() telling which; Esc or Cancel gives Rejected.
class C_ConvertChoiceDialog : public QDialog {
  public:
    C_ConvertChoiceDialog(QWidget* parent,
                          const QString& title,
                          std::span<const S_ConvertChoice> choices);

    [[nodiscard]] int Chosen() const { return chosen; }
    [[nodiscard]] QPushButton& ConvertButton(int index) const;
    [[nodiscard]] QPushButton& HelpButton() const { return *help; }

  private:
    QPushButton* help = nullptr;
    std::vector<QPushButton*> converts;
    int chosen = 0;
};

// "Convert to OpenOffice": which OpenDocument kind a conversion writes.
class C_OpenDocument_Selection_Dialog final : public C_ConvertChoiceDialog {
  public:
    enum Kind { kWriter = 0, kImpress = 1, kCalc = 2 };
    explicit C_OpenDocument_Selection_Dialog(QWidget* parent);
    [[nodiscard]] int SelectedKind() const { return Chosen(); }
};

// "Convert to Publisher": the Standard (0) or the Custom (1) conversion.
class ConvertToPublisherDlg final : public C_ConvertChoiceDialog {
  public:
    explicit ConvertToPublisherDlg(QWidget* parent);
    [[nodiscard]] int ConversionKind() const { return Chosen(); }
};

} // namespace Vantrel::QST
