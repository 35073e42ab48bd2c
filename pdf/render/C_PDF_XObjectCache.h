#pragma once

#include "pdf/render/KeyedStore.h"
#include "pdf/render/S_PDF_XObject.h"

#include <cstdint>
#include <memory>

namespace Vantrel::Platform::Gfx {
class Bitmap;
}

namespace Vantrel::QST {

class C_PDF_Global_Resources;

// The image and form XObjects of one document. A lookup reads only the record (its dictionary,
// sizes, colour space, masks, a form's box, matrix and resources); Use decodes an image's bytes
// (a plain JPEG is left to the image decoder) or parses a form's content on first use. Decoded
// bytes, bitmaps and operator lists together stay within the byte budget: when a use passes it, the
// least recently used records give theirs back (they are made again on their next use). Owns the
// records; borrows the caches it belongs to. One thread; throws only bad_alloc.
class C_PDF_XObjectCache {
  public:
    C_PDF_XObjectCache(C_PDF_Global_Resources& owner, std::int64_t budgetBytes);

    // The record for a named XObject entry; null (recorded once) when the value is no stream
    // with a Subtype. `lister` is the resources dictionary that names it.
    [[nodiscard]] S_PDF_XObject*
    FindOrLoad(const S_PDF_ResourceKey& key, const S_PDF_Object* value, C_PDF_Resources& lister);

    // Makes the record's bytes (image) or operator list (form) ready and marks it used.
    void Use(S_PDF_XObject& record);

    // Decodes an image's samples through the filter chain, also when its JPEG would be read
    // by the image decoder (for a JPEG that decoder refused). A mask is counted with the image
    // that owns it (`owningImage`).
    void DecodeSamples(S_PDF_XObject& record, S_PDF_XObject* owningImage = nullptr);

    // Stores the bitmap made for a record (replacing one made before), counted in the budget.
    void KeepBitmap(S_PDF_XObject& record,
                    std::unique_ptr<Platform::Gfx::Bitmap> bitmap,
                    std::uint64_t key);

    // A record of the caller's own for an image object, read and decoded now.
    [[nodiscard]] std::unique_ptr<S_PDF_XObject>
    ReadImage(std::int32_t objectNumber, std::int32_t generation, C_PDF_Resources* resources);

    // Gives back the decoded data of the least recently used records until the held bytes are
    // within the budget (`keep` is never dropped); true when something was dropped.
    bool TrimToBudget(const S_PDF_XObject* keep = nullptr);

    [[nodiscard]] std::int64_t HeldBytes() const { return heldBytes; }
    [[nodiscard]] std::size_t Count() const { return records.Items().size(); }

  private:
    void ReadRecord(S_PDF_XObject& record, C_PDF_Resources& lister);
    void ReadImageFields(S_PDF_XObject& record);
    void ReadFormFields(S_PDF_XObject& record);
    void ReadMasks(S_PDF_XObject& record);
    [[nodiscard]] std::unique_ptr<S_PDF_XObject>
    ReadMaskImage(const S_PDF_Object* value, S_PDF_XObject& image, bool stencil);
    void Decode(S_PDF_XObject& record);
    void ReadSamples(S_PDF_XObject& record);
    void ParseForm(S_PDF_XObject& record);
    [[nodiscard]] static std::int64_t SizeOf(const S_PDF_XObject& record);
    void Drop(S_PDF_XObject& record);

    C_PDF_Global_Resources& owner;
    std::int64_t budgetBytes;
    std::int64_t heldBytes = 0;
    std::uint64_t useCounter = 0;
    KeyedStore<S_PDF_XObject> records;
};

} // namespace Vantrel::QST
