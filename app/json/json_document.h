// ZyrJsonDocument: JSON text to the value model and back.
//
// Parsing runs the SDK's JSON engine and converts its read-only document into a value
// tree in one pass; writing lists object members in ascending byte order of their keys,
// compact or indented by four spaces. Strings keep every byte, an escaped NUL included.
// A document is a plain value; fromJson may run on any number of threads at once.
#pragma once

#include "app/json/json_value.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZyrJsonDocument {
public:
    ZyrJsonDocument() = default;
    explicit ZyrJsonDocument(const ZyrJsonValue& root) : m_root(root) {}
    explicit ZyrJsonDocument(ZyrJsonValue&& root) : m_root(std::move(root)) {}
    explicit ZyrJsonDocument(const ZyrJsonObject& object) : m_root(object) {}
    explicit ZyrJsonDocument(const ZyrJsonArray& array) : m_root(array) {}

    ZyrJsonValue root() const { return m_root; }
    ZyrJsonObject object() const { return m_root.toObject(); }
    ZyrJsonArray array() const { return m_root.toArray(); }
    bool isObject() const { return m_root.isObject(); }
    bool isArray() const { return m_root.isArray(); }
    bool isNull() const { return m_root.isNull(); }
    bool hasError() const { return !m_error.empty(); }
    // "Empty input", "JSON parse error" or "Number out of range" (a number beyond a double;
    // an integer beyond 64 bits is held as the nearest double) after a failed read, else empty.
    std::string errorString() const { return m_error; }

    // Parses `size` bytes at `data` (they need no terminator).
    static ZyrJsonDocument fromJson(const char* data, size_t size);
    static ZyrJsonDocument fromJson(const std::string& text) { return fromJson(text.data(), text.size()); }

    // How many JSON texts this process has parsed so far, by every parser: the SDK's engine
    // (every fromJson that reads a text, every reply tree a node request reads, the chain
    // code's own reads), Qt's and json-c's (Zyr::JsonParses, app/core/zyr_json_parses.h).
    // A counter for tests and benchmarks that show a reply is read once.
    static std::uint64_t parseCount();

    // The root as JSON text: compact, or indented when `indented` is true; no final line feed.
    std::string toJson(bool indented = false) const;

    // A string as a JSON literal, quotation marks included: '"', '\\' and the control bytes
    // escaped, every other byte (UTF-8 included) as it is.
    static std::string quote(const std::string& s);

private:
    ZyrJsonValue m_root;
    std::string m_error;
};
