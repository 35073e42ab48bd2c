/*
 * Checks password handling and decryption from end to end: qpdf writes an encrypted PDF, the
 * reader opens its bytes from memory, and the result is compared with known text or with qpdf's
 * own view of the file. Encrypted builds the file, and OpenWith opens it with a password, a prompt
 * and the unattended setting. CodeOf turns a reader exception into a number that a test can
 * compare. The last test needs no qpdf, because it writes its Encrypt dictionaries by hand.
 */
#include "pdf/reader/C_PDF_SecurityHandler.h"

#include "pdf/reader/C_PDF_Exception.h"
#include "pdf/reader/testing/ReaderTestSupport.h"
#include "tests/fixtures/TempDir.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace Vantrel::QST {
namespace {

using namespace Vantrel::Testing;
using Vantrel::Testing::PdfBuilder;

// A prompt that gives the answers it was told and then cancels.
class ScriptedPrompt : public IPasswordPrompt {
  public:
    explicit ScriptedPrompt(std::deque<std::string> answers) : answers(std::move(answers)) {}
    std::optional<std::string> AskPassword() override {
        // Counted before the empty check, so the call that cancels is counted too: one scripted
        // answer followed by a cancel gives 2.
        ++asked;
        if (answers.empty()) {
            return std::nullopt;
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int asked = 0;

  private:
    std::deque<std::string> answers;
};

// The plain one-page fixture with an Info title, encrypted by qpdf with `options`.
class Encrypted {
  public:
    // `options` are qpdf's --encrypt arguments: user password, owner password, key bits, flags.
    explicit Encrypted(std::vector<std::string> options) {
        PdfBuilder builder = PdfBuilder::OnePageText("Secret text");
        // The Subject is UTF-16 text with a byte order mark (FE FF, then 00 41 00 42 for "AB"), so
        // decryption is also tested on a string with zero bytes in it.
        const int info =
            builder.AddObject("<< /Title (Quarterly report) /Subject <FEFF00410042> >>");
        builder.SetTrailer("/Root 1 0 R /Info " + std::to_string(info) + " 0 R");
        builder.WriteTo(dir / "plain.pdf");
        bool ok = false;
        // qpdf refuses to write RC4 files unless weak cryptography is allowed explicitly.
        std::vector<std::string> args = {"qpdf", "--allow-weak-crypto", "--encrypt"};
        args.insert(args.end(), options.begin(), options.end());
        // The "--" ends the encryption arguments; the input and output paths must follow it.
        args.insert(args.end(), {"--", (dir / "plain.pdf").string(), Path()});
        RunCommand(args, ok);
        if (!ok) {
            throw std::runtime_error("qpdf is needed for this test");
        }
    }
    [[nodiscard]] std::string Path() const { return (dir / "encrypted.pdf").string(); }
    [[nodiscard]] std::vector<std::uint8_t> Bytes() const { return ReadFile(Path()); }

  private:
    Vantrel::Testing::TempDir dir;
};

std::unique_ptr<C_PDF_Reader> OpenWith(const Encrypted& file,
                                       std::string password,
                                       IPasswordPrompt* prompt = nullptr,
                                       bool unattended = false) {
    // The options are built anew for each call because the handler wipes the password once it has
    // been tried.
    S_PDF_PasswordOptions options;
    options.password = std::move(password);
    options.prompt = prompt;
    options.unattendedConversion = unattended;
    return C_PDF_Reader::OpenMemory(file.Bytes(), options);
}

// Gives 0 when the action throws nothing. An exception of another type passes through and fails
// the test, so it can't be mistaken for a reader code.
int CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const C_PDF_Exception& e) {
        return e.Code();
    }
    return 0;
}

TEST(CPDFSecurityHandlerTest, RevisionsOpenWithEitherPasswordAndDecryptLikeQpdf) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int revision;
        int bits;
    };
    // With "--use-aes=n" the 128-bit file uses RC4, the cipher the handler supports at that
    // length.
    const Case cases[] = {
        {"R2With40Bits", {"user", "owner", "40"}, 2, 40},
        {"R3With128Bits", {"user", "owner", "128", "--use-aes=n"}, 3, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Encrypted file(c.options);
        // Each literal becomes a std::string here, so the comparison with "owner" below compares
        // text and not pointers.
        for (const std::string password : {"user", "owner"}) {
            SCOPED_TRACE(password);
            auto reader = OpenWith(file, password);
            ASSERT_NE(reader->SecurityHandler(), nullptr);
            EXPECT_EQ(reader->SecurityHandler()->Revision(), c.revision);
            EXPECT_EQ(reader->SecurityHandler()->KeyLengthBits(), c.bits);
            // The same file must report owner rights for one password and not for the other, which
            // shows that the two checks are kept apart.
            EXPECT_EQ(reader->SecurityHandler()->OwnerAuthenticated(), password == "owner");
            const auto info = reader->Resolver().Resolve(reader->Trailer().Info());
            ASSERT_NE(info->Lookup("Title"), nullptr);
            EXPECT_EQ(info->Lookup("Title")->Text(), "Quarterly report");
            // UTF-16 text keeps its bytes once decrypted; callers decode it.
            EXPECT_EQ(info->Lookup("Subject")->Text(), std::string("\xFE\xFF\0A\0B", 6));
            // At least one stream must have been compared; otherwise a file in which no stream was
            // found would pass.
            EXPECT_GE(ExpectStreamsMatchQpdf(*reader, file.Path(), "user"), 1);
        }
    }
}

