/*
 * Reads image and form XObjects into records and makes their costly data only when a record is
 * used. FindOrLoad files a record and fills in its fields; Use later decodes the image or parses
 * the form, adds the result to heldBytes and trims other records to the budget. Code that changes
 * the data of a filed record must adjust heldBytes by the same SizeOf measure, or trimming works
 * from a wrong total. Masks are not filed: they belong to their image and are decoded, counted and
 * dropped with it. ReadImage stays outside the store and the budget.
 */
#include "pdf/render/C_PDF_XObjectCache.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_ResourceKey.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Global_Resources.h"
#include "platform/gfx/Bitmap.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Width and Height: a number, or a reference to one; anything else (a string) gives 1.
std::int32_t ReadDimension(C_PDF_ObjectResolver& resolver, const S_PDF_Object* value) {
    if (value == nullptr) {
        return 1;
    }
    const std::unique_ptr<S_PDF_Object> number = resolver.Resolve(value);
    const std::optional<std::int64_t> integer = number->GetInteger();
    // Zero passes, while a negative number or one above 0x7fffffff gives 1, so the cast below
    // always fits. BitsPerComponent is read by the same rule.
    if (!number->Is(PdfType::Number) || !integer || *integer < 0 || *integer > 0x7fffffff) {
        return 1;
    }
    return static_cast<std::int32_t>(*integer);
}

// Stops after 64 entries, which is a minimum and maximum for each of 32 components, so an
// oversized array cannot make the list grow without limit.
std::vector<double> ReadNumberList(const S_PDF_Object& array) {
    std::vector<double> numbers;
    for (const S_PDF_Object* element = array.firstChild.get();
         element != nullptr && numbers.size() < 2 * 32; element = element->next.get()) {
        numbers.push_back(element->GetNumber());
    }
    return numbers;
}

std::vector<std::int32_t> ReadIntegerList(const S_PDF_Object& array) {
    std::vector<std::int32_t> numbers;
    for (const S_PDF_Object* element = array.firstChild.get();
         element != nullptr && numbers.size() < 2 * 32; element = element->next.get()) {
        numbers.push_back(
            static_cast<std::int32_t>(std::clamp(element->GetNumber(), -1.0, 65536.0)));
    }
    return numbers;
}

// A stream whose only filter is DCTDecode, without a ColorTransform override (the JPEG's own
// markers then decide its colour transform, as the image decoder does).
bool IsPlainJpeg(const S_PDF_Object& dictionary) {
    const S_PDF_Object* filter = dictionary.Lookup("Filter");
    // An array of one filter means the same as the bare name. Two or more filters leave the array
    // in place, which matches no name, so such a stream goes through the filter chain.
    if (filter != nullptr && filter->Is(PdfType::Array) && filter->ChildCount() == 1) {
        filter = filter->firstChild.get();
    }
    if (filter == nullptr || !(filter->IsName("DCTDecode") || filter->IsName("DCT"))) {
        return false;
    }
    const S_PDF_Object* parms = dictionary.Lookup("DecodeParms");
    // An array of parameters answers false as well, and the image is then decoded through the
    // filter chain.
    return parms == nullptr || parms->Is(PdfType::Null) ||
           (parms->Is(PdfType::Dictionary) && parms->Lookup("ColorTransform") == nullptr);
}

// Replaces the whole array or nothing. The numbers are gathered in a local copy, so a BBox of
// three entries leaves the caller's default untouched, while a longer array gives its first N.
template <std::size_t N>
void ReadNumbers(C_PDF_ObjectResolver& resolver,
                 const S_PDF_Object* value,
                 std::array<double, N>& into) {
    if (value == nullptr) {
        return;
    }
    const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(value);
    std::array<double, N> read{};
    std::size_t count = 0;
    for (const S_PDF_Object* element = array->Is(PdfType::Array) ? array->firstChild.get()
                                                                 : nullptr;
         element != nullptr && count < N; element = element->next.get()) {
        read[count++] = element->GetNumber();
    }
    if (count == N) {
        into = read;
    }
}

} // namespace

