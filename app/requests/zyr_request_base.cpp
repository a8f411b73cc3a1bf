// Request base: node URL choice, failure results, the table-driven line builder, the node
// calls and the unwrapping of replies into their "result" or an error text.
#include "app/requests/zyr_request_base.h"

#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/node/vorteline_node.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace Zyr {

// The tree points into the text's buffer, so both must change owner together; the heap storage
// ensured by fromText keeps that buffer at the same address.
ZyrJsonResult::ZyrJsonResult(ZyrJsonResult&& other) noexcept
    : text(std::move(other.text)),
      m_value(std::move(other.m_value)),
      m_tree(other.m_tree),
      m_valueRead(other.m_valueRead),
      m_treeRead(other.m_treeRead)
{
    // Only one record may free the tree. With the flags cleared too, the emptied record does not
    // claim a parse it no longer holds.
    other.m_tree = nullptr;
    other.m_valueRead = other.m_treeRead = false;
}

ZyrJsonResult& ZyrJsonResult::operator=(ZyrJsonResult&& other) noexcept
{
    // Self-assignment would free the tree and then keep the dangling pointer.
    if (this != &other) {
        // The old tree reads the old text in place, so it is freed before that text is replaced.
        zyr_json_object_free(m_tree);
        text = std::move(other.text);
        m_value = std::move(other.m_value);
        m_tree = other.m_tree;
        m_valueRead = other.m_valueRead;
        m_treeRead = other.m_treeRead;
        other.m_tree = nullptr;
        other.m_valueRead = other.m_treeRead = false;
    }
    return *this;
}

ZyrJsonResult ZyrJsonResult::fromText(std::string text)
{
    ZyrJsonResult result;
    // An empty text stands for no reply; value() then stays Null and tree() null.
    if (text.empty())
        return result;
    // Inline characters lie inside the string object, so a capacity of twice its size can only be
    // heap storage. With a 32-byte string the bound is 64, and a 10-character reply is given room
    // for at least 64.
    constexpr size_t kBeyondInlineStorage = 2 * sizeof(std::string);
    if (text.capacity() < kBeyondInlineStorage)
        text.reserve(kBeyondInlineStorage);
    result.text = std::move(text);
    return result;
}

ZyrJsonResult ZyrJsonResult::fromValue(ZyrJsonValue value)
{
    // The text is written while the value still holds its content; the move comes after.
    ZyrJsonResult result = fromText(ZyrJsonDocument(value).toJson(false));
    result.m_value = std::move(value);
    // Marks the value as read, so value() hands back this one instead of parsing the text. tree()
    // still builds its tree from the text on demand.
    result.m_valueRead = true;
    return result;
}

const ZyrJsonValue& ZyrJsonResult::value() const
{
    // The flag is set before parsing, so a text that is no JSON is tried once and stays Null
    // afterwards. A change to the text after the first call is not noticed.
    if (!m_valueRead) {
        m_valueRead = true;
        if (!text.empty()) {
            ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
            if (!doc.hasError())
                m_value = doc.root();
        }
    }
    return m_value;
}

// Cached separately from value(), so using both parses the text once for each model. The text must
// not be modified once the tree exists, and the pointer must not be freed by the caller.
zyr_json_t* ZyrJsonResult::tree() const
{
    if (!m_treeRead) {
        m_treeRead = true;
        if (!text.empty()) {
            m_tree = zyr_json_parse_string(text.c_str());
        }
    }
    return m_tree;
}

ZyrJsonResult::~ZyrJsonResult()
{
    // The destructor body runs before the members are destroyed, so the text is still there while
    // its tree is freed.
    zyr_json_object_free(m_tree);
}

}  // namespace Zyr

