// The console's text work; see zyr_console_text.h.
#include "app/commands/console/zyr_console_text.h"

#include "app/json/json_document.h"

#include <cctype>
#include <cstdlib>

namespace ZyrConsoleText {

namespace {

// Only these four bytes count as blanks. They are compared directly and not through isspace, so
// the locale has no say, and the bytes of a multi-byte UTF-8 character are never taken for blanks
// by the functions that cut with this test.
bool isConsoleBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cuts the leading and trailing blanks of `text` when it holds anything else.
std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    while (begin < text.size() && isConsoleBlank(text[begin]))
        ++begin;
    // Text of nothing but blanks comes back unchanged and not as "": two blanks stay two blanks.
    if (begin == text.size())
        return text;
    size_t end = text.size();
    // text[begin] is known to be no blank here, so this loop stops there at the latest and the
    // result holds at least one byte.
    while (end > begin && isConsoleBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Works byte by byte, which cannot split a UTF-8 character because all six brackets are ASCII.
// "[a] (b)" becomes "a b".
std::string withoutBrackets(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '[' && c != ']' && c != '(' && c != ')' && c != '{' && c != '}')
            out += c;
    return out;
}

std::string indented(const ZyrJsonValue& value)
{
    return ZyrJsonDocument(value).toJson(true);
}

// The node's error messages inside the elements of a "result" array, joined by line feeds.
std::string resultErrors(const ZyrJsonArray& result)
{
    // Stays empty when no element yields a message, and serverOutput reads that as "no errors
    // here, show the JSON". Elements of another shape are therefore passed over and not reported.
    std::string collected;
    for (const ZyrJsonValue& element : result.elements()) {
        const ZyrJsonObject* object = element.objectPtr();
        if (!object)
            continue;
        // `list` points into this local, so it has to live until the inner loop is done.
        const ZyrJsonValue errors = object->value("errors");
        const ZyrJsonArray* list = errors.arrayPtr();
        if (!list)
            continue;
        for (const ZyrJsonValue& error : list->elements()) {
            const ZyrJsonObject* entry = error.objectPtr();
            if (!entry)
                continue;
            const std::string message = entry->value("message").toString();
            if (message.empty())
                continue;
            if (!collected.empty())
                collected += '\n';
            collected += message;
        }
    }
    return collected;
}

}  // namespace

// Picks the text first and notes in `json` whether it is JSON, then cleans, trims and shortens it
// in one place at the end. *unknownType is only ever set to true, so the caller has to start it at
// false.
std::string serverOutput(const std::string& reply, bool consoleTail, bool* unknownType)
{
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(reply).object();
    std::string text;
    // JSON stays JSON, brackets and all (without them its commas and indentation read as
    // noise); the brackets come out of the node's own texts only.
    bool json = false;
    if (!root.contains("result")) {
        text = root.size() == 0 ? std::string() : indented(root);
        json = true;
    } else {
        const ZyrJsonValue result = root.value("result");
        if (const ZyrJsonArray* array = result.arrayPtr()) {
            text = resultErrors(*array);
            // Messages win over JSON. A "result" of [{"errors":[{"message":"[x] bad"}]}] shows "x
            // bad", while [1, 2] has no message and is shown as indented JSON with its brackets.
            json = text.empty();
            if (json)
                text = indented(result);
        } else if (result.isObject()) {
            text = indented(result);
            json = true;
        } else if (result.isString()) {
            text = result.toString();
        } else if (unknownType) {
            *unknownType = true;
        }
    }
    // Brackets go before the trim because removing them can bare blanks: "( a )" becomes " a " and
    // then "a". The tail is taken last, so blanks at the end do not use up its bytes.
    text = trimmed(json ? text : withoutBrackets(text));
    return consoleTail ? tailUtf8(text, kConsoleTailBytes) : text;
}

std::string tailUtf8(const std::string& text, size_t maxBytes)
{
    // This test also keeps the subtraction below from wrapping around.
    if (text.size() <= maxBytes)
        return text;
    // The result can be up to three bytes shorter than maxBytes. With maxBytes 1 and a text ending
    // in a two-byte character, start lands on its second byte, moves past it to text.size(), and
    // the result is "".
    size_t start = text.size() - maxBytes;
    // A UTF-8 character is at most four bytes: at most three continuation bytes to skip.
    for (int i = 0; i < 3 && start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80; ++i)
        ++start;
    return text.substr(start);
}

bool textModeIsServer(const std::string& mode)
{
    if (mode == "true")
        return true;
    // Only a plain number: no leading blanks, no "nan" or "inf" words.
    if (mode.empty() || !(std::isdigit(static_cast<unsigned char>(mode[0])) || mode[0] == '+' || mode[0] == '-' ||
                          mode[0] == '.'))
        return false;
    char* end = nullptr;
    const double number = std::strtod(mode.c_str(), &end);
    // The number has to use up the whole text: "1.5" passes, "2x" stops at the x, and a lone "-"
    // converts nothing and leaves `end` at the start. Comparing with size() also refuses text with
    // a NUL inside.
    if (end != mode.c_str() + mode.size())
        return false;
    return number >= 1.0;  // the integer part is above 0 (NaN compares false)
}

std::vector<std::string> helpCommandNames(const std::string& helpText)
{
    std::vector<std::string> names;
    size_t start = 0;
    // A last line without a line feed sets end to size(), so start becomes size() + 1 and the loop
    // ends. A text that ends in a line feed gets one more round with an empty line, which `end >
    // start` refuses.
    while (start <= helpText.size()) {
        size_t end = helpText.find('\n', start);
        if (end == std::string::npos)
            end = helpText.size();
        size_t colon = start;
        while (colon < end && helpText[colon] != ':')
            ++colon;
        // "tx_list: shows" gives "tx_list". An indented line, a line without a colon and ":x" fail
        // here; "See also: x" fails in the word check below because of its blank.
        if (end > start && helpText[start] != ' ' && helpText[start] != '\t' && colon < end && colon > start) {
            bool word = true;
            for (size_t i = start; i < colon && word; ++i) {
                const char c = helpText[i];
                word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            }
            if (word)
                names.push_back(helpText.substr(start, colon - start));
        }
        start = end + 1;
    }
    return names;
}

// *unexpected is set for a wrong kind of `result` only and is never cleared. Array elements that
// are neither strings nor objects are skipped without setting it.
std::string helpResultText(const ZyrJsonValue& result, bool* unexpected)
{
    if (result.isString())
        return result.toString();
    const ZyrJsonArray* array = result.arrayPtr();
    if (!array) {
        if (unexpected)
            *unexpected = true;
        return std::string();
    }
    std::string text;
    // The line feed depends on the text so far, not on the piece: "", "a", "" gives "a" and one
    // line feed, so an empty piece leaves a trace only after other text.
    auto add = [&text](const std::string& piece) {
        if (!text.empty())
            text += '\n';
        text += piece;
    };
    for (const ZyrJsonValue& element : array->elements()) {
        if (element.isString()) {
            add(element.toString());
        } else if (const ZyrJsonObject* object = element.objectPtr()) {
            for (const auto& member : object->members())
                if (member.second.isString())
                    add(member.second.toString());
        }
    }
    return text;
}

std::vector<std::string> historyLines(const std::string& fileText)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // With `<`, a final line feed adds no line: "a\nb\n" gives two lines. An empty line in between
    // is kept as "".
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string::npos)
            end = fileText.size();
        // Also takes the '\r' of a "\r\n" line end.
        size_t cut = end;
        while (cut > start && isConsoleBlank(fileText[cut - 1]))
            --cut;
        lines.push_back(cut == start ? fileText.substr(start, end - start) : fileText.substr(start, cut - start));
        start = end + 1;
    }
    return lines;
}

std::string historyLine(std::time_t when, const std::string& command)
{
    // localtime_r fills this local struct, where localtime would share one buffer between threads.
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[64];
    // strftime leaves the buffer's content unspecified when it returns 0, so it is made an empty
    // string and the line begins with "[] ".
    if (std::strftime(stamp, sizeof stamp, "%d.%m.%y - %H:%M:%S", &local) == 0)
        stamp[0] = '\0';
    std::string line = std::string("[") + stamp + "] ";
    line.reserve(line.size() + command.size());
    // Each byte is replaced one for one, so the reserved length is exact and "a\r\nb" gets two
    // blanks.
    for (char c : command)
        line += (c == '\n' || c == '\r') ? ' ' : c;
    return line;
}

}  // namespace ZyrConsoleText
