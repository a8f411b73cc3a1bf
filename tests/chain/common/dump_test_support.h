// Shared by the dump tests: JSON comparison against hand-written golden files and a
// signature record whose key field holds a key hash, so its hash text is known by hand.
#pragma once

#include "chain_test_support.h"

#include <json-c/json.h>

#include <string>

namespace chain_test {

// Plain text of a JSON object.
std::string json_text(json_object *o);
// The golden file under tests/fixtures/chain/, reparsed into the same plain text (key order kept).
std::string golden(const char *name);
// Runs fn on a fresh object and gives its plain text (the object is released).
template <class F> std::string dump_of(F &&fn)
{
    json_object *o = json_object_new_object();
    fn(o);
    std::string s = json_text(o);
    json_object_put(o);
    return s;
}
// Signature record (sign type Dilithium 0x0102, hash-type 0x81) whose 32-byte key field is
// seq_hash(start), followed by sig_size bytes of 0xEE.
bytes_t hashed_sign_record(uint8_t start, uint32_t sig_size);
// A TSD record: u16 type, u32 size, data.
inline void put_tsd(bytes_t &b, uint16_t type, const bytes_t &data)
{
    put_le(b, type, 2);
    put_le(b, data.size(), 4);
    put(b, data);
}
// Makes the C library format times in UTC so time texts are fixed.
void use_utc();

} // namespace chain_test
