/*
 * Tests the colour space cache on small documents built in memory. A fixture joins the document,
 * the conversion options, a listener that records messages and the cache; a test prepares the
 * document and options, calls Open, and then asks for spaces of its own through Space or for
 * shared entries through FindOrAdd. The cases cover colour conversion, image samples, ICC profiles
 * and their sharing, fallbacks with their messages, the nesting limit and the keys.
 */
#include "pdf/render/colour/C_PDF_ColorSpaceCache.h"

#include "common/RecordingMessageListener.h"
#include "convert/model/ConversionOptions.h"
#include "pdf/render/colour/testing/ColourTestDocument.h"
#include "platform/color/IccProfile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vantrel::QST {
namespace {

using Testing::ColourTestDocument;
namespace Color = Platform::Color;

// A document, its cache and a recording listener for the reports.
struct Fixture {
    // The order of the members matters: they are destroyed from last to first, so the cache goes
    // before the options and the document it borrows, and the scoped registration goes before its
    // listener.
    ColourTestDocument doc;
    ConversionOptions options;
    Common::RecordingMessageListener listener;
    Common::ScopedMessageListener scoped{listener};
    std::unique_ptr<C_PDF_ColorSpaceCache> cache;

    // Called after a test has added its objects to the builder. The document is opened first,
    // because the cache keeps a reference to its resolver.
    void Open() {
        doc.Open();
        cache = std::make_unique<C_PDF_ColorSpaceCache>(doc.Context().resolver, doc.readerLimits,
                                                        doc.limits, options);
    }
    // Goes past the entries: each call parses anew and the caller owns the result, so Count does
    // not change.
    std::unique_ptr<S_PDF_ColorSpace> Space(const std::string& text) {
        const auto value = doc.Parse(text);
        return cache->ParseColorSpace(value.get());
    }
    bool Reported(std::u16string_view insert) const {
        for (const auto& text : listener.Texts()) {
            // The number sign and the full stop are part of the search, so asking for "1" would
            // not match a message with "11".
            if (text.find(u"Fatal Internal Error #" + std::u16string(insert) + u".") !=
                std::u16string::npos) {
                return true;
            }
        }
        return false;
    }
};

std::string StringOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

// Checks one colour per row against the exact packed value, through the overload of ToRGB that
// takes a list of components.
TEST(CPDFColorSpaceCacheTest, KnownColours) {
    struct Case {
        const char* name;
        const char* space;
        std::vector<double> components;
        // Blue, green and red from the high byte to the low one, so pure red is 0x0000FF.
        std::uint32_t expected;
    };
    // Components are clamped and then cut to bytes, not rounded: 0.5 * 255 = 127.5 gives 0x7F. In
    // CMYKSumAboveOne cyan plus black is 1.2, held at 1, so red is 0, while green and blue are 1 -
    // 0.5, giving 0x7F7F00. A Separation without a transform acts as inverted gray: 1 - 0.25 =
    // 0.75 gives 0xBF. Index 7 with a highest index of 1 is read as 1, and index 255 with only two
    // lookup entries gives the last of them.
    const Case cases[] = {
        {"GrayHalf", "/DeviceGray", {0.5}, 0x7F7F7F},
        {"GrayAbbreviation", "/G", {1}, 0xFFFFFF},
        {"RGBRedInLowByte", "/DeviceRGB", {1, 0, 0}, 0x0000FF},
        {"RGBClamped", "/RGB", {2, -1, 0.5}, 0x7F00FF},
        {"CMYKBlack", "/DeviceCMYK", {0, 0, 0, 1}, 0x000000},
        {"CMYKCyan", "/DeviceCMYK", {1, 0, 0, 0}, 0xFFFF00},
        {"CMYKSumAboveOne", "/CMYK", {0.7, 0, 0, 0.5}, 0x7F7F00},
        {"CalRGBAsRGB", "[/CalRGB << /WhitePoint [0.95 1 1.09] >>]", {0, 1, 0}, 0x00FF00},
        {"CalCMYKAsCMYK", "[/CalCMYK << >>]", {0, 1, 0, 0}, 0xFF00FF},
        {"IndexedFirst", "[/Indexed /DeviceRGB 1 <FF00000000FF00>]", {0}, 0x0000FF},
        {"IndexedSecond", "[/Indexed /DeviceRGB 1 <FF000000FF00>]", {1}, 0x00FF00},
        {"IndexedAboveHivalClamped", "[/Indexed /DeviceRGB 1 <FF000000FF00>]", {7}, 0x00FF00},
        {"IndexedNegativeClamped", "[/I /RGB 1 <FF000000FF00>]", {-3}, 0x0000FF},
        {"IndexedHivalPastLookup", "[/Indexed /DeviceRGB 300 <FF000000FF00>]", {255}, 0x00FF00},
        {"IndexedOverGray", "[/Indexed /DeviceGray 2 <00 80 FF>]", {2}, 0xFFFFFF},
        {"SeparationTintOne",
         "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 "
         "0] /N 1 >>]",
         {1},
         0xFFFF00},
        {"SeparationTintZero",
         "[/Separation /Spot /DeviceCMYK << /FunctionType 2 /Domain [0 1] /C0 [0 0 0 0] /C1 [1 0 0 "
         "0] /N 1 >>]",
         {0},
         0xFFFFFF},
        {"SeparationWithoutTransform", "[/Separation /Spot /DeviceGray]", {0.25}, 0xBFBFBF},
        {"DeviceNFailingTransformIsUnknown",
         "[/DeviceN [/A /B] /DeviceRGB << /FunctionType 3 /Domain [0 1] /Bounds [] /Encode [0 1] "
         "/Functions [<< /FunctionType 2 /Domain [0 1] /C1 [1 1 1] /N 1 >>] >>]",
         {2, 0},
         S_PDF_ColorSpace::kUnknownLight},
        {"Pattern", "/Pattern", {0}, S_PDF_ColorSpace::kPatternColor},
        {"PatternArray", "[/Pattern /DeviceRGB]", {0}, S_PDF_ColorSpace::kPatternColor},
    };
    Fixture f;
    f.Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto space = f.Space(c.space);
        // An assertion that ends the test, since the next line reads through the pointer.
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->ToRGB(c.components), c.expected);
    }
    // One fixture serves all rows, so this shows that none of them sent a message, not even those
    // with clamped indexes or a failing transform.
    EXPECT_TRUE(f.listener.Entries().empty());
}

