#include "pdf/reader/C_PDF_ContentPieces.h"

#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/S_PDF_Object.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// A stream whose one filter is Flate without parameters: inflated as it is read.
bool InflatedAsRead(const S_PDF_Object& stream) {
    const S_PDF_Object* filter = stream.Lookup("Filter");
    // A one-element array means the same as the bare name. Two or more filters stay an array, fail
    // the name test and go through the whole-stream decoder.
    if (filter != nullptr && filter->Is(PdfType::Array) && filter->ChildCount() == 1) {
        filter = filter->firstChild.get();
    }
    const bool flate = filter != nullptr && (filter->IsName("FlateDecode") || filter->IsName("Fl"));
    return flate && stream.Lookup("DecodeParms") == nullptr &&
           stream.Lookup("DecodeParams") == nullptr;
}

// A stream that names no filter: its data is its content.
bool Unfiltered(const S_PDF_Object& stream) {
    const S_PDF_Object* filter = stream.Lookup("Filter");
    return filter == nullptr || filter->Is(PdfType::Null) ||
           (filter->Is(PdfType::Array) && filter->firstChild == nullptr);
}

} // namespace

C_PDF_ContentPieces::C_PDF_ContentPieces(const S_PDF_Object* contentsValue,
                                         C_PDF_ObjectResolver& resolver,
                                         std::int64_t maxBytes)
    : resolver(resolver), maxBytes(std::max<std::int64_t>(maxBytes, 0)) {
    if (contentsValue == nullptr) {
        return;
    }
    std::unique_ptr<S_PDF_Object> resolved = resolver.Resolve(contentsValue);
    if (resolved->Is(PdfType::Stream)) {
        parts.push_back(std::move(resolved));
        return;
    }
    if (!resolved->Is(PdfType::Array)) {
        return;
    }
    // Elements that resolve to something other than a stream are kept too; StartPart turns each
    // into a space.
    for (const S_PDF_Object* part = resolved->firstChild.get(); part != nullptr;
         part = part->next.get()) {
        parts.push_back(resolver.Resolve(part));
    }
}

C_PDF_ContentPieces::~C_PDF_ContentPieces() = default;

std::size_t C_PDF_ContentPieces::StoredBytes() const {
    std::size_t bytes = 0;
    for (const auto& part : parts) {
        bytes += part->Is(PdfType::Stream) ? part->Payload().size() : 0;
    }
    return bytes;
}

bool C_PDF_ContentPieces::Take(std::vector<std::uint8_t>& out,
                               std::span<const std::uint8_t> bytes) {
    // Spaces are counted without passing through here, so given can exceed maxBytes; clamping at
    // zero keeps the cast from wrapping to a huge size. With maxBytes 8 and given 6, five more
    // bytes find room for 2, so two are appended and cut is set.
    const auto room = static_cast<std::size_t>(std::max<std::int64_t>(maxBytes - given, 0));
    const std::size_t taken = std::min(room, bytes.size());
    out.insert(out.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
    given += static_cast<std::int64_t>(taken);
    if (taken < bytes.size() && !cut) {
        // Many parts of one page could together pass what one stream may hold; the rest is
        // dropped like a stream that fails to decode.
        cut = true;
        resolver.Warnings().Add("page contents exceed the decoded-size limit and are cut");
    }
    return taken == bytes.size();
}

// A part starts with the space that joins it to the one before; a part that cannot be decoded
// is a space.
bool C_PDF_ContentPieces::StartPart(std::vector<std::uint8_t>& out) {
    const S_PDF_Object& part = *parts[nextPart];
    const bool first = nextPart == 0;
    ++nextPart;
    if (!first) {
        out.push_back(' ');
        ++given;
    }
    if (part.Is(PdfType::Stream) && InflatedAsRead(part)) {
        inflater.emplace(part.Payload());
        return true;
    }
    if (part.Is(PdfType::Stream) && Unfiltered(part)) {
        plain = part.Payload();
        return true;
    }
    std::optional<std::vector<std::uint8_t>> decoded;
    if (part.Is(PdfType::Stream)) {
        decoded = resolver.DecodeStream(part);
    }
    if (!decoded) {
        out.push_back(' ');
        ++given;
        return true;
    }
    (void)Take(out, *decoded);
    return true;
}

bool C_PDF_ContentPieces::Next(std::vector<std::uint8_t>& out) {
    const std::size_t start = out.size();
    // Empty parts append nothing, so the loop goes on until some bytes arrive, the limit cuts, or
    // the parts run out.
    while (out.size() == start && !cut) {
        if (!plain.empty()) {
            // plain views a payload owned by parts, so advancing it copies nothing, and that part
            // must stay alive while it is read.
            const std::span<const std::uint8_t> piece =
                plain.first(std::min(kPieceBytes, plain.size()));
            plain = plain.subspan(piece.size());
            (void)Take(out, piece);
            continue;
        }
        if (inflater) {
            scratch.clear();
            if (inflater->Inflate(scratch, kPieceBytes)) {
                (void)Take(out, scratch);
                continue;
            }
            // Pieces inflated before the failure have already been handed out, so the space
            // follows them rather than replacing them.
            if (inflater->Status() == DecodeStatus::Failed) {
                out.push_back(' ');
                ++given;
            }
            inflater.reset();
            continue;
        }
        if (nextPart >= parts.size() || !StartPart(out)) {
            break;
        }
    }
    return out.size() > start;
}

} // namespace Vantrel::QST
