#include "pdf/render/C_PDF_XObjectCache.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/render/C_PDF_ContentParser.h"
#include "pdf/render/C_PDF_Global_Resources.h"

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
    if (!number->Is(PdfType::Number) || !integer || *integer < 0 || *integer > 0x7fffffff) {
        return 1;
    }
    return static_cast<std::int32_t>(*integer);
}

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

C_PDF_XObjectCache::C_PDF_XObjectCache(C_PDF_Global_Resources& owner, std::int64_t budgetBytes)
    : owner(owner), budgetBytes(budgetBytes) {}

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
    if (!record->dictionary->Is(PdfType::Stream) || subtype == nullptr) {
        owner.Resolver().Warnings().Add("XObject " + std::to_string(key.objectNumber) +
                                        " is no stream with a Subtype and is skipped");
        return nullptr;
    }
    // Filed before its own resources are read, so a form that names itself finds this record.
    S_PDF_XObject* raw = records.Add(key, std::move(record));
    ReadRecord(*raw, lister);
    return raw;
}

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

void C_PDF_XObjectCache::ReadImageFields(S_PDF_XObject& record) {
    C_PDF_ObjectResolver& resolver = owner.Resolver();
    const S_PDF_Object& dictionary = *record.dictionary;
    record.width = ReadDimension(resolver, dictionary.Lookup("Width"));
    record.height = ReadDimension(resolver, dictionary.Lookup("Height"));
    if (const S_PDF_Object* decode = dictionary.Lookup("Decode")) {
        const std::unique_ptr<S_PDF_Object> array = resolver.Resolve(decode);
        if (array->Is(PdfType::Array) && array->firstChild != nullptr) {
            const std::string_view first = array->firstChild->Text();
            record.decodeInverted = !first.empty() && first.front() == '1' ? 1 : 0;
        }
    }
    const S_PDF_Object* mask = dictionary.Lookup("ImageMask");
    if (mask != nullptr && mask->Text() == "true") {
        record.bitsPerComponent = 1;
        record.imageMask = 1;
        record.colorSpace = &owner.DeviceEntry(IPDF_ResourceCaches::DeviceSpace::Gray);
        return;
    }
    if (const S_PDF_Object* bits = dictionary.Lookup("BitsPerComponent")) {
        record.bitsPerComponent = ReadDimension(resolver, bits);
    }
    const std::string place = "X" + std::to_string(record.objectNumber) + "." +
                              std::to_string(record.generation) + "/ColorSpace";
    record.colorSpace =
        owner.FindImageColorSpace(dictionary.Lookup("ColorSpace"), record.resources, place);
}

void C_PDF_XObjectCache::ReadFormFields(S_PDF_XObject& record) {
    C_PDF_ObjectResolver& resolver = owner.Resolver();
    const S_PDF_Object& dictionary = *record.dictionary;
    if (dictionary.Lookup("Ref") != nullptr && dictionary.Lookup("Metadata") != nullptr &&
        dictionary.Lookup("PieceInfo") != nullptr) {
        // The product stopped here; the form's own content draws well enough.
        resolver.Warnings().Add("a form XObject with Ref, Metadata and PieceInfo is drawn from "
                                "its own content");
    }
    if (const S_PDF_Object* resources = dictionary.Lookup("Resources")) {
        const std::string place =
            "X" + std::to_string(record.objectNumber) + "." + std::to_string(record.generation);
        record.ownedResources =
            std::make_unique<C_PDF_Resources>(resources, resolver, &owner, place);
        record.resources = record.ownedResources.get();
    }
    ReadNumbers(resolver, dictionary.Lookup("BBox"), record.bbox);
    ReadNumbers(resolver, dictionary.Lookup("Matrix"), record.matrix);
}

void C_PDF_XObjectCache::Use(S_PDF_XObject& record) {
    record.lastUse = ++useCounter;
    if (record.kind == S_PDF_XObject::Kind::Image && record.length < 0) {
        Decode(record);
    } else if (record.kind == S_PDF_XObject::Kind::Form && !record.operatorsParsed) {
        ParseForm(record);
    } else {
        return;
    }
    heldBytes += SizeOf(record);
    (void)TrimToBudget(&record);
}

void C_PDF_XObjectCache::Decode(S_PDF_XObject& record) {
    std::optional<std::vector<std::uint8_t>> decoded =
        owner.Resolver().DecodeStream(*record.dictionary);
    record.decoded = decoded ? std::move(*decoded) : std::vector<std::uint8_t>{};
    record.length = static_cast<std::int64_t>(record.decoded.size());
}

void C_PDF_XObjectCache::ParseForm(S_PDF_XObject& record) {
    Decode(record);
    const std::string place =
        "X" + std::to_string(record.objectNumber) + "." + std::to_string(record.generation);
    C_PDF_ContentParser parser(owner.Document().Limits(), &owner.Resolver(), &owner,
                               record.resources, place);
    record.operators = parser.Parse(record.decoded);
    record.operatorsParsed = true;
    // The operator list is what the drawing uses; the bytes would only double the footprint.
    record.decoded = {};
    record.length = -1;
}

std::int64_t C_PDF_XObjectCache::SizeOf(const S_PDF_XObject& record) {
    return static_cast<std::int64_t>(record.decoded.size() +
                                     record.operators.size() * sizeof(S_PDF_Operator));
}

void C_PDF_XObjectCache::Drop(S_PDF_XObject& record) {
    heldBytes -= SizeOf(record);
    record.decoded = {};
    record.length = -1;
    std::vector<S_PDF_Operator>().swap(record.operators);
    record.operatorsParsed = false;
}

bool C_PDF_XObjectCache::TrimToBudget(const S_PDF_XObject* keep) {
    if (heldBytes <= budgetBytes) {
        return false;
    }
    std::vector<S_PDF_XObject*> held;
    for (const auto& record : records.Items()) {
        if (record.get() != keep && SizeOf(*record) > 0) {
            held.push_back(record.get());
        }
    }
    std::sort(held.begin(), held.end(), [](const S_PDF_XObject* a, const S_PDF_XObject* b) {
        return a->lastUse < b->lastUse;
    });
    bool dropped = false;
    for (S_PDF_XObject* record : held) {
        if (heldBytes <= budgetBytes) {
            break;
        }
        Drop(*record);
        dropped = true;
    }
    return dropped;
}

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
