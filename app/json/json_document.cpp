// Parsing through the SDK's JSON engine and writing of the application's JSON values.
//
// The conversion walks the engine's tape once with a walk (positions held by the caller,
// each container's end in its own frame), so the walk is linear in the document and not
// bounded by the iterator's nesting stack; the engine's nesting limit bounds the
// recursion. Strings and keys are taken with their decoded length.
#include "app/json/json_document.h"

#include "app/core/zyr_json_parses.h"

#include "sdk/core/json/zyr_json.h"
#include "sdk/core/json/zyr_json_iterator.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The decoded string or key at the position, empty when it cannot be read.
bool s_read_string(const zyr_json_walk_t& w, uint64_t at, std::string& out)
{
    const char* s = nullptr;
    size_t len = 0;
    if (!zyr_json_walk_read_string(&w, at, &s, &len))  // kept by the document: no copy to free
        return false;
    out.assign(s, len);
    return true;
}

// Set when a number cannot be held (beyond a double's range): the read is an error then,
// never a silent 0 in its place.
struct WalkState {
    bool outOfRange = false;
};

ZyrJsonValue s_walk(const zyr_json_walk_t& w, uint64_t at, WalkState& state);

ZyrJsonValue s_walk_object(const zyr_json_walk_t& w, uint64_t at, WalkState& state)
{
    ZyrJsonObject object;
    uint64_t p = 0, end = 0;
    if (zyr_json_walk_enter(&w, at, &p, &end)) {
        while (p < end) {
            std::string key;
            if (!s_read_string(w, p, key))
                break;
            p = zyr_json_walk_after(&w, p);
            if (p >= end)
                break;
            object.insert(key, s_walk(w, p, state));  // the last member with a key wins
            p = zyr_json_walk_after(&w, p);
        }
    }
    return ZyrJsonValue(std::move(object));
}

ZyrJsonValue s_walk_array(const zyr_json_walk_t& w, uint64_t at, WalkState& state)
{
    ZyrJsonArray array;
    uint64_t p = 0, end = 0;
    if (zyr_json_walk_enter(&w, at, &p, &end)) {
        for (; p < end; p = zyr_json_walk_after(&w, p))
            array.append(s_walk(w, p, state));
    }
    return ZyrJsonValue(std::move(array));
}

ZyrJsonValue s_walk(const zyr_json_walk_t& w, uint64_t at, WalkState& state)
{
    switch (zyr_json_walk_type(&w, at)) {
    case ZYR_JSON_TYPE_BOOLEAN: {
        bool b = false;
        zyr_json_walk_get_bool(&w, at, &b);
        return ZyrJsonValue(b);
    }
    case ZYR_JSON_TYPE_DOUBLE: {
        double d = 0.0;
        if (!zyr_json_walk_get_double(&w, at, &d) || !std::isfinite(d)) {
            state.outOfRange = true;  // beyond any double
            return ZyrJsonValue();
        }
        return ZyrJsonValue(d);
    }
    case ZYR_JSON_TYPE_INT: {
        int64_t v = 0;
        if (zyr_json_walk_get_int64(&w, at, &v))
            return ZyrJsonValue(static_cast<long long>(v));
        // Beyond 64 bits: the nearest double, as any JSON reader holds it, or an error.
        double d = 0.0;
        if (!zyr_json_walk_get_double(&w, at, &d) || !std::isfinite(d)) {
            state.outOfRange = true;
            return ZyrJsonValue();
        }
        return ZyrJsonValue(d);
    }
    case ZYR_JSON_TYPE_STRING: {
        std::string s;
        s_read_string(w, at, s);
        return ZyrJsonValue(std::move(s));
    }
    case ZYR_JSON_TYPE_OBJECT: return s_walk_object(w, at, state);
    case ZYR_JSON_TYPE_ARRAY: return s_walk_array(w, at, state);
    default: return ZyrJsonValue();
    }
}

void s_escape_string(std::string& out, const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case 0x08: out += "\\b"; break;
        case 0x09: out += "\\t"; break;
        case 0x0A: out += "\\n"; break;
        case 0x0C: out += "\\f"; break;
        case 0x0D: out += "\\r"; break;
        default:
            if (c < 0x20) {
                const char u[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
                out.append(u, sizeof(u));
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    out.push_back('"');
}

// "%.17g" without the locale.
void s_put_double(std::string& out, double d)
{
    if (std::isnan(d)) {
        out += std::signbit(d) ? "-nan" : "nan";
        return;
    }
    if (d == 0.0 && std::signbit(d)) {
        out += "-0.0";  // "-0" would read back as the integer 0
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof(buf), d, std::chars_format::general, 17);
    if (r.ec == std::errc())
        out.append(buf, r.ptr);
}

void s_newline(std::string& out, bool indented, int depth)
{
    if (!indented)
        return;
    out.push_back('\n');
    out.append(static_cast<size_t>(depth) * 4, ' ');
}

void s_serialize(std::string& out, const ZyrJsonValue& v, bool indented, int depth)
{
    switch (v.type()) {
    case ZyrJsonValue::Null: out += "null"; break;
    case ZyrJsonValue::Bool: out += v.toBool() ? "true" : "false"; break;
    case ZyrJsonValue::Int: out += std::to_string(v.toInt64()); break;
    case ZyrJsonValue::Double: s_put_double(out, v.toDouble()); break;
    case ZyrJsonValue::String: s_escape_string(out, v.toString()); break;
    case ZyrJsonValue::Object: {
        out.push_back('{');
        const ZyrJsonObject* o = v.objectPtr();
        bool first = true;
        if (o) {
            for (const auto& kv : o->members()) {
                if (!first)
                    out.push_back(',');
                first = false;
                s_newline(out, indented, depth + 1);
                s_escape_string(out, kv.first);
                out.push_back(':');
                if (indented)
                    out.push_back(' ');
                s_serialize(out, kv.second, indented, depth + 1);
            }
        }
        if (!first)
            s_newline(out, indented, depth);
        out.push_back('}');
        break;
    }
    case ZyrJsonValue::Array: {
        out.push_back('[');
        const ZyrJsonArray* a = v.arrayPtr();
        bool first = true;
        if (a) {
            for (const ZyrJsonValue& e : a->elements()) {
                if (!first)
                    out.push_back(',');
                first = false;
                s_newline(out, indented, depth + 1);
                s_serialize(out, e, indented, depth + 1);
            }
        }
        if (!first)
            s_newline(out, indented, depth);
        out.push_back(']');
        break;
    }
    }
}

}  // namespace

std::uint64_t ZyrJsonDocument::parseCount()
{
    return Zyr::JsonParses::count();
}

ZyrJsonDocument ZyrJsonDocument::fromJson(const char* data, size_t size)
{
    ZyrJsonDocument doc;
    if (!data || size == 0) {
        doc.m_error = "Empty input";
        return doc;
    }
    zyr_json_t* h = zyr_json_parse_buffer(data, size);
    if (!h) {
        doc.m_error = "JSON parse error";
        return doc;
    }
    zyr_json_walk_t w;
    uint64_t at = 0;
    WalkState state;
    if (zyr_json_walk_init(&w, h, &at))
        doc.m_root = s_walk(w, at, state);
    zyr_json_object_free(h);
    if (state.outOfRange) {
        doc.m_root = ZyrJsonValue();
        doc.m_error = "Number out of range";
    }
    return doc;
}

std::string ZyrJsonDocument::quote(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 10);
    s_escape_string(out, s);
    return out;
}

std::string ZyrJsonDocument::toJson(bool indented) const
{
    std::string out;
    s_serialize(out, m_root, indented, 0);
    return out;
}
