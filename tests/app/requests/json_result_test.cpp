// A reply record parses its text once, in the form its reader asks for, and keeps its tree
// readable after moves, short reply texts included.
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(JsonResult, ShortRepliesSurviveMoves)
{
    std::vector<Zyr::ZyrJsonResult> kept;
    for (const char* text : {R"({"result":[]})", R"({"a":1})", R"({"result": [{"x": "a fairly long text"}]})"}) {
        Zyr::ZyrJsonResult first = Zyr::ZyrJsonResult::fromText(text);
        ASSERT_NE(first.tree(), nullptr);  // the tree points into the text, which then moves twice
        Zyr::ZyrJsonResult moved(std::move(first));
        kept.push_back(std::move(moved));
    }
    zyr_json_t* r = nullptr;
    ASSERT_TRUE(zyr_json_object_get_ex(kept[0].tree(), "result", &r));
    EXPECT_TRUE(zyr_json_is_array(r));
    EXPECT_EQ(zyr_json_object_get_int(kept[1].tree(), "a"), 1);
    EXPECT_EQ(Zyr::ZyrJsonResult::fromText("").tree(), nullptr);
    EXPECT_EQ(Zyr::ZyrJsonResult::fromText("not json").text, "not json");
    EXPECT_TRUE(Zyr::ZyrJsonResult::fromText("not json").value().isNull());
}

TEST(JsonResult, EachFormIsParsedOnceAndOnlyWhenAsked)
{
    const std::uint64_t before = ZyrJsonDocument::parseCount();
    Zyr::ZyrJsonResult reply = Zyr::ZyrJsonResult::fromText(R"({"result":{"balance":"1.5"}})");
    EXPECT_EQ(ZyrJsonDocument::parseCount(), before);  // nothing read yet
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reply.value().toObject().value("result").toObject().value("balance").toString(), "1.5");
    EXPECT_EQ(ZyrJsonDocument::parseCount(), before + 1);
    Zyr::ZyrJsonResult moved(std::move(reply));
    EXPECT_EQ(moved.value().toObject().size(), 1);  // carried by the move, not read again
    EXPECT_EQ(ZyrJsonDocument::parseCount(), before + 1);

    // A failure object made here is never parsed: its value comes with it.
    ZyrJsonObject failure;
    failure.insert("errors", "no node");
    const Zyr::ZyrJsonResult made = Zyr::ZyrJsonResult::fromValue(ZyrJsonValue(failure));
    EXPECT_EQ(made.text, R"({"errors":"no node"})");
    EXPECT_EQ(made.value().toObject().value("errors").toString(), "no node");
    EXPECT_EQ(ZyrJsonDocument::parseCount(), before + 1);
}
