// Arbitrary blocks against the TESSAL block verification of a chain whose network delegates
// three fixed validators.
//
// Input: byte 0 sets the check (bit 0 the signing structure check, bit 1 emergency validator 0,
// bits 2-3 the minimum 0 to 3); byte 1 picks the road (even: the rest is the whole block, header
// and all, as a peer may send it; odd: byte 2 is the metadata count and the rest the block's
// metadata and datum section after a fixed header, signed by the validators of bits 1-3 of byte 1
// in turn over the right image (each made once for the same image), then bits 4-7 pick a byte of
// the signatures to flip). The block sits in a buffer of its exact size,
// so a read past it is caught.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_sign.h"

#include "fuzz/fuzz_sign_memo.h"

namespace {

constexpr uint64_t c_net = 0xD0E2;

zyr_chain_net_t s_net = {};
zyr_chain_t *s_chains[1];
zyr_chain_tessal_t *s_tessal;
zyr_chain_cs_blocks_t *s_blocks;
zyr_enc_key_t *s_keys[3];
zyr_chain_addr_t s_addrs[3];
bool s_ready = false;

bool s_setup()
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    char tmpl[] = "/tmp/zyr_fuzz_tessal_verify_XXXXXX";
    if (!mkdtemp(tmpl))
        return false;
    std::string dir = tmpl;
    std::ofstream(dir + "/main.cfg") << "[chain]\nid=1\nname=main\nconsensus=tessal\ndatum_types=[transaction]\n"
                                        "[tessal]\nmin_validators_count=2\n";
    zyr_chain_cs_blocks_type_register();
    (void)zyr_chain_cs_tessal_init();
    zyr_config_t *cfg = zyr_config_open((dir + "/main.cfg").c_str());
    s_chains[0] = cfg ? zyr_chain_load_from_cfg("Dunmoor", c_net, cfg) : nullptr;
    std::filesystem::remove_all(dir);
    if (!s_chains[0] || !(s_tessal = zyr_chain_tessal_of(s_chains[0])) ||
        !(s_blocks = zyr_chain_cs_blocks_get(s_chains[0])))
        return false;
    s_net.id = c_net;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "ZORB";
    s_net.chains = s_chains;
    s_net.chains_count = 1;
    s_net.state = NET_STATE_ONLINE;
    if (zyr_chain_net_register(&s_net) != 0)
        return false;
    for (int i = 0; i < 3; i++) {
        std::string seed = "tessal block fuzz validator " + std::to_string(i);
        s_keys[i] = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed.data(), seed.size(), 0);
        if (!s_keys[i] || zyr_chain_addr_fill_from_key(&s_addrs[i], s_keys[i], c_net))
            return false;
        zyr_hash_fast_t tx = {};
        tx.raw[0] = (uint8_t)(i + 1);
        zyr_stream_node_addr_t node;
        node.uint64 = 0x2000 + (uint64_t)i;
        zyr_chain_net_srv_stake_key_delegate(&s_net, &s_addrs[i], &tx, {0, 100}, &node, nullptr);
    }
    return true;
}

void s_teardown()
{
    zyr_chain_net_unregister(c_net);
    if (s_chains[0])
        zyr_chain_delete(s_chains[0]);
    for (zyr_enc_key_t *k : s_keys)
        zyr_enc_key_delete(k);
}

// A fixed header, the section from the input, the chosen validators' signatures.
std::vector<uint8_t> s_signed_block(uint8_t meta_count, const uint8_t *section, size_t size, uint8_t road)
{
    std::vector<uint8_t> b(ZYR_CHAIN_BLOCK_HEADER_SIZE, 0);
    auto *h = (zyr_chain_block_hdr_t *)b.data();
    h->signature = ZYR_CHAIN_BLOCK_SIGNATURE;
    h->version = ZYR_CHAIN_BLOCK_VERSION;
    h->chain_id = 1;
    h->meta_count = meta_count;
    b.insert(b.end(), section, section + size);
    size_t sign_offset = zyr_chain_block_get_sign_offset((const zyr_chain_block_t *)b.data(), b.size());
    if (sign_offset > size)
        sign_offset = size;
    b.resize(ZYR_CHAIN_BLOCK_HEADER_SIZE + sign_offset);
    h = (zyr_chain_block_hdr_t *)b.data();
    h->meta_n_datum_n_signs_size = (uint32_t)sign_offset;
    const std::vector<uint8_t> image = b;
    for (int i = 0; i < 3; i++) {
        if (!(road & (2 << i)))
            continue;
        const std::vector<uint8_t> &sig = fuzz_sign_memo::sign(s_keys[i], image.data(), image.size());
        b.insert(b.end(), sig.begin(), sig.end());
    }
    ((zyr_chain_block_hdr_t *)b.data())->meta_n_datum_n_signs_size = (uint32_t)(b.size() - ZYR_CHAIN_BLOCK_HEADER_SIZE);
    size_t signs = b.size() - image.size();
    if (signs && (road >> 4))
        b[image.size() + (road >> 4) * 997 % signs] ^= 0x20;
    return b;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    s_ready = s_setup();
    atexit(s_teardown);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!s_ready || size < 2)
        return 0;
    zyr_chain_tessal_config_t &c = s_tessal->config;
    c.check_signs_structure = data[0] & 1;
    c.emergency_validators.clear();
    if (data[0] & 2)
        c.emergency_validators.push_back(s_addrs[0]);
    c.min_validators_count = (data[0] >> 2) & 3;
    std::vector<uint8_t> bytes;
    if (!(data[1] & 1))
        bytes.assign(data + 2, data + size);
    else if (size >= 3)
        bytes = s_signed_block(data[2], data + 3, size - 3, data[1]);
    // An exact-size heap copy: one byte past the block is outside the allocation.
    uint8_t *block = (uint8_t *)malloc(bytes.size() ? bytes.size() : 1);
    if (!block)
        return 0;
    if (!bytes.empty())
        memcpy(block, bytes.data(), bytes.size());
    zyr_hash_fast_t hash = {};
    (void)zyr_chain_tessal_block_verify(s_blocks, (const zyr_chain_block_t *)block, &hash, bytes.size());
    free(block);
    return 0;
}
