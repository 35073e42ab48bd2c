#pragma once

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace Vantrel::QST {

class C_PDF_Doc;
class C_Minimal_4_Conversion_Document;

// "Select Rule to Calc Custom Hor Lines": computes the row lines of every page of the
// document by the rule chosen (Standard, the document's horizontal lines, or a key column of
// the template, listed when the template has lines), with the pages' progress on its bar.
// Accepted once the lines were computed; a key column must be chosen for the third rule.
class CalcCustHLines final : public QDialog {
  public:
    CalcCustHLines(C_PDF_Doc& doc, QWidget* parent);

    [[nodiscard]] QRadioButton& RuleButton(int rule) const {
        return *rules[static_cast<std::size_t>(rule)];
    }
    [[nodiscard]] QListWidget& KeyColumns() const { return *keyColumns; }
    // Calculate: true when the lines were computed and the dialog accepted.
    bool Calculate();

  private:
    C_PDF_Doc& doc;
    std::vector<QRadioButton*> rules;
    QListWidget* keyColumns;
    QProgressBar* progress;
};

// "Choose appropriate types for the columns": a working copy of the template's column types,
// one line per column, changed by choosing a column and then its type; OK stores them in the
// document's template, Cancel leaves it as it was; Save as Template stores them and writes the
// template to the working template file (WorkingTemplatePath), the dialog staying open.
class ColumnTypesDlg final : public QDialog {
  public:
    ColumnTypesDlg(C_PDF_Doc& doc, QWidget* parent);

    [[nodiscard]] QListWidget& Columns() const { return *columns; }
    [[nodiscard]] QListWidget& Types() const { return *types; }
    [[nodiscard]] const std::vector<std::u16string>& ColumnTypes() const { return columnTypes; }
    // The type list's choice for the selected column (a warning when none is selected).
    void ChooseType(int typeIndex);
    // OK: the types into the document's template.
    void accept() override;
    // Save as Template: true when the working template was written.
    bool SaveAsTemplate();
    [[nodiscard]] QPushButton& SaveButton() const { return *saveButton; }

  private:
    void ColumnChosen();
    C_Minimal_4_Conversion_Document* StoreTypes();

    C_PDF_Doc& doc;
    QListWidget* columns;
    QListWidget* types;
    QPushButton* saveButton = nullptr;
    std::vector<std::u16string> columnTypes;
};

} // namespace Vantrel::QST
