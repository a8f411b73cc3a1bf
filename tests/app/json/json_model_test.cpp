// The application JSON model: values, objects, arrays, parsing through the SDK engine and
// the written text.
#include "app/json/json_document.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

TEST(ZyrJsonValue, KindsAndViews)
{
    // A null pointer gives a value of string kind, not a JSON null.
    EXPECT_TRUE(ZyrJsonValue(static_cast<const char*>(nullptr)).isString());
    EXPECT_EQ(ZyrJsonValue(-1).toInt64(), -1);
    // The kind comes from the C++ type, not from the number: 2.0 stays a double although it is
    // whole, and still converts to 2.
    ZyrJsonValue two(2.0);
    EXPECT_TRUE(two.isDouble());
    EXPECT_FALSE(two.isInt());
    EXPECT_EQ(two.toInt64(), 2);

    // An integer too wide for int keeps its low 32 bits: 4294967297 is 2^32 + 1 and gives 1, and
    // 3000000000 - 2^32 gives -1294967296.
    EXPECT_EQ(ZyrJsonValue(4294967297LL).toInt(), 1);
    EXPECT_EQ(ZyrJsonValue(3000000000LL).toInt(), -1294967296);
    // A double outside the int range does not wrap as integers do; it gives the smallest int.
    EXPECT_EQ(ZyrJsonValue(1e10).toInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(ZyrJsonValue(std::nan("")).toInt64(), std::numeric_limits<long long>::min());
    // Doubles outside the 64-bit range saturate: a huge positive never reads negative.
    const struct {
        // 2^63 is itself a double but one more than the largest long long, and the next double
        // below it is 1024 less. Converting an out-of-range double is undefined in C++, so the
        // range has to be tested before the cast.
        double in;
        long long out;
    } edges[] = {
        {9223372036854775808.0, std::numeric_limits<long long>::max()},  // 2^63
        {1e19, std::numeric_limits<long long>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<long long>::max()},
        {9223372036854774784.0, 9223372036854774784LL},  // the largest double below 2^63
        {-9223372036854775808.0, std::numeric_limits<long long>::min()},
        {-1e19, std::numeric_limits<long long>::min()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<long long>::min()},
    };
    for (const auto& e : edges)
        EXPECT_EQ(ZyrJsonValue(e.in).toInt64(), e.out) << e.in;
    // The fraction is cut towards zero, not rounded to -3.
    EXPECT_EQ(ZyrJsonValue(-2.9).toInt(), -2);

    // A string is true when it is not empty, whatever it says. The default counts only for kinds
    // without a truth value, here null and an array; an empty string and -0.0 are false even with
    // a default of true.
    EXPECT_TRUE(ZyrJsonValue("false").toBool());
    EXPECT_FALSE(ZyrJsonValue("").toBool(true));
    EXPECT_TRUE(ZyrJsonValue(std::nan("")).toBool());
    EXPECT_FALSE(ZyrJsonValue(-0.0).toBool(true));
    EXPECT_TRUE(ZyrJsonValue().toBool(true));
    EXPECT_TRUE(ZyrJsonValue(ZyrJsonArray()).toBool(true));
    // The text is not read as a number, so the caller's default comes back.
    EXPECT_EQ(ZyrJsonValue("42").toInt(7), 7);  // strings are never parsed

    // Six fixed decimals and no exponent, unlike the number text that toJson writes.
    EXPECT_EQ(ZyrJsonValue(1.5).toString(), "1.500000");
    EXPECT_EQ(ZyrJsonValue(1e20).toString(), "100000000000000000000.000000");
    EXPECT_EQ(ZyrJsonValue(true).toString(), "true");
    EXPECT_EQ(ZyrJsonValue(std::numeric_limits<long long>::min()).toString(), "-9223372036854775808");
    EXPECT_EQ(ZyrJsonValue().toString("dflt"), "dflt");
}

TEST(ZyrJsonValue, EqualityIsStrictAboutKinds)
{
    // The kind is compared first, so 1, 1.0, true and "1" all differ. Tests that compare parsed
    // values therefore check the kind as well.
    EXPECT_NE(ZyrJsonValue(1), ZyrJsonValue(1.0));
    EXPECT_NE(ZyrJsonValue(1), ZyrJsonValue(true));
    EXPECT_NE(ZyrJsonValue(1), ZyrJsonValue("1"));
    // Within the double kind the usual floating-point rules hold: both zeros are equal and NaN
    // differs even from itself.
    EXPECT_EQ(ZyrJsonValue(0.0), ZyrJsonValue(-0.0));
    EXPECT_NE(ZyrJsonValue(std::nan("")), ZyrJsonValue(std::nan("")));
    // The explicit length keeps the NUL and what follows it. A comparison that stopped at the NUL
    // would take this string for "a".
    EXPECT_EQ(ZyrJsonValue(std::string("a\0b", 3)), ZyrJsonValue(std::string("a\0b", 3)));
    EXPECT_NE(ZyrJsonValue(std::string("a\0b", 3)), ZyrJsonValue("a"));

    ZyrJsonObject o1, o2;
    o1.insert("x", 1);
    o2.insert("x", 1);
    EXPECT_EQ(o1, o2);
    ZyrJsonValue v(o1);
    ZyrJsonValue copy = v;
    EXPECT_EQ(v, copy);
}

TEST(ZyrJsonObject, KeyOrderInsertRemove)
{
    ZyrJsonObject o;
    o.insert("b", 1);
    o.insert("a", 2);
    o.insert("ab", 3);
    o.insert("B", 4);
    o.insert("\xC3\xA9", 5);  // non-ASCII after every ASCII key
    o.insert("a", 6);         // replaces
    // Six inserts but five keys, since the second "a" replaced the first.
    EXPECT_EQ(o.size(), 5);
    // Keys are ordered as unsigned bytes: "B" is 0x42 and comes before "a" at 0x61, and 0xC3 comes
    // last. With signed char it would be negative and sort first.
    EXPECT_EQ(o.keys(), (std::vector<std::string>{"B", "a", "ab", "b", "\xC3\xA9"}));
    EXPECT_EQ(o.value("a").toInt(), 6);
    // Reading a missing key gives null and must not add the key, which the unchanged size
    // confirms.
    EXPECT_TRUE(o["missing"].isNull());
    EXPECT_EQ(o.size(), 5);
    o.remove("missing");
    o.remove("b");
    EXPECT_EQ(o.size(), 4);

    ZyrJsonArray arr;
    arr.append(1);
    // An index outside the array, negative ones included, reads as null.
    EXPECT_TRUE(arr.at(-1).isNull());
    EXPECT_TRUE(arr.at(1).isNull());
}

TEST(ZyrJsonObject, ValuesAreIndependentCopies)
{
    ZyrJsonObject o;
    o.insert("k", 1);
    // The value takes a snapshot, so the key inserted into the object afterwards does not appear
    // in it.
    ZyrJsonValue v(o);
    o.insert("later", 2);
    EXPECT_EQ(v.toObject().size(), 1);
    // toObject() hands out a copy; to change a value, the edited object has to be stored back into
    // it.
    ZyrJsonObject view = v.toObject();
    view.insert("changed", true);
    EXPECT_EQ(v.toObject().size(), 1);

    ZyrJsonObject moved;
    moved.insert("m", 1);
    ZyrJsonValue mv(std::move(moved));
    EXPECT_TRUE(moved.isEmpty());
    ZyrJsonValue taken = std::move(mv);
    EXPECT_TRUE(mv.isObject());  // a moved value keeps its kind and reads as empty
    EXPECT_TRUE(mv.toObject().isEmpty());
    EXPECT_EQ(taken.toObject().size(), 1);
}

TEST(ZyrJsonDocument, ParseErrorsAndScalars)
{
    EXPECT_EQ(ZyrJsonDocument::fromJson("").errorString(), "Empty input");
    // A null pointer counts as empty input even with a length of 5, so it must be tested before
    // any byte is read.
    EXPECT_EQ(ZyrJsonDocument::fromJson(nullptr, 5).errorString(), "Empty input");
    // Blanks are not empty input: they reach the parser and fail there.
    EXPECT_EQ(ZyrJsonDocument::fromJson("   ").errorString(), "JSON parse error");
    EXPECT_EQ(ZyrJsonDocument::fromJson("{\"a\":").errorString(), "JSON parse error");
    // A failed read also has a null root, so only hasError() tells a valid "null" apart from a
    // failure.
    ZyrJsonDocument null = ZyrJsonDocument::fromJson("null");
    EXPECT_FALSE(null.hasError());
    EXPECT_TRUE(null.isNull());

    struct Case {
        const char* text;
        ZyrJsonValue expected;
    } cases[] = {
        {"42", ZyrJsonValue(42)},
        {"4.0", ZyrJsonValue(4.0)},
        {"1e2", ZyrJsonValue(100.0)},
        {"-0", ZyrJsonValue(0)},
        // Integers beyond 64 bits on either side: the nearest double, never 0.
        {"9223372036854775808", ZyrJsonValue(9223372036854775808.0)},
        {"-9223372036854775809", ZyrJsonValue(-9223372036854775808.0)},
        {"18446744073709551616", ZyrJsonValue(18446744073709551616.0)},
        {"-9223372036854775808", ZyrJsonValue(std::numeric_limits<long long>::min())},
        {"\"x\\u0000y\"", ZyrJsonValue(std::string("x\0y", 3))},
    };
    for (const Case& c : cases) {
        ZyrJsonDocument d = ZyrJsonDocument::fromJson(c.text);
        EXPECT_FALSE(d.hasError()) << c.text;
        // Equality is strict about kinds, so this also checks that "4.0" reads as a double and
        // "-0" as an integer.
        EXPECT_EQ(d.root(), c.expected) << c.text;
    }
}

// A number the model cannot hold (beyond a double) fails the read: it never stands as 0.
TEST(ZyrJsonDocument, NumbersBeyondADoubleAreAnErrorOfTheRead)
{
    // One number out of range, even deep inside, fails the whole document. In the last text
    // neither the digits nor the exponent is too large alone, but together they come to about
    // 1.2e338.
    for (const char* text : {"1e400", "-1e400", "[1, 2e999]", R"({"amount": 1e309})",
                             "123456789012345678901234567890123456789e300"}) {
        const ZyrJsonDocument d = ZyrJsonDocument::fromJson(text);
        EXPECT_EQ(d.errorString(), "Number out of range") << text;
        EXPECT_TRUE(d.root().isNull()) << text;
    }
    // The largest finite double still reads, so the refusal starts just above it.
    EXPECT_FALSE(ZyrJsonDocument::fromJson("1.7976931348623157e308").hasError());
}

// Negative zero is written so that it reads back as itself ("-0" would read as the integer
// 0): the DEX transaction reader's round trip of a node's reply depends on it.
TEST(ZyrJsonDocument, NegativeZeroRoundTrips)
{
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(-0.0)).toJson(), "-0.0");
    for (const char* text : {"-0.0", "[-0E3]", R"({"result":[{"tx":{"items":[-0E3]}}]})"}) {
        // The written texts are compared, because value equality treats -0.0 and 0.0 as the same
        // and would miss a lost sign.
        const std::string once = ZyrJsonDocument::fromJson(text).toJson(false);
        const ZyrJsonDocument again = ZyrJsonDocument::fromJson(once);
        EXPECT_FALSE(again.hasError()) << text;
        EXPECT_EQ(again.toJson(false), once) << text;
    }
    const ZyrJsonValue z = ZyrJsonDocument::fromJson("-0.0").root();
    EXPECT_TRUE(z.isDouble());
    EXPECT_TRUE(std::signbit(z.toDouble()));
}

