#pragma once

#include "pdf/render/fonts/S_FreeTypeLibrary.h"
#include "sources/xps/S_XPS_Font.h"
#include "sources/xps/S_XPS_Limits.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Vantrel::QST {

class C_XPS_Package;

// The fonts of one XPS document, each font part read and opened once (by exact part name) in
// the document's own FreeType library, kept until Clear or the cache goes. Borrows the limits.
// One thread.
class C_XPS_FontCache {
  public:
    explicit C_XPS_FontCache(const S_XPS_Limits& limits);
    ~C_XPS_FontCache();
    C_XPS_FontCache(const C_XPS_FontCache&) = delete;
    C_XPS_FontCache& operator=(const C_XPS_FontCache&) = delete;

    // The font of the part, read, de-obfuscated when FreeType does not know its plain bytes,
    // and opened on first use. Throws C_XPS_Exception when the part cannot be read, no face
    // opens from it, or the document already holds the most fonts the limits allow.
    [[nodiscard]] S_XPS_Font& Load(const C_XPS_Package& package, const std::string& partName);
    void Clear() { fonts.clear(); }
    [[nodiscard]] std::size_t Count() const { return fonts.size(); }

  private:
    const S_XPS_Limits& limits;
    std::shared_ptr<S_FreeTypeLibrary> library;
    std::unordered_map<std::string, std::unique_ptr<S_XPS_Font>> fonts;
};

} // namespace Vantrel::QST