// Each option value gets a fixture of its own: with a shared cache the second round would find the
// entry parsed under the first value, as the key is the same.
TEST(CPDFColorSpaceCacheTest, SeparationWithoutTransformFollowsTheOption) {
    for (const bool bw : {false, true}) {
        SCOPED_TRACE(bw);
        Fixture f;
        // The option is read when a space is parsed, so it has to be set before FindOrAdd.
        f.options.bUseBWforUnknownColors = bw;
        f.Open();
        // The parsed value is gone at the end of this statement, while the entry is used after it;
        // the entry may therefore not depend on the caller's object.
        auto entry = f.cache->FindOrAdd({-1, -1, "P3.0/ColorSpace/CS0"},
                                        f.doc.Parse("[/Separation /Spot /DeviceGray]").get());
        ASSERT_NE(entry, nullptr);
        // With the option on, both paths give 50 (0x32). With it off, the tint 0.25 gives 191
        // (0xBF) here, but the nearly equal image sample 64 of 255 gives 205 below, so the two
        // paths need separate expectations.
        EXPECT_EQ(entry->colorSpace->ToRGB(0.25, -1, -1, -1), bw ? 0x323232U : 0xBFBFBFU);
        const std::uint8_t grey = bw ? 50 : 205;
        EXPECT_EQ(entry->ToRGB8(64, 0, 0, 0, 8), (std::array<std::uint8_t, 3>{grey, grey, grey}));
    }
}

