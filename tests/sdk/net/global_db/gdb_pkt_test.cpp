// Record packets: exact bytes against a hand-built layout, the CRC span, signing, the legacy
// element list and the bounded readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sdk/net/global_db/gdb_test_support.h"
#include "sdk/core/zyr_crc.h"
#include "tests/support/zyr_test_packed.h"

using net_test::le;

namespace {

// The length is passed explicitly because packets hold zero bytes (high bytes of lengths, an unset
// flag byte), at which a plain C string would stop.
std::string pkt_bytes(const zyr_global_db_pkt_t *p) {
    return std::string((const char *)p, zyr_global_db_pkt_get_size(p));
}

TEST(GdbPacket, UnsignedLayoutAndCrcSpan) {
    zyr_store_obj_t o = {};
    o.group = (char *)"grp";
    o.key = (char *)"k1";
    uint8_t v[] = {0xAA, 0xBB, 0xCC};
    o.value = v;
    o.value_len = 3;
    o.timestamp = 0x0102030405060708ULL;
    o.flags = ZYR_GLOBAL_DB_RECORD_DEL | ZYR_GLOBAL_DB_RECORD_PINNED | ZYR_GLOBAL_DB_RECORD_NEW;
    // With no key there is no signature, so null is the expected result here; the CRC is still
    // written to o.crc, which the packet must then start with.
    ASSERT_EQ(zyr_store_obj_sign(&o, nullptr, &o.crc), nullptr);

    // crc, timestamp, group_len, key_len, value_len, data_len, flags (only the deleted mark), data.
    std::string body = le(0x0102030405060708ULL, 8) + le(3, 2) + le(2, 2) + le(3, 4) + le(8, 4) + std::string(1, '\x01') +
                       "grpk1" + "\xAA\xBB\xCC";
    // The hashed span starts at the timestamp: the CRC field cannot cover itself. PINNED and NEW
    // are set in o.flags but absent from body, so they must stay out of the CRC as well as the
    // packet.
    EXPECT_EQ(o.crc, crc64(body.data(), body.size()));
    zyr_global_db_pkt_t *p = zyr_global_db_pkt_serialize(&o);
    ASSERT_NE(p, nullptr);
    // The header is 8+8+2+2+4+4+1 = 29 bytes, and the data is "grp" (3), "k1" (2) and the value
    // (3), 8 in all.
    EXPECT_EQ(zyr_global_db_pkt_get_size(p), 29u + 8u);
    EXPECT_EQ(pkt_bytes(p), le(o.crc, 8) + body);
    free(p);
}

TEST(GdbPacket, SignedCrcCoversSignatureAndReadsBack) {
    zyr_enc_key_t *k = gdb_test::sign_key("pkt-signer");
    zyr_store_obj_t o = {};
    o.group = (char *)"g";
    o.key = (char *)"key";
    o.timestamp = 1000;
    o.sign = zyr_store_obj_sign(&o, k, &o.crc);
    ASSERT_NE(o.sign, nullptr);
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(&o));

    zyr_global_db_pkt_t *p = zyr_global_db_pkt_serialize(&o);
    ASSERT_NE(p, nullptr);
    size_t sig = zyr_sign_get_size(o.sign);
    // data_len counts the signature too: 1 byte of group, 3 of key, no value, then sig bytes.
    EXPECT_EQ(zyr_test::value_of(p->data_len), 1 + 3 + sig);
    std::string bytes = pkt_bytes(p);
    EXPECT_EQ(o.crc, crc64(bytes.data() + 8, bytes.size() - 8));
    // With an empty value the signature follows the names directly, at 29 + 4 = 33. The CRC
    // therefore has to be computed after signing, or it would miss these bytes.
    EXPECT_EQ(0, memcmp(bytes.data() + 29 + 4, o.sign, sig));

    zyr_store_obj_t *r = zyr_global_db_pkt_deserialize(bytes.data(), bytes.size());
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->key, "key");
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(r));
    zyr_store_obj_free(r, 1);

    // A second signature of the same record changes the CRC; a changed value breaks the check.
    uint64_t crc2 = 0;
    o.crc = 0;
    zyr_enc_key_t *k2 = gdb_test::sign_key("other-signer");
    // The new CRC goes to crc2 while o.sign keeps the first signature; both signatures are heap
    // blocks and are freed separately below.
    zyr_sign_t *s2 = zyr_store_obj_sign(&o, k2, &crc2);
    zyr_enc_key_delete(k2);
    // A shallow copy: o2 shares the group and key pointers with o, so neither record may be
    // released with zyr_store_obj_free here.
    zyr_store_obj_t o2 = o;
    o2.sign = s2;
    o2.crc = crc2;
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(&o2));
    EXPECT_NE(crc2, crc64(bytes.data() + 8, bytes.size() - 8));
    uint8_t val = 1;
    // Signature and CRC stay as made for an empty value, so growing it from 0 to 1 byte must fail
    // the check.
    o2.value = &val;
    o2.value_len = 1;
    EXPECT_FALSE(zyr_global_db_pkt_check_sign_crc(&o2));
    free(s2);
    free(o.sign);
    free(p);
    zyr_enc_key_delete(k);
}