TEST(ZyrJsonDocument, DuplicateKeysLastWins)
{
    EXPECT_EQ(ZyrJsonDocument::fromJson(R"({"a":1,"a":2})").object().value("a").toInt(), 2);
    // The later value replaces the earlier one completely, also when the kind changes and another
    // key stands between them; nothing is merged.
    ZyrJsonValue a = ZyrJsonDocument::fromJson(R"({"a":{"x":1},"b":0,"a":[1,2]})").object().value("a");
    EXPECT_TRUE(a.isArray());
    EXPECT_EQ(a.toArray().size(), 2);
}

TEST(ZyrJsonDocument, WritesKeysInByteOrder)
{
    EXPECT_EQ(ZyrJsonDocument::fromJson(R"({"b":1,"a":{"d":[],"c":{}}})").toJson(), R"({"a":{"c":{},"d":[]},"b":1})");

    ZyrJsonObject data;
    data.insert("items", ZyrJsonArray());
    data.insert("empty", ZyrJsonObject());
    ZyrJsonArray list;
    list.append(1);
    list.append("name");
    list.append(ZyrJsonValue());
    ZyrJsonObject o;
    // The keys go in from last to first, so the sorted output cannot come from insertion order.
    o.insert("none", ZyrJsonValue());
    o.insert("name", "OK");
    o.insert("list", list);
    o.insert("data", data);
    o.insert("count", 42);
    o.insert("amount", 1.5);
    o.insert("active", true);
    // Four spaces a level, empty containers kept on one line, and no newline at the end.
    const char* indented =
        "{\n"
        "    \"active\": true,\n"
        "    \"amount\": 1.5,\n"
        "    \"count\": 42,\n"
        "    \"data\": {\n"
        "        \"empty\": {},\n"
        "        \"items\": []\n"
        "    },\n"
        "    \"list\": [\n"
        "        1,\n"
        "        \"name\",\n"
        "        null\n"
        "    ],\n"
        "    \"name\": \"OK\",\n"
        "    \"none\": null\n"
        "}";
    ZyrJsonDocument doc(o);
    EXPECT_EQ(doc.toJson(true), indented);
    EXPECT_EQ(doc.toJson(false),
              R"({"active":true,"amount":1.5,"count":42,"data":{"empty":{},"items":[]},"list":[1,"name",null],"name":"OK","none":null})");
    ZyrJsonObject one;
    one.insert("k", 1);
    EXPECT_EQ(ZyrJsonDocument(one).toJson(true), "{\n    \"k\": 1\n}");
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonObject()).toJson(true), "{}");
}

