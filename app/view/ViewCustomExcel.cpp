// The page view's custom Excel mode: the bar's commands, the lines drawn over the page and
// their mouse editing, and the template's load and save commands.
#include "app/shell/C_QST_Application.h"
#include "app/shell/C_QST_Frame.h"
#include "app/shell/MessageBoxes.h"
#include "app/shell/ShellCommands.h"
#include "app/shell/ShellStrings.h"
#include "app/view/C_PDF_Doc.h"
#include "app/view/C_PDF_View.h"
#include "app/view/CustomExcelChoices.h"
#include "app/view/CustomExcelDialogs.h"
#include "app/view/ExcelCustomTlbr.h"
#include "app/view/ViewerDocuments.h"
#include "convert/model/C_Minimal_4_Conversion_Document.h"
#include "convert/model/ConversionOptions.h"
#include "platform/text/Utf.h"
#include "platform/ui/FileDialogs.h"

#include <QPainter>
#include <QToolBar>

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Draws the column, header, section and row lines of the custom Excel mode over the page, lets the
// mouse edit them, and registers the commands that drive the mode. The document's flags, its
// excelParams and the editor's mode are the shared state: commands change them, and painting and
// mouse handling read them afresh on each call. Mouse steps and painting both go through
// ExcelEditFrame, so a line is hit where it is drawn. Changes that affect the picture end in
// canvas->update(), and those that affect the toolbar in SyncExcelBar or the bar's own Sync.
// Conversions are sent to the frame's router.
const QColor kTemplateLine(220, 30, 30);
const QColor kHeaderLine(30, 90, 220);
const QColor kSectionLine(20, 150, 60);
const QColor kRowLine(200, 0, 200);

// ExcelEditCursor::Unchanged would also fall to the arrow here, so ExcelMouse filters it out
// before calling.
Qt::CursorShape ShapeOf(ExcelEditCursor cursor) {
    switch (cursor) {
    case ExcelEditCursor::SizeNS:
        return Qt::SizeVerCursor;
    case ExcelEditCursor::SizeWE:
        return Qt::SizeHorCursor;
    default:
        return Qt::ArrowCursor;
    }
}

std::int32_t LineCount(const ExcelParams& params) {
    // Bounds the drawing loops whatever KVLines holds: a negative count draws nothing, and one
    // above kMaxVLines is cut to that maximum.
    return std::clamp(params.KVLines, 0, ExcelParams::kMaxVLines);
}

// Runs a command along the frame's chain (the document's conversions live beyond the view).
void SendToFrame(std::uint32_t id) {
    if (C_QST_Frame* frame = MainFrame()) {
        static_cast<void>(frame->Router().Send(id));
    }
}

} // namespace

bool C_PDF_View::EditsExcelLines() const {
    // The lines are placed by scale and origin alone, with no turning, so a rotated page can't be
    // edited; PaintExcelLines leaves them out for the same reason.
    return excelEditor.Mode() != ExcelEditMode::Selection && rotation == 0 &&
           doc.CustomExcelFlags().customMode;
}

std::optional<S_ExcelEditFrame> C_PDF_View::ExcelEditFrame() const {
    // Without a drawn page there is nothing to map to, and a zero width would make the division
    // for the scale below meaningless.
    if (pageImage.isNull() || sizeWidthPt <= 0 || drawnPage <= 0) {
        return std::nullopt;
    }
    const QSizeF shown = DisplayedPageSize();
    const QPoint origin = PageOrigin();
    S_ExcelEditFrame frame;
    // Image pixels per unit of page width: an image 1224 pixels wide for a sizeWidthPt of 612
    // gives 2, so a line at 100 lands 200 pixels from the page's edge.
    frame.s = pageImage.width() / sizeWidthPt;
    frame.pageOriginX = origin.x();
    frame.pageOriginY = origin.y();
    frame.pageWidth = static_cast<std::int32_t>(shown.width());
    frame.pageHeight = static_cast<std::int32_t>(shown.height());
    frame.clientWidth = canvas->width();
    frame.clientHeight = canvas->height();
    frame.evenPage = drawnPage % 2 == 0;
    return frame;
}

