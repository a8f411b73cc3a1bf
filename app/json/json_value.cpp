// Values, objects and arrays of the application's JSON model (see json_value.h).
#include "app/json/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// The C conversion "%f" without the locale: fixed notation, six decimals.
std::string s_fixed6(double v)
{
    // The longest finite double needs 309 digits, a sign, a point and 6 decimals, 317 characters
    // in all, so 400 are enough.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return std::string();
    // to_chars writes no terminator, so the end comes from r.ptr.
    return std::string(buf, r.ptr);
}

// Truncation toward zero into [lo, hi]; NaN and values outside give `outside`.
template <typename T>
T s_truncate(double v, double lo, double hiExclusive, T outside)
{
    // The upper bound is exclusive because the largest 64-bit integer has no exact double, while
    // 2^63 has. NaN needs its own test: it fails both comparisons and would reach the cast, which
    // is undefined for it.
    if (std::isnan(v) || v < lo || v >= hiExclusive)
        return outside;
    return static_cast<T>(std::trunc(v));
}

}  // namespace

// ---- ZyrJsonValue -------------------------------------------------------------------

ZyrJsonValue::ZyrJsonValue() = default;
ZyrJsonValue::ZyrJsonValue(std::nullptr_t) {}
ZyrJsonValue::ZyrJsonValue(bool v) : m_data(v) {}
// int and long are widened, so all integers share the long long payload that the Int branches read
// with std::get.
ZyrJsonValue::ZyrJsonValue(int v) : m_data(static_cast<long long>(v)) {}
ZyrJsonValue::ZyrJsonValue(long v) : m_data(static_cast<long long>(v)) {}
ZyrJsonValue::ZyrJsonValue(long long v) : m_data(v) {}
ZyrJsonValue::ZyrJsonValue(double v) : m_data(v) {}
ZyrJsonValue::ZyrJsonValue(const std::string& s) : m_data(s) {}
ZyrJsonValue::ZyrJsonValue(std::string&& s) : m_data(std::move(s)) {}
// An object or array payload is a shared pointer to a const container, so copying a value shares
// the container instead of duplicating the tree. The container must stay const, or a change
// through one copy would show in the others.
ZyrJsonValue::ZyrJsonValue(const ZyrJsonValue& other) = default;
ZyrJsonValue::ZyrJsonValue(ZyrJsonValue&& other) noexcept = default;
ZyrJsonValue& ZyrJsonValue::operator=(const ZyrJsonValue& other) = default;
ZyrJsonValue& ZyrJsonValue::operator=(ZyrJsonValue&& other) noexcept = default;
ZyrJsonValue::~ZyrJsonValue() = default;

ZyrJsonObject::ZyrJsonObject() = default;
ZyrJsonObject::ZyrJsonObject(const ZyrJsonObject& other) = default;
ZyrJsonObject::ZyrJsonObject(ZyrJsonObject&& other) noexcept = default;
ZyrJsonObject& ZyrJsonObject::operator=(const ZyrJsonObject& other) = default;
ZyrJsonObject& ZyrJsonObject::operator=(ZyrJsonObject&& other) noexcept = default;
ZyrJsonObject::~ZyrJsonObject() = default;
bool ZyrJsonObject::contains(const std::string& key) const { return m_members.count(key) != 0; }
void ZyrJsonObject::remove(const std::string& key) { m_members.erase(key); }
// Compares member by member through ZyrJsonValue::operator==, so nested containers are compared
// recursively.
bool ZyrJsonObject::operator==(const ZyrJsonObject& other) const { return m_members == other.m_members; }

ZyrJsonArray::ZyrJsonArray() = default;
ZyrJsonArray::ZyrJsonArray(const ZyrJsonArray& other) = default;
ZyrJsonArray::ZyrJsonArray(ZyrJsonArray&& other) noexcept = default;
ZyrJsonArray& ZyrJsonArray::operator=(const ZyrJsonArray& other) = default;
ZyrJsonArray& ZyrJsonArray::operator=(ZyrJsonArray&& other) noexcept = default;
ZyrJsonArray::~ZyrJsonArray() = default;
void ZyrJsonArray::append(const ZyrJsonValue& value) { m_elements.push_back(value); }
void ZyrJsonArray::append(ZyrJsonValue&& value) { m_elements.push_back(std::move(value)); }
bool ZyrJsonArray::operator==(const ZyrJsonArray& other) const { return m_elements == other.m_elements; }

// Without this overload a string literal would pick the bool constructor, since a pointer converts
// to bool before it converts to std::string. A null pointer gives an empty string, not Null.
ZyrJsonValue::ZyrJsonValue(const char* s) : m_data(std::string(s ? s : "")) {}

ZyrJsonValue::ZyrJsonValue(const ZyrJsonObject& o) : m_data(std::make_shared<const ZyrJsonObject>(o)) {}

