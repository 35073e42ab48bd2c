/*
 * Turns a finished batch summary into a window: a bold headline above a two-column list with one
 * row for each file, in the summary's order. Each status is mapped to a sentence and an icon while
 * the rows are built, and the window is then sized from the widths those rows need. The summary is
 * only read during construction, so it need not outlive it.
 */
#include "app/batch/C_BatchSummaryDialog.h"

#include "app/shell/ShellIcons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Vantrel::QST {

namespace {

using Status = S_BatchFileResult::Status;

QString ResultText(const S_BatchFileResult& file) {
    switch (file.status) {
    case Status::Converted:
        return QStringLiteral("Converted to %1")
            .arg(QString::fromStdString(file.output.filename().string()));
    case Status::Failed:
        return QString::fromStdString(file.message);
    case Status::Stopped:
        // The file name is put in last, so a "%1" inside a name is not taken for a placeholder.
        // With 1 page of 3 done the text begins "Stopped after page 1 of 3".
        return QStringLiteral("Stopped after page %1 of %2; %3 holds the pages done")
            .arg(file.pagesDone)
            .arg(file.pageCount)
            .arg(QString::fromStdString(file.output.filename().string()));
    case Status::NotStarted:
        return QStringLiteral("Not converted (the batch was stopped)");
    }
    // Reached only by a status outside the four enumerators, which gives an empty result text.
    return {};
}

QStyle::StandardPixmap IconOf(Status status) {
    switch (status) {
    case Status::Converted:
        return QStyle::SP_DialogApplyButton;
    case Status::Failed:
        return QStyle::SP_MessageBoxCritical;
    // A stopped file and one not started share the warning icon set after the switch.
    case Status::Stopped:
    case Status::NotStarted:
        break;
    }
    return QStyle::SP_MessageBoxWarning;
}

} // namespace

C_BatchSummaryDialog::C_BatchSummaryDialog(const S_BatchSummary& summary, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Batch Conversion"));
    setWindowIcon(ShellIcon(IconId::Batch));
    headline = new QLabel(QString::fromStdString(summary.Headline()), this);
    headline->setObjectName(QStringLiteral("headline"));
    headline->setWordWrap(true);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    results = new QTreeWidget(this);
    results->setObjectName(QStringLiteral("results"));
    results->setRootIsDecorated(false);
    // A long reason is wrapped, never cut.
    results->setWordWrap(true);
    results->setTextElideMode(Qt::ElideNone);
    results->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Result")});
    results->setMinimumSize(640, 200);
    for (const S_BatchFileResult& file : summary.files) {
        // Constructing the item with the tree as its parent appends the row and gives the tree
        // ownership.
        auto* item = new QTreeWidgetItem(results);
        item->setText(0, QString::fromStdString(file.input.string()));
        item->setText(1, ResultText(file));
        item->setToolTip(1, item->text(1));
        item->setIcon(0, style()->standardIcon(IconOf(file.status)));
    }
    results->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    results->header()->setStretchLastSection(true);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headline);
    layout->addWidget(results, 1);
    layout->addLayout(buttons);
    // Wide enough for the longest reason where the screen allows; beyond that it wraps.
    results->resizeColumnToContents(0);
    // The widest result is measured as a single line; with no rows this stays 0.
    int resultWidth = 0;
    for (int i = 0; i < results->topLevelItemCount(); ++i) {
        resultWidth =
            std::max(resultWidth,
                     results->fontMetrics().horizontalAdvance(results->topLevelItem(i)->text(1)));
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int widest = screen != nullptr ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // On a screen 1920 wide the limit is 1728, so a file column of 300 and a result of 500 give
    // 300 + 500 + 80 = 880. The inner maximum keeps the upper bound from falling below 640, which
    // std::clamp requires.
    resize(std::clamp(results->columnWidth(0) + resultWidth + 80, 640, std::max(widest, 640)), 320);
}

} // namespace Vantrel::QST