namespace {

const char* const kChangedReplies = "There have been changes in the responses from the node.";

// The pointer leads into the map and holds only while that entry stays.
const std::string* lookup(const ZyrRequestParams& params, const std::string& key)
{
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &it->second;
}

// A missing key and an empty value look the same to callers, so "set" means non-empty throughout
// the tables.
std::string valueOf(const ZyrRequestParams& params, const char* key)
{
    const std::string* v = lookup(params, key);
    return v ? *v : std::string();
}

// The first of the '|'-separated keys that is set, or empty.
std::string firstSet(const ZyrRequestParams& params, const char* keys, std::string* which = nullptr)
{
    const std::string all(keys);
    size_t start = 0;
    // For "a|b" the first round tries "a" and the second starts at 2 and tries "b"; no further bar
    // ends the search.
    while (start <= all.size()) {
        const size_t bar = all.find('|', start);
        const std::string key = all.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const std::string v = valueOf(params, key.c_str());
        if (!v.empty()) {
            if (which)
                *which = key;
            return v;
        }
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return {};
}

// The missing-key text of the check that names `key`, else a text naming the key.
std::string refusalText(std::initializer_list<ZyrRequestBase::Check> checks, const std::string& key, bool empty)
{
    for (const auto& c : checks) {
        if (!c.keys)
            continue;
        // Bars on both sides make the match whole-key: "|net|" is found in "|net|addr|" but not in
        // "|network|".
        const std::string all = std::string("|") + c.keys + "|";
        if (all.find("|" + key + "|") != std::string::npos)
            return c.text;
    }
    return empty ? "The " + key + " is not specified." : "The " + key + " cannot be sent to the node.";
}

void changedOutput(const char* function, const std::string& label, const char* tail)
{
    ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRequestBase")
        << std::string("[ZyrRequestBase] [") + function + "] Changed the error output for command --" << label << tail;
}

// The error text of a reply's first error object E, given whether E is an object and the
// text forms of its "code" and "message" when found.
std::string errorObjectText(const char* function, const std::string& label, bool isObject,
                            const std::optional<std::string>& code, const std::optional<std::string>& message)
{
    // The text returned is never empty on any path, since callers take an empty text to mean no
    // error.
    if (!isObject) {
        changedOutput(function, label, "-- The array is empty.");
        return kChangedReplies;
    }
    // Each piece brings its own leading space: code 5 with message "no net" gives " Code: 5
    // Message: no net". One missing piece is logged and the other still shown.
    std::string text;
    if (code)
        text += " Code: " + *code;
    else
        changedOutput(function, label, "-- The -code- element was not found");
    if (message)
        text += " Message: " + *message;
    else
        changedOutput(function, label, "-- The -message- element was not found");
    if (text.empty()) {
        changedOutput(function, label, "-- The null element does not contain the error element.");
        text = kChangedReplies;
    }
    return text;
}

// A JSON null counts as not found, as in treeMember.
std::optional<std::string> docMember(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonValue v = object.value(key);
    if (v.isNull())
        return std::nullopt;
    return v.toString(std::string());
}

// The member `key` of an SDK object, owned; null when absent.
ZyrJsonHandle takeMember(zyr_json_t* object, const char* key)
{
    zyr_json_t* v = nullptr;
    if (!zyr_json_object_get_ex(object, key, &v))
        return nullptr;
    return ZyrJsonHandle(v);
}

// Objects and arrays give an empty string, not nullopt, so errorObjectText treats them as found.
// The result is a copy and outlives the handle released on return.
std::optional<std::string> treeMember(zyr_json_t* object, const char* key)
{
    const ZyrJsonHandle held = takeMember(object, key);
    zyr_json_t* const v = held.get();
    if (!v || zyr_json_is_null(v))
        return std::nullopt;
    if (zyr_json_is_string(v))
        return std::string(zyr_json_get_string(v));
    if (zyr_json_is_int(v) || zyr_json_is_double(v)) {
        // A parsed number reports the integer type whatever its form; one with a fraction
        // has no integer reading and is shown as the decimal it is.
        const int64_t i = zyr_json_get_int64(v);
        const double d = zyr_json_get_double(v);
        // The double reading tells a true zero from a fraction: 0 prints as "0", while a number
        // with integer reading 0 and double reading 0.5 prints as "0.500000".
        if (zyr_json_is_int(v) && (i != 0 || d == 0.0))
            return std::to_string(i);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f", d);
        return std::string(buf);
    }
    if (zyr_json_is_bool(v))
        return std::string(zyr_json_get_bool(v) ? "true" : "false");
    return std::string();
}

}  // namespace

// Pure virtual in the class, yet every derived destructor calls it, so it needs this body.
ZyrRequestBase::~ZyrRequestBase() = default;

const char* ZyrRequestBase::className() const
{
    return "ZyrRequestBase";
}

// The target given at construction wins over the map, so a "nodeUrl" parameter counts only for a
// request made without a target URL.
std::string ZyrRequestBase::getNodeUrl(const ZyrRequestParams& params) const
{
    if (!m_target.nodeUrl.empty())
        return m_target.nodeUrl;
    return valueOf(params, "nodeUrl");
}

std::string ZyrRequestBase::paramGet(const ZyrRequestParams& params, const char* key)
{
    return valueOf(params, key);
}

// Puts the text where getJsonResultDoc and getJsonResult look first, a top-level "errors" string,
// so callers handle a refusal and a node failure in the same way.
Zyr::ZyrJsonResult ZyrRequestBase::getError(const std::string& text) const
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrRequestBase") << "[" << className() << "] " << text;
    ZyrJsonObject object;
    object.insert("errors", ZyrJsonValue(text));
    return Zyr::ZyrJsonResult::fromValue(ZyrJsonValue(std::move(object)));
}

