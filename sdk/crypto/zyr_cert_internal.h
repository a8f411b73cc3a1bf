/*
 * Between the certificate registry and the certificate file loader.
 */
#pragma once

#include "sdk/core/zyr_sha3.h"
#include "sdk/crypto/zyr_cert.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Hands a certificate just loaded from an image (whose SHA3-256 is image_hash) to
 * the registry, which owns it from then on. Returns the certificate the caller may
 * use: the registered one when the same image was loaded before under the same name
 * (the new object is then deleted), else the given one, registered under its name
 * unless that name is taken. NULL (the certificate deleted) on allocation failure. */
zyr_cert_t *zyr_cert_registry_adopt(zyr_cert_t *cert, const zyr_hash_fast_t *image_hash);

#ifdef __cplusplus
}
#endif