// With a budget of 0 the record in use still keeps its data, because the trim after a use spares
// it; the data of the others is dropped.
C_PDF_XObjectCache::C_PDF_XObjectCache(C_PDF_Global_Resources& owner, std::int64_t budgetBytes)
    : owner(owner), budgetBytes(budgetBytes) {}

// On a hit `value` and `lister` are not looked at, so the record stays tied to the dictionary that
// listed it first. It holds a plain pointer to that lister, which must therefore live as long as
// the record is read.
S_PDF_XObject* C_PDF_XObjectCache::FindOrLoad(const S_PDF_ResourceKey& key,
                                              const S_PDF_Object* value,
                                              C_PDF_Resources& lister) {
    if (S_PDF_XObject* found = records.Find(key)) {
        return found;
    }
    auto record = std::make_unique<S_PDF_XObject>();
    record->objectNumber = key.objectNumber;
    record->generation = key.generation;
    record->dictionary = owner.Resolver().Resolve(value);
    const S_PDF_Object* subtype = record->dictionary->Lookup("Subtype");
    // A rejected value is not filed, so a later call with the same key resolves it again.
    if (!record->dictionary->Is(PdfType::Stream) || subtype == nullptr) {
        owner.Resolver().Warnings().Add("XObject " + std::to_string(key.objectNumber) +
                                        " is no stream with a Subtype and is skipped");
        return nullptr;
    }
    // Filed before its own resources are read, so a form that names itself finds this record.
    S_PDF_XObject* raw = records.Add(key, std::move(record));
    // Reading a form's resources can lead back into FindOrLoad and add further records. `raw`
    // stays valid meanwhile, as the store holds its records by pointer.
    ReadRecord(*raw, lister);
    return raw;
}

// The lister is set first because an image looks up a named colour space in it; a form with its
// own Resources replaces it later. A Subtype other than Image and Form gets no fields read.
void C_PDF_XObjectCache::ReadRecord(S_PDF_XObject& record, C_PDF_Resources& lister) {
    record.resources = &lister;
    const S_PDF_Object* subtype = record.dictionary->Lookup("Subtype");
    if (subtype->IsName("Image")) {
        record.kind = S_PDF_XObject::Kind::Image;
        ReadImageFields(record);
    } else if (subtype->IsName("Form")) {
        record.kind = S_PDF_XObject::Kind::Form;
        ReadFormFields(record);
    }
}

// Shared by filed images, masks and ReadImage. The dictionary, the resources and, for a mask,
// maskLevel must be set before the call.
void C_PDF_XObjectCache::ReadImageFields(S_PDF_XObject& record) {
    C_PDF_ObjectResolver& resolver = owner.Resolver();
    const S_PDF_Object& dictionary = *record.dictionary;
    record.width = ReadDimension(resolver, dictionary.Lookup("Width"));
    record.height = ReadDimension(resolver, dictionary.Lookup("Height"));
    if (const S_PDF_Object* decode = dictionary.Lookup("Decode")) {
        const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(decode);
        if (array->Is(PdfType::Array) && array->firstChild != nullptr) {
            const std::string_view first = array->firstChild->Text();
            // Only the first character of the first entry decides: [1 0] counts as inverted, [0 1]
            // does not.
            record.decodeInverted = !first.empty() && first.front() == '1' ? 1 : 0;
            record.decode = ReadNumberList(*array);
        }
    }
    const S_PDF_Object* interpolate = dictionary.Lookup("Interpolate");
    record.interpolate = interpolate != nullptr && interpolate->Text() == "true" ? 1 : 0;
    const S_PDF_Object* mask = dictionary.Lookup("ImageMask");
    // A stencil mask has one bit per sample and no colours of its own, so the return skips its
    // BitsPerComponent, ColorSpace and masks. Decode is read above because it applies to stencils
    // too.
    if (mask != nullptr && mask->Text() == "true") {
        record.bitsPerComponent = 1;
        record.imageMask = 1;
        record.colorSpace = &owner.DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray);
        return;
    }
    if (const S_PDF_Object* bits = dictionary.Lookup("BitsPerComponent")) {
        record.bitsPerComponent = ReadDimension(resolver, bits);
    }
    const std::string place =
        ObjectPlace('X', record.objectNumber, record.generation) + "/ColorSpace";
    record.colorSpace =
        owner.FindImageColorSpace(dictionary.Lookup("ColorSpace"), record.resources, place);
    ReadMasks(record);
}

