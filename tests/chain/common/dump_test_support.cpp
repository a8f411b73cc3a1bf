/*
 * Brings both sides of a JSON comparison to the same plain text, so spacing in a golden file does
 * not matter, and builds a signature record field by field.
 */
#include "dump_test_support.h"
#include "tests/support/zyr_test_paths.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace chain_test {

std::string json_text(json_object *o) { return json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN); }

std::string golden(const char *name)
{
    std::ifstream f(zyr_test::fixtures_dir() + "/chain/" + name);
    std::stringstream ss;
    ss << f.rdbuf();
    json_object *o = json_tokener_parse(ss.str().c_str());
    EXPECT_TRUE(o) << name;
    if (!o)
        return {};
    // The text belongs to the JSON object, so it is copied into the string before the object is
    // released.
    std::string s = json_text(o);
    json_object_put(o);
    return s;
}

bytes_t hashed_sign_record(uint8_t start, uint32_t sig_size)
{
    bytes_t b;
    put_le(b, 0x0102, 4);
    b.push_back(0x81);
    b.push_back(0);
    put_le(b, sig_size, 4);
    put_le(b, 32, 4);
    zyr_hash_fast_t h = seq_hash(start);
    put(b, bytes_of(h.raw, 32));
    put(b, filled(sig_size, 0xEE));
    return b;
}

void use_utc()
{
    setenv("TZ", "UTC", 1);
    tzset();
}

} // namespace chain_test