bool C_PDF_View::ExcelMouse(MouseStep step, QPoint canvasPosition) {
    if (!EditsExcelLines()) {
        return false;
    }
    C_Minimal_4_Conversion_Document* document = doc.ConversionDocument();
    const std::optional<S_ExcelEditFrame> frame = ExcelEditFrame();
    // Lines are looked up only when both the document and the frame exist, so a non-null
    // page.sections also proves that document and *frame can be dereferenced below.
    const S_PageExcelLines page =
        document != nullptr && frame ? PageExcelLines(*document, drawnPage) : S_PageExcelLines{};
    if (page.sections == nullptr) {
        // The step still counts as handled: in an edit mode it is claimed even when there are no
        // lines to work on.
        return true;
    }
    const S_CustomExcelFlags flags = doc.CustomExcelFlags();
    const S_ExcelEditTarget target{document->excelParams, *page.sections, *page.rowLines, flags};
    const int x = canvasPosition.x();
    const int y = canvasPosition.y();
    // The editor works on the document's own parameters and line vectors. The separate row count
    // is rewritten from the vector's size after every step, because adding or removing a row line
    // would otherwise leave the two in disagreement.
    S_ExcelEditStep result;
    switch (step) {
    case MouseStep::Down:
        result = excelEditor.ButtonDown(x, y, *frame, target);
        break;
    case MouseStep::Move:
        result = excelEditor.MouseMove(x, y, *frame, target);
        break;
    case MouseStep::Up:
        result = excelEditor.ButtonUp();
        break;
    case MouseStep::DoubleClick:
        result = excelEditor.DoubleClick(x, y, *frame, target);
        break;
    }
    *page.rowLineCount = static_cast<std::int32_t>(page.rowLines->size());
    // Unchanged keeps the cursor the canvas already has; passing it on would reset the cursor to
    // an arrow.
    if (result.cursor != ExcelEditCursor::Unchanged) {
        canvas->setCursor(ShapeOf(result.cursor));
    }
    // Steps that alter nothing, such as plain mouse moves, skip the repaint and the bar's refresh.
    if (result.changed) {
        canvas->update();
        if (ExcelCustomTlbr* bar = ExcelBar()) {
            bar->Sync();
        }
    }
    return true;
}

void C_PDF_View::PaintExcelLines(QPainter& painter) const {
    const S_CustomExcelFlags flags = doc.CustomExcelFlags();
    const C_Minimal_4_Conversion_Document* document = doc.ConversionDocument();
    const std::optional<S_ExcelEditFrame> frame = ExcelEditFrame();
    // The editor's mode isn't tested, unlike in EditsExcelLines: the lines stay visible in
    // Selection mode, where the mouse no longer edits them.
    if (!flags.customMode || rotation != 0 || document == nullptr || !frame) {
        return;
    }
    const S_PageExcelLines page = PageExcelLines(*doc.ConversionDocument(), drawnPage);
    const double s = frame->s;
    const int left = frame->pageOriginX;
    const int top = frame->pageOriginY;
    const int right = left + frame->pageWidth;
    const int bottom = top + frame->pageHeight;
    // Page values are scaled and then cut to whole pixels: 50.5 at a scale of 1.5 is 75.75, drawn
    // 75 pixels below the page's top.
    const auto atY = [&](double value) { return top + static_cast<int>(value * s); };
    const auto atX = [&](double value) { return left + static_cast<int>(value * s); };
    painter.save();
    painter.setBrush(Qt::NoBrush);
    // Template lines and section lines exclude each other: with templateLines set, one set of
    // columns runs the full height of the page and the sections aren't drawn.
    if (flags.templateLines) {
        const ExcelParams& params = document->excelParams;
        painter.setPen(QPen(kTemplateLine, 1));
        for (std::int32_t j = 0; j < LineCount(params); ++j) {
            const int x = TemplateLineX(params, j, *frame);
            painter.drawLine(x, top, x, bottom);
        }
        painter.setPen(QPen(kHeaderLine, 1, Qt::DashLine));
        painter.drawLine(left, atY(params.YHLine1), right, atY(params.YHLine1));
        painter.drawLine(left, atY(params.YHLine2), right, atY(params.YHLine2));
    } else if (page.sections != nullptr) {
        const std::vector<ExcelParams>& sections = *page.sections;
        for (std::size_t k = 0; k < sections.size(); ++k) {
            const int bandTop = atY(sections[k].top);
            // A section reaches down to the next one's top, and the last to the page's bottom.
            // Tops of 0, 200 and 500 give the bands 0 to 200, 200 to 500 and 500 to the end, which
            // relies on the sections being sorted by top.
            const int bandBottom = k + 1 < sections.size() ? atY(sections[k + 1].top) : bottom;
            painter.setPen(QPen(kSectionLine, 1, Qt::DashLine));
            // The first section has no section above it to be parted from, so no divider is drawn
            // at its top.
            if (k > 0) {
                painter.drawLine(left, bandTop, right, bandTop);
            }
            painter.setPen(QPen(kTemplateLine, 1));
            for (std::int32_t j = 1; j < LineCount(sections[k]); ++j) {
                const int x = atX(sections[k].aVLines[static_cast<std::size_t>(j)]);
                painter.drawLine(x, bandTop, x, bandBottom);
            }
        }
    }
    // Row lines come last, so they lie over the column and section lines, and they are drawn in
    // both the template and the section case.
    if (flags.rowsShown && page.rowLines != nullptr) {
        painter.setPen(QPen(kRowLine, 1));
        for (const std::int32_t line : *page.rowLines) {
            painter.drawLine(left, atY(line), right, atY(line));
        }
    }
    painter.restore();
}