void C_PDF_XObjectCache::ReadMasks(S_PDF_XObject& record) {
    C_PDF_ObjectResolver& resolver = owner.Resolver();
    const S_PDF_Object& dictionary = *record.dictionary;
    // Masks are read one level deep: a mask's own masks are not followed, so a mask naming its
    // image (or itself) makes no cycle.
    if (record.maskLevel != 0) {
        return;
    }
    if (const S_PDF_Object* smask = dictionary.Lookup("SMask")) {
        record.softMask = ReadMaskImage(smask, record, false);
    }
    const S_PDF_Object* mask = dictionary.Lookup("Mask");
    // A soft mask takes precedence over Mask. If SMask is there but could not be read, softMask is
    // null and Mask still gets its turn.
    if (mask == nullptr || record.softMask) {
        return;
    }
    // A reference has to be resolved first to tell a colour key array from a mask stream.
    // ReadMaskImage then gets the reference, not the target, so that it can record the mask's
    // object number.
    if (mask->Is(PdfType::Reference)) {
        const std::unique_ptr<S_PDF_Object> target = resolver.Resolve(mask);
        if (target->Is(PdfType::Array)) {
            record.colourKey = ReadIntegerList(*target);
        } else if (target->Is(PdfType::Stream)) {
            record.stencilMask = ReadMaskImage(mask, record, true);
        }
    } else if (mask->Is(PdfType::Array)) {
        record.colourKey = ReadIntegerList(*mask);
    }
}

// Makes a record that the image owns, so two images naming one mask object each hold a copy. Null
// means that the value is no stream, or that a Mask stream is not marked as an image mask.
std::unique_ptr<S_PDF_XObject>
C_PDF_XObjectCache::ReadMaskImage(const S_PDF_Object* value, S_PDF_XObject& image, bool stencil) {
    auto mask = std::make_unique<S_PDF_XObject>();
    mask->dictionary = owner.Resolver().Resolve(value);
    mask->objectNumber = value->Is(PdfType::Reference) ? mask->dictionary->objectNumber : -1;
    mask->generation = value->Is(PdfType::Reference) ? mask->dictionary->generation : -1;
    if (!mask->dictionary->Is(PdfType::Stream)) {
        return nullptr;
    }
    mask->kind = S_PDF_XObject::Kind::Image;
    mask->resources = image.resources;
    // Must be set before ReadImageFields, which ends in ReadMasks; the level is what stops that
    // from following the masks of this mask.
    mask->maskLevel = 1;
    ReadImageFields(*mask);
    if (stencil && mask->imageMask == 0) {
        return nullptr; // a Mask stream must be an image mask
    }
    if (!stencil) {
        // A soft mask is gray whatever it says, and not a stencil.
        mask->imageMask = 0;
        mask->colorSpace = &owner.DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray);
    }
    return mask;
}

void C_PDF_XObjectCache::ReadFormFields(S_PDF_XObject& record) {
    C_PDF_ObjectResolver& resolver = owner.Resolver();
    const S_PDF_Object& dictionary = *record.dictionary;
    if (dictionary.Lookup("Ref") != nullptr && dictionary.Lookup("Metadata") != nullptr &&
        dictionary.Lookup("PieceInfo") != nullptr) {
        // A reference XObject names a page of another file, which is not read; the form's own
        // content (its stand-in) draws well enough.
        resolver.Warnings().Add("a form XObject with Ref, Metadata and PieceInfo is drawn from "
                                "its own content");
    }
    // A form without Resources goes on using those of its lister. While its own are being built, a
    // filed record can already be found by its key, but its box and matrix still have their
    // defaults.
    if (const S_PDF_Object* resources = dictionary.Lookup("Resources")) {
        const std::string place = ObjectPlace('X', record.objectNumber, record.generation);
        record.ownedResources =
            std::make_unique<C_PDF_Resources>(resources, resolver, &owner, place);
        record.resources = record.ownedResources.get();
    }
    ReadNumbers(resolver, dictionary.Lookup("BBox"), record.bbox);
    ReadNumbers(resolver, dictionary.Lookup("Matrix"), record.matrix);
}

