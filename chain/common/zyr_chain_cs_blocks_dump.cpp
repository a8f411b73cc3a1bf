// JSON form of one block: header, meta records, datums and signatures, in both key sets.
// The walks follow the header counts but never pass the block size.
#include <stdio.h>
#include <string.h>

#include <json-c/json.h>

#include <string>

#include "sdk/core/zyr_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_cs_blocks_dump.h"
#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_dump_text.h"

namespace {

// Turns one block into a json-c object by walking a single byte area behind the header: meta
// records first, then datums, with signatures fetched by index through the block helpers. One
// offset runs through both walks, so the datums start where the meta walk ended and the order of
// the two loops matters. Version 1 selects the older-looking key set, other versions the
// lower-case one. Pieces with raw bytes go out as "0x" and two digits per byte, while hashes share
// one printer that chooses Base58 or hex.
json_object *s_hex(const uint8_t *data, size_t size)
{
    std::string t(2 + 2 * size, '\0');
    t[0] = '0';
    t[1] = 'x';
    zyr_bin2hex(&t[2], data, size);
    t.resize(2 + 2 * size);
    return json_object_new_string(t.c_str());
}

} // namespace

extern "C" {

// Copies a full hash from hash_bytes whatever the record's own length, so the caller checks the
// length first. A null or unknown hash_out_type gives hex. obj takes ownership of the new string.
void zyr_chain_cs_blocks_meta_hash_print(json_object *obj, const char *key, const uint8_t *hash_bytes,
                                         const char *hash_out_type)
{
    zyr_hash_fast_t h;
    memcpy(&h, hash_bytes, sizeof(h));
    bool b58 = hash_out_type && !strcmp(hash_out_type, "base58");
    json_object_object_add(obj, key, json_object_new_string(zyr_chain_dump_hash_str(&h, b58 ? "base58" : "hex").s));
}

// The switch sorts records into two groups: those that finish inside their case and return, and
// the three hash-valued types, which only choose a key and leave by the shared code at the end. A
// new hash-valued type must set key and break, since key starts as null.
json_object *zyr_chain_cs_blocks_meta_json(const zyr_chain_block_meta_t *m, size_t index, const char *hash_out_type,
                                           int version, bool command_form)
{
    json_object *o = json_object_new_object();
    bool v1 = version == 1;
    const char *key = nullptr;
    switch (m->hdr.type) {
    case ZYR_CHAIN_BLOCK_META_GENESIS:
        // Only the command form with the newer keys gets an empty value here; the atom dump and
        // version 1 carry the word GENESIS as value.
        if (command_form && !v1)
            json_object_object_add(o, "genesis", json_object_new_string(""));
        else
            json_object_object_add(o, v1 ? "GENESIS" : "genesis", json_object_new_string("GENESIS"));
        return o;
    case ZYR_CHAIN_BLOCK_META_PREV:
        key = v1 ? "PREV" : "prev";
        break;
    case ZYR_CHAIN_BLOCK_META_ANCHOR:
        key = v1 ? "ANCHOR" : "anchor";
        break;
    case ZYR_CHAIN_BLOCK_META_LINK:
        key = v1 ? "LINK" : "link";
        break;
    case ZYR_CHAIN_BLOCK_META_NONCE:
        json_object_object_add(o, v1 ? "NONCE" : "nonce", s_hex(m->data, m->hdr.data_size));
        return o;
    case ZYR_CHAIN_BLOCK_META_NONCE2:
        json_object_object_add(o, v1 ? "NONCE2" : "nonce2", s_hex(m->data, m->hdr.data_size));
        return o;
    case ZYR_CHAIN_BLOCK_META_EVM_DATA:
        json_object_object_add(o, v1 ? "EVM_DATA" : "evm_data", s_hex(m->data, m->hdr.data_size));
        return o;
    // The command form shows just a marker key and leaves the data out, in both key sets. The atom
    // dump falls through to the generic form, which keeps the data as hex.
    case ZYR_CHAIN_BLOCK_META_BLOCKGEN:
        if (command_form) {
            json_object_object_add(o, "blockgen", json_object_new_string(""));
            return o;
        }
        [[fallthrough]];
    default: {
        // The position of the record in the block stands in for a name, in hex without padding:
        // index 10 gives "0xA".
        char num[16];
        snprintf(num, sizeof(num), "0x%0X", (unsigned)index);
        json_object_object_add(o, v1 ? "# -" : "num", json_object_new_string(num));
        json_object_object_add(o, v1 ? "Data hex - " : "data_hex", s_hex(m->data, m->hdr.data_size));
        return o;
    }
    }
    // Reached only by previous, anchor and link records. The size must match exactly because the
    // hash printer reads a fixed number of bytes; a wrong size keeps the key and puts the error
    // text in place of the hash.
    if (m->hdr.data_size != sizeof(zyr_hash_fast_t))
        json_object_object_add(o, key, json_object_new_string("Error, hash size is incorrect"));
    else
        zyr_chain_cs_blocks_meta_hash_print(o, key, m->data, hash_out_type);
    return o;
}

// The first size counts header and data, the later data_size the data alone: 100 data bytes give
// 115 and 100. The sum is made in 64 bits so that a large 32-bit data_size can't wrap. An unlisted
// type id reads "custom".
json_object *zyr_chain_cs_blocks_datum_head_json(const zyr_chain_datum_t *d, int version)
{
    json_object *o = json_object_new_object();
    char ver[8];
    snprintf(ver, sizeof(ver), "0x%02X", d->header.version);
    json_object_object_add(o, version == 1 ? "datum size " : "datum_size",
                           json_object_new_uint64(ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)d->header.data_size));
    json_object_object_add(o, "version", json_object_new_string(ver));
    json_object_object_add(o, "type_id", json_object_new_string(zyr_datum_type_to_str(d->header.type_id)));
    json_object_object_add(o, "ts_create", json_object_new_string(zyr_chain_dump_time_str(d->header.ts_create).s));
    json_object_object_add(o, "data_size", json_object_new_int((int)d->header.data_size));
    return o;
}

