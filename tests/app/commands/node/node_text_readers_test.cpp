// The readers of node texts: the node-list row scanner (checked against the row's regular
// expression on short texts, and for time and stack on a large one), the node address form,
// order records and their dates, and the service limits search.
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/json/json_document.h"

#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>

using namespace ZyrNodeTextReaders;

namespace {

// The row as a regular expression: the reference for short texts.
const char* const kRowPattern =
    R"(([0-9A-Fa-f]{1,4}(::[0-9A-Fa-f]{1,4}){3})(\s+)(\b((?:\d{1,3}\.){3}\d{1,3})\b)(\s+)(\d{2,5})(\s+))"
    R"((\w{3},\s\d{2}\s\w{3}\s\d{4}\s\d{2}:\d{2}:\d{2}\s[+-]\d{4}))";

// Capture groups are numbered by their opening brackets: 1 is the address, 4 the IPv4 address, 7
// the port and 9 the date; the others are repeats, inner parts and blanks. A bracket added to the
// pattern shifts these numbers.
std::vector<NodeListRow> byRegex(const std::string& text)
{
    // Static, so the costly compilation happens once and not for each of the thousands of texts.
    static const std::regex row(kRowPattern, std::regex::ECMAScript);
    std::vector<NodeListRow> out;
    // The iterator goes on from the end of the last match, so rows never overlap; the scanner has
    // to resume in the same way.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        out.push_back({(*it)[1].str(), (*it)[4].str(), (*it)[7].str(), (*it)[9].str()});
    return out;
}

// Flattening the rows to one string lets EXPECT_EQ compare them without an equality operator and
// print both lists when they differ.
std::string rowsText(const std::vector<NodeListRow>& rows)
{
    std::string s;
    for (const NodeListRow& r : rows)
        s += "[" + r.nodeAddress + "|" + r.ipv4 + "|" + r.port + "|" + r.date + "]";
    return s;
}

}  // namespace

