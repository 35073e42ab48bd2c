#pragma once

#include "pdf/reader/IPasswordPrompt.h"
#include "pdf/reader/S_PDF_Object.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vantrel::QST {

class C_PDF_ObjectResolver;
class C_PDF_Trailer;

// How a document may get its password: the one given to Open, then (unless the conversion is
// unattended) the prompt until the user cancels. The handler wipes `password` once it has
// been tried.
struct S_PDF_PasswordOptions {
    std::string password;
    bool unattendedConversion = false;
    IPasswordPrompt* prompt = nullptr; // not owned; null means nobody can be asked
};

// The standard security handler, revisions 2 and 3 with RC4 keys of 40 to 128 bits (MD5 and
// RC4 from Nettle). The constructor authenticates: the given password as owner, then as user,
// then the empty user password, then the prompt. A user password opens the document for
// viewing; conversions also need permission bit value 16 (copy and extract) or the owner
// password. Only the file key is kept; passwords are wiped once tried. Registers itself with
// the resolver, which then decrypts every object it reads from the file.
// Throws C_PDF_Exception 4 (not "Standard", V other than 1 or 2 such as the AES versions 4 and
// 5, revision other than 2 or 3, key length outside 40..128 in steps of 8), 2 (O or U shorter
// than 32 bytes, no usable ID, after message 7), 3 (no password accepted and nobody may be
// asked, or the prompt cancelled). One thread.
class C_PDF_SecurityHandler {
  public:
    C_PDF_SecurityHandler(C_PDF_ObjectResolver& resolver,
                          const S_PDF_Object& encryptValue,
                          const C_PDF_Trailer& trailer,
                          S_PDF_PasswordOptions& options);
    ~C_PDF_SecurityHandler();
    C_PDF_SecurityHandler(const C_PDF_SecurityHandler&) = delete;
    C_PDF_SecurityHandler& operator=(const C_PDF_SecurityHandler&) = delete;

    // Decrypts every string and the stream bytes of an object read from the file, with the
    // object's number and generation. The Encrypt dictionary and cross-reference streams are
    // left alone (they are never encrypted).
    void DecryptObject(S_PDF_Object& object) const;
    void DecryptStream(S_PDF_Object& stream) const;
    // Decrypts bytes in place; they keep their length (UTF-16 text stays UTF-16).
    void DecryptString(std::span<std::uint8_t> bytes,
                       std::int32_t objectNumber,
                       std::int32_t generation) const;

    // Throws C_PDF_Exception 5 unless the owner password was given or copying is permitted.
    void CheckConversionAllowed() const;

    [[nodiscard]] bool OwnerAuthenticated() const { return ownerAuthenticated; }
    [[nodiscard]] std::int32_t Permissions() const { return permissions; }
    [[nodiscard]] int Revision() const { return revision; }
    [[nodiscard]] int Version() const { return version; }
    [[nodiscard]] int KeyLengthBits() const { return keyLengthBytes * 8; }

  private:
    struct Parameters;
    void ReadParameters(const S_PDF_Object& encrypt, const C_PDF_Trailer& trailer);
    void Authenticate(S_PDF_PasswordOptions& options);
    [[nodiscard]] bool TryGiven(const std::string& password);
    [[nodiscard]] bool TryPassword(std::span<const std::uint8_t> password, bool asOwner);
    [[nodiscard]] bool CheckUserPassword(std::span<const std::uint8_t> password);
    [[nodiscard]] bool CheckOwnerPassword(std::span<const std::uint8_t> password);
    void ComputeKey(std::span<const std::uint8_t> password);
    void Rc4ForObject(std::span<std::uint8_t> data, std::int32_t number, std::int32_t gen) const;

    C_PDF_ObjectResolver& resolver;
    std::array<std::uint8_t, 16> fileKey{};
    int keyLengthBytes = 5;
    int revision = 0;
    int version = 0;
    std::int32_t permissions = 0;
    bool ownerAuthenticated = false;
    std::int32_t encryptObjectNumber = -1;
    std::vector<std::uint8_t> owner;   // O, 32 bytes
    std::vector<std::uint8_t> user;    // U, 32 bytes
    std::vector<std::uint8_t> firstId; // first element of the trailer's ID
};

} // namespace Vantrel::QST