TEST(CPDFColorSpaceCacheTest, LabWhiteGoesThroughTheXYZPath) {
    Fixture f;
    f.Open();
    const auto lab = f.Space("[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-50 50 -50 50] >>]");
    EXPECT_EQ(lab->typeCode, S_PDF_ColorSpace::kLab);
    // L = 100 with a and b at 0 is the white point itself, so the result must equal the direct
    // conversion of the WhitePoint numbers.
    EXPECT_EQ(lab->ToRGB(100, 0, 0, -1), XyzToRGB(0.9505, 1, 1.089));
    // a and b clamp to the Range before conversion.
    EXPECT_EQ(lab->ToRGB(50, 120, -90, -1), lab->ToRGB(50, 50, -50, -1));
}

// Checks the path for image samples, which takes raw sample values with their bit depth and gives
// bytes in the order red, green, blue, unlike the packed value of ToRGB.
TEST(CPDFColorSpaceCacheTest, ImageSamples) {
    Fixture f;
    f.Open();
    struct Case {
        const char* name;
        const char* space;
        std::array<std::uint8_t, 4> sample;
        int bitCode;
        std::array<std::uint8_t, 3> expected;
    };
    // Gray samples are stretched to the full byte: 8 of 15 at four bits gives 8 * 17 = 136, and 1
    // of 3 at two bits gives 85. An Indexed sample is an index and is not stretched: 1 at one bit
    // picks entry 1, and 200 is held at the highest index, 1.
    const Case cases[] = {
        {"GrayOneBit", "/DeviceGray", {1, 0, 0, 0}, 1, {255, 255, 255}},
        {"GrayFourBits", "/DeviceGray", {8, 0, 0, 0}, 4, {136, 136, 136}},
        {"GrayTwoBits", "/DeviceGray", {1, 0, 0, 0}, 2, {85, 85, 85}},
        {"RGBCopied", "/DeviceRGB", {10, 128, 250, 0}, 8, {10, 128, 250}},
        {"CMYK", "/DeviceCMYK", {0, 255, 0, 0}, 8, {255, 0, 255}},
        {"IndexedIndexUnscaled",
         "[/Indexed /DeviceRGB 1 <FF000000FF00>]",
         {1, 0, 0, 0},
         1,
         {0, 255, 0}},
        {"IndexedClamped",
         "[/Indexed /DeviceRGB 1 <FF000000FF00>]",
         {200, 0, 0, 0},
         8,
         {0, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name makes the key unique; with one key for all, every row after the first
        // would get the first row's gray entry.
        S_PDF_ColorSpaceEntry* entry = f.cache->FindOrAdd({-1, -1, std::string("image/") + c.name},
                                                          f.doc.Parse(c.space).get());
        const auto& s = c.sample;
        EXPECT_EQ(entry->ToRGB8(s[0], s[1], s[2], s[3], c.bitCode), c.expected);
        // The memo answers a repeat; a different bit code is a new sample.
        EXPECT_EQ(entry->ToRGB8(s[0], s[1], s[2], s[3], c.bitCode), c.expected);
    }
    // The same sample value 1 is full white at one bit but almost black at eight, so an answer
    // remembered without its bit depth would give 255 twice.
    S_PDF_ColorSpaceEntry* gray =
        f.cache->FindOrAdd({-1, -1, "image/memo"}, f.doc.Parse("/DeviceGray").get());
    EXPECT_EQ(gray->ToRGB8(1, 0, 0, 0, 1)[0], 255);
    EXPECT_EQ(gray->ToRGB8(1, 0, 0, 0, 8)[0], 1);
}

// Covers profiles that can be used and three kinds that cannot, each of which must end in a usable
// space without a message.
TEST(CPDFColorSpaceCacheTest, ICCProfilesReadFromMemory) {
    Fixture f;
    auto& b = f.doc.Builder();
    const std::string srgb = StringOf(Color::IccProfile::MakeSRGBProfileBytes());
    const std::string gray = StringOf(Color::IccProfile::MakeGrayProfileBytes(1.0));
    const int rgbProfile = b.AddStream("/N 3", srgb);
    const int grayProfile = b.AddStream("/N 1", gray);
    const int unreadable = b.AddStream("/N 1 /Alternate /DeviceGray", std::string(300, 'x'));
    // The profile itself is sound but has three components where N says four, so the space must
    // come from the Alternate.
    const int wrongN = b.AddStream("/N 4 /Alternate /DeviceCMYK", srgb);
    const int noAlternate = b.AddStream("/N 3", "not a profile");
    // The profile bytes have to be inflated before they can be read as a profile.
    const int compressed =
        b.AddStream("/N 3 /Filter /FlateDecode", Vantrel::Testing::Deflate(srgb));
    f.Open();
    auto space = [&](int number) {
        return f.Space("[/ICCBased " + std::to_string(number) + " 0 R]");
    };

    const auto rgb = space(rgbProfile);
    EXPECT_EQ(rgb->typeCode, S_PDF_ColorSpace::kICCBased);
    EXPECT_EQ(rgb->iccSignature, Color::kSignatureRGB);
    EXPECT_EQ(rgb->ComponentCount(), 3);
    const std::uint32_t red = rgb->ToRGB(1, 0, 0, -1);
    // Limits instead of exact values, since the colour goes through a real profile conversion,
    // which may be off by a step or two.
    EXPECT_GE(red & 0xFF, 0xFDU);
    EXPECT_LE((red >> 8) & 0xFF, 2U);
    EXPECT_EQ(space(compressed)->iccSignature, Color::kSignatureRGB);

    const auto grey = space(grayProfile);
    EXPECT_EQ(grey->iccSignature, Color::kSignatureGray);
    EXPECT_EQ(grey->ToRGB(1, -1, -1, -1), 0xFFFFFFU);
    EXPECT_EQ(grey->ToRGB(0, -1, -1, -1), 0U);

    // The first two take their Alternate. The third has none, and its N of 3 leads to DeviceRGB.
    EXPECT_EQ(space(unreadable)->typeCode, S_PDF_ColorSpace::kDeviceGray);
    EXPECT_EQ(space(wrongN)->typeCode, S_PDF_ColorSpace::kDeviceCMYK);
    EXPECT_EQ(space(noAlternate)->typeCode, S_PDF_ColorSpace::kDeviceRGB);
    // Falling back from a profile is no reported failure, unlike the unknown spaces tested further
    // down.
    EXPECT_TRUE(f.listener.Entries().empty());
}

// Making a transform is put off until a colour needs it, so a space that is only listed does not
// pay for it.
TEST(CPDFColorSpaceCacheTest, ICCTransformIsMadeWhenAColourIsFirstConverted) {
    Fixture f;
    auto& b = f.doc.Builder();
    const int profile = b.AddStream("/N 3", StringOf(Color::IccProfile::MakeSRGBProfileBytes()));
    f.Open();
    const std::string text = "[/ICCBased " + std::to_string(profile) + " 0 R]";
    const auto fills = f.Space(text);
    ASSERT_EQ(fills->typeCode, S_PDF_ColorSpace::kICCBased);
    ASSERT_NE(fills->icc, nullptr);
    // Made is asked before the first ToRGB; any conversion above this line would defeat the check.
    EXPECT_FALSE(fills->icc->Made()) << "nothing is made while nothing is converted";
    const std::uint32_t red = fills->ToRGB(1, 0, 0, -1);
    EXPECT_TRUE(fills->icc->Made());
    EXPECT_NE(fills->Icc(), nullptr);
    // The second conversion uses the transform already made and must give the same colour as the
    // one that made it.
    EXPECT_EQ(fills->ToRGB(1, 0, 0, -1), red);

    // The same profile now comes in as a cached entry and is converted through the image path,
    // which has to use the profile too.
    S_PDF_ColorSpaceEntry* image =
        f.cache->FindOrAdd({-1, -1, "image/icc"},
                           f.doc.Parse("[/ICCBased " + std::to_string(profile) + " 0 R]").get());
    ASSERT_NE(image, nullptr);
    const std::array<std::uint8_t, 3> sample = image->ToRGB8(255, 0, 0, 0, 8);
    EXPECT_GE(sample[0], 0xFD) << "image samples go through the profile as well";
    EXPECT_LE(sample[1], 2);
}

// All four spaces stay alive to the end on purpose: the cache holds transforms weakly, so one
// whose space was dropped could not be shared with the next.
TEST(CPDFColorSpaceCacheTest, SpacesWithTheSameProfileBytesShareOneTransform) {
    Fixture f;
    auto& b = f.doc.Builder();
    const std::string srgb = StringOf(Color::IccProfile::MakeSRGBProfileBytes());
    const int first = b.AddStream("/N 3", srgb);
    // The stored bytes differ from the first stream, but the inflated profile is the same, and
    // that is what is compared.
    const int copy = b.AddStream("/N 3 /Filter /FlateDecode", Vantrel::Testing::Deflate(srgb));
    const int gray = b.AddStream("/N 1", StringOf(Color::IccProfile::MakeGrayProfileBytes(1.0)));
    // Differs from the profile before it only in its gamma, so telling them apart by size or kind
    // would not do.
    const int gamma = b.AddStream("/N 1", StringOf(Color::IccProfile::MakeGrayProfileBytes(2.2)));
    f.Open();
    auto space = [&](int number) {
        return f.Space("[/ICCBased " + std::to_string(number) + " 0 R]");
    };
    const auto a = space(first);
    const auto a2 = space(copy);
    const auto g = space(gray);
    const auto g2 = space(gamma);
    ASSERT_NE(a->icc, nullptr);
    EXPECT_EQ(a->icc, a2->icc) << "two streams, one profile";
    EXPECT_NE(a->icc, g->icc);
    EXPECT_NE(g->icc, g2->icc) << "same size and kind, other bytes";
    EXPECT_EQ(a2->ToRGB(0, 0, 1, -1), a->ToRGB(0, 0, 1, -1));
    // Half of linear light is about 0.735 in sRGB, near 0xBC, well above the middle value 0x80.
    EXPECT_GT(g->ToRGB(0.5, -1, -1, -1) & 0xFF, 0xB0U) << "linear gray, lighter in sRGB";
    // A gamma of 2.2 is close to the sRGB curve, so 0.5 stays near 0x80; the wrong transform would
    // give about 0xBC and fail.
    EXPECT_NEAR(g2->ToRGB(0.5, -1, -1, -1) & 0xFF, 0x80U, 4) << "its own curve, not the other's";
}

TEST(CPDFColorSpaceCacheTest, UnknownSpacesBecomeGrayWithOneReportEach) {
    Fixture f;
    f.Open();
    // Two rows for each insert: unknown names give "11", an array of an unknown family and a value
    // that is neither name nor array give "12". The second row of a pair finds the message left by
    // the first.
    const struct {
        const char* space;
        const char16_t* insert;
    } cases[] = {{"/Foo", u"11"}, {"/Bar", u"11"}, {"[/Bogus 1 2]", u"12"}, {"42", u"12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.space);
        const auto space = f.Space(c.space);
        ASSERT_NE(space, nullptr);
        EXPECT_EQ(space->typeCode, S_PDF_ColorSpace::kDeviceGray);
        EXPECT_TRUE(f.Reported(c.insert));
    }
    // Four failures but two messages, because the cache remembers which inserts it has reported.
    EXPECT_EQ(f.listener.Entries().size(), 2U); // one per place, not per colour space
    EXPECT_EQ(f.listener.Entries().front().severity, 2U);
}

// Uses a limit of 2 so that short chains reach it; the cache refers to the document's limits, so
// it sees this value.
TEST(CPDFColorSpaceCacheTest, NestedChainsStopAtTheLimit) {
    Fixture f;
    f.doc.limits.maxColorSpaceNesting = 2;
    auto& b = f.doc.Builder();
    // An ICC profile that cannot be read and names itself as its alternate.
    const int selfICC = b.AddStream("", "junk");
    // The stream needs a number before its dictionary can name it, so it is added first and its
    // whole body is replaced here. The Length of 4 counts the bytes of "junk".
    b.SetObject(selfICC, "<< /N 3 /Alternate [/ICCBased " + std::to_string(selfICC) +
                             " 0 R] /Length 4 >>\nstream\njunk\nendstream");
    f.Open();
    // Two Indexed levels above DeviceGray just reach the limit and must parse without message 13;
    // the chain after it has one level more.
    const auto atLimit = f.Space("[/Indexed [/Indexed /DeviceGray 1 <00FF>] 0 <01>]");
    EXPECT_EQ(atLimit->typeCode, S_PDF_ColorSpace::kIndexed);
    EXPECT_FALSE(f.Reported(u"13"));
    const auto past =
        f.Space("[/Indexed [/Indexed [/Indexed /DeviceGray 1 <00FF>] 0 <01>] 0 <00>]");
    EXPECT_TRUE(f.Reported(u"13"));
    // Three steps down from the outer Indexed lead to the innermost space: the outer levels are
    // kept and only the end of the chain is gray.
    EXPECT_EQ(past->base->base->base->typeCode, S_PDF_ColorSpace::kDeviceGray);
    f.listener.Clear();
    // Each Alternate leads back to the same stream, so the chain has no end of its own; that the
    // call returns shows that parsing stops, and the result is still a usable space.
    const auto loop = f.Space("[/ICCBased " + std::to_string(selfICC) + " 0 R]");
    EXPECT_EQ(loop->typeCode, S_PDF_ColorSpace::kDeviceGray);
}

// Checks both kinds of key: a reference is one space wherever it is named, while direct values are
// told apart by their place.
TEST(CPDFColorSpaceCacheTest, EntriesAreKeyedByPlace) {
    Fixture f;
    auto& b = f.doc.Builder();
    const int shared = b.AddObject("[/Indexed /DeviceRGB 0 <00FF00>]");
    f.Open();
    const auto reference = f.doc.Parse(std::to_string(shared) + " 0 R");
    const auto key = S_PDF_ResourceKey::For(reference.get(), "P3.0", "CS0");
    S_PDF_ColorSpaceEntry* first = f.cache->FindOrAdd(key, reference.get());
    // Another container and another name, but the same object number, so no second entry is made.
    EXPECT_EQ(
        f.cache->FindOrAdd(S_PDF_ResourceKey::For(reference.get(), "P9.0", "CS7"), reference.get()),
        first);
    EXPECT_EQ(first->objectNumber, shared);
    EXPECT_EQ(first->colorSpace->ToRGB(0, -1, -1, -1), 0x00FF00U);

    const auto gray = f.doc.Parse("/DeviceGray");
    const auto cmyk = f.doc.Parse("/DeviceCMYK");
    // Both direct values are called CS1; only the containers P3.0 and P4.0 keep gray and CMYK
    // apart.
    S_PDF_ColorSpaceEntry* a =
        f.cache->FindOrAdd(S_PDF_ResourceKey::For(gray.get(), "P3.0", "CS1"), gray.get());
    S_PDF_ColorSpaceEntry* c =
        f.cache->FindOrAdd(S_PDF_ResourceKey::For(cmyk.get(), "P4.0", "CS1"), cmyk.get());
    EXPECT_NE(a, c);
    EXPECT_EQ(a->TypeCode(), S_PDF_ColorSpace::kDeviceGray);
    EXPECT_EQ(c->TypeCode(), S_PDF_ColorSpace::kDeviceCMYK);
    // The initial colour of DeviceCMYK is black, which packs to 0.
    EXPECT_EQ(c->InitialColor(), 0U);
    // One entry for the reference, though it was asked for twice, and one for each direct value.
    EXPECT_EQ(f.cache->Count(), 3U);
    // The key is already filed, yet the answer is null, since the value is tested before the
    // lookup.
    EXPECT_EQ(f.cache->FindOrAdd(key, nullptr), nullptr);
}

} // namespace
} // namespace Vantrel::QST
