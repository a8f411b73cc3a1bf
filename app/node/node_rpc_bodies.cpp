// Node command lines, text splitting and the two JSON-RPC request bodies.
//
// The classic body carries a whole command line as one parameter whose words the node
// splits at ";", so a word that itself holds ";" is refused rather than sent as two
// words. Every string placed in a body is escaped as JSON requires. The two request
// counters are process-wide and atomic; the split patterns are compiled once.
#include "app/core/zyr_log_message.h"
#include "app/node/vorteline_node.h"
#include "app/node/vorteline_node_http_client.h"

#include <atomic>
#include <map>
#include <regex>

namespace Zyr::vorteline_node {

const char JSONRPC_VERSION[] = "2";

namespace {

const char TAG[] = "VortelineNodeFsBased";
// Each body kind counts its own ids from 0, so a classic and a structured request can carry the
// same id.
std::atomic<int32_t> s_classicId{0};
std::atomic<int32_t> s_structuredId{0};

const std::map<ETokenizeBy, std::string>& RE_TOKENIZE_MAP()
{
    static const std::map<ETokenizeBy, std::string> map = {
        {ETokenizeBy::NEW_LINE, "(?:\r?\n)"}, {ETokenizeBy::SPACE, "\\s+"},   {ETokenizeBy::EQUAL, "="},
        {ETokenizeBy::COMMA_SPACE, ",\\s+"},   {ETokenizeBy::COLON, ":"},
    };
    return map;
}

const std::regex& s_compiled(ETokenizeBy by)
{
    // Built on first use, which the language makes safe between threads, then read without a lock.
    // A separator absent from the pattern map makes at() throw.
    static const std::map<ETokenizeBy, std::regex> compiled = [] {
        std::map<ETokenizeBy, std::regex> m;
        for (const auto& [key, pattern] : RE_TOKENIZE_MAP())
            m.emplace(key, std::regex(pattern, std::regex::ECMAScript));
        return m;
    }();
    return compiled.at(by);
}

// The -1 selects the text between matches. A leading separator gives an empty first piece, but a
// trailing one adds nothing: "a=" gives just "a". Empty text gives one empty piece, so the result
// has at least one element for it.
std::vector<std::string> s_split(const std::string& text, const std::regex& re)
{
    if (text.empty())
        return {std::string()};
    std::vector<std::string> words;
    for (std::sregex_token_iterator it(text.begin(), text.end(), re, -1), end; it != end; ++it)
        words.push_back(it->str());
    return words;
}

bool s_isSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Splits at blanks outside quotes and drops the quote marks. Commas outside quotes part the pieces
// of one word, which are joined again without the empty ones: x a,,"b c" gives the two words x and
// a,b c. An unclosed quote runs to the end of the line.
std::vector<std::string> tokenize_by_space(const std::string& line)
{
    std::vector<std::string> result;
    std::vector<std::string> group;
    std::string word;
    bool quoted = false;
    // An empty group adds no word, so runs of blanks leave no empty entries.
    auto closeGroup = [&] {
        if (group.size() == 1)
            result.push_back(group.front());
        else if (group.size() > 1)
            result.push_back(join(group, ","));
        group.clear();
    };
    auto endPiece = [&] {
        if (!word.empty())
            group.push_back(word);
        word.clear();
    };
    for (unsigned char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            word += char(c);
        } else if (c == ',') {
            endPiece();
        } else if (s_isSpace(c)) {
            endPiece();
            closeGroup();
        } else {
            word += char(c);
        }
    }
    // The last word has no blank after it to close it. The piece must enter the group before the
    // group is closed, or it would be lost.
    endPiece();
    closeGroup();
    return result;
}

std::vector<std::string> tokenize(const std::string& text, const std::string& pattern)
{
    return s_split(text, std::regex(pattern, std::regex::ECMAScript));
}

std::vector<std::string> tokenize_by(const std::string& text, ETokenizeBy separator)
{
    // Blanks need the quote-aware splitter; a plain pattern would cut a quoted phrase apart.
    if (separator == ETokenizeBy::SPACE)
        return tokenize_by_space(text);
    return s_split(text, s_compiled(separator));
}

std::string join(const std::vector<std::string>& words, const std::string& separator)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i)
            text += separator;
        text += words[i];
    }
    return text;
}