json_object *zyr_chain_cs_blocks_atom_dump_json(json_object **reply, zyr_chain_t *chain, const void *atom, size_t size,
                                                const char *hash_out_type, int version)
{
    json_object *o = json_object_new_object();
    // Too little input yields an empty object, not null. The check also keeps the subtraction that
    // gives sec_len from wrapping below zero.
    if (!atom || size < ZYR_CHAIN_BLOCK_HEADER_SIZE)
        return o;
    auto *b = (const zyr_chain_block_t *)atom;
    char buf[32];
    snprintf(buf, sizeof(buf), "0x%04X", (unsigned)b->hdr.version);
    json_object_object_add(o, "version", json_object_new_string(buf));
    snprintf(buf, sizeof(buf), "0x%016llX", (unsigned long long)b->hdr.cell_id);
    json_object_object_add(o, "cell_id", json_object_new_string(buf));
    snprintf(buf, sizeof(buf), "0x%016llX", (unsigned long long)b->hdr.chain_id);
    json_object_object_add(o, "chain_id", json_object_new_string(buf));
    json_object_object_add(o, "ts_created", json_object_new_string(zyr_chain_dump_time_str(b->hdr.ts_created).s));

    const uint8_t *sec = b->meta_n_datum_n_sign;
    size_t sec_len = size - ZYR_CHAIN_BLOCK_HEADER_SIZE, off = 0;
    json_object *metas = json_object_new_array();
    // A record is a 3-byte head plus its data. The loop condition proves the head is readable
    // before data_size is used, and the check inside proves the data fits. With sec_len 40, a
    // record with 32 data bytes moves off to 35; a next one claiming 3 bytes needs 6 of the 5 left
    // and ends the walk.
    for (size_t i = 0; i < b->hdr.meta_count && off + 3 <= sec_len; i++) {
        auto *m = (const zyr_chain_block_meta_t *)(sec + off);
        if (3 + (size_t)m->hdr.data_size > sec_len - off)
            break;
        json_object_array_add(metas, zyr_chain_cs_blocks_meta_json(m, i, hash_out_type, version, false));
        off += 3 + m->hdr.data_size;
    }
    json_object_object_add(o, "metadata", metas);

    json_object *datums = json_object_new_array();
    // Stays null unless the caller passed a reply that already holds an object.
    json_object *rep = reply && *reply ? *reply : nullptr;
    uint64_t net_id = chain ? chain->net_id : 0;
    for (size_t i = 0; i < b->hdr.datum_count && off + ZYR_CHAIN_DATUM_HEADER_SIZE <= sec_len; i++) {
        auto *d = (const zyr_chain_datum_t *)(sec + off);
        // Kept in 64 bits until it is compared with the bytes left; only then is it narrowed and
        // added to off, which therefore never passes sec_len.
        uint64_t ds = ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)d->header.data_size;
        if (ds > sec_len - off)
            break;
        // The head keys go in first, and the same object is then handed to the datum dump before
        // the array takes ownership of it.
        json_object *jd = zyr_chain_cs_blocks_datum_head_json(d, version);
        zyr_chain_datum_dump_json(rep, jd, d, hash_out_type, net_id, true, version);
        json_object_array_add(datums, jd);
        off += (size_t)ds;
    }
    json_object_object_add(o, "datums", datums);

    json_object *signs = json_object_new_array();
    // Signatures are found from the whole block and its full size, independent of off. A lookup
    // that returns null still adds an empty object, so array positions match signature indexes.
    uint16_t n = zyr_chain_block_get_signs_count(b, size);
    for (uint16_t i = 0; i < n; i++)
        json_object_array_add(signs, zyr_chain_cs_blocks_sign_json(zyr_chain_block_sign_get(b, size, i),
                                                                   hash_out_type, version));
    json_object_object_add(o, "signatures", signs);
    return o;
}

json_object *zyr_chain_cs_blocks_sign_json(const zyr_sign_t *s, const char *hash_out_type, int version)
{
    json_object *o = json_object_new_object();
    if (!s)
        return o;
    bool v1 = version == 1;
    json_object_object_add(o, v1 ? "type" : "sig_type",
                           json_object_new_string(zyr_sign_type_to_str((zyr_sign_type_t)s->header.type)));
    json_object_object_add(o, v1 ? "size" : "sig_size", json_object_new_uint64(zyr_sign_get_size(s)));
    zyr_hash_fast_t h{};
    zyr_sign_get_pkey_hash(s, &h);
    zyr_chain_cs_blocks_meta_hash_print(o, v1 ? "pkey_hash" : "sig_pkey_hash", h.raw, hash_out_type);
    return o;
}

} // extern "C"
