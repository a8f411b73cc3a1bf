// A reply record keeps its tree readable after moves, short reply texts included.
#include "app/requests/zyr_requests.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(JsonResult, ShortRepliesSurviveMoves)
{
    std::vector<Zyr::ZyrJsonResult> kept;
    for (const char* text : {R"({"result":[]})", R"({"a":1})", R"({"result": [{"x": "a fairly long text"}]})"}) {
        Zyr::ZyrJsonResult first = Zyr::ZyrJsonResult::fromText(text);
        Zyr::ZyrJsonResult moved(std::move(first));
        kept.push_back(std::move(moved));
    }
    zyr_json_t* r = nullptr;
    ASSERT_TRUE(zyr_json_object_get_ex(kept[0].tree, "result", &r));
    EXPECT_TRUE(zyr_json_is_array(r));
    EXPECT_EQ(zyr_json_object_get_int(kept[1].tree, "a"), 1);
    EXPECT_EQ(Zyr::ZyrJsonResult::fromText("").tree, nullptr);
    EXPECT_EQ(Zyr::ZyrJsonResult::fromText("not json").text, "not json");
}