TEST(CPDFSecurityHandlerTest, PromptIsAskedUntilAcceptedOrCancelled) {
    const Encrypted file({"user", "owner", "128", "--use-aes=n"});
    // The empty given password fails, as does the empty user password, so the prompt is reached.
    // It is asked once for "wrong" and once for "user".
    ScriptedPrompt rightSecondTime({"wrong", "user"});
    EXPECT_NE(OpenWith(file, "", &rightSecondTime), nullptr);
    EXPECT_EQ(rightSecondTime.asked, 2);

    // The second call finds no answer left and cancels, which must end the loop with an exception
    // instead of another question.
    ScriptedPrompt cancels({"wrong"});
    EXPECT_EQ(CodeOf([&] { (void)OpenWith(file, "", &cancels); }),
              C_PDF_Exception::kPasswordNotGiven);
    EXPECT_EQ(cancels.asked, 2);

    // The prompt holds the right password, so this open would succeed if an unattended conversion
    // ever asked it.
    ScriptedPrompt neverAsked({"user"});
    EXPECT_EQ(CodeOf([&] { (void)OpenWith(file, "wrong", &neverAsked, true); }),
              C_PDF_Exception::kPasswordNotGiven);
    EXPECT_EQ(neverAsked.asked, 0);
}

// Opening and converting are separate decisions. The opens stand outside CodeOf, so a failure to
// open fails the test and is not taken for a refused conversion.
TEST(CPDFSecurityHandlerTest, EmptyUserPasswordOpensForViewingButConversionNeedsPermission) {
    // "--extract=n" clears the copy permission, while the empty user password still lets anyone
    // open the file.
    const Encrypted noExtract({"", "owner", "128", "--use-aes=n", "--extract=n"});
    auto viewer = OpenWith(noExtract, "", nullptr, true);
    EXPECT_EQ(CodeOf([&] { viewer->CheckConversionAllowed(); }),
              C_PDF_Exception::kConversionNotAllowed);
    // The same file with the owner password: the cleared permission no longer matters.
    auto owner = OpenWith(noExtract, "owner", nullptr, true);
    EXPECT_EQ(CodeOf([&] { owner->CheckConversionAllowed(); }), 0);

    const Encrypted extractAllowed({"", "owner", "40"});
    auto allowed = OpenWith(extractAllowed, "", nullptr, true);
    EXPECT_EQ(CodeOf([&] { allowed->CheckConversionAllowed(); }), 0);
}

