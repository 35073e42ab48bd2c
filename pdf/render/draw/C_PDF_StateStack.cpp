/*
 * Keeps each restore matched to its own save by counting the saves it refuses and using up that
 * count before any stored record is taken.
 */
#include "pdf/render/draw/C_PDF_StateStack.h"

namespace Vantrel::QST {

bool C_PDF_StateStack::Push(std::unique_ptr<S_PDF_GraphicsState> record) {
    if (records.size() >= kMaxDepth || unsaved > 0) {
        ++unsaved;
        return false;
    }
    records.push_back(std::move(record));
    return true;
}

std::unique_ptr<S_PDF_GraphicsState> C_PDF_StateStack::Pop() {
    // Refused saves are newer than every stored record, so their restores arrive first.
    if (unsaved > 0) {
        --unsaved;
        return nullptr;
    }
    if (records.size() <= floor) {
        return nullptr;
    }
    auto record = std::move(records.back());
    records.pop_back();
    return record;
}

std::size_t C_PDF_StateStack::RaiseFloor() {
    const std::size_t previous = floor;
    floor = records.size();
    return previous;
}

void C_PDF_StateStack::Clear() {
    records.clear();
    unsaved = 0;
    floor = 0;
}

} // namespace Vantrel::QST