ExcelCustomTlbr* C_PDF_View::ExcelBar() {
    C_QST_Frame* frame = MainFrame();
    if (frame == nullptr) {
        return nullptr;
    }
    QToolBar& host = frame->ExcelToolbar();
    // The bar declares no meta-object of its own: it is found by its type.
    for (QObject* child : host.children()) {
        if (auto* bar = dynamic_cast<ExcelCustomTlbr*>(child)) {
            return bar;
        }
    }
    // Made at the first request. The host toolbar takes it as a child, so later calls find it in
    // the loop above and Qt deletes it together with the toolbar.
    auto* bar = new ExcelCustomTlbr(frame->Router(), &host);
    host.addWidget(bar);
    // The view is looked up when the rule fires rather than captured: the bar outlasts the view
    // that happened to create it, and the choice belongs to whichever view is active then.
    bar->onSplitRule = [](int entry) {
        if (C_PDF_View* view = ActivePdfView()) {
            view->OnSplitRule(entry);
        }
    };
    return bar;
}

void C_PDF_View::SyncExcelBar() {
    C_QST_Frame* frame = MainFrame();
    ExcelCustomTlbr* excelBar = ExcelBar();
    // One bar serves the frame: it shows the active document's state.
    const C_PDF_View* active = ActivePdfView();
    // A view in the background must not overwrite what the active one shows. With no active view
    // at all, this view is allowed to update the bar.
    if (frame == nullptr || excelBar == nullptr || (active != nullptr && active != this)) {
        return;
    }
    const S_CustomExcelFlags flags = doc.CustomExcelFlags();
    const bool shown = flags.customMode && doc.Options().bShowCustomExcelPanel;
    if (shown) {
        if (const C_Minimal_4_Conversion_Document* document = doc.ConversionDocument()) {
            // Settings that match no entry give nullopt, and the bar then keeps its present
            // selection.
            if (const std::optional<std::int32_t> entry =
                    SplitEntryOf(document->excelParams.iVLinesSplit,
                                 document->excelParams.iKSpacesToCutTokens)) {
                excelBar->SelectSplitEntry(*entry);
            }
        }
        excelBar->Sync();
        frame->ShowExcelToolbar();
    } else {
        frame->HideExcelToolbar();
    }
}

