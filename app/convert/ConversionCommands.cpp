/*
 * Ties the frame's conversion commands and side panels to the writers. Panel changes are stored in
 * the active document, and activating a document copies its options back into the global
 * g_conversionOptions, which a run reads. A command collects its settings and a save path, then
 * RunConversion works out the selected areas, sets up an S_ConversionRun, calls a writer through a
 * lambda and lets Finish tell the user the outcome. While the `converting` count is above zero the
 * commands are disabled. InstallConversionCommands needs an existing frame, and the commands
 * object is deleted with it.
 */
#include "app/convert/ConversionCommands.h"

#include "app/convert/AdvancedOptionsDialogs.h"
#include "app/convert/CConv2ImageDlgBar.h"
#include "app/convert/Conv2ExcelDlg.h"
#include "app/convert/ConversionPanels.h"
#include "app/convert/CurrentOrAllPrompt.h"
#include "app/convert/WordConversionChoice.h"
#include "app/dialogs/ACAD_Select.h"
#include "app/dialogs/ConvertChoiceDialogs.h"
#include "app/shell/C_Conversion_ProgressDialog.h"
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ScopedWaitCursor.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellSettings.h"
#include "app/shell/SideBarSet.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/OpenDocumentList.h"
#include "app/view/ViewerDocuments.h"
#include "common/CWinRegKey.h"
#include "common/MessageBoxModel.h"
#include "convert/model/IConversionSource.h"
#include "platform/office/ShowDocument.h"
#include "platform/office/WordDocument.h"
#include "platform/office/XlsxWorkbookWriter.h"
#include "platform/text/Utf.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ModalResponder.h"
#include "sources/document/C_Document.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <stdexcept>

namespace Vantrel::QST {

namespace {

// Set by InstallConversionCommands and cleared when the frame is destroyed; it does not own the
// object.
C_ConversionCommands* installed = nullptr;

// One row ties a menu command to the kind it converts to and the panel holding that kind's
// settings. AddCommands registers its handlers from these rows and PanelOf looks panels up in
// them, so a new kind with a panel needs one row here.
struct S_KindCommand {
    std::uint32_t command;
    OutputKind kind;
    int panel;
};

constexpr S_KindCommand kPanelFirst[] = {
    {Command::kConvertToWord, OutputKind::Word, kWordPanel},
    {Command::kConvertToExcel, OutputKind::Excel, kExcelPanel},
    {Command::kConvertToHtml, OutputKind::Html, kHtmlPanel},
    {Command::kConvertToPublisher, OutputKind::Publisher, kPublisherPanel},
    {Command::kConvertToPowerPoint, OutputKind::PowerPoint, kPowerPointPanel},
    {Command::kConvertToImages, OutputKind::Images, kImagePanel},
};

int PanelOf(OutputKind kind) {
    for (const S_KindCommand& entry : kPanelFirst) {
        if (entry.kind == kind) {
            return entry.panel;
        }
    }
    // Reached for kinds without a row, such as Dxf, which is converted without a panel.
    return kWordPanel;
}

// Null when no view is active, so callers must test it each time; the active document can change
// between two commands.
C_PDF_Doc* ActiveDoc() {
    C_PDF_View* view = ActivePdfView();
    return view != nullptr ? &view->Doc() : nullptr;
}

// Compares addresses, so it finds the view of this very document object and not of another one
// opened from the same path. Null when no open view shows it.
C_PDF_View* ViewOf(const C_PDF_Doc& doc) {
    for (C_PDF_View* view : OpenDocumentList::Instance().Views()) {
        if (&view->Doc() == &doc) {
            return view;
        }
    }
    return nullptr;
}

void Repaint(const C_PDF_Doc& doc) {
    if (C_PDF_View* view = ViewOf(doc)) {
        view->Canvas().update();
    }
}

// The document's title without its extension, for the suggested output names.
QString StemOf(const C_PDF_Doc& doc) {
    return QString::fromStdString(doc.Path().stem().string());
}

QString FolderOf(const C_PDF_Doc& doc) {
    return QString::fromStdString(doc.Path().parent_path().string());
}

std::u16string ToU16(const std::string& text) {
    return Platform::Utf8ToUtf16Replacing(text);
}

std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) {
        // A plain char may be negative, which tolower must not be given, hence the cast through
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension;
}

// Raises a counter for as long as the object lives, so that the count also comes down when the
// scope is left by a return or an exception.
class ScopedCount {
  public:
    explicit ScopedCount(int& count) : count(count) { ++count; }
    ~ScopedCount() { --count; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

  private:
    int& count;
};

// The parts every conversion run shares: the document marked converting (its window refuses
// to close), the selection in force, the options and switches of the kind, the wait cursor and
// the progress dialog; all undone when the run ends, however it ends.
// The progress dialog as the writers see it, telling the commands' listener of each step.
class ProgressRelay final : public IProgressSink {
  public:
    // Keeps references to both arguments, which must outlive the relay. S_ConversionRun sees to
    // the dialog by declaring it before the relay.
    ProgressRelay(C_Conversion_ProgressDialog& dialog,
                  const std::function<void(QWidget&, std::int32_t)>& listener)
        : dialog(dialog), listener(listener) {}
    void SetRange(std::int32_t low, std::int32_t high) override { dialog.SetRange(low, high); }
    void SetPosition(std::int32_t position) override {
        // The dialog moves first, so the listener finds it already at the new position. An empty
        // listener is skipped, since calling it would throw.
        dialog.SetPosition(position);
        if (listener) {
            listener(dialog, position);
        }
    }
    void SetText(std::u16string_view text) override { dialog.SetText(text); }
    void Show() override { dialog.Show(); }