TEST(GdbPacket, ReaderRefusesDisagreeingLengths) {
    // The 31-byte baseline: 29 of header plus "gk", with data_len 2 = 1 + 1 + 0. Its CRC field is
    // 0 and it is still accepted, so parsing alone does not vouch for the CRC.
    std::string good = le(0, 8) + le(5, 8) + le(1, 2) + le(1, 2) + le(0, 4) + le(2, 4) + std::string(1, '\0') + "gk";
    zyr_store_obj_t *o = zyr_global_db_pkt_deserialize(good.data(), good.size());
    ASSERT_NE(o, nullptr);
    zyr_store_obj_free(o, 1);
    // Each case departs from the baseline in one respect. For example, group 1 plus key 5 makes 6
    // against a data_len of 2, and a data_len of 6 leaves just 4 bytes for a signature. The flag
    // byte is built with std::string(1, ...) because appending the literal "\0" would add nothing.
    struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"short header", good.substr(0, 28)},
        {"data_len beyond the bytes", good.substr(0, good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"lengths beyond data_len", le(0, 8) + le(0, 8) + le(1, 2) + le(5, 2) + le(0, 4) + le(2, 4) + std::string(1, '\0') + "gk"},
        {"empty group", le(0, 8) + le(0, 8) + le(0, 2) + le(2, 2) + le(0, 4) + le(2, 4) + std::string(1, '\0') + "gk"},
        {"signature header cut", le(0, 8) + le(0, 8) + le(1, 2) + le(1, 2) + le(0, 4) + le(6, 4) + std::string(1, '\0') + "gk" +
                                     le(0x102, 4)},
        {"local flag on the wire", le(0, 8) + le(0, 8) + le(1, 2) + le(1, 2) + le(0, 4) + le(2, 4) + std::string(1, '\x40') + "gk"},
    };
    for (auto &c : cases) EXPECT_EQ(zyr_global_db_pkt_deserialize(c.bytes.data(), c.bytes.size()), nullptr) << c.what;
}

TEST(GdbPacket, LegacyElementBytesPackAndParse) {
    zyr_store_obj_t o = {};
    o.group = (char *)"gr";
    o.key = (char *)"k";
    uint8_t v[] = {7};
    o.value = v;
    o.value_len = 1;
    o.timestamp = 0x1122;
    o.flags = ZYR_GLOBAL_DB_RECORD_DEL;
    zyr_global_db_pkt_old_t *p = zyr_global_db_pkt_serialize_old(&o);
    ASSERT_NE(p, nullptr);
    std::string elem = le('d', 4) + le(2, 2) + "gr" + le(0, 8) + le(0x1122, 8) + le(1, 2) + "k" + le(1, 8) + "\x07";
    // The fixed fields of an element take 4+2+8+8+2+8 = 32 bytes; group, key and value add 2+1+1,
    // giving 36.
    ASSERT_EQ(zyr_test::value_of(p->elements_size), 32u + 2 + 1 + 1);
    EXPECT_EQ(std::string((char *)p, 20 + p->elements_size), le(0, 8) + le(elem.size(), 8) + le(1, 4) + elem);

    // Packing onto null starts a new list. The source p is not consumed: it is packed twice and
    // freed at the end. The list may move as it grows, so the returned pointer replaces the old
    // one.
    zyr_global_db_pkt_old_t *packed = zyr_global_db_pkt_pack_old(nullptr, p);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(zyr_test::value_of(packed->element_count), 1u);
    packed = zyr_global_db_pkt_pack_old(packed, p);
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(zyr_test::value_of(packed->element_count), 2u);

    size_t n = 0;
    zyr_store_obj_t *objs = zyr_global_db_pkt_deserialize_old(packed, 20 + packed->elements_size, &n);
    ASSERT_EQ(n, 2u);
    // The second object is the one examined, since it is right only if the reader stepped over
    // exactly the 36 bytes of the first.
    EXPECT_STREQ(objs[1].group, "gr");
    EXPECT_EQ(objs[1].flags, ZYR_GLOBAL_DB_RECORD_DEL);
    EXPECT_EQ(objs[1].timestamp, 0x1122u);
    EXPECT_TRUE(zyr_global_db_pkt_check_sign_crc(&objs[1]));
    zyr_store_obj_free(objs, n);

    // Three declared, two present: the two complete ones come back.
    packed->element_count = 3;
    net_test::LogCapture log;
    objs = zyr_global_db_pkt_deserialize_old(packed, 20 + packed->elements_size, &n);
    // The size still says 72 bytes, so the reader runs out at the type of the third element and
    // lowers n to what it completed.
    EXPECT_EQ(n, 2u);
    EXPECT_TRUE(log.has("can't read 'type' field"));
    zyr_store_obj_free(objs, n);
    // Element bytes declared beyond what was received are refused.
    EXPECT_EQ(zyr_global_db_pkt_deserialize_old(packed, 20 + packed->elements_size - 1, &n), nullptr);
    free(packed);
    free(p);
}

}  // namespace