// Five digits at most keep the sum at 99999 or below, so it cannot overflow before the range
// check: "65536" passes the length test and is refused there. Leading zeros are accepted, and
// `port` is written only on success.
bool parsePortText(const std::string& text, uint16_t& port)
{
    if (text.empty() || text.size() > 5)
        return false;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + unsigned(c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    port = uint16_t(value);
    return true;
}

std::string jsonEscape(const std::string& text)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 10);
    for (unsigned char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += HEX[c >> 4];
                out += HEX[c & 15];
            } else {
                out += char(c);
            }
        }
    }
    return out;
}

// The first word appears twice, as the method and at the head of the parameter: the words "send"
// and "5" give method "send" and params ["send;5"]. An empty return means refusal, with the reason
// in `error`.
std::string buildNodeRPCBody(const std::vector<std::string>& words, std::string& error)
{
    error.clear();
    if (words.empty()) {
        error = "empty command";
        return {};
    }
    for (const std::string& w : words)
        if (w.find(';') != std::string::npos) {
            error = "a command word holds \";\": " + w;
            return {};
        }
    // Taken after the checks, so a refused command uses up no id.
    const int32_t id = s_classicId.fetch_add(1);
    return "{\"method\":\"" + jsonEscape(words[0]) + "\",\"params\":[\"" + jsonEscape(join(words, ";"))
           + "\"],\"id\":" + std::to_string(id) + ",\"version\":\"" + JSONRPC_VERSION + "\"}";
}

// A missing field reads as empty. An empty method is still written, while empty arguments or an
// empty subcommand leave their key out.
std::string buildNodeNewRPCBody(const std::map<std::string, std::string>& fields)
{
    auto field = [&](const char* key) {
        const auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    };
    const std::string method = field("method");
    const std::string arguments = field("arguments");
    const std::string subcommand = field("subcommand");
    const int32_t id = s_structuredId.fetch_add(1);
    std::string body = "{\"method\":\"" + jsonEscape(method) + "\"";
    // Inserted as it stands, without quotes or escaping, so the caller must pass text that is
    // already JSON, such as an object.
    if (!arguments.empty())
        body += ",\"arguments\":" + arguments;
    body += ",\"id\":" + std::to_string(id) + ",\"version\":\"" + JSONRPC_VERSION + "\"";
    if (!subcommand.empty()) {
        if (subcommand.find(',') != std::string::npos) {
            body += ",\"subcommand\":[";
            // The separator is a comma followed by blanks: "list, all" becomes ["list","all"].
            const std::vector<std::string> pieces = tokenize_by(subcommand, ETokenizeBy::COMMA_SPACE);
            for (size_t i = 0; i < pieces.size(); ++i)
                body += std::string(i ? "," : "") + "\"" + jsonEscape(pieces[i]) + "\"";
            body += "]";
        } else {
            body += ",\"subcommand\":\"" + jsonEscape(subcommand) + "\"";
        }
    }
    return body + "}";
}

std::string callNodeRPCCommand(const std::vector<std::string>& words, const std::string& url, bool isLocalSocket)
{
    if (words.empty())
        return {};
    std::string error;
    const std::string body = buildNodeRPCBody(words, error);
    // A built body holds at least its braces, so empty can only mean that the builder refused the
    // words. The caller then gets an empty reply and the reason goes to the log.
    if (body.empty()) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Node command refused:" << error;
        return {};
    }
    return VortelineNodeHttpClient::postJson(url, body, isLocalSocket);
}

std::string callNodeNewRPCCommand(const std::map<std::string, std::string>& fields, const std::string& url,
                                  bool isLocalSocket)
{
    return VortelineNodeHttpClient::postJson(url, buildNodeNewRPCBody(fields), isLocalSocket);
}

void resetRequestIdsForTests()
{
    s_classicId.store(0);
    s_structuredId.store(0);
}

}  // namespace Zyr::vorteline_node
