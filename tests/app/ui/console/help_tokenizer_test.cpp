// The help line tokenizer: path words, entries with their values, and what stays in the line.
#include "app/ui/console/zyr_help_tokenizer.h"
#include "app/ui/console/zyr_help_tree.h"
#include "app_test_util.h"

#include <gtest/gtest.h>

namespace {

// A plain copy of one tokenizer run. Entries are flattened to text so that they can be compared,
// and kept, after their nodes are released.
struct Parsed {
    QList<QString> path;
    QStringList entries;  // "text=value|value" or "text"
    // What the tokenizer left unread for its caller, such as optional parts and groups with
    // options inside.
    QString line;
};

// The tokenizer edits the line it is given, so it works on a copy and the remainder is returned in
// the result.
Parsed parse(const QString& text, bool commandLine)
{
    Parsed out;
    out.line = text;
    QList<ZyrHelpEntry> entries;
    ZyrHelpTokenizer::mainParamParce(out.line, out.path, entries, commandLine, 0, 0);
    for (const ZyrHelpEntry& e : entries)
        out.entries << (e.node->data.isEmpty() ? e.text : e.text + "=" + e.node->data.join('|'));
    // The entries' nodes are freed here, so their values must have been copied into the result
    // before this call.
    ZyrHelpTokenizer::releaseEntries(entries);
    return out;
}

TEST(HelpTokenizer, UsageLines)
{
    // With commandLine set, leading words form the path, but the last word of several becomes an
    // entry: "wallet list" gives path wallet and entry list. If an optional part follows, as in
    // "wallet list [-net <net_name>]", both words go to the path. A word directly before <...> or
    // a plain {...} takes it as its value. With commandLine off the path stays empty.
    struct Case {
        const char* line;
        bool commandLine;
        QList<QString> path;
        QStringList entries;
        const char* rest;
    } cases[] = {
        {"wallet list [-net <net_name>]", true, {"wallet", "list"}, {}, "[-net <net_name>]"},
        {"net -net <net_name> go {online | offline}", true, {"net"}, {"-net=<net_name>", "go=online|offline"}, ""},
        {"wallet info <wallet_name>", true, {"wallet"}, {"info=<wallet_name>"}, ""},
        {"wallet list", true, {"wallet"}, {"list"}, ""},
        {"mempool", true, {"mempool"}, {}, ""},
        {"-force", false, {}, {"-force"}, ""},
        {"<net_name>", false, {}, {}, ""},
        {"-sign <sign_type>", false, {}, {"-sign=<sign_type>"}, ""},
        // A doubled bar is an empty choice between the two bars.
        {"tx -mode {fast || slow}", true, {"tx"}, {"-mode=fast||slow"}, ""},
        // Groups with options inside are set aside for the caller and end the line.
        {"mempool {list -net <n> | check}", true, {"mempool"}, {}, "{list -net <n> | check}"},
        // Outermost optional parts end the line, the last first.
        {"a b [c [d]] [e] f", true, {"a", "b"}, {"f"}, "[e][c [d]]"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.line, c.commandLine);
        EXPECT_EQ(p.path, c.path) << c.line;
        EXPECT_EQ(p.entries, c.entries) << c.line;
        // The remainder is compared exactly, spaces included, because the caller goes on parsing
        // from it.
        EXPECT_EQ(p.line, c.rest) << c.line;
    }
}

TEST(HelpTokenizer, UnbalancedLineIsRepairedWithWarning)
{
    MessageCapture log;
    const Parsed p = parse("a [b", true);
    EXPECT_TRUE(log.contains("String: a [b has problem"));
    const Parsed q = parse("a b", true);
    // The stray bracket is dropped, so the line must parse just like "a b". The expectation is
    // taken from a second run instead of being spelled out.
    EXPECT_EQ(p.path, q.path);
    EXPECT_EQ(p.entries, q.entries);
}

TEST(HelpTokenizer, FindSubstrings)
{
    QString line = "x [a [b] c] [d]";
    // Inner parts come before the part that encloses them, each with its nesting depth: "b" has
    // depth 1, then "a [b] c" and "d" have depth 0. The outer text keeps its inner brackets.
    const auto parts = ZyrHelpTokenizer::findSubstrings(line, '[', ']');
    const QList<std::pair<QString, int>> expected = {{"b", 1}, {"a [b] c", 0}, {"d", 0}};
    EXPECT_EQ(parts, expected);
    // The parts are cut out with their brackets, and the spaces around them stay, which leaves two
    // after the x.
    EXPECT_EQ(line, "x  ");

    MessageCapture log;
    QString broken = "[a";
    // On unbalanced brackets nothing is returned and the line is left as it was.
    EXPECT_TRUE(ZyrHelpTokenizer::findSubstrings(broken, '[', ']').isEmpty());
    EXPECT_EQ(broken, "[a");
    EXPECT_TRUE(log.contains("Incorrect number of brackets, input data error. String: [a"));
}

TEST(HelpTokenizer, HostileTextsNeverCrash)
{
    // No result is checked; getting through the list is the test. One text begins with a
    // three-byte UTF-8 character, which is why the loop decodes with fromUtf8.
    const char* texts[] = {"", " ", "]]]", "{{{", "<<<>", "[ ] { } < >", "a {b {c | d} | e}", "\xe2\x80\x94 [x",
                           "a | b | c", "a <b {c | d}> e", "x {-y <z> | .<w>}"};
    for (const char* t : texts) {
        parse(QString::fromUtf8(t), true);
        parse(QString::fromUtf8(t), false);
    }
}

}  // namespace