  private:
    C_Conversion_ProgressDialog& dialog;
    const std::function<void(QWidget&, std::int32_t)>& listener;
};

} // namespace

// Holds everything a run changes for its duration; building it starts these changes and destroying
// it ends them. It must therefore be gone before the user is shown the result, which RunConversion
// ensures by its block.
struct S_ConversionRun {
    S_ConversionRun(C_PDF_Doc& doc,
                    IConversionSource& source,
                    OutputKind kind,
                    const std::vector<S_SelectedArea>& areas,
                    QWidget* parent,
                    const std::function<void(QWidget&, std::int32_t)>& listener)
        : busy(doc), scope(source, kind, g_conversionOptions), selection(areas), progress(parent),
          relay(progress, listener), pages(PagesOfAreas(areas)) {}
    // The request's progress and its Esc test.
    template <class Request> void Connect(Request& request) {
        request.progress = &relay;
        // Request types without a cancelRequested member still compile and get only the progress;
        // the others also get the dialog's poll, by which a writer learns that the user wants to
        // stop.
        if constexpr (requires { request.cancelRequested = std::function<bool()>(); }) {
            request.cancelRequested = progress.CancelPoll();
        }
    }
    // Built in this order and undone in reverse: the document is marked busy first and released
    // last. `progress` must stay above `relay`, which refers to it.
    ScopedConversion busy;
    C_ConversionScope scope;
    ScopedUserSelection selection;
    ScopedWaitCursor cursor;
    C_Conversion_ProgressDialog progress;
    ProgressRelay relay;
    std::vector<std::int32_t> pages;
};

// The request of a layout or spreadsheet writer for a run: the output, the run's pages, its
// progress and Esc, how LibreOffice is reached; a spreadsheet never shows itself.
S_LayoutWriterRequest LayoutRequestFor(S_ConversionRun& run,
                                       const std::filesystem::path& output,
                                       const Platform::Office::S_OfficeSettings& office) {
    S_LayoutWriterRequest request;
    request.outputPath = output;
    request.pages = run.pages;
    request.office = office;
    // The request now points at the run's relay, so it must not be used after the run has ended.
    run.Connect(request);
    return request;
}

S_SpreadsheetRequest SpreadsheetRequestFor(S_ConversionRun& run,
                                           const std::filesystem::path& output,
                                           SpreadsheetFileKind kind,
                                           const Platform::Office::S_OfficeSettings& office) {
    S_SpreadsheetRequest request;
    request.outputPath = output;
    request.kind = kind;
    request.pages = run.pages;
    // The file is opened afterwards by Finish, if at all, and not by the writer.
    request.excel.showResult = false;
    request.excel.office = office;
    run.Connect(request);
    return request;
}

// Null before InstallConversionCommands and again after the frame is destroyed.
C_ConversionCommands* ConversionCommands() {
    return installed;
}

// Without a frame nothing is installed and the result is null. The caller does not own the
// returned object.
C_ConversionCommands* InstallConversionCommands(C_QST_Application& application) {
    C_QST_Frame* frame = application.Frame();
    if (frame == nullptr) {
        return nullptr;
    }
    auto* commands = new C_ConversionCommands(*frame);
    // This connection is what frees the commands. The signal comes from QObject's destructor, when
    // the frame's own part is already gone, so the commands' destructor must not touch the frame.
    QObject::connect(frame, &QObject::destroyed, [commands] {
        // A later install may have put another object in place, whose pointer has to stay.
        if (installed == commands) {
            installed = nullptr;
        }
        delete commands;
    });
    installed = commands;
    return commands;
}

C_ConversionCommands::C_ConversionCommands(C_QST_Frame& frame)
    : frame(frame), writers(MakeEngineWriters()),
      office(Platform::Office::OfficeSettingsFromEnvironment()) {
    InstallPanels();
    AddCommands();
    // The hook is shared by all views, so the view arrives as an argument. Starting to drag an
    // area switches that document to the selected-area mode, and the panels are refreshed to show
    // it.
    C_PDF_View::SetSelectionStartedHook([this](C_PDF_View& view) {
        view.Doc().Selection().mode = PageSelectionMode::SelectedArea;
        RefreshPanelsFromActiveDocument();
    });
    // Qt also sends this signal, with a null window, when the last active window goes;
    // OnDocumentActivated returns early when there is no document.
    QObject::connect(&frame.MdiClient(), &QMdiArea::subWindowActivated, &frame,
                     [this](QMdiSubWindow*) { OnDocumentActivated(); });
}

C_ConversionCommands::~C_ConversionCommands() {
    // The hook captured `this` and would otherwise be called on a destroyed object.
    C_PDF_View::SetSelectionStartedHook({});
}

void C_ConversionCommands::InstallPanels() {
    // One set of callbacks serves the eight panels; each factory keeps its own copy, because it
    // runs long after this function has returned.
    S_PanelHooks hooks;
    hooks.selectionChanged = [this](PageSelectionMode mode, std::int32_t filter,
                                    const std::string& range) {
        OnSelectionChanged(mode, filter, range);
    };
    hooks.optionsChanged = [this] { OnOptionsChanged(); };
    for (const int index : {int{kWordPanel}, int{kExcelPanel}, int{kHtmlPanel},
                            int{kPublisherPanel}, int{kPowerPointPanel}, int{kImagePanel},
                            int{kImageToWordPanel}, int{kImageToExcelPanel}}) {
        // Each panel is made when it is first shown or asked for, in place of the shell's own.
        frame.SideBars().SetPanelFactory(index, [this, index, hooks](QDockWidget& dock) {
            return MakeConversionPanel(index, hooks, dock);
        });
    }
}

// Builds the panel for `index` with the dock as its Qt parent, which therefore deletes it. The
// controls are made first and the active document's state is shown afterwards, since there must be
// controls to show it in.
C_SidePanel*
C_ConversionCommands::MakeConversionPanel(int index, const S_PanelHooks& hooks, QDockWidget& dock) {
    Ui::CommandBinder& binder = frame.Binder();
    C_ConversionPanel* panel = nullptr;
    switch (index) {
    case kWordPanel:
        panel = new CConv2WordDlgBar(binder, hooks, &dock);
        break;
    case kExcelPanel:
        panel = new CConv2ExelDlgBar(binder, hooks, &dock);
        break;
    case kImagePanel:
        panel = new CConv2ImageDlgBar(binder, hooks, &dock);
        break;
    case kImageToWordPanel:
        panel = new CImage2WordDlgBar(binder, hooks, &dock);
        break;
    case kImageToExcelPanel:
        panel = new CImageToExcel(binder, hooks, &dock);
        break;
    case kHtmlPanel:
        panel = new C_PlainConversionPanel(index, Command::kConvertToHtml, binder, hooks, &dock);
        break;
    case kPublisherPanel:
        panel = new CConv2PublisherDlgBar(binder, hooks, &dock);
        break;
    // Of the indexes registered in InstallPanels, only the PowerPoint one gets here.
    default:
        panel =
            new C_PlainConversionPanel(index, Command::kConvertToPowerPoint, binder, hooks, &dock);
        break;
    }
    // Its controls are made now (the second init only counts) so that it shows the active
    // document's state from the start.
    panel->OnInitDialogBar();
    if (C_PDF_Doc* doc = ActiveDoc()) {
        panel->ShowSelectionState(doc->Selection());
        if (auto* image = dynamic_cast<CConv2ImageDlgBar*>(panel)) {
            // The pointer form of any_cast gives null when the document has no image settings
            // stored yet; the new panel then keeps its defaults.
            if (const auto* settings = std::any_cast<S_ImagePanelSettings>(&doc->PanelSettings())) {
                image->UpdateControls(*settings);
            }
        }
    }
    if (auto* word = dynamic_cast<CConv2WordDlgBar*>(panel)) {
        word->UpdateGraphicsChecks();
    }
    if (auto* excel = dynamic_cast<CConv2ExelDlgBar*>(panel)) {
        excel->UpdateOptionChecks();
    }
    return panel;
}

// The cast gives null for a side bar that is not a conversion panel, so the result must be tested.
C_ConversionPanel* C_ConversionCommands::Panel(int index) const {
    return dynamic_cast<C_ConversionPanel*>(frame.SideBars().Panel(index));
}

C_ConversionPanel* C_ConversionCommands::MadePanel(int index) const {
    return dynamic_cast<C_ConversionPanel*>(frame.SideBars().MadePanel(index));
}

CConv2WordDlgBar* C_ConversionCommands::WordPanel() const {
    return dynamic_cast<CConv2WordDlgBar*>(Panel(kWordPanel));
}

CConv2ImageDlgBar* C_ConversionCommands::ImagePanel() const {
    return dynamic_cast<CConv2ImageDlgBar*>(Panel(kImagePanel));
}

CImage2WordDlgBar* C_ConversionCommands::ImageToWordPanel() const {
    return dynamic_cast<CImage2WordDlgBar*>(Panel(kImageToWordPanel));
}

void C_ConversionCommands::AddCommands() {
    // The one rule shared by these commands: there must be an active document and no conversion in
    // progress. It is copied into each update handler, so it captures nothing but `this`.
    const auto needsDocument = [this](Ui::CommandUpdate& update) {
        update.Enable(ActiveDoc() != nullptr && converting == 0);
    };
    frame.OnCommand(Command::kConvertToExcelSpecial, [this] {
        if (C_PDF_Doc* doc = ActiveDoc()) {
            static_cast<void>(ConvertToExcelSpecial(*doc));
        }
    });
    frame.OnUpdate(Command::kConvertToExcelSpecial, needsDocument);
    for (const S_KindCommand& entry : kPanelFirst) {
        // The kind is copied into the handler, which runs long after this loop has ended.
        frame.OnCommand(entry.command, [this, kind = entry.kind] { OnConvertCommand(kind); });
        frame.OnUpdate(entry.command, needsDocument);
    }
    // These two commands only bring up the panel; the matching Convert commands below do the work.
    frame.OnCommand(Command::kImageToWord,
                    [this] { frame.SideBars().ShowSideBar(kImageToWordPanel); });
    frame.OnCommand(Command::kImageToExcel,
                    [this] { frame.SideBars().ShowSideBar(kImageToExcelPanel); });
    frame.OnUpdate(Command::kImageToWord, needsDocument);
    frame.OnUpdate(Command::kImageToExcel, needsDocument);
    frame.OnCommand(Command::kImageToWordConvert, [this] {
        if (C_PDF_Doc* doc = ActiveDoc(); doc != nullptr && ImageToWordPanel() != nullptr) {
            // The image panel offers only a format, so the method is fixed to the standard one.
            ConvertToWord(*doc, static_cast<int>(WordMethod::Standard),
                          ImageToWordPanel()->FormatIndex());
        }
    });
    // From here on it is the ordinary Excel conversion, with the same save dialog and file kinds.
    frame.OnCommand(Command::kImageToExcelConvert, [this] {
        if (C_PDF_Doc* doc = ActiveDoc()) {
            ConvertDocument(*doc, OutputKind::Excel);
        }
    });
    // The conversions without a panel: straight to their own dialogs.
    const std::pair<std::uint32_t, bool (C_ConversionCommands::*)(C_PDF_Doc&)> direct[] = {
        {Command::kConvertToDxf, &C_ConversionCommands::ConvertToDrawing},
        {Command::kConvertToText, &C_ConversionCommands::ConvertToText},
        {Command::kConvertToOpenDocument, &C_ConversionCommands::ConvertToOpenDocument},
    };
    for (const auto& [id, convert] : direct) {
        // Copies the member pointer out of the loop's binding, so that the handler does not refer
        // to a row that is gone when it runs.
        frame.OnCommand(id, [this, convert = convert] {
            // Tested here as well as in the update handler, so that a command arriving during a
            // conversion does nothing.
            if (C_PDF_Doc* doc = ActiveDoc(); doc != nullptr && converting == 0) {
                static_cast<void>((this->*convert)(*doc));
                Repaint(*doc);
            }
        });
    }
    for (const std::uint32_t id :
         {Command::kImageToWordConvert, Command::kImageToExcelConvert, Command::kConvertToDxf,
          Command::kConvertToText, Command::kConvertToOpenDocument}) {
        frame.OnUpdate(id, needsDocument);
    }
    // The flag picks the Word or the Excel options dialog. Only an accepted dialog stores the
    // options in the active document; after Cancel nothing is written to it.
    for (const auto& [id, word] : {std::pair{Command::kWordAdvancedOptions, true},
                                   std::pair{Command::kExcelAdvancedOptions, false}}) {
        frame.OnCommand(id, [this, word = word] {
            C_AdvancedOptionsDialog dialog(&frame, word);
            if (Ui::RunModal(dialog) == QDialog::Accepted) {
                OnOptionsChanged();
            }
        });
    }
    frame.OnCommand(Command::kImageBrowse, [this] {
        CConv2ImageDlgBar* panel = ImagePanel();
        if (panel == nullptr) {
            return;
        }
        if (const std::optional<std::filesystem::path> folder =
                Ui::BrowseForFolder(&frame, QStringLiteral("Choose folder"))) {
            // Settings() returns a copy, so the new folder is put into the copy and handed back to
            // the panel. OnOptionsChanged then stores it in the document.
            S_ImagePanelSettings settings = panel->Settings();
            settings.destinationFolder = folder->string();
            panel->UpdateControls(settings);
            OnOptionsChanged();
        }
    });
    frame.OnUpdate(Command::kImageBrowse, [this](Ui::CommandUpdate& update) {
        const auto* panel = dynamic_cast<CConv2ImageDlgBar*>(MadePanel(kImagePanel));
        // With "Same as source" ticked the folder is not used, so there is nothing to browse for.
        update.Enable(panel != nullptr && !panel->Settings().sameAsSource);
    });
}

void C_ConversionCommands::OnDocumentActivated() {
    C_PDF_Doc* doc = ActiveDoc();
    if (doc == nullptr) {
        // Without a document the current options stay as they are.
        return;
    }
    // The document's own options and image settings become current.
    g_conversionOptions = doc->Options();
    // Brings back the image settings stored for this document, if it has any, in a panel that
    // exists.
    if (auto* panel = dynamic_cast<CConv2ImageDlgBar*>(MadePanel(kImagePanel))) {
        if (const auto* settings = std::any_cast<S_ImagePanelSettings>(&doc->PanelSettings())) {
            panel->UpdateControls(*settings);
        }
    }
    RefreshPanelsFromActiveDocument();
}

void C_ConversionCommands::RefreshPanelsFromActiveDocument() {
    C_PDF_Doc* doc = ActiveDoc();
    if (doc == nullptr) {
        return;
    }
    // Goes through the side bars by index; those that are no conversion panel come back as null
    // and are passed over.
    for (int index = 0; index < kSidePanelCount; ++index) {
        if (C_ConversionPanel* panel = MadePanel(index)) {
            panel->ShowSelectionState(doc->Selection());
        }
    }
    if (auto* word = dynamic_cast<CConv2WordDlgBar*>(MadePanel(kWordPanel))) {
        word->UpdateGraphicsChecks();
    }
    if (auto* excel = dynamic_cast<CConv2ExelDlgBar*>(MadePanel(kExcelPanel))) {
        excel->UpdateOptionChecks();
    }
}

// Called by the panels when the user changes which pages to convert. The choice goes to the active
// document, the panels are all refreshed so that they agree, and the page is redrawn with the new
// areas.
void C_ConversionCommands::OnSelectionChanged(PageSelectionMode mode,
                                              std::int32_t filter,
                                              const std::string& range) {
    C_PDF_View* view = ActivePdfView();
    if (view == nullptr) {
        return;
    }
    C_ViewSelection& selection = view->Doc().Selection();
    // The choice itself is kept, not just the areas it gives, because AreasForConversion works the
    // pages out again from these fields when a conversion starts.
    selection.mode = mode;
    selection.pagesFilter = filter;
    selection.rangeText = range;
    switch (mode) {
    case PageSelectionMode::SelectedArea:
        // Areas left from the page modes are dropped, so that the user starts drawing with none.
        selection.Clear();
        break;
    case PageSelectionMode::Pages:
        selection.SelectFilteredPages(filter, view->PageCount());
        break;
    case PageSelectionMode::PageRange:
        // An empty box is not an error: the mode is chosen but no range is typed yet. A wrong
        // range is reported here, yet its text stays stored, so it is checked again before a
        // conversion.
        if (!range.empty() && !selection.SelectPageRange(range, 0, view->PageCount())) {
            ShowWarningMessage(u"Invalid page range.");
        }
        break;
    }
    RefreshPanelsFromActiveDocument();
    view->Canvas().update();
}

// Copies the current global options into the active document, from where OnDocumentActivated
// restores them on its next activation.
void C_ConversionCommands::OnOptionsChanged() {
    if (C_PDF_Doc* doc = ActiveDoc()) {
        doc->StoreOptions(g_conversionOptions);
        if (auto* panel = dynamic_cast<CConv2ImageDlgBar*>(MadePanel(kImagePanel))) {
            // Stored as an S_ImagePanelSettings value inside a std::any. The readers cast to
            // exactly that type, so storing another type would make them find nothing.
            doc->PanelSettings() = panel->Settings();
        }
    }
}

// Turns the document's stored choice into the areas to convert. No value means that the range is
// wrong, the user has been told and the conversion must stop.
std::optional<std::vector<S_SelectedArea>>
C_ConversionCommands::AreasForConversion(C_PDF_Doc& doc) {
    C_Document* source = doc.SourceDocument();
    const std::int32_t count = source != nullptr ? source->PageCount() : 0;
    // A copy, so that the changes below do not reach the selection shown in the window.
    C_ViewSelection selection = doc.Selection();
    if (selection.mode == PageSelectionMode::Pages) {
        // Worked out anew from the source's page count rather than taken from the areas on screen.
        selection.SelectFilteredPages(selection.pagesFilter, count);
    } else if (selection.mode == PageSelectionMode::PageRange &&
               !selection.SelectPageRange(selection.rangeText, 0, count)) {
        ShowWarningMessage(u"Invalid page range.");
        return std::nullopt;
    }
    // Nothing selected converts every page; the user's selection stays as it was.
    if (selection.Empty()) {
        selection.SelectAllPages(count);
    }
    return std::vector<S_SelectedArea>(selection.Areas().begin(), selection.Areas().end());
}

// The first press of a command brings up its panel, and a second press with that panel in front
// converts. With several views open the user is then asked whether to convert the current document
// or all of them.
void C_ConversionCommands::OnConvertCommand(OutputKind kind) {
    C_PDF_Doc* doc = ActiveDoc();
    if (doc == nullptr || converting > 0) {
        return;
    }
    const int panel = PanelOf(kind);
    SideBarSet& sideBars = frame.SideBars();
    // The first press shows the kind's panel only.
    if (sideBars.CurrentIndex() != panel) {
        sideBars.ShowSideBar(panel);
        // The panel may have just come up, so it is given the active document's state.
        RefreshPanelsFromActiveDocument();
        return;
    }
    const std::vector<C_PDF_View*> views = OpenDocumentList::Instance().Views();
    // With a single view there is nothing to choose between, so the question is left out.
    if (views.size() <= 1) {
        ConvertDocument(*doc, kind);
        Repaint(*doc);
        return;
    }
    const std::optional<ConvertScope> scope = AskCurrentOrAll(&frame, kind);
    // No answer means the question was cancelled, so nothing is converted.
    if (!scope) {
        return;
    }
    if (*scope == ConvertScope::CurrentDocument) {
        ConvertDocument(*doc, kind);
        return;
    }
    // Every open document with its own selection and options; image documents are left out.
    const ConversionOptions activeOptions = g_conversionOptions;
    for (C_PDF_View* view : views) {
        C_PDF_Doc& each = view->Doc();
        if (each.IsImageDocument()) {
            continue;
        }
        // A run reads the global options, so each document's own are put there first. The active
        // document uses the global values saved before the walk, and the others what they have
        // stored.
        g_conversionOptions = &each == doc ? activeOptions : each.Options();
        // The result is not looked at: a document whose save dialog is cancelled or whose
        // conversion fails does not stop the ones after it.
        ConvertDocument(each, kind);
    }
    // The active document's options are current again after the walk.
    g_conversionOptions = activeOptions;
    RefreshPanelsFromActiveDocument();
}

// Asks for the output file and returns nothing when the user cancels or does not want to replace
// an existing file. Callers take either as the end of the conversion; the dialog is not shown a
// second time.
std::optional<std::filesystem::path> C_ConversionCommands::AskSavePath(const QString& caption,
                                                                       const QString& filter,
                                                                       const QString& extension,
                                                                       const QString& suggested) {
    QFileDialog dialog(&frame, caption, QString(), filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The replace question is ours, so it is asked through the program's message box.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(extension);
    dialog.selectFile(suggested);
    if (Ui::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty() ||
        dialog.selectedFiles().front().isEmpty()) {
        return std::nullopt;
    }
    std::filesystem::path chosen(dialog.selectedFiles().front().toStdString());
    // Catches a name that still has no extension: "report" with the extension "xlsx" becomes
    // "report.xlsx". This has to come before the test for an existing file, which must look at the
    // final name.
    if (!chosen.has_extension()) {
        chosen += std::string(".").append(extension.toStdString());
    }
    // The error code keeps exists() from throwing; a path that cannot be examined counts as not
    // there.
    std::error_code missing;
    if (std::filesystem::exists(chosen, missing)) {
        std::u16string text = ToU16(chosen.string());
        text += u" already exists.\nDo you want to replace it?";
        // The second button, No, is the default, so pressing Enter by habit does not replace a
        // file.
        if (AskQuestion(Common::kMbYesNo | Common::kMbIconWarning | Common::kMbDefaultButton2,
                        text) != Common::kIdYes) {
            return std::nullopt;
        }
    }
    return chosen;
}

// Tells the user how a run ended and turns that into the command's result. Only a failure gives
// false: a run the user stopped gives true like a completed one, so true does not prove that a
// file was written.
bool C_ConversionCommands::Finish(const S_WriterOutcome& outcome, bool show) {
    for (const std::string& warning : outcome.warnings) {
        static_cast<void>(warning);
    }
    if (outcome.status == S_WriterOutcome::Status::Failed) {
        // A failure without a text of its own still gets a message.
        ShowErrorMessage(ToU16(outcome.message.empty() ? std::string("The conversion failed.")
                                                       : outcome.message));
        return false;
    }
    if (outcome.status == S_WriterOutcome::Status::Cancelled) {
        ShowInfoMessage(u"The conversion was stopped.");
        return true;
    }
    // Of several files only the first is opened, and whether opening works does not change the
    // result.
    if (show && !outcome.written.empty()) {
        static_cast<void>(Platform::Office::ShowDocument(office, outcome.written.front()));
    }
    return true;
}

// Picks RTF, DOC or DOCX from the panel's method and format, makes sure a word processor can save
// the last two, asks for the path and runs the writer. It returns false before any dialog when the
// indexes give no call or the document has no source.
bool C_ConversionCommands::ConvertToWord(C_PDF_Doc& doc, int methodIndex, int formatIndex) {
    const std::optional<S_WordCall> call = WordCallFor(methodIndex, formatIndex);
    C_Document* document = doc.SourceDocument();
    if (!call || document == nullptr) {
        return false;
    }
    // A copy, because the user may fall back to RTF below; the comparison with call->rtfOnly later
    // tells that fallback from RTF chosen in the panel.
    bool rtfOnly = call->rtfOnly;
    if (!rtfOnly) {
        // DOC and DOCX are saved by the word processor: asked again while it cannot be started.
        for (;;) {
            // Probed again on each pass, so that a word processor made available while the
            // question is open is found on Retry.
            const Platform::Office::S_WordProbe probe = Platform::Office::ProbeWord(office);
            if (probe.present) {
                break;
            }
            const int answer = AskRetryWordLaunch();
            if (answer == Common::kIdRetry) {
                continue;
            }
            // Only Ignore goes on, and then as RTF, which needs no word processor. Any other
            // answer gives up the conversion.
            if (answer != Common::kIdIgnore) {
                return false;
            }
            rtfOnly = true;
            break;
        }
    }
    // RTF wins over the panel's format, since after the fallback above the call still says DOC or
    // DOCX.
    const QString extension = rtfOnly             ? QStringLiteral("rtf")
                              : call->docxAllowed ? QStringLiteral("docx")
                                                  : QStringLiteral("doc");
    const QString filter = rtfOnly ? QStringLiteral("Word RTF Files (*.rtf);;All Files (*)")
                           : call->docxAllowed
                               ? QStringLiteral("Word Documents (*.docx);;All Files (*)")
                               : QStringLiteral("Word Documents (*.doc);;All Files (*)");
    std::optional<std::filesystem::path> path =
        AskSavePath(QStringLiteral("Save As"), filter, extension, StemOf(doc) + "." + extension);
    if (!path) {
        return false;
    }
    // A name the user typed with another Word extension keeps it (the writer follows the
    // name), unless no word processor is there to save DOC or DOCX.
    const std::string typed = LowerExtension(*path);
    const bool wordName = typed == ".rtf" || typed == ".doc" || typed == ".docx";
    // With DOCX chosen, "a.doc" is kept and "a.txt" becomes "a.docx". After the fallback to RTF,
    // "a.docx" becomes "a.rtf", because nothing is there to write a DOCX.
    if ((rtfOnly && !call->rtfOnly) || !wordName) {
        path->replace_extension(std::string(".").append(extension.toStdString()));
    }
    return RunConversion(
        doc, OutputKind::Word,
        [&](S_ConversionRun& run, IConversionSource& source) {
            // The lambda uses this function's locals by reference, which works because
            // RunConversion calls it before returning.
            S_LayoutWriterRequest request = LayoutRequestFor(run, *path, office);
            request.framesMode = call->framesMode;
            return writers->WriteWord(source, request, !call->layout);
        },
        true);
}

// Converts into a workbook chosen in the wizard. The writer fills the model in memory, at the
// sheet and start cell picked, and the whole model is then written to its file.
bool C_ConversionCommands::ConvertToExcelSpecial(C_PDF_Doc& doc) {
    C_Document* document = doc.SourceDocument();
    if (document == nullptr || converting > 0) {
        return false;
    }
    Conv2ExcelDlg wizard(&frame);
    // Lets the owner of this hook prepare the wizard, for instance by setting its showPage, before
    // it starts.
    if (onExcelWizard) {
        onExcelWizard(wizard);
    }
    // A finished wizard normally has a workbook; the second test covers a replaced showPage that
    // finishes without having opened one.
    if (wizard.DoModal() != kWizardFinish || wizard.FilePage().Workbook() == nullptr) {
        return false;
    }
    // Owned by the wizard's file page, so the wizard has to live until the run is over.
    Platform::Office::ExcelWorkbookModel& workbook = *wizard.FilePage().Workbook();
    std::optional<std::filesystem::path> target = wizard.FilePage().File();
    // An existing workbook goes back to its own file without a further question. A new one has no
    // file yet, so its name is asked for before the conversion starts.
    if (!target) {
        target = AskSavePath(QStringLiteral("Save As"), QStringLiteral("Excel Workbook (*.xlsx)"),
                             QStringLiteral("xlsx"), SuggestedName(doc, QStringLiteral("xlsx")));
        if (!target) {
            return false;
        }
    }
    return RunConversion(
        doc, OutputKind::Excel,
        [&](S_ConversionRun& run, IConversionSource& source) {
            S_SpreadsheetRequest request =
                SpreadsheetRequestFor(run, *target, SpreadsheetFileKind::Xlsx, office);
            request.excel.workbook = &workbook;
            request.excel.excelSpecial = true;
            request.excel.startCell = wizard.CellPage().StartCell();
            request.excel.targetSheet = wizard.SheetPage().Sheet();
            S_WriterOutcome outcome = writers->WriteSpreadsheet(source, request);
            // A stopped or failed run skips this, so a half-filled model is not written out.
            if (outcome.status == S_WriterOutcome::Status::Done) {
                // The cells are in the workbook: it is written as a whole, replacing its file
                // only once the new one is complete.
                const std::string why = Platform::Office::WriteXlsxWorkbook(workbook, *target);
                if (!why.empty()) {
                    // Turns the outcome into a failure, so that Finish shows the reason as it does
                    // for a writer's own errors.
                    outcome.status = S_WriterOutcome::Status::Failed;
                    outcome.message = why;
                } else {
                    outcome.written = {*target};
                }
            }
            return outcome;
        },
        false);
}

// The common path of the conversions: it checks the source, settles the areas, builds the run,
// calls `write` once and reports the outcome. `show` asks for the written file to be opened
// afterwards.
bool C_ConversionCommands::RunConversion(C_PDF_Doc& doc,
                                         OutputKind scope,
                                         const RunWriter& write,
                                         bool show) {
    C_Document* document = doc.SourceDocument();
    if (document == nullptr) {
        return false;
    }
    // Settled before the run is built, so that a wrong page range ends here without a progress
    // dialog.
    const std::optional<std::vector<S_SelectedArea>> areas = AreasForConversion(doc);
    if (!areas) {
        return false;
    }
    // Lives to the end of the function, so the commands stay disabled while Finish has a message
    // box open too.
    const ScopedCount running(converting);
    IConversionSource& source = document->Source();
    // Declared outside the block so that it outlives the run: the progress dialog and the wait
    // cursor are gone by the time Finish speaks to the user.
    S_WriterOutcome outcome;
    try {
        S_ConversionRun run(doc, source, scope, *areas, &frame, onProgress);
        outcome = write(run, source);
    } catch (const std::exception& error) {
        // An exception from setting up the run or from the writer becomes an ordinary failure,
        // with the exception's text as the message.
        outcome = S_WriterOutcome{S_WriterOutcome::Status::Failed, error.what(), {}, {}};
    }
    return Finish(outcome, show);
}

// Puts the output beside the source: "docs/plan.pdf" with "xlsx" gives "docs/plan.xlsx". A path
// without a folder gives just "plan.xlsx", as a leading slash would point to the root.
QString C_ConversionCommands::SuggestedName(const C_PDF_Doc& doc, const QString& extension) {
    const QString name = StemOf(doc) + "." + extension;
    return FolderOf(doc).isEmpty() ? name : FolderOf(doc) + "/" + name;
}

// Word and drawings go to their own functions. The other kinds pass two switches: the first picks
// the filter and extension for the save dialog, the second builds the writer's request. A new kind
// needs a case in both.
bool C_ConversionCommands::ConvertDocument(C_PDF_Doc& doc, OutputKind kind) {
    if (kind == OutputKind::Word) {
        CConv2WordDlgBar* panel = WordPanel();
        return panel != nullptr && ConvertToWord(doc, panel->MethodIndex(), panel->FormatIndex());
    }
    if (kind == OutputKind::Dxf) {
        return ConvertToDrawing(doc);
    }
    if (doc.SourceDocument() == nullptr) {
        return false;
    }
    struct S_SaveChoice {
        QString filter;
        QString extension;
    };
    S_SaveChoice choice;
    switch (kind) {
    case OutputKind::Excel:
        choice = {QStringLiteral("Excel Workbook (*.xlsx);;Excel 97-2003 Workbook (*.xls);;"
                                 "OpenDocument Spreadsheet (*.ods)"),
                  QStringLiteral("xlsx")};
        break;
    case OutputKind::Html:
        choice = {QStringLiteral("HTML Files (*.htm *.html);;All Files (*)"),
                  QStringLiteral("html")};
        break;
    case OutputKind::PowerPoint:
        choice = {QStringLiteral("PowerPoint Presentation (*.pptx)"), QStringLiteral("pptx")};
        break;
    case OutputKind::Publisher:
        choice = {QStringLiteral("Publication Drawing (*.odg)"), QStringLiteral("odg")};
        break;
    case OutputKind::Images: {
        const S_ImagePanelSettings settings =
            ImagePanel() != nullptr ? ImagePanel()->Settings() : S_ImagePanelSettings{};
        // The length is passed along with the pointer, so the text need not end in a zero.
        const QString ext =
            QString::fromLatin1(ImageOutputExtension(settings.type).data(),
                                static_cast<qsizetype>(ImageOutputExtension(settings.type).size()));
        choice = {QStringLiteral("Page Images (*.%1)").arg(ext), ext};
        break;
    }
    // Both were dealt with above; they are listed so that the switch names each kind.
    case OutputKind::Word:
    case OutputKind::Dxf:
        break;
    }
    QString suggested = SuggestedName(doc, choice.extension);
    // The panel's own folder replaces the source's, but only when "Same as source" is off and a
    // folder has been given; otherwise the name suggested above stands.
    if (kind == OutputKind::Images && ImagePanel() != nullptr &&
        !ImagePanel()->Settings().sameAsSource &&
        !ImagePanel()->Settings().destinationFolder.empty()) {
        suggested = QString::fromStdString(ImagePanel()->Settings().destinationFolder) + "/" +
                    StemOf(doc) + "." + choice.extension;
    }
    const std::optional<std::filesystem::path> path =
        AskSavePath(QStringLiteral("Save As"), choice.filter, choice.extension, suggested);
    if (!path) {
        return false;
    }
    switch (kind) {
    case OutputKind::Excel:
        return RunConversion(
            doc, kind,
            [&](S_ConversionRun& run, IConversionSource& source) {
                // The chosen name decides the file kind, whatever the case of its letters:
                // "book.XLS" is written as Biff and "book.ods" as Ods. Any other extension gives
                // Xlsx.
                const std::string extension = LowerExtension(*path);
                const S_SpreadsheetRequest request =
                    SpreadsheetRequestFor(run, *path,
                                          extension == ".xls"   ? SpreadsheetFileKind::Biff
                                          : extension == ".ods" ? SpreadsheetFileKind::Ods
                                                                : SpreadsheetFileKind::Xlsx,
                                          office);
                return writers->WriteSpreadsheet(source, request);
            },
            true);
    case OutputKind::Html:
        return RunConversion(
            doc, kind,
            [&](S_ConversionRun& run, IConversionSource& source) {
                // The HTML request carries no office settings, only the path, the pages and the
                // run's progress.
                S_HtmlWriterRequest request;
                request.outputPath = *path;
                request.pages = run.pages;
                run.Connect(request);
                return writers->WriteHtml(source, request);
            },
            true);
    case OutputKind::Images:
        return RunConversion(
            doc, kind,
            [&](S_ConversionRun& run, IConversionSource& source) {
                const S_ImagePanelSettings settings =
                    ImagePanel() != nullptr ? ImagePanel()->Settings() : S_ImagePanelSettings{};
                S_ImageExportRequest request;
                // The export takes a folder and a title instead of one path, so the chosen path is
                // split. A bare file name has no parent folder and stands for the current one.
                request.settings = settings.ToExportSettings(
                    path->parent_path().empty() ? std::string(".") : path->parent_path().string());
                // An extension typed in the dialog outranks the panel: "scan.png" is exported as
                // PNG even with another type set there. An unknown extension leaves the panel's
                // type.
                if (const std::optional<ImageOutputType> typed =
                        ImageOutputTypeFor(path->extension().string())) {
                    request.settings.type = *typed;
                }
                request.title = path->stem().string();
                request.pages = run.pages;
                run.Connect(request);
                // The save dialog asked about one name only, while an export can write other
                // files, so the writer is given its own question. Anything but Yes or No, such as
                // closing the box, counts as Cancel.
                request.askReplace = [](const std::filesystem::path& file) {
                    std::u16string text = ToU16(file.string());
                    text += u" already exists.\nDo you want to replace it?";
                    const int answer =
                        AskQuestion(Common::kMbYesNoCancel | Common::kMbIconWarning, text);
                    return answer == Common::kIdYes  ? ReplaceAnswer::Yes
                           : answer == Common::kIdNo ? ReplaceAnswer::No
                                                     : ReplaceAnswer::Cancel;
                };
                return writers->WriteImages(source, request);
            },
            false);
    case OutputKind::PowerPoint:
    case OutputKind::Publisher: {
        // Looks only for a panel that is already made; without one the first mode applies.
        const auto* publisher = dynamic_cast<CConv2PublisherDlgBar*>(MadePanel(kPublisherPanel));
        const std::int32_t publisherMode =
            kind == OutputKind::PowerPoint
                ? 0
                : PublisherModeFor(publisher != nullptr ? publisher->ModeIndex() : 0);
        return RunConversion(
            doc, kind,
            [&](S_ConversionRun& run, IConversionSource& source) {
                S_LayoutWriterRequest request = LayoutRequestFor(run, *path, office);
                // Both kinds go through WriteLayout, which tells them apart by these two mode
                // fields.
                request.powerPointMode = kind == OutputKind::PowerPoint ? 2 : 0;
                request.publisherMode = publisherMode;
                return writers->WriteLayout(source, request);
            },
            true);
    }
    case OutputKind::Word:
    case OutputKind::Dxf:
        break;
    }
    return false;
}

// Asks for the drawing's settings, then for the path, and runs the layout writer under the Dxf
// kind. The outcome is consumed inside RunConversion, so the warnings are carried out separately
// for the message at the end.
bool C_ConversionCommands::ConvertToDrawing(C_PDF_Doc& doc) {
    if (doc.SourceDocument() == nullptr) {
        return false;
    }
    // Declared before the dialog that is given it, so that it is destroyed after the dialog.
    Common::CWinRegKey section = OpenProfileSection();
    ACAD_Select options(&frame, section);
    if (onDrawingOptions) {
        onDrawingOptions(options);
    }
    Repaint(doc);
    if (Ui::RunModal(options) != QDialog::Accepted) {
        return false;
    }
    // Refers into the dialog object, which stays alive until the function ends; the lambda below
    // reads it during the run.
    const S_AcadChoice& choice = options.Choice();
    const QString extension = choice.isDwg ? QStringLiteral("dwg") : QStringLiteral("dxf");
    const QString filter = choice.isDwg ? QStringLiteral("AutoCAD DWG (*.dwg);;All Files (*)")
                                        : QStringLiteral("AutoCAD DXF (*.dxf);;All Files (*)");
    const std::optional<std::filesystem::path> path =
        AskSavePath(QStringLiteral("Save As"), filter, extension, SuggestedName(doc, extension));
    if (!path) {
        return false;
    }
    std::vector<std::string> warnings;
    const bool written = RunConversion(
        doc, OutputKind::Dxf,
        [&](S_ConversionRun& run, IConversionSource& source) {
            S_LayoutWriterRequest request = LayoutRequestFor(run, *path, office);
            request.dxfKind = choice.DxfKind();
            request.dxfOptions.insertionX = choice.insertX;
            request.dxfOptions.insertionY = choice.insertY;
            request.dxfOptions.scale = choice.scale;
            request.dxfOptions.unitsMM = choice.unitsMM;
            request.dxfOptions.zeroWidthLines = choice.zeroWidthLines;
            request.dxfOptions.mergeSegments = choice.mergeSegments;
            // Drawn again under the drawing's settings, and again afterwards.
            for (const std::int32_t page : run.pages) {
                source.ReleasePage(page);
            }
            S_WriterOutcome outcome = writers->WriteLayout(source, request);
            for (const std::int32_t page : run.pages) {
                source.ReleasePage(page);
            }
            // Copied out, as RunConversion returns only true or false.
            warnings = outcome.warnings;
            return outcome;
        },
        false);
    // No DWG writer exists here: the user is told the drawing went into a DXF file instead.
    if (written && choice.isDwg && !warnings.empty()) {
        // Only the first warning is shown.
        ShowInfoMessage(ToU16(warnings.front()));
    }
    return written;
}

// The writer is given no page list, so the selection does not narrow the text. RunConversion still
// settles the areas first, so a wrong page range stops this conversion as well.
bool C_ConversionCommands::ConvertToText(C_PDF_Doc& doc) {
    if (doc.SourceDocument() == nullptr) {
        return false;
    }
    const std::optional<std::filesystem::path> path = AskSavePath(
        QStringLiteral("Save As"), QStringLiteral("Ascii Text Files (*.txt);;All Files (*)"),
        QStringLiteral("txt"), SuggestedName(doc, QStringLiteral("txt")));
    if (!path) {
        return false;
    }
    // The text of every page; the kind sets no switch.
    return RunConversion(
        doc, OutputKind::Html,
        [&](S_ConversionRun& run, IConversionSource& source) {
            // Takes the relay directly, as there is no request object to connect it to.
            return writers->WriteText(source, *path, run.relay);
        },
        false);
}

// Asks which OpenDocument kind is wanted, then for the path, and sends each kind to a different
// writer: text to the layout writer, sheets to the spreadsheet writer and slides to the
// presentation writer.
bool C_ConversionCommands::ConvertToOpenDocument(C_PDF_Doc& doc) {
    if (doc.SourceDocument() == nullptr) {
        return false;
    }
    C_OpenDocument_Selection_Dialog selection(&frame);
    if (Ui::RunModal(selection) != QDialog::Accepted) {
        return false;
    }
    struct S_OpenDocumentTarget {
        const char* filter;
        const char* extension;
    };
    // Indexed by the dialog's kind, so the rows must keep the order of its constants.
    constexpr S_OpenDocumentTarget kTargets[] = {
        {"Open Document Writer Files (*.odt);;All Files (*)", "odt"},
        {"Open Document Impress Files (*.odp);;All Files (*)", "odp"},
        {"Open Document Calc Files (*.ods);;All Files (*)", "ods"},
    };
    const int kind = selection.SelectedKind();
    // Keeps a kind outside the three rows from reading past the table.
    if (kind < 0 || kind > 2) {
        return false;
    }
    const S_OpenDocumentTarget& target = kTargets[kind];
    Repaint(doc);
    const QString extension = QString::fromLatin1(target.extension);
    const std::optional<std::filesystem::path> path =
        AskSavePath(QStringLiteral("Save As"), QString::fromLatin1(target.filter), extension,
                    SuggestedName(doc, extension));
    if (!path) {
        return false;
    }
    switch (kind) {
    case C_OpenDocument_Selection_Dialog::kWriter:
        // The layout writer's OpenDocument text, under the Word layout's options.
        return RunConversion(
            doc, OutputKind::Word,
            [&](S_ConversionRun& run, IConversionSource& source) {
                S_LayoutWriterRequest request = LayoutRequestFor(run, *path, office);
                // Makes the layout writer produce OpenDocument text.
                request.odtOutput = true;
                return writers->WriteLayout(source, request);
            },
            true);
    case C_OpenDocument_Selection_Dialog::kCalc:
        return RunConversion(
            doc, OutputKind::Excel,
            [&](S_ConversionRun& run, IConversionSource& source) {
                // The kind is fixed to Ods by the user's choice in the dialog, whatever extension
                // the path has.
                return writers->WriteSpreadsheet(
                    source, SpreadsheetRequestFor(run, *path, SpreadsheetFileKind::Ods, office));
            },
            true);
    default:
        // A slide per page; the kind sets no switch.
        return RunConversion(
            doc, OutputKind::Html,
            [&](S_ConversionRun& run, IConversionSource& source) {
                S_OdpWriterRequest request;
                request.outputPath = *path;
                request.pages = run.pages;
                // The relay belongs to the run, so the request is used and dropped inside this
                // lambda.
                request.progress = &run.relay;
                return writers->WritePresentation(source, request);
            },
            true);
    }
}

} // namespace Vantrel::QST
