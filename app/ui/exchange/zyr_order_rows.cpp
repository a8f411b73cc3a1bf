/*
 * Packs order rows into a compact copy-on-write store and unpacks them again. Texts that many
 * orders share are kept once as a kind, found through a hash index; the others are encoded one
 * after another into a single byte array, each as a header and its bytes. A row holds just its
 * kind's index, the start of its texts and a position, so kind and texts are stored before the row
 * that refers to them. Reading walks a row's texts in their fixed order, because they vary in
 * length. Writers go through edit().
 */
#include "app/ui/exchange/zyr_order_rows.h"

#include "sdk/core/zyr_hex_digit.h"

#include <QDateTime>

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

// How an own text is stored: a header (its length shifted left by three, or'ed with the
// form), then its bytes.
enum Form : quint32 {
    kLatin1 = 0,       // one byte a character
    kUtf16 = 1,        // two bytes a character, little-endian
    kDecimal = 2,      // four bits a character of kDecimalChars, two a byte, the high half first
    kHexLower = 3,     // "0x" and lower-case hex digits: the bytes they spell
    kHexUpper = 4,     // the same with upper-case digits
    kDerivedDate = 5,  // the date shown for the creation time (no bytes)
};

// A character's index here is its four-bit code, so writer and reader share this one table.
// Fifteen characters use codes 0 to 14 and leave 0xf free to fill the last half of an odd-length
// text.
constexpr char kDecimalChars[] = "0123456789.-+eE";
constexpr int kDecimalCount = 15;

int s_decimalNibble(char16_t c)
{
    for (int i = 0; i < kDecimalCount; ++i)
        if (c == char16_t(kDecimalChars[i]))
            return i;
    return -1;
}

// A hex digit's value, noting the case of a letter; -1 for any other character.
int s_hexValue(char16_t c, bool& lower, bool& upper)
{
    const int digit = c < 0x80 ? zyr_hex_digit(int(c)) : -1;
    if (digit >= 10)
        (c >= u'a' ? lower : upper) = true;
    return digit;
}

// Where texts are put: the store's bytes past its end, made room for beforehand (at most
// kMostBytes(n) a text of n characters).
struct Put {
    // Written without a bounds check: the caller must first have grown the store by s_mostBytes
    // for each text.
    char* p;
    void append(char c) { *p++ = c; }
};
// A 64-bit header at seven bits a byte needs at most ten bytes.
constexpr qsizetype kMostHeaderBytes = 10;
qsizetype s_mostBytes(qsizetype chars)
{
    // Two bytes a character is the widest form, UTF-16. For UTF-8 input the byte count is passed,
    // which is never below the number of UTF-16 units.
    return kMostHeaderBytes + 2 * chars;
}

void s_putHeader(Put& out, quint64 value)
{
    // Seven bits a byte, low bits first, the top bit set while more follow. A 32-byte lower-case
    // hash has the header 32 * 8 + 3 = 259, written as 0x83 0x02; s_header adds 3 and 2 << 7 to
    // get 259 back.
    while (value >= 0x80) {
        out.append(char(quint8(value) | 0x80));
        value >>= 7;
    }
    out.append(char(quint8(value)));
}

quint64 s_header(const char*& p)
{
    quint64 value = 0;
    int shift = 0;
    for (;;) {
        const quint8 b = quint8(*p++);
        value |= quint64(b & 0x7f) << shift;
        if (!(b & 0x80))
            return value;
        shift += 7;
    }
}