// The data made here is sure to stay only until another record is used or stored to, since that
// may trim this one. Callers should call this before each use of the data; on a ready record it
// only renews lastUse.
void C_PDF_XObjectCache::Use(S_PDF_XObject& record) {
    record.lastUse = ++useCounter;
    // A negative length means not decoded. An image that decodes to nothing has length 0, so it is
    // not tried again on each use.
    if (record.kind == S_PDF_XObject::Kind::Image && record.length < 0) {
        Decode(record);
    } else if (record.kind == S_PDF_XObject::Kind::Form && !record.operatorsParsed) {
        ParseForm(record);
    } else {
        return;
    }
    // The size is known only after decoding and includes the masks. The trim spares this record,
    // so a single one larger than the budget remains usable and heldBytes then stays above the
    // budget.
    heldBytes += SizeOf(record);
    (void)TrimToBudget(&record);
}

void C_PDF_XObjectCache::Decode(S_PDF_XObject& record) {
    if (record.kind == S_PDF_XObject::Kind::Image && IsPlainJpeg(*record.dictionary)) {
        // The image decoder reads the stored JPEG itself (scaled when it is drawn small).
        record.encoding = S_PDF_XObject::Encoding::Jpeg;
        // The length marks the record as ready although `decoded` is empty. SizeOf counts only
        // `decoded`, so the stored JPEG adds nothing to the budget.
        record.decoded = {};
        record.length = static_cast<std::int64_t>(record.dictionary->Payload().size());
    } else {
        ReadSamples(record);
    }
    // Masks are decoded along with their image, so a later use of the image finds them ready. They
    // go through Decode and not Use, which would count them a second time.
    for (S_PDF_XObject* mask : {record.softMask.get(), record.stencilMask.get()}) {
        if (mask != nullptr && mask->length < 0) {
            Decode(*mask);
        }
    }
}

void C_PDF_XObjectCache::ReadSamples(S_PDF_XObject& record) {
    std::optional<std::vector<std::uint8_t>> decoded =
        owner.Resolver().DecodeStream(*record.dictionary);
    record.encoding = S_PDF_XObject::Encoding::Samples;
    // A failed decode leaves an empty buffer of length 0, which counts as ready.
    record.decoded = decoded ? std::move(*decoded) : std::vector<std::uint8_t>{};
    record.length = static_cast<std::int64_t>(record.decoded.size());
}

// The size is taken from the owning image before and after, because a mask is counted only through
// it. If the image held 100 bytes and its mask grows from 0 to 50, 50 are added. The trim then
// spares the owner, and with it the mask.
void C_PDF_XObjectCache::DecodeSamples(S_PDF_XObject& record, S_PDF_XObject* owningImage) {
    S_PDF_XObject& counted = owningImage != nullptr ? *owningImage : record;
    const std::int64_t before = SizeOf(counted);
    ReadSamples(record);
    heldBytes += SizeOf(counted) - before;
    (void)TrimToBudget(&counted);
}

void C_PDF_XObjectCache::KeepBitmap(S_PDF_XObject& record,
                                    std::unique_ptr<Platform::Gfx::Bitmap> bitmap,
                                    std::uint64_t key) {
    // Taking the difference keeps a replaced bitmap from being counted twice: 400 bytes giving way
    // to 100 lower the total by 300. This does not renew lastUse.
    const std::int64_t before = SizeOf(record);
    record.bitmap = std::move(bitmap);
    record.bitmapKey = key;
    heldBytes += SizeOf(record) - before;
    (void)TrimToBudget(&record);
}