// An empty reply becomes an empty record. getJsonResultDoc turns that into a Null result with an
// empty error text, so the error text alone does not prove success.
Zyr::ZyrJsonResult ZyrRequestBase::requestToNodeJSON(const std::string& line, const std::string& nodeUrl)
{
    std::string reply = Zyr::vorteline_node::getVortelineNodeInterface(nodeUrl)->nodeCommand(line, true);
    if (reply.empty())
        return {};
    return Zyr::ZyrJsonResult::fromText(std::move(reply));
}

Zyr::ZyrJsonResult ZyrRequestBase::requestToNodeStructured(const std::map<std::string, std::string>& fields,
                                                           const std::string& nodeUrl)
{
    const auto node = Zyr::vorteline_node::getVortelineNodeInterface(nodeUrl);
    // Without a node interface the reply counts as empty, and the caller gets the same empty
    // record as for a silent node.
    std::string reply = node ? node->nodeCommand_MAP(fields) : std::string();
    if (reply.empty())
        return {};
    return Zyr::ZyrJsonResult::fromText(std::move(reply));
}

// Returns the node's text as received, with JSON mode off and no record around it.
std::string ZyrRequestBase::requestToNodeCLI(const std::string& line, const std::string& nodeUrl)
{
    return Zyr::vorteline_node::getVortelineNodeInterface(nodeUrl)->nodeCommand(line, false);
}

// On false, `placed` keeps its former content and must not be used. An empty value passes and
// places nothing, so callers that need one test for it first.
bool ZyrRequestBase::placeValue(const std::string& value, std::string& placed)
{
    if (!value.empty() && value[0] == '-')
        return false;
    bool quote = false;
    for (const char c : value) {
        if (c == '"' || c == ';' || c == '\\' || c == '\n' || c == '\r' || c == '\0')
            return false;
        if (c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == ',')
            quote = true;
    }
    // Quotes are added only where needed: main stays main, while a,b becomes "a,b". No escaping is
    // needed, because values holding a quote or a backslash were refused above.
    placed = quote ? "\"" + value + "\"" : value;
    return true;
}

// Checks run first, so the first failing one decides the text. Example: the parts Word "net",
// Value "-net" with key "network" and Word "get status", with network set to main net, give: net
// -net "main net" get status.
bool ZyrRequestBase::buildLine(const ZyrRequestParams& params, std::initializer_list<Check> checks,
                               std::initializer_list<Part> parts, std::string& out) const
{
    std::string placed;
    for (const Check& c : checks) {
        if (!c.keys) {
            if (getNodeUrl(params).empty()) {
                out = c.text;
                return false;
            }
            continue;
        }
        const std::string v = firstSet(params, c.keys);
        // A single key must also be placeable, so a bad value fails with this check's own text.
        // For alternatives only presence is tested here; the value is tested when its part is
        // written.
        if (v.empty() || (!std::strchr(c.keys, '|') && !placeValue(v, placed))) {
            out = c.text;
            return false;
        }
    }

    std::string line;
    int usedGroup = 0;
    for (const Part& p : parts) {
        // Only the latest used group is remembered, so the alternatives of one group must not be
        // mixed with parts of another non-zero group.
        if (p.group != 0 && p.group == usedGroup)
            continue;
        // A part with whenKey needs whenValue as well. An absent key compares as empty text.
        if (p.whenKey && valueOf(params, p.whenKey) != p.whenValue)
            continue;
        std::string value = p.key ? valueOf(params, p.key) : std::string();
        bool withValue = false;
        switch (p.kind) {
        case Part::Word:
            break;
        case Part::Value:
            if (value.empty()) {
                out = refusalText(checks, p.key, true);
                return false;
            }
            withValue = true;
            break;
        case Part::IfSet:
            if (value.empty())
                continue;
            withValue = true;
            break;
        case Part::Flag:
            if (value.empty())
                continue;
            break;
        case Part::FlagIfOn:
            if (value.empty() || value == "0" || value == "false")
                continue;
            break;
        case Part::OrDefault:
            // OrDefault needs a non-null fallback, which goes through placeValue like a value from
            // the map.
            if (value.empty())
                value = p.fallback;
            withValue = true;
            break;
        }
        // Reached only by a part that is really written, so an alternative skipped for an unset
        // key leaves its group open to the next one.
        if (p.group != 0)
            usedGroup = p.group;
        // The flag may be empty but not null. An empty flag writes only the value, for positional
        // arguments.
        if (*p.flag) {
            if (!line.empty())
                line += ' ';
            line += p.flag;
        }
        if (withValue) {
            // Every value passes here, whatever its kind, which keeps it one argument on the
            // node's side.
            if (!placeValue(value, placed)) {
                out = refusalText(checks, p.key, false);
                return false;
            }
            line += ' ';
            line += placed;
        }
    }
    // `out` receives the line only when complete; until then it is written only with a failure
    // text.
    out = std::move(line);
    return true;
}