// A text's characters (UTF-16 code units, or ASCII bytes, which are the same characters).
template <class Char>
void s_putChars(Put& out, const Char* s, qsizetype n)
{
    // Decimal texts: amounts, prices, rates, times.
    bool decimal = n > 0;
    // Only the characters count, not whether they form a number. An empty text skips this form and
    // ends as Latin-1 of length 0, a single header byte.
    for (qsizetype i = 0; decimal && i < n; ++i)
        decimal = s_decimalNibble(s[i]) >= 0;
    if (decimal) {
        s_putHeader(out, (quint64(n) << 3) | kDecimal);
        for (qsizetype i = 0; i < n; i += 2) {
            const int hi = s_decimalNibble(s[i]);
            // An odd length fills the last low half with 0xf: "0.5" becomes header 26, then 0x0a
            // 0x5f. The count in the header keeps the filler from being read.
            const int lo = i + 1 < n ? s_decimalNibble(s[i + 1]) : 0xf;
            out.append(char((hi << 4) | lo));
        }
        return;
    }
    // Hashes: "0x" and an even number of hex digits of one case.
    if (n > 2 && n % 2 == 0 && s[0] == u'0' && s[1] == u'x') {
        // Mixed case can't be rebuilt from a form that knows one case, so such a text falls
        // through to Latin-1. Digits alone count as lower case.
        bool lower = false;
        bool upper = false;
        bool hex = true;
        for (qsizetype i = 2; hex && i < n; ++i)
            hex = s_hexValue(s[i], lower, upper) >= 0;
        if (hex && !(lower && upper)) {
            s_putHeader(out, (quint64((n - 2) / 2) << 3) | (upper ? kHexUpper : kHexLower));
            for (qsizetype i = 2; i < n; i += 2)
                out.append(char((s_hexValue(s[i], lower, upper) << 4) | s_hexValue(s[i + 1], lower, upper)));
            return;
        }
    }
    bool latin1 = true;
    for (qsizetype i = 0; latin1 && i < n; ++i)
        latin1 = s[i] < 0x100;
    if (latin1) {
        s_putHeader(out, (quint64(n) << 3) | kLatin1);
        for (qsizetype i = 0; i < n; ++i)
            out.append(char(s[i]));
        return;
    }
    s_putHeader(out, (quint64(n) << 3) | kUtf16);
    for (qsizetype i = 0; i < n; ++i) {
        out.append(char(s[i] & 0xff));
        out.append(char(s[i] >> 8));
    }
}

void s_putText(Put& out, const QString& text)
{
    s_putChars(out, reinterpret_cast<const char16_t*>(text.constData()), text.size());
}

// UTF-8 text: stored as the same text made a QString would be.
void s_putText(Put& out, std::string_view text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) < 0x80; });
    if (ascii)
        s_putChars(out, reinterpret_cast<const quint8*>(text.data()), qsizetype(text.size()));
    else
        s_putText(out, QString::fromUtf8(text.data(), qsizetype(text.size())));
}

// The text at p, which moves past it. `unixDate` is the row's first text (for a derived date).
QString s_takeText(const char*& p, const QString* unixDate)
{
    const quint64 header = s_header(p);
    const qsizetype n = qsizetype(header >> 3);
    switch (header & 7) {
    case kLatin1: {
        QString out = QString::fromLatin1(p, n);
        p += n;
        return out;
    }
    case kUtf16: {
        QString out(n, Qt::Uninitialized);
        char16_t* d = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype i = 0; i < n; ++i, p += 2)
            d[i] = char16_t(quint8(p[0]) | (quint8(p[1]) << 8));
        return out;
    }
    case kDecimal: {
        QString out(n, Qt::Uninitialized);
        QChar* d = out.data();
        for (qsizetype i = 0; i < n; ++i) {
            const quint8 b = quint8(p[i / 2]);
            d[i] = QLatin1Char(kDecimalChars[i % 2 ? (b & 0xf) : (b >> 4)]);
        }
        p += (n + 1) / 2;
        return out;
    }
    case kHexLower:
    case kHexUpper: {
        const char* digits = (header & 7) == kHexUpper ? "0123456789ABCDEF" : "0123456789abcdef";
        QString out(2 + 2 * n, Qt::Uninitialized);
        QChar* d = out.data();
        d[0] = u'0';
        d[1] = u'x';
        for (qsizetype i = 0; i < n; ++i) {
            const quint8 b = quint8(p[i]);
            d[2 + 2 * i] = QLatin1Char(digits[b >> 4]);
            d[3 + 2 * i] = QLatin1Char(digits[b & 0xf]);
        }
        p += n;
        return out;
    }
    case kDerivedDate:
        return unixDate ? ZyrOrderRows::dateOf(*unixDate) : QString();
    default:
        assert(false && "order row store damaged");
        return {};
    }
}

// Moves p past one text without making it.
void s_skipText(const char*& p)
{
    // Must step as far as s_takeText does for each form, or the texts after it are read from the
    // wrong place. The default covers the derived date, which has no bytes.
    const quint64 header = s_header(p);
    const qsizetype n = qsizetype(header >> 3);
    switch (header & 7) {
    case kLatin1:
    case kHexLower:
    case kHexUpper:
        p += n;
        break;
    case kUtf16:
        p += 2 * n;
        break;
    case kDecimal:
        p += (n + 1) / 2;
        break;
    default:
        break;
    }
}

}  // namespace