TEST(ZyrJsonDocument, NumbersAndEscapesInText)
{
    // The written form does not depend on the process locale.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    std::string saved = old ? old : "C";
    // This locale writes a decimal comma, which would break the number texts below if they
    // followed it. Where it is not installed, the call changes nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // A whole double is written without a point, so it reads back as an integer, as the last check
    // of this block shows.
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(2.0)).toJson(), "2");
    // 17 significant digits are enough to read back the same double, at the price of a longer text
    // for 0.1.
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(0.1)).toJson(), "0.10000000000000001");
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(1e20)).toJson(), "1e+20");
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(1e-7)).toJson(), "9.9999999999999995e-08");
    EXPECT_EQ(ZyrJsonValue(1.5).toString(), "1.500000");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_TRUE(ZyrJsonDocument::fromJson("2").root().isInt());

    std::string s = "\t\"\x01\x0b\\/\xC3\xA9\x7f";
    EXPECT_EQ(ZyrJsonDocument(ZyrJsonValue(s)).toJson(), "\"\\t\\\"\\u0001\\u000b\\\\/\xC3\xA9\x7f\"");
}

TEST(ZyrJsonDocument, EscapedNulStaysWholeThroughReadAndWrite)
{
    // In a raw string the escape reaches the parser as six characters, which turns them into one
    // NUL byte.
    ZyrJsonDocument d = ZyrJsonDocument::fromJson(R"({"foo\u0000bar": 42, "list": ["a\u0000b"]})");
    ASSERT_FALSE(d.hasError());
    ZyrJsonObject o = d.object();
    // The length of 7 is given because a string built from the bare literal would end at the NUL
    // and hold only "foo".
    EXPECT_EQ(o.keys(), (std::vector<std::string>{std::string("foo\0bar", 7), "list"}));
    EXPECT_EQ(o.value("list").toArray().at(0).toString().size(), 3u);
    EXPECT_EQ(d.toJson(), R"({"foo\u0000bar":42,"list":["a\u0000b"]})");
}

