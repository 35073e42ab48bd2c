/*
 * Turns the form widgets of a page into Qt controls that are children of the canvas and lie at the
 * widgets' pixel rectangles. Show drops the former controls, maps each widget through the caller's
 * function, lets MakeControl build the control for its kind and then shows it. The list of raw
 * pointers records what has to be deleted, so Clear runs before each refill and in the destructor,
 * and the canvas has to be alive at both times. Text sizes follow the box height, so a changed
 * zoom needs a new Show.
 */
#include "app/view/FormOverlay.h"

#include "app/shell/CustomControls.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace Vantrel::QST {

namespace {

using CMultiLineEditTrans = C_TransparentControl<QPlainTextEdit>;

// Below this a field's text cannot be read.
constexpr double kSmallestPointSize = 7.0;

// The face and the size: a point size in tenths from the box's height in pixels, divided
// for the kinds whose text is smaller than their box.
QFont FieldFont(int boxHeight, double divisor) {
    QFont font(QStringLiteral("Times New Roman"));
    // A box 20 pixels high gives 20 * 5.5 / 1 = 110 tenths, so 11 points; with divisor 2 it is 5.5
    // points, which the lower limit raises to 7.
    const double tenths = boxHeight * 5.5 / divisor;
    font.setPointSizeF(std::max(kSmallestPointSize, tenths / 10.0));
    return font;
}

Qt::Alignment AlignmentOf(std::int32_t quadding) {
    // 1 is centred, 2 is right, and any other value falls back to left.
    return quadding == 1 ? Qt::AlignHCenter : (quadding == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

QString QtText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

C_FormOverlay::~C_FormOverlay() {
    Clear();
}

void C_FormOverlay::Clear() {
    // Deleting a child also takes it out of the canvas's child list, so Qt does not delete it a
    // second time.
    for (QWidget* control : controls) {
        delete control;
    }
    controls.clear();
}

QString C_FormOverlay::ReadOnlyText(const std::string& value) {
    double number = 0;
    // from_chars uses no locale and skips no blanks; it stops at the first character it cannot
    // use, so for 12x end points at the x and the text is kept as it is.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc{} || end != value.data() + value.size() || number == 0 ||
        !std::isfinite(number)) {
        return QtText(value);
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", number);
    return QString::fromLatin1(text);
}

void C_FormOverlay::Show(std::span<const S_DocumentFormWidget> widgets,
                         const std::function<QRectF(const S_PageRect&)>& toCanvas) {
    Clear();
    for (const S_DocumentFormWidget& widget : widgets) {
        // Only controls that were made count towards the limit; skipped widgets do not.
        if (controls.size() >= kMaxFormControls) {
            break;
        }
        // toRect rounds to whole pixels, so a tiny widget at a small zoom can shrink to nothing
        // and gets no control.
        const QRect box = toCanvas(widget.rect).toRect();
        if (box.width() < 1 || box.height() < 1) {
            continue;
        }
        if (QWidget* control = MakeControl(widget, box)) {
            // Display only: the page under it takes the mouse.
            control->setAttribute(Qt::WA_TransparentForMouseEvents);
            control->setFocusPolicy(Qt::NoFocus);
            control->show();
            controls.push_back(control);
        }
    }
}

QWidget* C_FormOverlay::MakeControl(const S_DocumentFormWidget& widget, const QRect& box) {
    const QColor text = Qt::black;
    const std::optional<QColor> back =
        widget.border ? std::optional<QColor>(Qt::white) : std::nullopt;
    switch (widget.kind) {
    case DocumentFieldKind::PushButton: {
        auto* button = new QPushButton(QtText(widget.caption), &canvas);
        button->setGeometry(box);
        button->setFont(FieldFont(box.height(), 2));
        return button;
    }
    case DocumentFieldKind::RadioButton:
    case DocumentFieldKind::CheckBox: {
        // With edges 10 and 29 the centre is 19, and the mark runs from 12 to 25: its size is
        // fixed, whatever the box or zoom.
        const QPoint centre((box.left() + box.right()) / 2, (box.top() + box.bottom()) / 2);
        const QRect mark(centre.x() - 7, centre.y() - 7, 14, 13);
        // The standard look: the mark's own box is drawn, the page shows around it.
        if (widget.kind == DocumentFieldKind::RadioButton) {
            auto* radio = new QRadioButton(&canvas);
            radio->setChecked(widget.checked);
            radio->setGeometry(mark);
            return radio;
        }
        auto* check = new QCheckBox(&canvas);
        check->setChecked(widget.checked);
        check->setGeometry(mark);
        return check;
    }
    case DocumentFieldKind::Text: {
        auto* edit = new CEditTrans(&canvas);
        edit->SetColours(text, back);
        edit->setFrame(widget.border);
        edit->setReadOnly(true);
        edit->setAlignment(AlignmentOf(widget.quadding) | Qt::AlignVCenter);
        edit->setFont(FieldFont(box.height(), 1));
        edit->setGeometry(box);
        edit->setTextMargins(0, 0, 0, 0);
        edit->setText(QtText(widget.value));
        // setText leaves the cursor at the end; back at the start, a text longer than the box
        // shows its beginning.
        edit->setCursorPosition(0);
        return edit;
    }
    case DocumentFieldKind::MultiLineText: {
        auto* edit = new CMultiLineEditTrans(&canvas);
        edit->SetColours(text, back);
        edit->setFrameShape(widget.border ? QFrame::Box : QFrame::NoFrame);
        edit->setReadOnly(true);
        // Divided by 6, as the box is taller than one line: 120 pixels give 11 points, not 66.
        edit->setFont(FieldFont(box.height(), 6));
        edit->setPlainText(QtText(widget.value));
        edit->setGeometry(box);
        return edit;
    }
    case DocumentFieldKind::ReadOnlyText: {
        auto* label = new CStaticTrans(&canvas);
        label->SetColours(text, back);
        if (widget.border) {
            label->setFrameShape(QFrame::Box);
        }
        label->setAlignment(AlignmentOf(widget.quadding) | Qt::AlignVCenter);
        label->setFont(FieldFont(box.height(), 1));
        label->setText(ReadOnlyText(widget.value));
        label->setGeometry(box);
        return label;
    }
    case DocumentFieldKind::EditableCombo:
    case DocumentFieldKind::Combo: {
        auto* combo = new CComboBoxTrans(&canvas);
        // A closed list shows its choice on white, bordered or not.
        combo->SetColours(text, QColor(Qt::white));
        combo->setFont(FieldFont(box.height(), 1));
        for (const std::string& option : widget.options) {
            combo->addItem(QtText(option));
        }
        // The choice comes after the options: an empty combo has no index to take, and the first
        // option added becomes current by itself. -1 leaves nothing chosen.
        combo->setCurrentIndex(widget.selected);
        combo->setEnabled(false);
        combo->setGeometry(box);
        return combo;
    }
    case DocumentFieldKind::ListBox: {
        auto* list = new QListWidget(&canvas);
        list->setFont(FieldFont(box.height(), 5));
        for (const std::string& option : widget.options) {
            list->addItem(QtText(option));
        }
        list->setCurrentRow(widget.selected);
        list->setEnabled(false);
        // Disabled, yet as readable as the page: dark text, the choice on a light mark.
        QPalette colours = list->palette();
        colours.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
        colours.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
        colours.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0xC8, 0xDC, 0xFF));
        colours.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::black);
        list->setPalette(colours);
        list->setGeometry(box);
        return list;
    }
    }
    // A kind without a case above gets no control, and Show passes over the null.
    return nullptr;
}

} // namespace Vantrel::QST
