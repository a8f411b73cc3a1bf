// Arbitrary bytes as a cell file (loaded by stream and through mapped volumes into a blocks
// chain) and as a block (every reader of the block format and the block's JSON dump).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <json-c/json.h>

#include <string>

#include "sdk/core/zyr_log.h"
#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_cell.h"
#include "chain/common/zyr_chain_cs_blocks.h"

namespace {

// Runs an input first as one block through the block readers and JSON dump, then as a cell file
// loaded into a fresh chain, once by stream and once mapped. The directory is made on first use
// and later inputs overwrite the same file in it. Log level and block flags are set once, before
// the first block is read.
std::string s_dir()
{
    static std::string dir = [] {
        // Prefers memory-backed /dev/shm when writable, since an input writes the file twice.
        std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string t = base + "/zyr_fuzz_cell_XXXXXX";
        return std::string(mkdtemp(t.data()));
    }();
    return dir;
}

void s_read_block(const uint8_t *data, size_t size)
{
    if (size < ZYR_CHAIN_BLOCK_HEADER_SIZE)
        return;
    // A private aligned copy: the readers take the caller's block with its size.
    auto *b = (zyr_chain_block_t *)malloc(size);
    memcpy(b, data, size);
    zyr_hash_fast_t prev, anchor, merkle, *links = nullptr;
    size_t links_count = 0;
    bool genesis, blockgen;
    uint64_t nonce, nonce2;
    zyr_chain_block_meta_extract(b, size, &prev, &anchor, &merkle, &links, &links_count, &genesis, &nonce, &nonce2,
                                 &blockgen);
    free(links);
    for (int t : {0x01, 0x10, 0x11, 0x12, 0x20, 0x83, 0x84, 0x85, 0x02})
        zyr_chain_block_meta_get(b, size, (uint8_t)t);
    uint16_t n = zyr_chain_block_get_signs_count(b, size);
    // Goes one index past the count to reach the out-of-range case, capped at eight calls: a count
    // of 2 asks for 0, 1 and 2, a count of 300 for 0 to 7.
    for (uint16_t i = 0; i <= n && i < 8; i++)
        zyr_chain_block_sign_get(b, size, i);
    json_object *o = zyr_chain_cs_blocks_atom_dump_json(nullptr, nullptr, b, size, "hex", 2);
    json_object_put(o);
    zyr_hash_fast_t h{};
    // Takes the address of b, so the free below releases whatever pointer this call leaves there.
    size_t s2 = zyr_chain_block_datum_del_by_hash(&b, size, &h);
    (void)s2;
    free(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        zyr_log_level_set(ZYR_LOG_CRITICAL);
        zyr_chain_cs_blocks_set_flags(true, false);
        return true;
    }();
    (void)once;
    s_read_block(data, size);

    std::string path = s_dir() + "/0.vchaincell";
    for (bool mapped : {false, true}) {
        // Written anew per pass, so the mapped load starts from the same bytes whatever the stream
        // load did.
        FILE *f = fopen(path.c_str(), "wb");
        if (!f)
            return 0;
        fwrite(data, 1, size, f);
        fclose(f);
        zyr_chain_t *chain = zyr_chain_create("fuzz", "main", 1, 1);
        if (!chain)
            return 0;
        chain->is_mapped = mapped;
        chain->storage_path = strdup(s_dir().c_str());
        zyr_chain_cs_blocks_init(chain, nullptr);
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
        if (cell)
            zyr_chain_cell_load(chain, cell);
        zyr_chain_delete(chain);
    }
    return 0;
}