Zyr::ZyrJsonResult ZyrRequestBase::sendTable(const ZyrRequestParams& params, std::initializer_list<Check> checks,
                                             std::initializer_list<Part> parts) const
{
    std::string out;
    // The same string carries the refusal text or the finished line, depending on the outcome of
    // buildLine.
    if (!buildLine(params, checks, parts, out))
        return getError(out);
    return requestToNodeJSON(out, getNodeUrl(params));
}

// Errors come in two shapes: a top-level "errors" string, or a list of error objects inside the
// first element of "result". The first shape wins.
std::pair<ZyrJsonValue, std::string> ZyrRequestBase::getJsonResultDoc(const Zyr::ZyrJsonResult& result,
                                                                      const std::string& label)
{
    if (result.text.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRequestBase") << "Couldn't get JsonDocument (" << label << ")";
        return {ZyrJsonValue(), std::string()};
    }
    const ZyrJsonValue& parsed = result.value();
    // A reply that is the bare JSON literal null lands here too, as it cannot be told from a
    // failed parse.
    if (parsed.isNull()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRequestBase") << "Couldn't parse JsonDocument (" << label << ")";
        return {ZyrJsonValue(), std::string()};
    }
    const ZyrJsonObject root = parsed.toObject();
    const ZyrJsonValue errors = root.value("errors");
    if (errors.isString())
        return {root.value("result"), errors.toString()};

    // The nested shape is result[0].errors[0]; further errors in the list are not reported. The
    // result is returned with the error, so callers must test the error text first.
    const ZyrJsonValue r = root.value("result");
    std::string error;
    const ZyrJsonArray list = r.toArray();
    if (r.isArray() && list.size() > 0 && list.at(0).isObject()) {
        const ZyrJsonValue errs = list.at(0).toObject().value("errors");
        const ZyrJsonArray errList = errs.toArray();
        if (errs.isArray() && errList.size() > 0) {
            const ZyrJsonValue e = errList.at(0);
            const ZyrJsonObject eo = e.toObject();
            error = errorObjectText("getJsonResultDoc", label, e.isObject(), docMember(eo, "code"),
                                    docMember(eo, "message"));
        }
    }
    return {r, error};
}

std::pair<ZyrJsonHandle, std::string> ZyrRequestBase::getJsonResult(zyr_json_t* tree, const std::string& label)
{
    if (!tree) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrRequestBase") << "Couldn't get JsonDocument (" << label << ")";
        return {nullptr, std::string()};
    }
    // Every handle taken here is held by an owner, so none outlives this call but the result.
    ZyrJsonHandle r = takeMember(tree, "result");
    // Differs from getJsonResultDoc: a "result" that is a plain string, number or bool is dropped
    // and the caller gets a null handle.
    if (r && !(zyr_json_is_array(r.get()) || zyr_json_is_object(r.get())))
        r.reset();
    const ZyrJsonHandle errors = takeMember(tree, "errors");
    // The string is copied into the returned pair before the errors handle is freed.
    if (errors && zyr_json_is_string(errors.get()))
        return {std::move(r), std::string(zyr_json_get_string(errors.get()))};

    std::string error;
    if (r && zyr_json_is_array(r.get()) && zyr_json_array_length(r.get()) > 0) {
        const ZyrJsonHandle first(zyr_json_array_get_idx(r.get(), 0));
        // The member is asked for only when the first element is an object; otherwise the handle
        // stays null and the reply counts as free of errors.
        const ZyrJsonHandle errs(zyr_json_is_object(first.get()) ? zyr_json_object_get_array(first.get(), "errors")
                                                                 : nullptr);
        if (errs && zyr_json_array_length(errs.get()) > 0) {
            const ZyrJsonHandle e(zyr_json_array_get_idx(errs.get(), 0));
            // Guards the member reads: for a non-object both come as nullopt, and errorObjectText
            // answers with the general text.
            const bool isObject = zyr_json_is_object(e.get());
            error = errorObjectText("getJsonResult", label, isObject,
                                    isObject ? treeMember(e.get(), "code") : std::nullopt,
                                    isObject ? treeMember(e.get(), "message") : std::nullopt);
        }
    }
    return {std::move(r), error};
}