bool C_PDF_View::LoadTemplate(const std::filesystem::path& file) {
    const bool loaded = doc.LoadCustomExcelTemplate(file);
    // Bar and canvas are refreshed whether or not the load succeeded, so they show whatever state
    // the document was left in.
    SyncExcelBar();
    canvas->update();
    return loaded;
}

bool C_PDF_View::SaveTemplate(const std::filesystem::path& file) {
    // Tested before the file is touched, so a template that can't be saved never reaches the
    // write.
    if (!doc.CustomExcelSavable()) {
        ShowWarningMessageById(kStrTemplateNotSavable);
        return false;
    }
    const bool saved = doc.SaveCustomExcelTemplate(file).has_value();
    canvas->update();
    if (saved) {
        ShowInfoMessageById(kStrTemplateSaved);
    } else {
        ShowErrorMessageById(kStrTemplateFileErrors);
    }
    return saved;
}

void C_PDF_View::OnLoadCustomExcelTemplate() {
    const std::optional<std::filesystem::path> file =
        Ui::GetOpenFilePath(this, QStringLiteral("Load Custom Excel Template"),
                            LoadResourceText(kStrTemplateOpenFilter));
    if (file) {
        static_cast<void>(LoadTemplate(*file));
    }
}

void C_PDF_View::OnSaveCustomExcelTemplate() {
    if (doc.SourceDocument() == nullptr) {
        return;
    }
    // Checked before the file dialog opens, so the user isn't asked for a name that could not be
    // used. SaveTemplate then applies its own, separate test.
    if (!doc.CustomExcelFlags().templateLines) {
        ShowWarningMessageById(kStrTemplateNotSavable);
        return;
    }
    const C_Minimal_4_Conversion_Document* document = doc.ConversionDocument();
    const std::optional<std::filesystem::path> file =
        Ui::GetSaveFilePath(this, QStringLiteral("Save Custom Excel Template"),
                            LoadResourceText(kStrTemplateSaveFilter),
                            QString::fromStdU16String(document->templatePath));
    if (file) {
        static_cast<void>(SaveTemplate(*file));
    }
}

void C_PDF_View::OnCancelCustomExcel() {
    doc.ClearCustomExcelTemplate();
    // Leaving the edit modes makes ExcelMouse stop claiming mouse steps, and clearing the changed
    // mark disables Recalculate. Both come before the sync and the repaint, which read the new
    // state.
    excelEditor.SetMode(ExcelEditMode::Selection);
    excelEditor.ClearLinesChanged();
    SyncExcelBar();
    canvas->update();
}

void C_PDF_View::OnSelectTextTool() {
    snapshotFrom.reset();
    doc.SetSelectionKind(C_ViewSelection::Kind::Band);
}

void C_PDF_View::OnSelectTableTool() {
    snapshotFrom.reset();
    // Acts as a toggle: from Band it switches to Rectangle, from anything else back to Band.
    doc.SetSelectionKind(doc.SelectionKind() == C_ViewSelection::Kind::Band
                             ? C_ViewSelection::Kind::Rectangle
                             : C_ViewSelection::Kind::Band);
}

void C_PDF_View::OnSnapshotTool() {
    // Only the first call records the kind in use. A second one would otherwise store Rectangle,
    // set just below, and lose the kind held before the snapshot.
    if (!snapshotFrom) {
        snapshotFrom = doc.SelectionKind();
    }
    doc.SetSelectionKind(C_ViewSelection::Kind::Rectangle);
}