ZyrJsonValue::ZyrJsonValue(ZyrJsonObject&& o) : m_data(std::make_shared<const ZyrJsonObject>(std::move(o)))
{
    // A moved-from container is valid but its content is unspecified; this leaves the caller's
    // object definitely empty.
    o = ZyrJsonObject();
}

ZyrJsonValue::ZyrJsonValue(const ZyrJsonArray& a) : m_data(std::make_shared<const ZyrJsonArray>(a)) {}

ZyrJsonValue::ZyrJsonValue(ZyrJsonArray&& a) : m_data(std::make_shared<const ZyrJsonArray>(std::move(a)))
{
    a = ZyrJsonArray();
}

ZyrJsonValue& ZyrJsonValue::operator=(bool v) { m_data = v; return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(int v) { m_data = static_cast<long long>(v); return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(long v) { m_data = static_cast<long long>(v); return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(long long v) { m_data = v; return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(double v) { m_data = v; return *this; }
// The temporary string is complete before the old payload is replaced, so `s` may point into this
// value's own text.
ZyrJsonValue& ZyrJsonValue::operator=(const char* s) { m_data = std::string(s ? s : ""); return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(const std::string& s) { m_data = s; return *this; }
ZyrJsonValue& ZyrJsonValue::operator=(std::string&& s) { m_data = std::move(s); return *this; }

ZyrJsonValue& ZyrJsonValue::operator=(const ZyrJsonObject& o)
{
    // The new container is built before the old payload goes: `o` may live inside it.
    ObjectPtr fresh = std::make_shared<const ZyrJsonObject>(o);
    m_data = std::move(fresh);
    return *this;
}

ZyrJsonValue& ZyrJsonValue::operator=(const ZyrJsonArray& a)
{
    // Assigning an element of this value's own array to the value itself works because the copy is
    // finished before the old container can be released.
    ArrayPtr fresh = std::make_shared<const ZyrJsonArray>(a);
    m_data = std::move(fresh);
    return *this;
}

// A string is true when it is not empty, whatever it says: "false" and "0" are both true. Null,
// objects and arrays give defaultValue.
bool ZyrJsonValue::toBool(bool defaultValue) const
{
    switch (type()) {
    case Bool: return std::get<bool>(m_data);
    case Int: return std::get<long long>(m_data) != 0;
    case Double: return std::get<double>(m_data) != 0.0;  // NaN is true
    case String: return !std::get<std::string>(m_data).empty();
    default: return defaultValue;
    }
}

int ZyrJsonValue::toInt(int defaultValue) const
{
    switch (type()) {
    case Bool: return std::get<bool>(m_data) ? 1 : 0;
    // Keeps the low 32 bits and does not saturate: 4294967297 (2^32 + 1) reads as 1.
    case Int: return static_cast<int>(static_cast<uint32_t>(std::get<long long>(m_data)));
    // A double outside the int range gives INT32_MIN on either side, so 3e9 reads as -2147483648,
    // unlike toInt64, which saturates upward. The lower bound works out to -2147483648.0.
    case Double: return s_truncate<int>(std::get<double>(m_data), -2147483649.0 + 1.0, 2147483648.0, INT32_MIN);
    default: return defaultValue;
    }
}

long long ZyrJsonValue::toInt64(long long defaultValue) const
{
    switch (type()) {
    case Bool: return std::get<bool>(m_data) ? 1 : 0;
    case Int: return std::get<long long>(m_data);
    case Double: {
        // Saturates: a double at or above 2^63 (+inf included) reads as the largest value, one
        // below -2^63 as the smallest, so a huge positive number never turns negative. NaN has
        // no side and reads as the smallest.
        const double v = std::get<double>(m_data);
        // Tested ahead of s_truncate, which has just one fallback value for both sides. NaN fails
        // this comparison and falls through to INT64_MIN.
        if (v >= 9223372036854775808.0)
            return INT64_MAX;
        return s_truncate<long long>(v, -9223372036854775808.0, 9223372036854775808.0, INT64_MIN);
    }
    default: return defaultValue;
    }
}

double ZyrJsonValue::toDouble(double defaultValue) const
{
    switch (type()) {
    case Bool: return std::get<bool>(m_data) ? 1.0 : 0.0;
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    case Int: return static_cast<double>(std::get<long long>(m_data));
    case Double: return std::get<double>(m_data);
    default: return defaultValue;
    }
}

std::string ZyrJsonValue::toString(const std::string& defaultValue) const
{
    switch (type()) {
    case Bool: return std::get<bool>(m_data) ? "true" : "false";
    case Int: return std::to_string(std::get<long long>(m_data));
    case Double: {
        double d = std::get<double>(m_data);
        // NaN and infinity are spelled out here, so s_fixed6 only gets finite values and its
        // buffer size holds.
        if (std::isnan(d))
            return std::signbit(d) ? "-nan" : "nan";
        if (std::isinf(d))
            return d < 0 ? "-inf" : "inf";
        // Six decimals at any magnitude: 1.5 gives "1.500000" and 0.0000001 gives "0.000000".
        // ZyrJsonDocument::toJson does not use this text; it writes doubles with 17 significant
        // digits.
        return s_fixed6(d);
    }
    case String: return std::get<std::string>(m_data);
    default: return defaultValue;
    }
}

ZyrJsonObject ZyrJsonValue::toObject() const
{
    const ZyrJsonObject* o = objectPtr();
    // Returns a copy of the member map, or an empty object for any other type, so the result alone
    // does not tell an empty object from a wrong type. objectPtr avoids the copy and returns null
    // for a wrong type.
    return o ? *o : ZyrJsonObject();
}

ZyrJsonArray ZyrJsonValue::toArray() const
{
    const ZyrJsonArray* a = arrayPtr();
    return a ? *a : ZyrJsonArray();
}

const ZyrJsonObject* ZyrJsonValue::objectPtr() const
{
    const ObjectPtr* p = std::get_if<ObjectPtr>(&m_data);
    // The pointer is borrowed: it stays valid only while this value, or another one sharing the
    // container, still holds it.
    return p ? p->get() : nullptr;
}

const ZyrJsonArray* ZyrJsonValue::arrayPtr() const
{
    const ArrayPtr* p = std::get_if<ArrayPtr>(&m_data);
    return p ? p->get() : nullptr;
}

bool ZyrJsonValue::operator==(const ZyrJsonValue& other) const
{
    // No conversion between types: Int 1 and Double 1.0 are unequal. The std::get calls below also
    // rely on this test, as they read both sides as the same type.
    if (type() != other.type())
        return false;
    switch (type()) {
    case Null: return true;
    case Bool: return std::get<bool>(m_data) == std::get<bool>(other.m_data);
    case Int: return std::get<long long>(m_data) == std::get<long long>(other.m_data);
    // Plain floating-point equality: 0.0 equals -0.0, and NaN does not equal itself.
    case Double: return std::get<double>(m_data) == std::get<double>(other.m_data);
    case String: return std::get<std::string>(m_data) == std::get<std::string>(other.m_data);
    // Both sides of each choice are lvalues of one type, so nothing is copied: with a
    // temporary on one side the choice was a copy of the whole container, at every level
    // of the comparison (a 100,000-trade reply compared with the next took 8 ms).
    case Object: {
        static const ZyrJsonObject kNoMembers;
        const ZyrJsonObject *a = objectPtr(), *b = other.objectPtr();
        // Copies that share one container are equal without a walk, even if it holds a NaN that
        // would fail an element-wise comparison.
        if (a == b)
            return true;
        return (a ? *a : kNoMembers) == (b ? *b : kNoMembers);
    }
    case Array: {
        static const ZyrJsonArray kNoElements;
        const ZyrJsonArray *a = arrayPtr(), *b = other.arrayPtr();
        if (a == b)
            return true;
        return (a ? *a : kNoElements) == (b ? *b : kNoElements);
    }
    }
    return false;
}

// ---- ZyrJsonObject ------------------------------------------------------------------

ZyrJsonValue ZyrJsonObject::value(const std::string& key) const
{
    auto it = m_members.find(key);
    // A missing key and a stored null both read as Null; contains tells them apart. A found
    // container is shared with the result, not copied.
    return it == m_members.end() ? ZyrJsonValue() : it->second;
}

void ZyrJsonObject::insert(const std::string& key, const ZyrJsonValue& value)
{
    // An existing key gets the new value. ZyrJsonDocument's parser relies on this to let the last
    // of several equal keys win.
    m_members.insert_or_assign(key, value);
}

void ZyrJsonObject::insert(const std::string& key, ZyrJsonValue&& value)
{
    m_members.insert_or_assign(key, std::move(value));
}

void ZyrJsonObject::insertInOrder(const std::string& key, ZyrJsonValue&& value)
{
    // The end position is only a hint: a key that sorts after all present ones goes in without a
    // search, and any other key still lands in its proper place. An existing key is overwritten,
    // as with insert.
    m_members.insert_or_assign(m_members.end(), key, std::move(value));
}

std::vector<std::string> ZyrJsonObject::keys() const
{
    std::vector<std::string> out;
    out.reserve(m_members.size());
    // The keys come in the map's own order, the same order in which ZyrJsonDocument writes the
    // members.
    for (const auto& kv : m_members)
        out.push_back(kv.first);
    return out;
}

// ---- ZyrJsonArray -------------------------------------------------------------------

ZyrJsonValue ZyrJsonArray::at(int index) const
{
    // A negative index must be refused before the cast below, which would turn it into a huge
    // size_t. The Null returned here looks the same as a stored null element.
    if (index < 0 || index >= size())
        return ZyrJsonValue();
    return m_elements[static_cast<size_t>(index)];
}
