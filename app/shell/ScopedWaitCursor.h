#pragma once

#include <QApplication>

namespace Vantrel::QST {

// The wait cursor for the length of a scope (also when it ends by an exception).
class ScopedWaitCursor {
  public:
    ScopedWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~ScopedWaitCursor() { QApplication::restoreOverrideCursor(); }
    ScopedWaitCursor(const ScopedWaitCursor&) = delete;
    ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;
};

} // namespace Vantrel::QST
