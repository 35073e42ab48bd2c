/*
 * Checks numbered message lookup, first against the built-in English texts, then through a fake
 * translator. The translator is process-wide state, so the first two tests rely on none being
 * installed when they run.
 */
#include "common/MessageCatalogue.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace Vantrel::Common {
namespace {

TEST(MessageCatalogueTest, HolesAndEndsAreEmpty) {
    // The list ends with the largest 32-bit value, so a number far outside the catalogue must also
    // give an empty view.
    for (const std::uint32_t number : {0u, 2u, 27u, 34u, 37u, 43u, 71u, 78u, 79u, 98u, 99u, 147u,
                                       148u, 149u, 162u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(number);
        EXPECT_TRUE(GetMessageText(number).empty());
    }
}

TEST(MessageCatalogueTest, TextsStandAsWritten) {
    EXPECT_EQ(GetMessageText(3), u"(1) This version of Quillstone can not process %s stream "
                                 u"filters. QST will try to continue processing the rest of this "
                                 u"document...");
    EXPECT_EQ(GetMessageText(36), u"\n line %d - %d hits ");
    EXPECT_EQ(GetMessageText(52), u"Errors in the XML template nodes: Unknown node\t%s");
    EXPECT_EQ(GetMessageText(122), u" of ");
    EXPECT_EQ(GetMessageText(154), u"Cannot find required CMap file: \"%s\"\nDo you want to "
                                   u"download this file from the official web site?");
    EXPECT_EQ(GetMessageText(161),
              u"Cannot handle OOWriter buffer.\nTry conversion for smaller page range");
    EXPECT_TRUE(GetMessageText(60).starts_with(u"Fatal Internal Error #%s. "));
}

class FakeTranslator : public IMessageTranslator {
  public:
    const char16_t* Translate(std::uint32_t number) override {
        switch (number) {
        case 66:
            return u"";
        case 67:
            return nullptr;
        case 68:
            return u"Fehler in XML";
        default:
            throw std::runtime_error("library gone");
        }
    }
};

TEST(MessageCatalogueTest, TranslatorComesFirst) {
    FakeTranslator translator;
    SetMessageTranslator(&translator);
    EXPECT_EQ(GetMessageText(66),
              u"Invalid Selection Range - Please Enter a Valid Selection Range");
    EXPECT_EQ(GetMessageText(67), u"Error in XML </style:style>");
    EXPECT_EQ(GetMessageText(68), u"Fehler in XML");
    // Number 50 has an English text, yet a throwing translator gives an empty view, while the null
    // and empty answers above fall back to English.
    EXPECT_TRUE(GetMessageText(50).empty());
    // The catalogue keeps an unowned pointer to this local object, so it must be cleared before
    // the test returns. EXPECT failures do not end the test, so this line is still reached after
    // one.
    SetMessageTranslator(nullptr);
    EXPECT_EQ(GetMessageText(50), u"File exists: %s. Do you want to replace it?");
}

} // namespace
} // namespace Vantrel::Common
