/*
 * Wraps Nettle's MD5 and RC4 behind spans and erases key material from memory.
 */
#include "pdf/reader/PdfCrypto.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>
#include <string.h>

namespace Vantrel::QST::PdfCrypto {

Md5Digest Md5(std::initializer_list<std::span<const std::uint8_t>> parts) {
    md5_ctx context;
    md5_init(&context);
    for (std::span<const std::uint8_t> part : parts) {
        md5_update(&context, part.size(), part.data());
    }
    Md5Digest digest{};
    md5_digest(&context, digest.size(), digest.data());
    return digest;
}

void Rc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
    // Nettle needs at least one key byte; with an empty key the data stay unchanged.
    if (key.empty() || data.empty()) {
        return;
    }
    arcfour_ctx context;
    // Only the leading ARCFOUR_MAX_KEY_SIZE bytes of a longer key are used.
    arcfour_set_key(&context, key.size() > ARCFOUR_MAX_KEY_SIZE ? ARCFOUR_MAX_KEY_SIZE : key.size(),
                    key.data());
    // RC4 XORs a key stream, so the same call encrypts and decrypts.
    arcfour_crypt(&context, data.size(), data.data(), data.data());
    explicit_bzero(&context, sizeof context);
}

void Wipe(std::span<std::uint8_t> secret) noexcept {
    if (!secret.empty()) {
        explicit_bzero(secret.data(), secret.size());
    }
}

} // namespace Vantrel::QST::PdfCrypto