TEST(CPDFSecurityHandlerTest, Latin1PasswordTypedAsUtf8IsAccepted) {
    // qpdf stores an 8-bit password in PDFDocEncoding, one byte per letter, as Latin-1 would.
    const Encrypted file({"h\xC3\xB4tel", "owner", "40"});
    // In UTF-8 the accented letter is the two bytes C3 B4, but in Latin-1 it is the single byte
    // F4. The typed bytes alone would therefore not match what the file was encrypted with.
    EXPECT_NE(OpenWith(file, "h\xC3\xB4tel", nullptr, true), nullptr);
}

TEST(CPDFSecurityHandlerTest, AesFailsCleanlyWithUnsupportedEncryption) {
    // The password given below is correct, so the encryption method is the only reason left for
    // the open to fail.
    const Encrypted file({"user", "owner", "256"});
    EXPECT_EQ(CodeOf([&] { (void)OpenWith(file, "user", nullptr, true); }),
              C_PDF_Exception::kUnsupportedEncryption);
}

// Hand-made Encrypt dictionaries: bounds on key length, O, U and the ID.
TEST(CPDFSecurityHandlerTest, MalformedEncryptDictionariesAreRefused) {
    // 64 hex digits make 32 bytes, the shortest O or U that is accepted.
    const std::string o32 = "<" + std::string(64, 'A') + ">";
    const std::string id = "/ID [<0123456789ABCDEF0123456789ABCDEF> <00>]";
    struct Case {
        const char* name;
        std::string encrypt;
        std::string trailerExtra;
        int code;
    };
    // Each row breaks one rule. The lengths 32 and 136 lie just outside 40 to 128, and 44 is
    // inside but not a multiple of 8. The last row is well formed, so it must pass those checks
    // and fail only when passwords are tried.
    const Case cases[] = {
        {"NotStandard", "/Filter /Other /V 2 /R 3", id, C_PDF_Exception::kUnsupportedEncryption},
        {"VersionFour", "/Filter /Standard /V 4 /R 4", id, C_PDF_Exception::kUnsupportedEncryption},
        {"KeyTooShort", "/Filter /Standard /V 2 /R 3 /Length 32", id,
         C_PDF_Exception::kUnsupportedEncryption},
        {"KeyTooLong", "/Filter /Standard /V 2 /R 3 /Length 136", id,
         C_PDF_Exception::kUnsupportedEncryption},
        {"KeyNotBytes", "/Filter /Standard /V 2 /R 3 /Length 44", id,
         C_PDF_Exception::kUnsupportedEncryption},
        {"ShortO", "/Filter /Standard /V 2 /R 3 /Length 128 /O <00> /U " + o32 + " /P -4", id,
         C_PDF_Exception::kDamagedDocument},
        {"NoId", "/Filter /Standard /V 2 /R 3 /Length 128 /O " + o32 + " /U " + o32 + " /P -4", "",
         C_PDF_Exception::kDamagedDocument},
        {"WrongPassword",
         "/Filter /Standard /V 2 /R 3 /Length 128 /O " + o32 + " /U " + o32 + " /P -4", id,
         C_PDF_Exception::kPasswordNotGiven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder builder;
        builder.AddObject("<< /Type /Catalog /Pages 2 0 R >>");
        builder.AddObject("<< /Type /Pages /Kids [] /Count 0 >>");
        // Added third, so it is object 3, which the Encrypt reference in the trailer names.
        builder.AddObject("<< " + c.encrypt + " >>");
        builder.SetTrailer("/Root 1 0 R /Encrypt 3 0 R " + c.trailerExtra);
        EXPECT_EQ(CodeOf([&] { (void)OpenBytes(builder.Build()); }), c.code);
    }
}

} // namespace
} // namespace Vantrel::QST