void C_PDF_View::AddCustomExcelCommands() {
    // The selection tools (an image document always selects rectangles).
    OnCommand(Command::kSelectTextTool, [this] { OnSelectTextTool(); });
    // Enabled only when choosing it would change something: to end a snapshot, or to leave a kind
    // other than Band.
    OnUpdate(Command::kSelectTextTool, [this](Ui::CommandUpdate& update) {
        update.Enable(!doc.IsImageDocument() &&
                      (snapshotFrom || doc.SelectionKind() != C_ViewSelection::Kind::Band));
    });
    OnCommand(Command::kSelectTableTool, [this] { OnSelectTableTool(); });
    OnUpdate(Command::kSelectTableTool, [this](Ui::CommandUpdate& update) {
        update.Enable(!doc.IsImageDocument());
        // A snapshot selects rectangles too, so the kind alone can't tell the two tools apart;
        // snapshotFrom keeps the table tool unchecked meanwhile.
        update.SetCheck(!snapshotFrom && doc.SelectionKind() == C_ViewSelection::Kind::Rectangle);
    });
    OnCommand(Command::kSnapshotTool, [this] { OnSnapshotTool(); });
    OnUpdate(Command::kSnapshotTool,
             [this](Ui::CommandUpdate& update) { update.Enable(!snapshotFrom); });
    OnCommand(Command::kLoadCustomExcelTemplate, [this] { OnLoadCustomExcelTemplate(); });
    OnCommand(Command::kSaveCustomExcelTemplate, [this] { OnSaveCustomExcelTemplate(); });
    OnCommand(Command::kExcelToolbar, [this] {
        // The document's own options and the program-wide ones are separate copies. Only this one
        // flag is carried over before saving, so the document's other settings don't become the
        // saved defaults.
        ConversionOptions options = doc.Options();
        options.bShowCustomExcelPanel = !options.bShowCustomExcelPanel;
        doc.StoreOptions(options);
        g_conversionOptions.bShowCustomExcelPanel = options.bShowCustomExcelPanel;
        static_cast<void>(SaveConversionOptions(g_conversionOptions));
        SyncExcelBar();
    });
    OnUpdate(Command::kExcelToolbar, [this](Ui::CommandUpdate& update) {
        update.SetCheck(doc.Options().bShowCustomExcelPanel);
    });
    // Registers the update rule shared by the four mode buttons. The inner lambda captures mode by
    // value because it is called long after this function's locals are gone. Selection has no
    // enabling condition, and the check follows the editor's mode.
    const auto modeCommand = [this](std::uint32_t id, ExcelEditMode mode) {
        OnUpdate(id, [this, mode](Ui::CommandUpdate& update) {
            const S_CustomExcelFlags flags = doc.CustomExcelFlags();
            if (mode == ExcelEditMode::Rows) {
                update.Enable(flags.rowsEnabled && flags.rowsCalculated);
            } else if (mode == ExcelEditMode::Sections) {
                update.Enable(!flags.templateLines);
            } else if (mode == ExcelEditMode::Columns) {
                update.Enable(flags.customMode);
            }
            update.SetCheck(excelEditor.Mode() == mode);
        });
    };
    OnCommand(Command::kExcelModeSelection,
              [this] { excelEditor.SetMode(ExcelEditMode::Selection); });
    modeCommand(Command::kExcelModeSelection, ExcelEditMode::Selection);
    OnCommand(Command::kExcelModeColumns, [this] { excelEditor.SetMode(ExcelEditMode::Columns); });
    modeCommand(Command::kExcelModeColumns, ExcelEditMode::Columns);
    OnCommand(Command::kExcelModeRows, [this] {
        if (!doc.CustomExcelFlags().customMode) {
            return;
        }
        // Entering the mode also shows the row lines, since otherwise the user would be editing
        // lines that aren't drawn.
        excelEditor.SetMode(ExcelEditMode::Rows);
        doc.CustomExcelSwitches().rowsShown = true;
        canvas->update();
    });
    modeCommand(Command::kExcelModeRows, ExcelEditMode::Rows);
    OnCommand(Command::kExcelModeSections, [this] {
        // While template lines are in use the sections aren't painted, so there would be nothing
        // visible to edit.
        if (!doc.CustomExcelFlags().templateLines) {
            excelEditor.SetMode(ExcelEditMode::Sections);
        }
    });
    modeCommand(Command::kExcelModeSections, ExcelEditMode::Sections);
    OnCommand(Command::kExcelRecalculate, [this] {
        // The computed mark is dropped before the conversion is sent, so the conversion sees the
        // columns as not computed. Clearing the changed mark disables this command until a line is
        // edited again.
        doc.CustomExcelSwitches().columnsComputed = false;
        excelEditor.ClearLinesChanged();
        SendToFrame(Command::kConvertToExcel);
    });
    OnUpdate(Command::kExcelRecalculate,
             [this](Ui::CommandUpdate& update) { update.Enable(excelEditor.LinesChanged()); });
    OnCommand(Command::kExcelColumnTypes, [this] {
        ColumnTypesDlg dialog(doc, this);
        dialog.exec();
    });
    OnUpdate(Command::kExcelColumnTypes, [this](Ui::CommandUpdate& update) {
        update.Enable(doc.CustomExcelFlags().templateLines);
    });
    OnCommand(Command::kExcelRowsEnable, [this] {
        if (doc.SourceDocument() == nullptr) {
            return;
        }
        S_CustomExcelFlags& switches = doc.CustomExcelSwitches();
        switches.rowsEnabled = !switches.rowsEnabled;
        // Rows mode can't outlive the rows being enabled: its button is disabled from then on, so
        // the editor falls back to Columns.
        if (!switches.rowsEnabled && excelEditor.Mode() == ExcelEditMode::Rows) {
            excelEditor.SetMode(ExcelEditMode::Columns);
        }
        canvas->update();
    });
    OnUpdate(Command::kExcelRowsEnable, [this](Ui::CommandUpdate& update) {
        update.SetCheck(doc.CustomExcelFlags().rowsEnabled);
    });
    OnCommand(Command::kExcelRowsCalculate, [this] {
        CalcCustHLines dialog(doc, this);
        // The dialog runs its own event loop, so the source document is tested after it closes
        // rather than before it opens.
        if (dialog.exec() == QDialog::Accepted && doc.SourceDocument() != nullptr) {
            S_CustomExcelFlags& switches = doc.CustomExcelSwitches();
            // If the rows are already shown the flags stay as they are and the repaint alone
            // brings up the new lines.
            if (!switches.rowsShown) {
                switches.rowsCalculated = true;
                switches.rowsShown = true;
            }
            canvas->update();
        }
    });
    OnUpdate(Command::kExcelRowsCalculate, [this](Ui::CommandUpdate& update) {
        update.Enable(doc.CustomExcelFlags().rowsEnabled);
    });
    OnCommand(Command::kExcelRowsShow, [this] {
        if (!doc.CustomExcelFlags().customMode || !doc.Options().bShowCustomExcelPanel) {
            return;
        }
        S_CustomExcelFlags& switches = doc.CustomExcelSwitches();
        switches.rowsShown = !switches.rowsShown;
        // Hiding the lines while they are being edited would leave the mouse moving unseen rows,
        // hence the same fallback to Columns as when rows are disabled.
        if (!switches.rowsShown && excelEditor.Mode() == ExcelEditMode::Rows) {
            excelEditor.SetMode(ExcelEditMode::Columns);
        }
        canvas->update();
    });
    OnUpdate(Command::kExcelRowsShow, [this](Ui::CommandUpdate& update) {
        const S_CustomExcelFlags flags = doc.CustomExcelFlags();
        update.Enable(flags.rowsEnabled);
        update.SetCheck(flags.rowsShown);
    });
    // Unlike Recalculate, this leaves columnsComputed and the changed mark as they are.
    OnCommand(Command::kExcelConvert, [] { SendToFrame(Command::kConvertToExcel); });
    OnCommand(Command::kExcelCancel, [this] { OnCancelCustomExcel(); });
}

// The reverse of the SplitEntryOf lookup in SyncExcelBar: the chosen entry is written into the
// parameters. A rule without spacesToCut leaves the earlier number of spaces in place.
void C_PDF_View::OnSplitRule(int entry) {
    if (C_Minimal_4_Conversion_Document* document = doc.ConversionDocument()) {
        const S_SplitRule rule = SplitRuleOfEntry(entry);
        document->excelParams.iVLinesSplit = rule.vLinesSplit;
        if (rule.spacesToCut) {
            document->excelParams.iKSpacesToCutTokens = *rule.spacesToCut;
        }
    }
}

} // namespace Vantrel::QST
