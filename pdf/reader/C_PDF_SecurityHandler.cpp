/*
 * Implements the password check and RC4 decryption of the standard PDF security handler, versions
 * 1 and 2 with revisions 2 and 3. Construction reads the Encrypt dictionary, finds a password that
 * fits and then registers the handler with the resolver. Each password attempt derives a candidate
 * file key into fileKey, and the attempt that succeeds is the last one made, so its key stays
 * there for decryption. Objects are then decrypted in place with a key made from the file key and
 * their own number and generation. Passwords and intermediate keys are wiped after use.
 */
#include "pdf/reader/C_PDF_SecurityHandler.h"

#include "common/CheckedMath.h"
#include "common/MessageReporting.h"
#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/C_PDF_ObjectResolver.h"
#include "pdf/reader/C_PDF_Trailer.h"
#include "pdf/reader/PdfCrypto.h"

#include <algorithm>

namespace Vantrel::QST {

namespace {

// Completes short passwords, and is also the known text from which both forms of the user-password
// check start.
constexpr std::array<std::uint8_t, 32> kPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr std::uint32_t kMessageNoId = 7;
constexpr std::uint32_t kSeverityError = 1;
// Mask for the copy permission. P = -4 has this bit set and allows copying; P = -20 has it clear.
constexpr std::int32_t kPermitCopy = 16;
constexpr const char* kUnsupported = "Document Encrypted with Unsupported Encryption Algorithm";

// The password's first 32 bytes completed with the padding string; wiped when it goes away.
struct PaddedPassword {
    std::array<std::uint8_t, 32> bytes{};
    explicit PaddedPassword(std::span<const std::uint8_t> password) {
        // A 5-byte password is followed by the first 27 padding bytes, an empty one becomes the
        // whole padding string, and anything past 32 bytes is ignored.
        const std::size_t taken = std::min<std::size_t>(password.size(), 32);
        std::copy_n(password.begin(), taken, bytes.begin());
        std::copy_n(kPadding.begin(), 32 - taken, bytes.begin() + static_cast<long>(taken));
    }
    ~PaddedPassword() { PdfCrypto::Wipe(bytes); }
    PaddedPassword(const PaddedPassword&) = delete;
    PaddedPassword& operator=(const PaddedPassword&) = delete;
};

// A missing entry and one of the wrong type both give nullopt, so callers treat them alike, with a
// default or an error.
std::optional<std::int64_t> IntegerOf(const S_PDF_Object* node) {
    return node != nullptr && node->Is(PdfType::Number) ? node->GetInteger() : std::nullopt;
}

// Copies the bytes, so the result outlives the resolved dictionary. Missing and non-string values
// come back empty and fail the size checks of the callers.
std::vector<std::uint8_t> StringOf(const S_PDF_Object* node) {
    if (node == nullptr || !node->Is(PdfType::String)) {
        return {};
    }
    const std::span<const std::uint8_t> payload = node->Payload();
    return {payload.begin(), payload.end()};
}

[[noreturn]] void Unsupported(const std::string& detail) {
    throw C_PDF_Exception(C_PDF_Exception::kUnsupportedEncryption,
                          std::string(kUnsupported) + " (" + detail + ")");
}

// The view borrows the string's memory, so the string must outlive it and stay unchanged.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void WipeString(std::string& text) {
    // The bytes are overwritten first, because clear alone would set the length to 0 and leave
    // them in memory.
    PdfCrypto::Wipe({reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
    text.clear();
}

// Passwords are bytes in an 8-bit code page in the file; a UTF-8 password with accented Latin
// letters is tried in that form too. Empty when there is nothing different to try.
std::string Latin1Form(const std::string& utf8) {
    std::string latin1;
    bool changed = false;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<std::uint8_t>(utf8[i]);
        if (c < 0x80) {
            latin1.push_back(static_cast<char>(c));
            continue;
        }
        // Code points up to 0xFF take two bytes in UTF-8 with a lead byte of C2 or C3. Any other
        // lead byte, a cut-off pair or a bad second byte means the text has no such form.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= utf8.size() ||
            (static_cast<std::uint8_t>(utf8[i + 1]) & 0xC0) != 0x80) {
            return {};
        }
        // For C3 A9 the low two bits of C3 give C0 and the low six of A9 give 29, which together
        // make E9. The index moves on to skip the second byte.
        latin1.push_back(
            static_cast<char>(((c & 0x03) << 6) | (static_cast<std::uint8_t>(utf8[++i]) & 0x3F)));
        changed = true;
    }
    return changed ? latin1 : std::string();
}

} // namespace

