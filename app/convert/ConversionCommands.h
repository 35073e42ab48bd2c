#pragma once

#include "app/view/C_ViewSelection.h"
#include "convert/model/UserSelection.h"
#include "platform/office/S_OfficeSettings.h"
#include "writers/run/ConversionScope.h"
#include "writers/run/ConversionWriters.h"

#include <QString>

class QDockWidget;
class QWidget;

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Vantrel::QST {

class ACAD_Select;
class Conv2ExcelDlg;
struct S_ConversionRun;

class C_ConversionPanel;
class C_SidePanel;
struct S_PanelHooks;
class C_PDF_Doc;
class C_QST_Application;
class C_QST_Frame;
class CConv2ImageDlgBar;
class CConv2WordDlgBar;
class CImage2WordDlgBar;

// The viewer's conversions: the conversion panels put into the frame's side-panel set, the
// toolbar's and panels' convert commands (the first press shows the kind's panel, the next
// converts; with several documents open the current-or-all prompt comes first), each
// conversion's save dialog (asking before it replaces a file), the document's selection or its
// panel's pages handed to the writer, the progress dialog with Esc, and the result shown by the
// desktop when the writer reports success. Options and switches a conversion changes are put
// back by scope guards. Made once per frame; one thread.
class C_ConversionCommands {
  public:
    explicit C_ConversionCommands(C_QST_Frame& frame);
    ~C_ConversionCommands();
    C_ConversionCommands(const C_ConversionCommands&) = delete;
    C_ConversionCommands& operator=(const C_ConversionCommands&) = delete;

    // The writers (the engine's; tests give their own).
    void SetWriters(std::unique_ptr<IConversionWriters> replacement) {
        writers = std::move(replacement);
    }
    [[nodiscard]] IConversionWriters& Writers() const { return *writers; }
    // How LibreOffice is reached and whether results are shown (from the environment).
    [[nodiscard]] Platform::Office::S_OfficeSettings& Office() { return office; }

    [[nodiscard]] CConv2WordDlgBar* WordPanel() const;
    [[nodiscard]] CConv2ImageDlgBar* ImagePanel() const;
    [[nodiscard]] CImage2WordDlgBar* ImageToWordPanel() const;
    // The panel, made now when it was not made yet (for commands), or only when made already
    // (for update handlers and refreshes, which must not make controls).
    [[nodiscard]] C_ConversionPanel* Panel(int index) const;
    [[nodiscard]] C_ConversionPanel* MadePanel(int index) const;
    C_SidePanel* MakeConversionPanel(int index, const S_PanelHooks& hooks, QDockWidget& dock);

    // A toolbar or panel convert command: the panel, the prompt, the conversion(s).
    void OnConvertCommand(OutputKind kind);
    // One conversion of the document with its save dialog; false when nothing was written.
    bool ConvertDocument(C_PDF_Doc& doc, OutputKind kind);
    // Convert to Excel Special: the Excel target wizard chooses a workbook (an existing XLSX
    // file or a new one), its sheet and the start cell; the document's cells are written there
    // and the workbook saved as XLSX (into its file, or under a name asked for a new one).
    bool ConvertToExcelSpecial(C_PDF_Doc& doc);
    // The drawing: its options dialog ("Convert to AutoCAD") decides the format, palette,
    // units, lines, insertion point and scale; then the save dialog and the layout writer.
    bool ConvertToDrawing(C_PDF_Doc& doc);
    // The plain text of every page into the file chosen in the save dialog.
    bool ConvertToText(C_PDF_Doc& doc);
    // The OpenDocument kind chosen in "Convert to OpenOffice" (text, presentation or
    // spreadsheet), then the save dialog and that kind's writer.
    bool ConvertToOpenDocument(C_PDF_Doc& doc);
    // Told the drawing's options dialog before it is shown (tests set its values).
    std::function<void(ACAD_Select& options)> onDrawingOptions;
    // Told the wizard before it is shown (tests drive its pages).
    std::function<void(Conv2ExcelDlg& wizard)> onExcelWizard;
    // The active document's page-selection state and options shown in every panel.
    void RefreshPanelsFromActiveDocument();
    [[nodiscard]] bool Converting() const { return converting > 0; }
    // Told after each progress step of a run, with the progress dialog (the harness grabs it).
    std::function<void(QWidget& dialog, std::int32_t position)> onProgress;

    // The areas a conversion of the document takes: its panel's pages or range, or its
    // selection, or every page when it has none; nullopt (after a message) for a range that
    // names no page.
    [[nodiscard]] std::optional<std::vector<S_SelectedArea>> AreasForConversion(C_PDF_Doc& doc);

  private:
    void InstallPanels();
    void AddCommands();
    void OnDocumentActivated();
    void OnSelectionChanged(PageSelectionMode mode, std::int32_t filter, const std::string& range);
    void OnOptionsChanged();
    // Asks for the output file; nullopt when cancelled or when the user would not replace it.
    [[nodiscard]] std::optional<std::filesystem::path> AskSavePath(const QString& caption,
                                                                   const QString& filter,
                                                                   const QString& extension,
                                                                   const QString& suggested);
    bool ConvertToWord(C_PDF_Doc& doc, int methodIndex, int formatIndex);
    // What every conversion shares once its output is chosen: the areas it takes, the run's
    // scope (document busy, selection, options and switches of `scope`, wait cursor, progress),
    // the writer call, a thrown failure taken as the outcome, and the outcome told (the
    // result shown when `show`). False when nothing was written.
    using RunWriter =
        std::function<S_WriterOutcome(S_ConversionRun& run, IConversionSource& source)>;
    bool RunConversion(C_PDF_Doc& doc, OutputKind scope, const RunWriter& write, bool show);
    // The document's name with the extension, in the document's folder.
    [[nodiscard]] static QString SuggestedName(const C_PDF_Doc& doc, const QString& extension);
    bool Finish(const S_WriterOutcome& outcome, bool show);

    C_QST_Frame& frame;
    std::unique_ptr<IConversionWriters> writers;
    Platform::Office::S_OfficeSettings office;
    int converting = 0;
};

// Makes the conversions for the started application (once, after InstallViewerDocuments).
C_ConversionCommands* InstallConversionCommands(C_QST_Application& application);
// The conversions of the running frame, or null.
[[nodiscard]] C_ConversionCommands* ConversionCommands();

} // namespace Vantrel::QST