bool ZyrOrderKind::operator==(const ZyrOrderKind& o) const
{
    // Must compare the same fields that qHash mixes, or the index could miss a kind it already
    // has. listNetwork takes part, so like orders from two lists keep separate kinds.
    return pair == o.pair && type == o.type && side == o.side && status == o.status && network == o.network &&
           tokenBuy == o.tokenBuy && tokenSell == o.tokenSell && tokenBuyOrigin == o.tokenBuyOrigin &&
           tokenSellOrigin == o.tokenSellOrigin && adaptiveSide == o.adaptiveSide && adaptivePair == o.adaptivePair &&
           listNetwork == o.listNetwork;
}

size_t qHash(const ZyrOrderKind& k, size_t seed)
{
    return qHashMulti(seed, k.pair, k.type, k.side, k.status, k.network, k.tokenBuy, k.tokenSell, k.tokenBuyOrigin,
                      k.tokenSellOrigin, k.adaptiveSide, k.adaptivePair, k.listNetwork);
}

const ZyrOrderRows::Data& ZyrOrderRows::data() const
{
    static const Data kEmpty;
    return m_d ? *m_d : kEmpty;
}

ZyrOrderRows::Data& ZyrOrderRows::edit()
{
    // Another copy (or a read on the pool) may hold the store: it is never changed under it.
    if (!m_d)
        m_d = std::make_shared<Data>();
    else if (m_d.use_count() > 1)
        m_d = std::make_shared<Data>(*m_d);
    return *m_d;
}

QString ZyrOrderRows::pairOf(const DEX::Order& o)
{
    // A Buy of AAA for BBB and a Sell of AAA for BBB both read AAA/BBB. Any side other than
    // exactly "Buy" counts as a sell.
    return o.side == QLatin1String("Buy") ? o.tokenBuy + QLatin1Char('/') + o.tokenSell
                                          : o.tokenSell + QLatin1Char('/') + o.tokenBuy;
}