C_PDF_SecurityHandler::C_PDF_SecurityHandler(C_PDF_ObjectResolver& resolver,
                                             const S_PDF_Object& encryptValue,
                                             const C_PDF_Trailer& trailer,
                                             S_PDF_PasswordOptions& options)
    : resolver(resolver) {
    // Remembered so that DecryptObject can leave this object alone: its strings are stored
    // unencrypted.
    if (encryptValue.Is(PdfType::Reference)) {
        encryptObjectNumber = encryptValue.objectNumber;
    }
    {
        // Resolved while this handler is not yet registered, since O and U are needed as they
        // stand in the file. What is kept is copied into members, so the dictionary can go at the
        // end of the block.
        const std::unique_ptr<S_PDF_Object> encrypt = resolver.Resolve(&encryptValue);
        ReadParameters(*encrypt, trailer);
    }
    Authenticate(options);
    // Comes last because a throwing constructor runs no destructor. Registering earlier would
    // leave the resolver with a dangling pointer after a refused password.
    resolver.SetSecurityHandler(this);
}

C_PDF_SecurityHandler::~C_PDF_SecurityHandler() {
    PdfCrypto::Wipe(fileKey);
    // Clears the registration if it is still this handler's. The resolver must still be alive
    // here; the reader declares the handler after it, so the handler is destroyed first.
    if (resolver.SecurityHandler() == this) {
        resolver.SetSecurityHandler(nullptr);
    }
}

void C_PDF_SecurityHandler::ReadParameters(const S_PDF_Object& encrypt,
                                           const C_PDF_Trailer& trailer) {
    if (!encrypt.Is(PdfType::Dictionary)) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the Encrypt dictionary cannot be read", -1, encryptObjectNumber);
    }
    const S_PDF_Object* filter = encrypt.Lookup("Filter");
    if (filter == nullptr || !filter->IsName("Standard")) {
        Unsupported("not the standard security handler");
    }
    // Clamped, not cut to 32 bits: 2^32 + 2 is no version 2.
    version = Common::ClampNarrow<int>(IntegerOf(encrypt.Lookup("V")).value_or(0));
    if (version != 1 && version != 2) {
        Unsupported(version >= 4 ? "AES crypt filters" : "version " + std::to_string(version));
    }
    revision = Common::ClampNarrow<int>(IntegerOf(encrypt.Lookup("R")).value_or(0));
    if (revision != 2 && revision != 3) {
        Unsupported("revision " + std::to_string(revision));
    }
    // Version 1 means 40 bits whatever Length says; version 2 falls back to 40 when Length is
    // missing. The accepted range gives 5 to 16 whole bytes, which fits an MD5 digest and the
    // 16-byte pass keys below.
    const std::int64_t bits = version == 1 ? 40 : IntegerOf(encrypt.Lookup("Length")).value_or(40);
    if (bits < 40 || bits > 128 || bits % 8 != 0) {
        Unsupported("key length " + std::to_string(bits));
    }
    keyLengthBytes = static_cast<int>(bits / 8);
    owner = StringOf(encrypt.Lookup("O"));
    user = StringOf(encrypt.Lookup("U"));
    const std::optional<std::int64_t> p = IntegerOf(encrypt.Lookup("P"));
    if (owner.size() < 32 || user.size() < 32 || !p) {
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the Encrypt dictionary lacks O, U or P", -1, encryptObjectNumber);
    }
    // Longer strings are cut, since the key derivation and the comparisons work with exactly 32
    // bytes.
    owner.resize(32);
    user.resize(32);
    // Writers store P both signed and as its unsigned 32-bit pattern; only the bits count.
    permissions = static_cast<std::int32_t>(static_cast<std::uint32_t>(*p & 0xFFFFFFFF));
    const S_PDF_Object* id = trailer.ID();
    firstId = id != nullptr && id->Is(PdfType::Array) ? StringOf(id->firstChild.get())
                                                      : std::vector<std::uint8_t>{};
    // The first ID string goes into the key, so without it no password could be checked.
    if (firstId.empty()) {
        Vantrel::Common::ReportMessage(kMessageNoId, kSeverityError);
        throw C_PDF_Exception(C_PDF_Exception::kDamagedDocument,
                              "the document is encrypted but has no ID");
    }
}