// Decodes the content, parses it with the form's own resources or else its lister's, and keeps
// only the operators.
void C_PDF_XObjectCache::ParseForm(S_PDF_XObject& record) {
    Decode(record);
    const std::string place = ObjectPlace('X', record.objectNumber, record.generation);
    C_PDF_ContentParser parser(owner.Document().Limits(), &owner.Resolver(), &owner,
                               record.resources, place);
    record.operators = parser.Parse(record.decoded);
    record.operatorsParsed = true;
    // The operator list is what the drawing uses; the bytes would only double the footprint.
    record.decoded = {};
    // For a form, operatorsParsed and not the length tells Use that the work is done, so a form
    // with empty content is not parsed again either.
    record.length = -1;
}

// Operators count by their own size only, without memory they hold elsewhere. An image with 8
// decoded bytes and a mask with 4 gives 12.
std::int64_t C_PDF_XObjectCache::SizeOf(const S_PDF_XObject& record) {
    std::size_t bytes = record.decoded.size() + record.operators.size() * sizeof(S_PDF_Operator);
    if (record.bitmap != nullptr) {
        bytes += record.bitmap->Pixels().size() * sizeof(Platform::Gfx::Argb);
    }
    for (const S_PDF_XObject* mask : {record.softMask.get(), record.stencilMask.get()}) {
        bytes += mask != nullptr ? mask->decoded.size() : 0;
    }
    return static_cast<std::int64_t>(bytes);
}

void C_PDF_XObjectCache::Drop(S_PDF_XObject& record) {
    // Must come first, since SizeOf gives nothing once the data is cleared. The record and its
    // fields stay, so pointers to it remain valid and the next Use makes the data again.
    heldBytes -= SizeOf(record);
    record.decoded = {};
    record.length = -1;
    record.encoding = S_PDF_XObject::Encoding::Samples;
    record.bitmap.reset();
    record.bitmapKey = 0;
    for (S_PDF_XObject* mask : {record.softMask.get(), record.stencilMask.get()}) {
        if (mask != nullptr) {
            mask->decoded = {};
            mask->length = -1;
            mask->encoding = S_PDF_XObject::Encoding::Samples;
        }
    }
    // Swapping with an empty vector gives the memory back; clear would keep the capacity.
    std::vector<S_PDF_Operator>().swap(record.operators);
    record.operatorsParsed = false;
}

bool C_PDF_XObjectCache::TrimToBudget(const S_PDF_XObject* keep) {
    // Holding exactly the budget is within it.
    if (heldBytes <= budgetBytes) {
        return false;
    }
    std::vector<S_PDF_XObject*> held;
    for (const auto& record : records.Items()) {
        // Records without data are left out, as dropping them would free nothing.
        if (record.get() != keep && SizeOf(*record) > 0) {
            held.push_back(record.get());
        }
    }
    std::sort(held.begin(), held.end(), [](const S_PDF_XObject* a, const S_PDF_XObject* b) {
        return a->lastUse < b->lastUse;
    });
    bool dropped = false;
    // Goes from the oldest use to the newest and stops as soon as the total fits. With a budget of
    // 20 and three records of 8 bytes, the total of 24 costs only the oldest one and ends at 16.
    for (S_PDF_XObject* record : held) {
        if (heldBytes <= budgetBytes) {
            break;
        }
        Drop(*record);
        dropped = true;
    }
    return dropped;
}

// The record is neither filed nor counted, so trimming cannot take its data from the caller. A
// plain JPEG comes back with the encoding Jpeg and an empty `decoded`.
std::unique_ptr<S_PDF_XObject> C_PDF_XObjectCache::ReadImage(std::int32_t objectNumber,
                                                             std::int32_t generation,
                                                             C_PDF_Resources* resources) {
    auto record = std::make_unique<S_PDF_XObject>();
    record->objectNumber = objectNumber;
    record->generation = generation;
    record->dictionary = owner.Resolver().FetchObject(objectNumber, generation);
    const S_PDF_Object* subtype = record->dictionary->Lookup("Subtype");
    if (!record->dictionary->Is(PdfType::Stream) || subtype == nullptr ||
        !subtype->IsName("Image")) {
        return nullptr;
    }
    record->kind = S_PDF_XObject::Kind::Image;
    record->resources = resources;
    ReadImageFields(*record);
    Decode(*record);
    return record;
}

} // namespace Vantrel::QST
