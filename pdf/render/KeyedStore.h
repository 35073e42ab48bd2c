#pragma once

#include "pdf/reader/S_PDF_ResourceKey.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Vantrel::QST {

// One cache list of the document: records in the order they were read, found by their key.
// Owns the records; pointers to them stay valid until Clear. One thread.
template <typename T> class KeyedStore {
  public:
    [[nodiscard]] T* Find(const S_PDF_ResourceKey& key) const {
        const auto found = byKey.find(key);
        return found == byKey.end() ? nullptr : found->second;
    }

    T* Add(const S_PDF_ResourceKey& key, std::unique_ptr<T> record) {
        T* raw = record.get();
        items.push_back(std::move(record));
        byKey[key] = raw;
        return raw;
    }

    void Clear() {
        byKey.clear();
        items.clear();
    }

    [[nodiscard]] const std::vector<std::unique_ptr<T>>& Items() const { return items; }

  private:
    std::unordered_map<S_PDF_ResourceKey, T*, S_PDF_ResourceKeyHash> byKey;
    std::vector<std::unique_ptr<T>> items;
};

} // namespace Vantrel::QST
