#include "convert/model/S_SinkNumberMark.h"

#include "convert/model/S_SinkCaches.h"

#include <gtest/gtest.h>
#include <string_view>

namespace Vantrel::QST {

namespace {

// The sink's mark of a character no number holds answers only while the item holds it there.
TEST(SSinkNumberMarkTest, HoldsOnlyWhileItsCharacterIsThere) {
    struct Case {
        const char* name;
        S_SinkNumberMark mark;
        std::int32_t length; // of the item "ab1", set after the characters are stored
        bool held;
    };
    const Case cases[] = {
        {"Unset", {}, 3, false},
        {"AtItsIndex", {1, u'b'}, 3, true},
        {"AnotherCharacterThere", {0, u'b'}, 3, false},
        {"PastTheUsedPart", {2, u'1'}, 2, false},
        {"PastTheArrays", {60, u'\0'}, 70, false},
        {"NegativeLength", {0, u'a'}, -1, false},
    };
    EXPECT_EQ(S_SinkCaches{}.numberMark.index, -1) << "a page starts unmarked";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_FixedPosSize_TextItem item(0.0F, 10.0F, 0.0F, 0.0F, 0);
        for (const char16_t code : std::u16string_view(u"ab1")) {
            item.AppendCharacter(code, 0, 0.0F);
        }
        item.length = c.length;
        EXPECT_EQ(c.mark.HeldBy(item), c.held);
    }
}

} // namespace

} // namespace Vantrel::QST