void C_PDF_SecurityHandler::Authenticate(S_PDF_PasswordOptions& options) {
    std::string given = options.password;
    std::string latin1 = Latin1Form(given);
    // The caller's copy is wiped before the first attempt, so options holds no password
    // afterwards, whatever the outcome.
    WipeString(options.password);
    // The empty password comes last and is tried as the user's alone. A document that opens
    // without a password therefore stays bound by its permissions, while a given owner password is
    // recognised first.
    const bool accepted = TryGiven(given) || TryGiven(latin1) || TryPassword({}, false);
    WipeString(given);
    WipeString(latin1);
    if (accepted) {
        return;
    }
    if (options.unattendedConversion || options.prompt == nullptr) {
        throw C_PDF_Exception(C_PDF_Exception::kPasswordNotGiven, "the document needs a password");
    }
    // Ends with an accepted password or a cancelled prompt. An empty answer is not tried, as the
    // empty password has already failed, and leads to another prompt.
    for (;;) {
        std::optional<std::string> typed = options.prompt->AskPassword();
        if (!typed) {
            throw C_PDF_Exception(C_PDF_Exception::kPasswordNotGiven, "password entry cancelled");
        }
        std::string typedLatin1 = Latin1Form(*typed);
        const bool ok = TryGiven(*typed) || TryGiven(typedLatin1);
        WipeString(*typed);
        WipeString(typedLatin1);
        if (ok) {
            return;
        }
    }
}

// The owner password first, so that a password that is both is known to be the owner's.
bool C_PDF_SecurityHandler::TryGiven(const std::string& password) {
    return !password.empty() &&
           (TryPassword(AsBytes(password), true) || TryPassword(AsBytes(password), false));
}

bool C_PDF_SecurityHandler::TryPassword(std::span<const std::uint8_t> password, bool asOwner) {
    if (asOwner) {
        // Set by each owner attempt, so a failed one leaves it false before the same text is tried
        // as the user password.
        ownerAuthenticated = CheckOwnerPassword(password);
        return ownerAuthenticated;
    }
    return CheckUserPassword(password);
}

void C_PDF_SecurityHandler::ComputeKey(std::span<const std::uint8_t> password) {
    const PaddedPassword padded(password);
    const std::uint32_t p = static_cast<std::uint32_t>(permissions);
    // The permissions enter the hash low byte first: -4 becomes FC FF FF FF. A changed P thus
    // gives a different key.
    const std::array<std::uint8_t, 4> pBytes = {
        static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 8),
        static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 24)};
    // The order of the four parts is fixed by the format; a different order gives a key that opens
    // nothing.
    PdfCrypto::Md5Digest digest = PdfCrypto::Md5({padded.bytes, owner, pBytes, firstId});
    const std::size_t n = static_cast<std::size_t>(keyLengthBytes);
    if (revision == 3) {
        for (int i = 0; i < 50; ++i) {
            // These rounds hash the first n bytes, unlike CheckOwnerPassword, which feeds back all
            // 16. With a 40-bit key n is 5, so the two must not be merged.
            digest = PdfCrypto::Md5({std::span<const std::uint8_t>(digest.data(), n)});
        }
    }
    std::copy_n(digest.begin(), n, fileKey.begin());
    PdfCrypto::Wipe(digest);
}

// Overwrites fileKey even when the password is wrong, so nothing may be decrypted until an attempt
// has succeeded.
bool C_PDF_SecurityHandler::CheckUserPassword(std::span<const std::uint8_t> password) {
    ComputeKey(password);
    const std::span<const std::uint8_t> key(fileKey.data(),
                                            static_cast<std::size_t>(keyLengthBytes));
    if (revision == 2) {
        // Revision 2 encrypts the padding string once with the file key and must reproduce all 32
        // bytes of U.
        std::array<std::uint8_t, 32> check = kPadding;
        PdfCrypto::Rc4(key, check);
        return std::equal(check.begin(), check.end(), user.begin());
    }
    // Revision 3 encrypts a hash of the padding and the ID, first with the key itself and then 19
    // times with each key byte XORed with the pass number.
    PdfCrypto::Md5Digest check = PdfCrypto::Md5({kPadding, firstId});
    PdfCrypto::Rc4(key, check);
    std::array<std::uint8_t, 16> passKey{};
    for (int pass = 1; pass <= 19; ++pass) {
        for (std::size_t i = 0; i < key.size(); ++i) {
            passKey[i] = static_cast<std::uint8_t>(key[i] ^ pass);
        }
        PdfCrypto::Rc4({passKey.data(), key.size()}, check);
    }
    PdfCrypto::Wipe(passKey);
    // The digest has 16 bytes, so the first half of U is compared; the rest of it carries no check
    // value in revision 3.
    return std::equal(check.begin(), check.end(), user.begin());
}

