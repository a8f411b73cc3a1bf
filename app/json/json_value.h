// The application's JSON values: ZyrJsonValue, ZyrJsonObject and ZyrJsonArray.
//
// Plain value types, free of the toolkit and of the SDK. A value holds one kind of payload;
// objects and arrays are held through shared, read-only containers (the reference count is
// atomic, so values sharing containers may be copied and read on different threads). No
// operation writes through a value into its container: accessors hand out copies and
// assignments replace the pointer, so values behave as independent copies.
//
// Objects keep their members in ascending byte order of the keys (unsigned bytes, a prefix
// before the longer key), whatever the order of insertion. Strings are byte strings: any
// byte, NUL included, may occur. A single value, object or array has no lock of its own.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class ZyrJsonObject;
class ZyrJsonArray;

class ZyrJsonValue {
public:
    // The numbers are part of the interface.
    enum Type { Null = 0, Bool = 1, Int = 2, Double = 3, String = 4, Object = 5, Array = 6 };

    // Every constructor, assignment and the destructor are defined in json_value.cpp: the
    // variant's copies, moves and destruction are compiled there once, not in every file that
    // holds a value.
    ZyrJsonValue();
    ZyrJsonValue(std::nullptr_t);
    ZyrJsonValue(bool v);
    ZyrJsonValue(int v);
    ZyrJsonValue(long v);
    ZyrJsonValue(long long v);
    ZyrJsonValue(double v);
    ZyrJsonValue(const char* s);  // null gives the empty string
    ZyrJsonValue(const std::string& s);
    ZyrJsonValue(std::string&& s);
    ZyrJsonValue(const ZyrJsonObject& o);
    ZyrJsonValue(ZyrJsonObject&& o);  // the source is left empty
    ZyrJsonValue(const ZyrJsonArray& a);
    ZyrJsonValue(ZyrJsonArray&& a);  // the source is left empty
    ZyrJsonValue(const ZyrJsonValue& other);
    ZyrJsonValue(ZyrJsonValue&& other) noexcept;
    ZyrJsonValue& operator=(const ZyrJsonValue& other);
    ZyrJsonValue& operator=(ZyrJsonValue&& other) noexcept;
    ~ZyrJsonValue();

    ZyrJsonValue& operator=(bool v);
    ZyrJsonValue& operator=(int v);
    ZyrJsonValue& operator=(long v);
    ZyrJsonValue& operator=(long long v);
    ZyrJsonValue& operator=(double v);
    ZyrJsonValue& operator=(const char* s);
    ZyrJsonValue& operator=(const std::string& s);
    ZyrJsonValue& operator=(std::string&& s);
    ZyrJsonValue& operator=(const ZyrJsonObject& o);
    ZyrJsonValue& operator=(const ZyrJsonArray& a);

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Null; }
    bool isBool() const { return type() == Bool; }
    bool isInt() const { return type() == Int; }
    bool isDouble() const { return type() == Double; }
    bool isString() const { return type() == String; }
    bool isObject() const { return type() == Object; }
    bool isArray() const { return type() == Array; }

    // Views: never fail; other kinds give the default.
    bool toBool(bool defaultValue = false) const;
    int toInt(int defaultValue = 0) const;
    // A double is truncated toward zero and saturates outside the 64-bit range (NaN: the minimum).
    long long toInt64(long long defaultValue = 0) const;
    double toDouble(double defaultValue = 0.0) const;
    std::string toString(const std::string& defaultValue = std::string()) const;
    // A one-level copy of the held container, or an empty one for other kinds.
    ZyrJsonObject toObject() const;
    ZyrJsonArray toArray() const;

    // Strict about kinds; containers compare by content (the same container is equal at once).
    bool operator==(const ZyrJsonValue& other) const;
    bool operator!=(const ZyrJsonValue& other) const { return !(*this == other); }

    // Borrowed views of the shared containers for readers that must not copy (the writer);
    // null when the value holds no container (or was moved from).
    const ZyrJsonObject* objectPtr() const;
    const ZyrJsonArray* arrayPtr() const;
    // The same for a held text.
    const std::string* stringPtr() const { return std::get_if<std::string>(&m_data); }

private:
    using ObjectPtr = std::shared_ptr<const ZyrJsonObject>;
    using ArrayPtr = std::shared_ptr<const ZyrJsonArray>;
    std::variant<std::monostate, bool, long long, double, std::string, ObjectPtr, ArrayPtr> m_data;
};

// As for the values, the containers' copies, moves, destruction and comparisons are compiled
// once, in json_value.cpp.
class ZyrJsonObject {
public:
    ZyrJsonObject();
    ZyrJsonObject(const ZyrJsonObject& other);
    ZyrJsonObject(ZyrJsonObject&& other) noexcept;
    ZyrJsonObject& operator=(const ZyrJsonObject& other);
    ZyrJsonObject& operator=(ZyrJsonObject&& other) noexcept;
    ~ZyrJsonObject();

    bool contains(const std::string& key) const;
    int size() const { return static_cast<int>(m_members.size()); }
    bool isEmpty() const { return m_members.empty(); }
    // A copy of the member's value, Null when absent; never adds a member.
    ZyrJsonValue value(const std::string& key) const;
    ZyrJsonValue operator[](const std::string& key) const { return value(key); }
    // Adds the member or replaces the value of an existing key.
    void insert(const std::string& key, const ZyrJsonValue& value);
    void insert(const std::string& key, ZyrJsonValue&& value);
    // The same as insert, quicker for builders that add keys in ascending order (each key
    // lands after the last member without a search); any other key still lands in its place.
    void insertInOrder(const std::string& key, ZyrJsonValue&& value);
    void remove(const std::string& key);
    std::vector<std::string> keys() const;

    bool operator==(const ZyrJsonObject& other) const;
    bool operator!=(const ZyrJsonObject& other) const { return !(*this == other); }

    // Members in key order, for readers that walk without copying.
    using Members = std::map<std::string, ZyrJsonValue>;
    const Members& members() const { return m_members; }

private:
    // std::string orders by char_traits<char>, which compares bytes as unsigned char.
    Members m_members;
};

class ZyrJsonArray {
public:
    ZyrJsonArray();
    ZyrJsonArray(const ZyrJsonArray& other);
    ZyrJsonArray(ZyrJsonArray&& other) noexcept;
    ZyrJsonArray& operator=(const ZyrJsonArray& other);
    ZyrJsonArray& operator=(ZyrJsonArray&& other) noexcept;
    ~ZyrJsonArray();

    int size() const { return static_cast<int>(m_elements.size()); }
    bool isEmpty() const { return m_elements.empty(); }
    // A copy of the element, Null for an index outside 0 .. size() - 1.
    ZyrJsonValue at(int index) const;
    ZyrJsonValue operator[](int index) const { return at(index); }
    void append(const ZyrJsonValue& value);
    void append(ZyrJsonValue&& value);

    bool operator==(const ZyrJsonArray& other) const;
    bool operator!=(const ZyrJsonArray& other) const { return !(*this == other); }

    const std::vector<ZyrJsonValue>& elements() const { return m_elements; }

private:
    std::vector<ZyrJsonValue> m_elements;
};
