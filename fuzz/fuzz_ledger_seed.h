// What the fuzz targets over a seeded ledger share: a token declaration signed by one key.
#pragma once

#include "chain/common/zyr_chain_datum_token.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace fuzz_seed {

// A private token's declaration of that ticker and supply, signed by the key (unsigned when
// the signature cannot be made).
inline std::vector<uint8_t> token_declaration(zyr_enc_key_t *a_key, const char *a_ticker, uint256_t a_supply)
{
    std::vector<uint8_t> d(ZYR_CHAIN_DATUM_TOKEN_SIZE, 0);
    auto *t = (zyr_chain_datum_token_t *)d.data();
    t->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
    t->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
    memcpy(t->ticker, a_ticker, strnlen(a_ticker, sizeof t->ticker - 1));
    t->signs_valid = 1;
    t->total_supply = a_supply;
    zyr_sign_t *s = zyr_sign_create(a_key, d.data(), d.size());
    if (s) {
        d.insert(d.end(), (uint8_t *)s, (uint8_t *)s + zyr_sign_get_size(s));
        ((zyr_chain_datum_token_t *)d.data())->signs_total = 1;
    }
    free(s);
    return d;
}

} // namespace fuzz_seed
