#pragma once

#include "writers/batch/S_BatchSummary.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

namespace Vantrel::QST {

// The summary shown after a batch: how many files converted (and where a stop ended the
// batch), then every file with its result: the output written, or why it failed. One thread.
class C_BatchSummaryDialog final : public QDialog {
  public:
    C_BatchSummaryDialog(const S_BatchSummary& summary, QWidget* parent = nullptr);

    [[nodiscard]] QLabel& Headline() const { return *headline; }
    [[nodiscard]] QTreeWidget& Results() const { return *results; }

  private:
    QLabel* headline;
    QTreeWidget* results;
};

} // namespace Vantrel::QST
