// Readers of node texts for the token, block, node and service-order commands; see
// zyr_node_text_readers.h.
#include "app/commands/node/zyr_node_text_readers.h"

#include "app/json/json_document.h"
#include "sdk/core/zyr_hex_digit.h"

#include <array>
#include <cstdio>

namespace ZyrNodeTextReaders {

namespace {

bool isHex(char c) { return zyr_hex_digit(c) >= 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isWord(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// A scan position over one text; every step either advances or fails, so a try from one
// start reads each character at most once.
struct Cursor {
    std::string_view t;
    size_t i;

    bool more() const { return i < t.size(); }
    char at() const { return t[i]; }
    // A run of `min`..`max` characters of `cls`, not followed by another one of them.
    template <typename Cls>
    bool run(Cls cls, size_t min, size_t max)
    {
        const size_t start = i;
        while (more() && cls(at()) && i - start < max)
            ++i;
        return i - start >= min && !(more() && cls(at()));
    }
    bool literal(char c)
    {
        if (!more() || at() != c)
            return false;
        ++i;
        return true;
    }
    bool literal(std::string_view s)
    {
        if (t.substr(i, s.size()) != s)
            return false;
        i += s.size();
        return true;
    }
    bool spaces() { return run(isSpace, 1, std::string_view::npos); }
    bool one(bool (*cls)(char))
    {
        if (!more() || !cls(at()))
            return false;
        ++i;
        return true;
    }
    bool exactly(bool (*cls)(char), size_t n)
    {
        for (size_t k = 0; k < n; ++k)
            if (!one(cls))
                return false;
        return true;
    }
};

bool isSign(char c) { return c == '+' || c == '-'; }

// A row starting exactly at `start`; `end` is where it stops.
bool rowAt(std::string_view text, size_t start, NodeListRow& row, size_t& end)
{
    Cursor c{text, start};
    if (!c.run(isHex, 1, 4))
        return false;
    for (int k = 0; k < 3; ++k)
        if (!c.literal("::") || !c.run(isHex, 1, 4))
            return false;
    const size_t addrEnd = c.i;
    if (!c.spaces())
        return false;

    const size_t ipStart = c.i;
    for (int k = 0; k < 3; ++k)
        if (!c.run(isDigit, 1, 3) || !c.literal('.'))
            return false;
    // The last part ends on a word boundary; the blanks that must follow make one.
    if (!c.run(isDigit, 1, 3))
        return false;
    const size_t ipEnd = c.i;
    if (!c.spaces())
        return false;

    const size_t portStart = c.i;
    if (!c.run(isDigit, 2, 5))
        return false;
    const size_t portEnd = c.i;
    if (!c.spaces())
        return false;

    const size_t dateStart = c.i;
    const bool date = c.exactly(isWord, 3) && c.literal(',') && c.one(isSpace) && c.exactly(isDigit, 2) &&
                      c.one(isSpace) && c.exactly(isWord, 3) && c.one(isSpace) && c.exactly(isDigit, 4) &&
                      c.one(isSpace) && c.exactly(isDigit, 2) && c.literal(':') && c.exactly(isDigit, 2) &&
                      c.literal(':') && c.exactly(isDigit, 2) && c.one(isSpace) && c.one(isSign) &&
                      c.exactly(isDigit, 4);
    if (!date)
        return false;
    row.nodeAddress = std::string(text.substr(start, addrEnd - start));
    row.ipv4 = std::string(text.substr(ipStart, ipEnd - ipStart));
    row.port = std::string(text.substr(portStart, portEnd - portStart));
    row.date = std::string(text.substr(dateStart, c.i - dateStart));
    end = c.i;
    return true;
}

// Collects the messages of a node's error value: a text, a list of error objects or texts,
// or objects that hold "errors" again (followed a few levels deep only).
void collectErrors(const ZyrJsonValue& value, std::vector<std::string>& out, int depth)
{
    if (depth > 8)
        return;
    if (value.isString()) {
        out.push_back(value.toString());
        return;
    }
    if (!value.isArray())
        return;
    const ZyrJsonArray entries = value.toArray();
    for (const ZyrJsonValue& e : entries.elements()) {
        if (e.isString()) {
            out.push_back(e.toString());
            continue;
        }
        if (!e.isObject())
            continue;
        const ZyrJsonObject o = e.toObject();
        if (o.contains("errors")) {
            collectErrors(o.value("errors"), out, depth + 1);
        } else if (o.contains("message")) {
            const int code = o.value("code").toInt(-1);
            const std::string message = o.value("message").toString();
            out.push_back(code >= 0 ? "[" + std::to_string(code) + "] " + message : message);
        }
    }
}

// A day or month name, full or short, in any letter case; its index or -1.
template <size_t N>
int nameAt(Cursor& c, const std::array<const char*, N>& full)
{
    auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    auto matches = [&](std::string_view name) {
        if (c.t.size() - c.i < name.size())
            return false;
        for (size_t k = 0; k < name.size(); ++k)
            if (lower(c.t[c.i + k]) != name[k])
                return false;
        return true;
    };
    for (size_t n = 0; n < N; ++n) {
        const std::string_view name(full[n]);
        for (const std::string_view form : {name, name.substr(0, 3)}) {
            if (matches(form)) {
                c.i += form.size();
                return int(n);
            }
        }
    }
    return -1;
}

void skipSpaces(Cursor& c)
{
    while (c.more() && isSpace(c.at()))
        ++c.i;
}

// A number of 1..`digits` digits after optional blanks, within [lo, hi].
bool numberAt(Cursor& c, int digits, int lo, int hi, int& out)
{
    skipSpaces(c);
    int n = 0, value = 0;
    while (c.more() && isDigit(c.at()) && n < digits) {
        value = value * 10 + (c.at() - '0');
        ++c.i;
        ++n;
    }
    if (n == 0 || value < lo || value > hi)
        return false;
    out = value;
    return true;
}

}  // namespace

std::vector<NodeListRow> findNodeListRows(std::string_view text)
{
    std::vector<NodeListRow> rows;
    size_t pos = 0;
    while (pos < text.size()) {
        if (!isHex(text[pos])) {
            ++pos;
            continue;
        }
        NodeListRow row;
        size_t end = 0;
        if (rowAt(text, pos, row, end)) {
            rows.push_back(std::move(row));
            pos = end;
        } else {
            ++pos;
        }
    }
    return rows;
}

bool isNodeAddressForm(std::string_view address)
{
    if (address.size() != 22)
        return false;
    for (const char c : address)
        if (!isHex(c) && c != ':')
            return false;
    return true;
}

std::string replyResultText(const std::string& replyText)
{
    if (replyText.empty())
        return std::string();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(replyText);
    if (!doc.isObject())
        return std::string();
    return doc.object().value("result").toString(std::string());
}

namespace {

std::string joinErrors(const std::vector<std::string>& messages, bool reported)
{
    std::string text;
    for (const std::string& m : messages)
        text += (text.empty() ? "" : "; ") + m;
    if (reported && text.empty())
        text = "The node reported an error";
    return text;
}

}  // namespace

std::string resultErrorText(const ZyrJsonValue& result)
{
    std::vector<std::string> messages;
    bool reported = false;
    const ZyrJsonArray elements = result.toArray();
    for (const ZyrJsonValue& e : elements.elements()) {
        if (e.isObject() && e.toObject().contains("errors")) {
            reported = true;
            collectErrors(e.toObject().value("errors"), messages, 0);
        }
    }
    return joinErrors(messages, reported);
}

std::string replyErrorText(const std::string& replyText)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(replyText);
    if (!doc.isObject())
        return std::string();
    const ZyrJsonObject root = doc.object();
    if (!root.contains("errors"))
        return resultErrorText(root.value("result"));
    std::vector<std::string> messages;
    collectErrors(root.value("errors"), messages, 0);
    return joinErrors(messages, true);
}

std::string orderCreatedText(const std::string& created)
{
    static const std::array<const char*, 7> kDays = {"sunday",   "monday", "tuesday", "wednesday",
                                                     "thursday", "friday", "saturday"};
    static const std::array<const char*, 12> kMonths = {"january",   "february", "march",    "april",
                                                        "may",       "june",     "july",     "august",
                                                        "september", "october",  "november", "december"};
    Cursor c{created, 0};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    skipSpaces(c);
    if (nameAt(c, kDays) < 0 || !c.literal(','))
        return created;
    skipSpaces(c);
    if (!numberAt(c, 2, 1, 31, day))
        return created;
    skipSpaces(c);
    const int month = nameAt(c, kMonths);
    if (month < 0)
        return created;
    skipSpaces(c);
    if (!numberAt(c, 4, 0, 9999, year))
        return created;
    skipSpaces(c);
    if (!numberAt(c, 2, 0, 23, hour))
        return created;
    if (!c.literal(':') || !numberAt(c, 2, 0, 59, minute))
        return created;
    if (!c.literal(':') || !numberAt(c, 2, 0, 61, second))
        return created;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year, month + 1, day, hour, minute, second);
    return out;
}

std::string orderServiceName(const std::string& srvUid)
{
    if (srvUid == "0x0000000000000001")
        return "VPN";
    if (srvUid == "0x0000000000000013")
        return "Stake";
    return "Other";
}

ZyrJsonObject orderRecord(const ZyrJsonObject& order)
{
    ZyrJsonObject record;
    record.insert("hash", order.value("order").toString(std::string()));
    for (const auto& [key, value] : order.members()) {
        if (key == "hash")
            continue;
        if (key == "created")
            record.insert(key, orderCreatedText(value.toString(std::string())));
        else if (key == "srv_uid")
            record.insert(key, orderServiceName(value.toString(std::string())));
        else if (value.isString())
            record.insert(key, value.toString());
        else
            record.insert(key, std::to_string(value.toInt64(0)));
    }
    return record;
}

bool findServiceLimits(std::string_view text, std::string& seconds, std::string& bytes)
{
    auto first = [text](std::string_view label, std::string& out) {
        for (size_t at = text.find(label); at != std::string_view::npos; at = text.find(label, at + 1)) {
            size_t end = at + label.size();
            while (end < text.size() && !isSpace(text[end]))
                ++end;
            if (end > at + label.size()) {
                out = std::string(text.substr(at + label.size(), end - at - label.size()));
                return true;
            }
        }
        return false;
    };
    std::string s, b;
    if (!first("SEC: ", s) || !first("BYTES: ", b))
        return false;
    seconds = std::move(s);
    bytes = std::move(b);
    return true;
}

}  // namespace ZyrNodeTextReaders
