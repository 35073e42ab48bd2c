/*
 * Builds a small modal dialog with two buttons and turns the clicked one into a conversion scope.
 * The output kind affects the window title alone. The click handlers store the answer and then
 * accept the dialog, so an accepted run has an answer and any other ending gives nullopt.
 */
#include "app/convert/CurrentOrAllPrompt.h"

#include "platform/ui/ModalResponder.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Vantrel::QST {

namespace {

QString CaptionOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::Word:
        return QStringLiteral("Word Convert");
    case OutputKind::Excel:
        return QStringLiteral("Excel Convert");
    case OutputKind::Html:
        return QStringLiteral("HTML Convert");
    case OutputKind::Publisher:
        return QStringLiteral("Publisher Convert");
    case OutputKind::Images:
        return QStringLiteral("Image Convert");
    case OutputKind::PowerPoint:
    case OutputKind::Dxf:
        break;
    }
    return QStringLiteral("Power Point Convert");
}

} // namespace

std::optional<ConvertScope> AskCurrentOrAll(QWidget* parent, OutputKind kind) {
    // The dialog lives on the stack and owns its labels and buttons, so they go with it when the
    // function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CurrentOrAllPrompt"));
    dialog.setWindowTitle(CaptionOf(kind));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QStringLiteral("Do you want to convert all opened documents or\n"
                                           " just the current/active document?"),
                            &dialog);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* current = new QPushButton(QStringLiteral("Convert Current Document"), &dialog);
    auto* all = new QPushButton(QStringLiteral("Convert all opened Documents"), &dialog);
    current->setDefault(true);
    buttons->addWidget(current);
    buttons->addWidget(all);
    layout->addLayout(buttons);
    dialog.setMinimumSize(430, 160);
    // The handlers write this local by reference, which holds because the modal run ends before
    // the function returns.
    std::optional<ConvertScope> answer;
    QObject::connect(current, &QPushButton::clicked, &dialog, [&] {
        answer = ConvertScope::CurrentDocument;
        dialog.accept();
    });
    QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
        answer = ConvertScope::AllDocuments;
        dialog.accept();
    });
    // Closing the window clicks neither button, and the caller must not take that as a choice of
    // scope.
    if (Ui::RunModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return answer;
}

} // namespace Vantrel::QST