TEST(ZyrJsonDocument, DeepAndWideDocuments)
{
    // Nesting beyond the iterator's own 64 levels, and a long array, read whole.
    std::string deep;
    for (int i = 0; i < 300; i++)
        deep += "[";
    deep += "7";
    for (int i = 0; i < 300; i++)
        deep += "]";
    ZyrJsonValue v = ZyrJsonDocument::fromJson(deep).root();
    for (int i = 0; i < 300; i++) {
        // Fatal, so a level that was lost stops the walk and reports its depth.
        ASSERT_TRUE(v.isArray()) << i;
        v = v.toArray().at(0);
    }
    EXPECT_EQ(v.toInt(), 7);

    std::string wide = "[";
    // The first element has no comma before it, and the text has no spaces, which makes it match
    // the compact output byte for byte. The last check can therefore compare what is written with
    // the source itself.
    for (int i = 0; i < 20000; i++)
        wide += (i ? ",{\"i\":" : "{\"i\":") + std::to_string(i) + "}";
    wide += "]";
    ZyrJsonArray arr = ZyrJsonDocument::fromJson(wide).array();
    ASSERT_EQ(arr.size(), 20000);
    EXPECT_EQ(arr.at(19999).toObject().value("i").toInt(), 19999);
    EXPECT_EQ(ZyrJsonDocument(arr).toJson(), wide);
}