// The owner password does not give the file key directly. It decrypts O into the padded user
// password, which then goes through the normal user check, and that check also sets fileKey.
bool C_PDF_SecurityHandler::CheckOwnerPassword(std::span<const std::uint8_t> password) {
    PdfCrypto::Md5Digest digest;
    {
        const PaddedPassword padded(password);
        digest = PdfCrypto::Md5({padded.bytes});
    }
    if (revision == 3) {
        for (int i = 0; i < 50; ++i) {
            digest = PdfCrypto::Md5({digest});
        }
    }
    const std::size_t n = static_cast<std::size_t>(keyLengthBytes);
    std::array<std::uint8_t, 32> userPassword{};
    std::copy_n(owner.begin(), 32, userPassword.begin());
    if (revision == 2) {
        PdfCrypto::Rc4({digest.data(), n}, userPassword);
    } else {
        std::array<std::uint8_t, 16> passKey{};
        // The passes run backwards to undo an encryption done with 0 to 19. Pass 0 XORs nothing
        // and so uses the plain key.
        for (int pass = 19; pass >= 0; --pass) {
            for (std::size_t i = 0; i < n; ++i) {
                passKey[i] = static_cast<std::uint8_t>(digest[i] ^ pass);
            }
            PdfCrypto::Rc4({passKey.data(), n}, userPassword);
        }
        PdfCrypto::Wipe(passKey);
    }
    PdfCrypto::Wipe(digest);
    // The recovered value is already 32 bytes long, so padding it again in ComputeKey changes
    // nothing.
    const bool accepted = CheckUserPassword(userPassword);
    PdfCrypto::Wipe(userPassword);
    return accepted;
}

// RC4 is its own inverse: running this twice over the same data encrypts it again, so each string
// or stream must pass through once.
void C_PDF_SecurityHandler::Rc4ForObject(std::span<std::uint8_t> data,
                                         std::int32_t number,
                                         std::int32_t gen) const {
    // Three low bytes of the number and two of the generation, low byte first. Object 300,
    // generation 0 gives 2C 01 00 00 00.
    const std::array<std::uint8_t, 5> salt = {
        static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
        static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(gen),
        static_cast<std::uint8_t>(gen >> 8)};
    const std::size_t n = static_cast<std::size_t>(keyLengthBytes);
    PdfCrypto::Md5Digest objectKey =
        PdfCrypto::Md5({std::span<const std::uint8_t>(fileKey.data(), n), salt});
    // The object key is five bytes longer than the file key, up to the digest's 16: a 5-byte key
    // gives 10, a 16-byte key gives 16.
    PdfCrypto::Rc4({objectKey.data(), std::min<std::size_t>(n + 5, 16)}, data);
    PdfCrypto::Wipe(objectKey);
}

void C_PDF_SecurityHandler::DecryptString(std::span<std::uint8_t> bytes,
                                          std::int32_t objectNumber,
                                          std::int32_t generation) const {
    Rc4ForObject(bytes, objectNumber, generation);
}

void C_PDF_SecurityHandler::DecryptStream(S_PDF_Object& stream) const {
    // Stream data may still lie in the shared, read-only source, so the stream needs bytes of its
    // own before they are changed in place.
    stream.OwnPayload();
    Rc4ForObject(stream.bytes, stream.objectNumber, stream.generation);
}

void C_PDF_SecurityHandler::DecryptObject(S_PDF_Object& object) const {
    if (object.objectNumber == encryptObjectNumber) {
        return;
    }
    const S_PDF_Object* type = object.Lookup("Type");
    // Cross-reference streams are stored unencrypted by the PDF standard; running RC4 over one
    // would garble it.
    if (object.Is(PdfType::Stream) && type != nullptr && type->IsName("XRef")) {
        return;
    }
    // Every string below the object, walked with an explicit stack.
    std::vector<S_PDF_Object*> pending = {&object};
    while (!pending.empty()) {
        S_PDF_Object* node = pending.back();
        pending.pop_back();
        if (node->Is(PdfType::String)) {
            // Nested strings use the number and generation of the outermost object, not of their
            // own node, because the key belongs to the indirect object as a whole.
            Rc4ForObject(node->bytes, object.objectNumber, object.generation);
        }
        for (S_PDF_Object* child = node->firstChild.get(); child; child = child->next.get()) {
            pending.push_back(child);
        }
        for (S_PDF_DictEntry* entry = node->entries.get(); entry; entry = entry->next.get()) {
            if (entry->value) {
                pending.push_back(entry->value.get());
            }
        }
    }
    // The walk above covers the strings in the stream's dictionary; the stream data itself is
    // decrypted here.
    if (object.Is(PdfType::Stream)) {
        DecryptStream(object);
    }
}

void C_PDF_SecurityHandler::CheckConversionAllowed() const {
    // The owner password lifts the restriction whatever the permission bits say.
    if (!ownerAuthenticated && (permissions & kPermitCopy) == 0) {
        throw C_PDF_Exception(C_PDF_Exception::kConversionNotAllowed,
                              "Document Settings Do Not Allow Conversion of Data");
    }
}

} // namespace Vantrel::QST
