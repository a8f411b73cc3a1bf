// The stand-in install's certificate maker: standin.sh calls it for "vorteline-node-tool cert
// ..." so that the certificates a walk by hand creates are real ones the wallet can load and
// sign with (a line of text stood in for them, and the Master Node walk stopped at its stake).
//   zyr-standin-cert create NAME SIGN_TYPE OUT   a new certificate with its private key
//   zyr-standin-cert public SOURCE NAME OUT      the public part of SOURCE under NAME
//   zyr-standin-cert pkey SOURCE                 prints SOURCE's public key hash ("0x" and hex)
// Exit status 0 on success; 1 with a line on standard error otherwise. OUT is never replaced.
#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int s_fail(const char* what, const char* arg)
{
    std::fprintf(stderr, "zyr-standin-cert: %s%s%s\n", what, arg ? ": " : "", arg ? arg : "");
    return 1;
}

int s_save(zyr_cert_t* cert, const char* out)
{
    const int rc = zyr_cert_file_save_new(cert, out);
    zyr_cert_delete(cert);
    return rc == 0 ? 0 : s_fail("cannot write the certificate", out);
}

int s_create(const char* name, const char* type, const char* out)
{
    const zyr_enc_key_type_t key = zyr_sign_type_to_key_type(zyr_sign_type_from_str(type));
    if (key == ZYR_ENC_KEY_TYPE_INVALID)
        return s_fail("unknown signature type", type);
    zyr_cert_t* cert = zyr_cert_generate_mem(name, key);
    if (!cert)
        return s_fail("cannot make a certificate of type", type);
    return s_save(cert, out);
}

int s_public(const char* source, const char* name, const char* out)
{
    zyr_cert_t* from = zyr_cert_file_load_unregistered(source);
    if (!from || !from->enc_key)
        return s_fail("cannot read the certificate", source);
    size_t size = 0;
    uint8_t* pub = zyr_enc_key_serialize_pub_key(from->enc_key, &size);
    zyr_enc_key_t* key = zyr_enc_key_new(from->enc_key->type);
    const bool copied = pub && size && key && zyr_enc_key_deserialize_pub_key(key, pub, size) == 0;
    std::free(pub);
    zyr_cert_delete(from);
    zyr_cert_t* cert = copied ? zyr_cert_new(name) : nullptr;
    if (!cert) {
        if (key)
            zyr_enc_key_delete(key);
        return s_fail("cannot copy the public key of", source);
    }
    cert->enc_key = key;
    return s_save(cert, out);
}

int s_pkey(const char* source)
{
    zyr_cert_t* cert = zyr_cert_file_load_unregistered(source);
    if (!cert)
        return s_fail("cannot read the certificate", source);
    zyr_hash_fast_t hash;
    const int rc = zyr_cert_get_pkey_hash(cert, &hash);
    zyr_cert_delete(cert);
    char text[ZYR_HASH_FAST_STR_SIZE];
    if (rc != 0 || zyr_chain_hash_fast_to_hex_str(&hash, text) <= 0)
        return s_fail("no public key in", source);
    std::printf("%s\n", text);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "create") == 0)
        return s_create(argv[2], argv[3], argv[4]);
    if (argc == 5 && std::strcmp(argv[1], "public") == 0)
        return s_public(argv[2], argv[3], argv[4]);
    if (argc == 3 && std::strcmp(argv[1], "pkey") == 0)
        return s_pkey(argv[2]);
    std::fprintf(stderr, "usage: zyr-standin-cert create NAME SIGN_TYPE OUT | public SOURCE NAME OUT | pkey SOURCE\n");
    return 2;
}
