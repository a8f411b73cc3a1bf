#include "keys_test_support.h"

#include <cstdlib>
#include <cstring>

namespace keys_test {

namespace {

int s_capture(zyr_log_level, const char *line, size_t len)
{
    LogCapture::lines().emplace_back(line, len);
    return 0;
}

uint8_t *s_write_key(const void *rec, size_t *out_size, const char *magic)
{
    if (out_size)
        *out_size = 0;
    if (!rec)
        return nullptr;
    auto *out = (uint8_t *)malloc(8);
    memcpy(out, magic, 4);
    uint32_t id = ((const fake_key *)rec)->id;
    for (int i = 0; i < 4; i++)
        out[4 + i] = (uint8_t)(id >> (8 * i));
    if (out_size)
        *out_size = 8;
    return out;
}

void *s_read_key(const uint8_t *buf, size_t size, const char *magic)
{
    if (!buf || size != 8 || memcmp(buf, magic, 4))
        return nullptr;
    auto *k = (fake_key *)calloc(1, sizeof(fake_key));
    k->id = buf[4] | buf[5] << 8 | buf[6] << 16 | (uint32_t)buf[7] << 24;
    return k;
}

uint8_t *s_write_pub(const void *rec, size_t *out_size) { return s_write_key(rec, out_size, "FKPB"); }
uint8_t *s_write_priv(const void *rec, size_t *out_size) { return s_write_key(rec, out_size, "FKPR"); }
void *s_read_pub(const uint8_t *buf, size_t size) { return s_read_key(buf, size, "FKPB"); }
void *s_read_priv(const uint8_t *buf, size_t size) { return s_read_key(buf, size, "FKPR"); }
size_t s_ser_size(const void *rec) { return rec ? 8 : 0; }
size_t s_key_rec_size(const zyr_enc_key_t *) { return sizeof(fake_key); }
size_t s_sig_rec_size(const zyr_enc_key_t *) { return sizeof(fake_sig); }

uint8_t *s_write_sig(const void *rec, size_t *size)
{
    if (!rec || !size)
        return nullptr;
    auto *s = (const fake_sig *)rec;
    auto *out = (uint8_t *)malloc(8 + s->len);
    memcpy(out, &s->key_id, 4);
    memcpy(out + 4, &s->len, 4);
    memcpy(out + 8, s->msg, s->len);
    *size = 8 + s->len;
    return out;
}

void *s_read_sig(const uint8_t *buf, size_t size)
{
    if (!buf || size < 8)
        return nullptr;
    auto *s = (fake_sig *)calloc(1, sizeof(fake_sig));
    memcpy(&s->key_id, buf, 4);
    memcpy(&s->len, buf + 4, 4);
    if (s->len > 64 || 8 + s->len != size) {
        free(s);
        return nullptr;
    }
    memcpy(s->msg, buf + 8, s->len);
    return s;
}

int s_sign(zyr_enc_key_t *key, const void *msg, size_t size, void *sig, size_t sig_size)
{
    if (sig_size < sizeof(fake_sig) || size > 64 || !key->private_key)
        return -1;
    auto *s = (fake_sig *)sig;
    s->key_id = ((fake_key *)key->private_key)->id;
    s->len = (uint32_t)size;
    if (size)
        memcpy(s->msg, msg, size);
    return 0;
}

int s_verify(zyr_enc_key_t *key, const void *msg, size_t size, void *sig, size_t sig_size)
{
    auto *s = (fake_sig *)sig;
    if (sig_size < sizeof(fake_sig) || !key->public_key)
        return -1;
    bool ok = s->key_id == ((fake_key *)key->public_key)->id && s->len == size && (!size || !memcmp(s->msg, msg, size));
    return ok ? 0 : -7;
}

void s_key_new(zyr_enc_key_t *key)
{
    key->get_sign = s_sign;
    key->verify_sign = s_verify;
}

void s_key_new_no_verify(zyr_enc_key_t *) {}

void s_generate(zyr_enc_key_t *key, const void *, size_t, const void *seed, size_t seed_size, size_t)
{
    uint32_t id = seed && seed_size ? *(const uint8_t *)seed : 0;
    auto *priv = (fake_key *)calloc(1, sizeof(fake_key));
    auto *pub = (fake_key *)calloc(1, sizeof(fake_key));
    priv->id = pub->id = id;
    key->private_key = priv;
    key->public_key = pub;
    key->private_key_size = key->public_key_size = sizeof(fake_key);
}

// Like the signature types: releases its records only.
void s_key_delete(zyr_enc_key_t *key)
{
    free(key->private_key);
    free(key->public_key);
    key->private_key = key->public_key = nullptr;
}

void s_sig_delete(void *) { FakeScheme::signature_deletes++; }

} // namespace

std::vector<std::string> &LogCapture::lines()
{
    static std::vector<std::string> v;
    return v;
}

LogCapture::LogCapture()
{
    lines().clear();
    prev_ = zyr_log_set_print_callback(s_capture);
    level_ = zyr_log_level_get();
    zyr_log_level_set(ZYR_LOG_DEBUG);
}

LogCapture::~LogCapture()
{
    zyr_log_set_print_callback(prev_);
    zyr_log_level_set(level_);
}

size_t LogCapture::count(const std::string &fragment) const
{
    size_t n = 0;
    for (const auto &l : lines())
        n += l.find(fragment) != std::string::npos;
    return n;
}

bool LogCapture::has(const std::string &fragment) const { return count(fragment) > 0; }
void LogCapture::clear() { lines().clear(); }

int FakeScheme::signature_deletes = 0;

FakeScheme::FakeScheme(zyr_enc_key_type_t type, bool with_verify) : type_(type)
{
    row.name = zyr_enc_key_callbacks_get(type)->name;
    row.get_sign = s_sign;
    row.verify_sign = s_verify;
    row.write_signature = s_write_sig;
    row.write_private_key = s_write_priv;
    row.write_public_key = s_write_pub;
    row.ser_public_key_size = s_ser_size;
    row.ser_private_key_size = s_ser_size;
    row.read_signature = s_read_sig;
    row.read_private_key = s_read_priv;
    row.read_public_key = s_read_pub;
    row.deser_sig_size = s_sig_rec_size;
    row.deser_public_key_size = s_key_rec_size;
    row.deser_private_key_size = s_key_rec_size;
    row.key_new = with_verify ? s_key_new : s_key_new_no_verify;
    row.key_new_generate = s_generate;
    row.key_delete = s_key_delete;
    row.signature_delete = s_sig_delete;
    row.public_key_delete = free;
    row.private_key_delete = free;
    signature_deletes = 0;
    old_ = zyr_enc_key_callbacks_replace_for_test(type, &row);
}

FakeScheme::~FakeScheme()
{
    zyr_enc_key_callbacks_replace_for_test(type_, old_);
}

std::vector<uint8_t> FakeScheme::ser_pub(uint32_t id)
{
    std::vector<uint8_t> v = {'F', 'K', 'P', 'B'};
    put_le(v, id, 4);
    return v;
}

zyr_enc_key_t *fake_key_new(zyr_enc_key_type_t type, uint8_t id)
{
    return zyr_enc_key_new_generate(type, nullptr, 0, &id, 1, 0);
}

std::vector<uint8_t> bytes(const void *p, size_t n)
{
    auto *b = (const uint8_t *)p;
    return std::vector<uint8_t>(b, b + n);
}

std::vector<uint8_t> from_hex(const std::string &hex)
{
    std::vector<uint8_t> v;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        v.push_back((uint8_t)std::stoul(hex.substr(i, 2), nullptr, 16));
    return v;
}

std::string to_hex(const std::vector<uint8_t> &v)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (uint8_t c : v) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s;
}

void put_le(std::vector<uint8_t> &v, uint64_t x, unsigned n)
{
    for (unsigned i = 0; i < n; i++)
        v.push_back((uint8_t)(x >> (8 * i)));
}

KeyPtr key_generate(zyr_enc_key_type_t type, const char *seed)
{
    return KeyPtr(zyr_enc_key_new_generate(type, nullptr, 0, seed, seed ? strlen(seed) : 0, 0));
}

std::vector<uint8_t> pub_blob(const zyr_enc_key_t *key)
{
    return take([&](size_t *n) { return zyr_enc_key_serialize_pub_key(key, n); });
}

std::vector<uint8_t> priv_blob(const zyr_enc_key_t *key)
{
    return take([&](size_t *n) { return zyr_enc_key_serialize_priv_key(key, n); });
}

} // namespace keys_test