TEST(NodeListRows, FoundAnywhereAndOnlyInTheirForm)
{
    const std::string row1 = "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000";
    const std::string row2 = "0a1b::2C3D::4e5f::6789\t192.168.100.200  65535\tTue, 16 Dec 2025 11:30:00 -0300";
    // The expected rows come from the expression, so a new case needs no answer written by hand.
    // Cases 0 and 6 are used by index below, so add new ones after them.
    const std::string cases[] = {
        "header line\n" + row1 + "\n" + row2 + "\ntrailer",
        row1 + row2,                                                                // no separator needed after a date
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8 Mon, 15 Dec 2025 10:00:00 +0000",        // one-digit port
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1 123456 Mon, 15 Dec 2025 10:00:00 +0000",   // six-digit port
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00",           // no zone
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1234 8079 Mon, 15 Dec 2025 10:00:00 +0000",  // four-digit part
        "12345::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000",    // starts inside a word
        "AAAA::BBBB::CCCC::DDDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000",
        "A::B::C::D\n\n1.2.3.4\r\n99\vMon,\t15\nDec\f2025 10:00:00 +0000",
        "AAAA::BBBB::CCCC 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000",
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon,  15 Dec 2025 10:00:00 +0000",  // two blanks in the date
        "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 M_1, 15 Dec 2025 10:00:00 +0000",
        "",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(rowsText(findNodeListRows(text)), rowsText(byRegex(text))) << text;
    // Written out in full, because agreement alone would also hold if both sides found nothing.
    EXPECT_EQ(rowsText(findNodeListRows(cases[0])),
              "[AAAA::BBBB::CCCC::DDDD|10.0.0.1|8079|Mon, 15 Dec 2025 10:00:00 +0000]"
              "[0a1b::2C3D::4e5f::6789|192.168.100.200|65535|Tue, 16 Dec 2025 11:30:00 -0300]");
    // A group has at most four hex digits and needs no word boundary before it, so in "12345::"
    // the match starts at the second character.
    EXPECT_EQ(findNodeListRows(cases[6]).at(0).nodeAddress, "2345::BBBB::CCCC::DDDD");
}

// Texts made of the row's own pieces, so that near-rows are common: the scanner and the
// expression must find the same rows.
TEST(NodeListRows, AgreeWithTheExpressionOnMadeUpTexts)
{
    const char* const pieces[] = {"AAAA",      "1",        "12345", "::",     ":",    " ",   "\t",   "\n",
                                  ".",         "10.0.0.1", "8079",  "123456", "Mon,", " 15", " Dec", " 2025",
                                  " 10:00:00", " +0000",   "-",     "x",      "_",    "0"};
    // The fixed seed gives the same texts on each run, so a failure can be repeated. The engine's
    // values are set by the standard, and plain remainders keep library-specific distributions
    // out.
    std::mt19937 rng(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const int count = 5 + int(rng() % 30);
        for (int k = 0; k < count; ++k)
            text += pieces[rng() % (sizeof pieces / sizeof *pieces)];
        // About one text in three ends in a whole row, so that real matches occur too, often right
        // after a broken beginning.
        if (rng() % 3 == 0)
            text += " AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000";
        // ASSERT stops at the first text that differs instead of reporting thousands.
        ASSERT_EQ(rowsText(findNodeListRows(text)), rowsText(byRegex(text))) << text;
    }
}

TEST(NodeListRows, LargeTextsAreLinearAndFlat)
{
    const std::string row = "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000\n";
    // This matches up to "Mon," and then fails, after a run of 201 blanks: costly for a scanner
    // that goes back and reads the blanks again from each start.
    const std::string nearRow = "AAAA::BBBB::CCCC::DDDD " + std::string(200, ' ') + "10.0.0.1 8079 Mon,";
    // Eight times the text costs about eight times the work (a scan that started again at
    // every near-row would cost some 64 times); measured in this run, in this thread's
    // processor time, so a loaded machine does not change the figure.
    auto textOf = [](const std::string& unit, size_t size) {
        std::string text;
        while (text.size() < size)
            text += unit;
        return text;
    };
    // Besides rows and near-rows, endless address beginnings and pure blanks cover the parts of a
    // row that could be rescanned.
    for (const std::string& unit : {row, nearRow, std::string("A::"), std::string(" ")}) {
        const std::string small = textOf(unit, 1u << 17), large = textOf(unit, 1u << 20);
        // textOf appends whole units only, so the division is exact and gives the number of rows.
        EXPECT_EQ(findNodeListRows(large).size(), unit == row ? (large.size() / row.size()) : 0u) << unit;
        const double ratio = zyr_test::cost_ratio([&] { (void)findNodeListRows(small); },
                                                  [&] { (void)findNodeListRows(large); });
        // The sizes are about 131072 and 1048576, a factor of 8, so the limit is near 24: room for
        // noise, yet well below 64.
        EXPECT_LT(ratio, 3.0 * double(large.size()) / double(small.size())) << unit;
    }
}

TEST(NodeReaders, AddressFormAndReplyTexts)
{
    // The form is 22 characters, each a hex digit or a colon. The grouping is not checked, which
    // is why colons alone pass.
    EXPECT_TRUE(isNodeAddressForm("AAAA::BBBB::CCCC::DDDD"));
    EXPECT_TRUE(isNodeAddressForm("::::::::::::::::::::::"));
    EXPECT_FALSE(isNodeAddressForm("AAAA::BBBB::CCCC::DDD"));    // 21
    EXPECT_FALSE(isNodeAddressForm("AAAA::BBBB::CCCC::DDDDD"));  // 23
    EXPECT_FALSE(isNodeAddressForm("AAAA::BBBB::CCCC::DDDG"));

    // In the raw literal \n is a JSON escape; the expected text holds the line break it stands
    // for. A number is turned into text, while null, an array or an unreadable reply gives an
    // empty text.
    EXPECT_EQ(replyResultText(R"({"result":"a\nb"})"), "a\nb");
    EXPECT_EQ(replyResultText(R"({"result":5})"), "5");
    for (const char* reply : {"", "x", "[]", R"({"result":null})", R"({"result":[1]})"})
        EXPECT_EQ(replyResultText(reply), "") << reply;

    // Errors are found at the top level or inside the result array, and several are joined with ";
    // ". Code 3 is put before its message, code -1 is not. Errors of an unusable type still give a
    // general message, so that an empty text can mean no error.
    EXPECT_EQ(replyErrorText(R"({"errors":"The network name is not specified"})"), "The network name is not specified");
    EXPECT_EQ(replyErrorText(R"({"result":[{"errors":[{"code":3,"message":"no such net"},"plain"]}]})"),
              "[3] no such net; plain");
    EXPECT_EQ(replyErrorText(R"({"errors":[{"message":"m","code":-1}]})"), "m");
    EXPECT_EQ(replyErrorText(R"({"errors":{}})"), "The node reported an error");
    EXPECT_EQ(replyErrorText(R"({"result":"fine"})"), "");
}

TEST(ServiceOrders, CreatedDatesAndServiceNames)
{
    // A date that parses is padded with zeros and loses its zone without conversion: 9:5:7 +0300
    // stays 09:05:07. Day 32 and hour 24 are refused, second 60 is accepted, and year 25 becomes
    // 0025. Whatever does not parse is returned unchanged.
    const std::pair<const char*, const char*> dates[] = {
        {"Mon, 15 Dec 2025 10:00:00", "2025-12-15 10:00:00"},
        {"  monday,15   DECEMBER 2025 9:5:7 +0300", "2025-12-15 09:05:07"},
        {"Tue, 1 Jan 25 23:59:60", "0025-01-01 23:59:60"},
        {"15.12.2025", "15.12.2025"},
        {"", ""},
        {"Mon 15 Dec 2025 10:00:00", "Mon 15 Dec 2025 10:00:00"},
        {"Mon, 32 Dec 2025 10:00:00", "Mon, 32 Dec 2025 10:00:00"},
        {"Mon, 15 Dec 2025 24:00:00", "Mon, 15 Dec 2025 24:00:00"},
        {"Mon, 15 Dec 2025 10:00", "Mon, 15 Dec 2025 10:00"},
        {"Xyz, 15 Dec 2025 10:00:00", "Xyz, 15 Dec 2025 10:00:00"},
    };
    for (const auto& [in, out] : dates)
        EXPECT_EQ(orderCreatedText(in), out) << in;

    EXPECT_EQ(orderServiceName("0x0000000000000001"), "VPN");
    EXPECT_EQ(orderServiceName("0x0000000000000013"), "Stake");
    // The identifier is compared as exact text, so a short form or a capital X is another service
    // even where the number is equal.
    for (const char* other : {"0x0000000000000002", "1", "0X0000000000000001", "0x1", ""})
        EXPECT_EQ(orderServiceName(other), "Other") << other;
}

TEST(ServiceOrders, RecordOfOneOrder)
{
    // One member for each conversion: "hash" is overwritten with the order's value, 3600.7 is cut
    // to 3600, null and an object become "0", true becomes "1", and 8589934592, which is 2^33,
    // must not pass through 32 bits.
    const ZyrJsonObject order =
        ZyrJsonDocument::fromJson(
            R"({"order":"0xAB","hash":"X","node_addr":"A::B::C::D","created":"Mon, 15 Dec 2025 10:00:00",)"
            R"("srv_uid":"0x0000000000000001","version":3,"units":3600.7,"pkey":null,"ext":{"a":1},)"
            R"("price":8589934592,"flag":true})")
            .object();
    EXPECT_EQ(ZyrJsonDocument(orderRecord(order)).toJson(),
              R"({"created":"2025-12-15 10:00:00","ext":"0","flag":"1","hash":"0xAB","node_addr":"A::B::C::D",)"
              R"("order":"0xAB","pkey":"0","price":"8589934592","srv_uid":"VPN","units":"3600","version":"3"})");
}

TEST(ServiceLimits, FirstRunAfterEachLabel)
{
    struct Case {
        const char* text;
        bool found;
        const char* seconds;
        const char* bytes;
    };
    // A label counts only with exactly one blank before its value, and the value runs to the next
    // blank, taking commas and quotes along. So "SEC:  9 SEC: 10" gives 10, while "BYTES: 2 BYTES:
    // 3" gives 2. The order of the labels does not matter.
    const Case cases[] = {
        {"SEC: 3600 BYTES: 1048576", true, "3600", "1048576"},
        {"BYTES: 1 x SEC: 3600, y", true, "3600,", "1"},
        {R"({"result":"SEC: 5 BYTES: 7"})", true, "5", R"(7"})"},
        {"SEC:  9 SEC: 10 BYTES: 2 BYTES: 3", true, "10", "2"},
        {"SEC:3600 BYTES: 1", false, "", ""},
        {"SEC: 3600", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        // Fresh strings for each case: when one label is missing, the value found for the other
        // must not be handed out either.
        std::string s, b;
        EXPECT_EQ(findServiceLimits(c.text, s, b), c.found) << c.text;
        EXPECT_EQ(s, c.seconds) << c.text;
        EXPECT_EQ(b, c.bytes) << c.text;
    }
}
