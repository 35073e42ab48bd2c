#pragma once

#include "writers/run/ConversionScope.h"

#include <optional>

class QWidget;

namespace Vantrel::QST {

enum class ConvertScope { CurrentDocument = 0, AllDocuments = 1 };

// Asks, when several documents are open, whether a conversion of the kind takes the active
// document or every open one ("Convert Current Document" is the default button); nullopt when
// the user closed the prompt. Modal, through the program's modal runs.
[[nodiscard]] std::optional<ConvertScope> AskCurrentOrAll(QWidget* parent, OutputKind kind);

} // namespace Vantrel::QST