QString ZyrOrderRows::dateOf(const QString& unixDate)
{
    // Text that isn't a whole number, the empty one included, gives an empty date. The result is
    // in the machine's local time zone, down to the minute.
    bool known = false;
    const qint64 secs = unixDate.toLongLong(&known);
    if (!known)
        return {};
    return QDateTime::fromSecsSinceEpoch(secs).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void ZyrOrderRows::reserve(qsizetype rows, qsizetype textBytes)
{
    Data& d = edit();
    d.rows.reserve(size_t(rows));
    d.texts.reserve(textBytes);
}

quint32 ZyrOrderRows::kindIndex(ZyrOrderKind&& kind)
{
    Data& d = edit();
    const auto it = d.kindIndex.constFind(kind);
    if (it != d.kindIndex.constEnd())
        return *it;
    // New kinds go at the end and none is removed, so indexes already held by rows stay valid. The
    // map takes its copy before the vector takes the original by move.
    const quint32 index = quint32(d.kinds.size());
    d.kindIndex.insert(kind, index);
    d.kinds.push_back(std::move(kind));
    return index;
}

quint32 ZyrOrderRows::kindIndexOf(const ZyrOrderKind& kind)
{
    return kindIndex(ZyrOrderKind(kind));
}

void ZyrOrderRows::appendOrderOfKind(quint32 kind, quint32 position, const OwnText (&own)[int(Own::date)])
{
    Data& d = edit();
    assert(kind < d.kinds.size());
    QByteArray& texts = d.texts;
    assert(texts.size() < qsizetype(std::numeric_limits<quint32>::max()) - (1 << 20));
    const quint32 start = quint32(texts.size());
    qsizetype most = kMostHeaderBytes;
    for (const OwnText& t : own)
        most += s_mostBytes(t.text ? t.text->size() : qsizetype(t.utf8.size()));
    texts.resize(start + most);
    // The pointer is taken after the resize, which may move the bytes. Nothing may grow texts
    // until the writing is done.
    Put out{texts.data() + start};
    for (const OwnText& t : own) {
        if (t.text)
            s_putText(out, *t.text);
        else
            s_putText(out, t.utf8);
    }
    s_putHeader(out, kDerivedDate);
    texts.resize(out.p - texts.constData());
    d.rows.push_back({kind, start, position});
}

quint32 ZyrOrderRows::appendTexts(const QString* const own[int(Own::count)], bool dateDerived)
{
    QByteArray& texts = edit().texts;
    // The store is addressed with 32 bits; an order list is bounded far below that.
    assert(texts.size() < qsizetype(std::numeric_limits<quint32>::max()) - (1 << 20));
    const quint32 start = quint32(texts.size());
    // The date's size is read even when the date will be derived, so each entry must point to a
    // real string; appendOrder passes an empty one.
    qsizetype most = 0;
    for (int f = 0; f < int(Own::count); ++f)
        most += s_mostBytes(own[f]->size());
    texts.resize(start + most);
    Put out{texts.data() + start};
    for (int f = 0; f < int(Own::count); ++f) {
        if (f == int(Own::date) && dateDerived)
            s_putHeader(out, kDerivedDate);
        else
            s_putText(out, *own[f]);
    }
    texts.resize(out.p - texts.constData());
    return start;
}

ZyrOrderKind ZyrOrderRows::kindOf(const DEX::Order& o, const QString& listNetwork)
{
    ZyrOrderKind kind;
    kind.pair = pairOf(o);
    kind.type = QStringLiteral("Limit");
    kind.side = o.side;
    kind.status = o.status;
    kind.network = o.network;
    kind.tokenBuy = o.tokenBuy;
    kind.tokenSell = o.tokenSell;
    kind.tokenBuyOrigin = o.tokenBuyOrigin;
    kind.tokenSellOrigin = o.tokenSellOrigin;
    kind.adaptiveSide = o.adaptiveSide;
    kind.adaptivePair = o.adaptivePair;
    kind.listNetwork = listNetwork;
    return kind;
}

void ZyrOrderRows::appendOrder(const DEX::Order& o, quint32 position, const QString& listNetwork)
{
    static const QString kNone;
    const QString* const own[int(Own::count)] = {&o.unixDate, &o.hash,   &o.amount, &o.price,
                                                 &o.rateOrigin, &o.filled, &kNone};
    const quint32 k = kindIndex(kindOf(o, listNetwork));
    const quint32 t = appendTexts(own, true);
    edit().rows.push_back({k, t, position});
}

namespace {

// Filled by position, and all members are texts, so a wrong order here would still compile and put
// texts in the wrong fields.
ZyrOrderKind s_kindOf(const ZyrOrderHistoryRow& r, const QString& listNetwork)
{
    return ZyrOrderKind{r.pair,          r.type,         r.side,         r.status,
                        r.network,       r.tokenBuy,     r.tokenSell,    r.tokenBuyOrigin,
                        r.tokenSellOrigin, r.adaptiveSide, r.adaptivePair, listNetwork};
}

}  // namespace

void ZyrOrderRows::appendRow(const ZyrOrderHistoryRow& r)
{
    const QString* const own[int(Own::count)] = {&r.unixDate, &r.hash,   &r.amount, &r.price,
                                                 &r.rateOrigin, &r.filled, &r.date};
    const quint32 k = kindIndex(s_kindOf(r, r.network));
    // A date that dateOf would give anyway costs one header byte; any other is stored as its own
    // text, so an edited date survives.
    const quint32 t = appendTexts(own, r.date == dateOf(r.unixDate));
    Data& d = edit();
    d.rows.push_back({k, t, quint32(d.rows.size())});
}

void ZyrOrderRows::replaceRow(int row, const ZyrOrderHistoryRow& r)
{
    const QString* const own[int(Own::count)] = {&r.unixDate, &r.hash,   &r.amount, &r.price,
                                                 &r.rateOrigin, &r.filled, &r.date};
    // The row record has no list network, so it is carried over from the present kind. The row's
    // position is left alone too, and byPosition still finds its place.
    const quint32 k = kindIndex(s_kindOf(r, kind(row).listNetwork));
    const quint32 t = appendTexts(own, r.date == dateOf(r.unixDate));
    Row& at = edit().rows[size_t(row)];
    at.kind = k;
    // The new texts may be longer than the old, so they were appended and the row is pointed at
    // them.
    at.texts = t;
}

void ZyrOrderRows::reorder(const std::vector<int>& order)
{
    Data& d = edit();
    assert(order.size() == d.rows.size());
    // order[i] is the former index of the row that comes to i: {2, 0, 1} turns A, B, C into C, A,
    // B. Each index must occur once, or some rows would be lost and others doubled.
    std::vector<Row> rows;
    rows.reserve(order.size());
    for (int from : order)
        rows.push_back(d.rows[size_t(from)]);
    d.rows.swap(rows);
}

void ZyrOrderRows::appendRows(const ZyrOrderRows& other, quint32 positionOffset)
{
    // Held while edit() may replace this store (other may be this).
    const std::shared_ptr<Data> hold = other.m_d;
    const Data& from = other.data();
    std::vector<quint32> kinds(from.kinds.size());
    for (size_t k = 0; k < from.kinds.size(); ++k)
        kinds[k] = kindIndex(ZyrOrderKind(from.kinds[k]));
    Data& d = edit();
    assert(d.texts.size() + from.texts.size() < qsizetype(std::numeric_limits<quint32>::max()) - (1 << 20));
    // The other's texts are appended whole, so its starts just shift: with 500 bytes here, a row
    // that began at 40 begins at 540.
    const quint32 texts = quint32(d.texts.size());
    d.texts.append(from.texts);
    // Reserving the exact size on each call would reallocate on every merge; at least doubling
    // keeps repeated appends cheap.
    if (d.rows.capacity() < d.rows.size() + from.rows.size())
        d.rows.reserve(std::max(d.rows.size() + from.rows.size(), 2 * d.rows.size()));
    for (const Row& r : from.rows)
        d.rows.push_back({kinds[r.kind], texts + r.texts, r.position + positionOffset});
}

std::vector<int> ZyrOrderRows::byPosition() const
{
    std::vector<int> order(static_cast<size_t>(size()));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const std::vector<Row>& rows = data().rows;
    // Gives row indexes in the form reorder takes, without changing the store. Stability keeps
    // rows of equal position in their present order: positions 5, 1, 5 give {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&rows](int a, int b) { return rows[size_t(a)].position < rows[size_t(b)].position; });
    return order;
}

QString ZyrOrderRows::own(int row, Own field) const
{
    const char* p = data().texts.constData() + data().rows[size_t(row)].texts;
    // A derived date is worked out from unixDate, the row's first text, so that is decoded and the
    // texts between are skipped.
    if (field == Own::date) {
        const QString unixDate = s_takeText(p, nullptr);
        for (int f = 1; f < int(Own::date); ++f)
            s_skipText(p);
        return s_takeText(p, &unixDate);
    }
    for (int f = 0; f < int(field); ++f)
        s_skipText(p);
    return s_takeText(p, nullptr);
}

ZyrOrderHistoryRow ZyrOrderRows::row(int row) const
{
    const ZyrOrderKind& k = kind(row);
    ZyrOrderHistoryRow r;
    r.pair = k.pair;
    r.type = k.type;
    r.side = k.side;
    r.status = k.status;
    r.network = k.network;
    r.tokenBuy = k.tokenBuy;
    r.tokenSell = k.tokenSell;
    r.tokenBuyOrigin = k.tokenBuyOrigin;
    r.tokenSellOrigin = k.tokenSellOrigin;
    r.adaptiveSide = k.adaptiveSide;
    r.adaptivePair = k.adaptivePair;
    // One pass: each call moves p to the next text, so these lines must keep the stored order. The
    // date comes last and may need the unixDate just read.
    const char* p = data().texts.constData() + data().rows[size_t(row)].texts;
    r.unixDate = s_takeText(p, nullptr);
    r.hash = s_takeText(p, nullptr);
    r.amount = s_takeText(p, nullptr);
    r.price = s_takeText(p, nullptr);
    r.rateOrigin = s_takeText(p, nullptr);
    r.filled = s_takeText(p, nullptr);
    r.date = s_takeText(p, &r.unixDate);
    return r;
}

qsizetype ZyrOrderRows::heldBytes() const
{
    // An estimate that counts reserved room as well. A kind's characters are counted once, since
    // the map's key and the vector's entry share them; the map adds only the entry sizes.
    const Data& d = data();
    qsizetype kinds = 0;
    for (const ZyrOrderKind& k : d.kinds)
        for (const QString* s : {&k.pair, &k.type, &k.side, &k.status, &k.network, &k.tokenBuy, &k.tokenSell,
                                 &k.tokenBuyOrigin, &k.tokenSellOrigin, &k.adaptiveSide, &k.adaptivePair,
                                 &k.listNetwork})
            kinds += qsizetype(sizeof(QString)) + s->size() * 2;
    return qsizetype(d.rows.capacity() * sizeof(Row)) + d.texts.capacity() + kinds +
           d.kindIndex.size() * qsizetype(sizeof(ZyrOrderKind) + sizeof(quint32));
}
