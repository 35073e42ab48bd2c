/*
 * Checks the composed text, the lookup of error texts and the two ways of showing the box.
 * Composition is tested as a plain function against a table of complete strings. The showing tests
 * install a recording listener, one with the box interface and one without, and look at what
 * reached it.
 */
#include "common/ErrorBox.h"

#include "common/MessageBoxModel.h"
#include "common/RecordingMessageListener.h"

#include <gtest/gtest.h>

namespace Vantrel::Common {
namespace {

constexpr std::u16string_view kContext = kOptionsKeyErrorContext;

struct BoxCase {
    const char* name;
    bool withContext;
    TRN::CError error;
    std::u16string_view expected;
};

// Each row fixes the whole text, line breaks included. Code 1 is dropped when a context is given
// and kept without one. The last row has a number without a system text, so its line ends in a
// colon and a space.
const BoxCase kBoxCases[] = {
    {"NoErrorWithContext", true, {TRN::kNoError, 0, 0}, u"CTX:\n"},
    {"UnknownWithContextIsLeftOut", true, {TRN::kUnknownError, 0, 0}, u"CTX:\n"},
    {"UnknownWithoutContext", false, {TRN::kUnknownError, 0, 0}, u"Unknown error\n"},
    {"NoErrorWithoutContextIsEmpty", false, {TRN::kNoError, 0, 0}, u""},
    {"UnlistedCode", false, {static_cast<TRN::TErrorCode>(6), 0, 0}, u"Unspecified\n"},
    {"Location",
     false,
     {TRN::kFileDamaged, 0x00010203, 0},
     u"File is damaged or of the wrong format\nEEC: 0x00010203\n"},
    {"SystemCode",
     true,
     {TRN::kCannotCreateJobKey, 0, 5},
     u"CTX:\nCannot create job's registry key\nSEC: 0x00000005: Access was refused."},
    {"SystemCodeWithoutText", false, {TRN::kNoError, 0, 0xDEADBEEF}, u"SEC: 0xdeadbeef: "},
};

TEST(ErrorBoxTest, ComposesTheText) {
    for (const auto& c : kBoxCases) {
        SCOPED_TRACE(c.name);
        const auto context =
            c.withContext ? std::optional(std::u16string_view(u"CTX")) : std::nullopt;
        EXPECT_EQ(ComposeErrorBoxText(context, c.error), c.expected);
    }
}

TEST(ErrorBoxTest, ErrorTexts) {
    EXPECT_EQ(TRN::GetErrorText(TRN::kNoError), u"No error");
    EXPECT_EQ(TRN::GetErrorText(TRN::kCannotOpenJobKey), u"Cannot open job's registry key");
    EXPECT_EQ(TRN::GetErrorText(TRN::kInitializationFailed), u"Initialization failed");
    // Numbers outside the known codes, negative or large, get a fixed text instead of failing.
    EXPECT_EQ(TRN::GetErrorText(static_cast<TRN::TErrorCode>(-1)), u"Unspecified");
    EXPECT_EQ(TRN::GetErrorText(static_cast<TRN::TErrorCode>(100001)), u"Unspecified");
    EXPECT_EQ(KRD::GetErrorText(KRD::CError{TRN::kSkipped, 0, 0}), u"Operation was skipped");
}

TEST(ErrorBoxTest, SystemTextsForUnknownNumbersFallBackOrStayEmpty) {
    EXPECT_TRUE(GetSystemErrorText(259).has_value());
    // 28 is not one of ours but the C library knows it (ENOSPC).
    EXPECT_TRUE(GetSystemErrorText(28).has_value());
    EXPECT_FALSE(GetSystemErrorText(0xDEADBEEF).has_value());
}

// Inherits both interfaces, so the cast to the box interface succeeds. The strings are copied
// because the views need not outlive the call.
class RecordingBoxHost : public RecordingMessageListener, public IMessageBoxHost {
  public:
    int ShowMessageBox(NativeWindow owner,
                       std::u16string_view caption,
                       std::u16string_view text,
                       std::uint32_t style) override {
        lastOwner = owner;
        lastCaption = caption;
        lastText = text;
        lastStyle = style;
        return kIdOk;
    }
    NativeWindow lastOwner = nullptr;
    std::u16string lastCaption;
    std::u16string lastText;
    std::uint32_t lastStyle = 0;
};

TEST(ErrorBoxTest, ShowsWithItsOwnCaptionWhenTheListenerCan) {
    RecordingBoxHost host;
    ScopedMessageListener installed(host);
    // Only the address matters: it stands in for a window and is compared, not used as one.
    int window = 0;
    ShowErrorBox(&window, kContext, TRN::CError{TRN::kCannotCreateJobKey, 0, 5});
    EXPECT_EQ(host.lastOwner, &window);
    EXPECT_EQ(host.lastCaption, u"Quillstone - Error");
    EXPECT_EQ(host.lastStyle, kMbIconError | kMbOk);
    // Compares just the context and the ":\n" after it, hence the two extra characters; the table
    // above covers the rest of the text.
    EXPECT_EQ(host.lastText.substr(0, kContext.size() + 2), std::u16string(kContext) + u":\n");
    // The box replaces the plain message, so nothing may arrive by the ordinary route as well.
    EXPECT_TRUE(host.Entries().empty());
}

TEST(ErrorBoxTest, FallsBackToAnErrorMessage) {
    RecordingMessageListener listener;
    ScopedMessageListener installed(listener);
    // Takes the overload that converts its record first. With no context the text for code 1 is
    // kept.
    ShowErrorBox(nullptr, std::nullopt, KRD::CError{TRN::kUnknownError, 0, 0});
    ASSERT_EQ(listener.Entries().size(), 1u);
    EXPECT_EQ(listener.Entries()[0].severity, 0u);
    EXPECT_EQ(listener.Entries()[0].text, u"Unknown error\n");
}

} // namespace
} // namespace Vantrel::Common
