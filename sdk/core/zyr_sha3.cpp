/*
 * Keccak sponge (XKCP semantics) over the Keccak-f[1600] permutation. Runs of whole blocks
 * go to zyr_keccak_f1600_absorb, which keeps the state in registers from block to block; only
 * partial blocks go through the byte loop. One-call functions keep their instance on the stack
 * and allocate nothing.
 */
#include "sdk/core/zyr_sha3.h"

#include <cstring>

#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_common.h"
#include "sdk/core/zyr_keccak_f1600.h"

// Turns input of any length into digests by absorbing it into a 200-byte state, padding once and
// squeezing output from the same state. The sponge functions share two fields: byteIOIndex, the
// next byte of the current block, and squeezing, which the padding step sets and which then
// refuses further absorbing until a new initialise. The incremental hash functions add a suffix
// and an output length on top, and the one-call functions run the whole sequence on a local
// instance. The 32-byte hash helpers at the end use SHA3_256 and convert its result to and from
// text.
#define LOG_TAG "zyr_sha3"

// Input is XORed in byte by byte while the permutation works on 64-bit lanes of the same union, so
// byte 0 has to be the low byte of lane 0.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the sponge keeps lanes in host order");

namespace {

// The caller keeps offset + len within the block; nothing is checked here.
inline void s_xor_bytes(KeccakWidth1600_SpongeInstance *inst, const unsigned char *data, unsigned offset, size_t len)
{
    for (size_t i = 0; i < len; i++)
        inst->state[offset + i] ^= data[i];
}

}  // namespace

int KeccakWidth1600_SpongeInitialize(KeccakWidth1600_SpongeInstance *instance, unsigned int rate, unsigned int capacity)
{
    // The unsigned sum can wrap, so rate is also bounded by itself: 1608 plus 0xFFFFFFF8 gives
    // 1600 too, yet such a rate would index past the 200 state bytes.
    if (!instance || rate + capacity != 1600 || rate == 0 || rate > 1600 || (rate % 8) != 0)
        return 1;
    memset(instance->state, 0, sizeof(instance->state));
    instance->rate = rate;
    instance->byteIOIndex = 0;
    instance->squeezing = 0;
    return 0;
}

int KeccakWidth1600_SpongeAbsorb(KeccakWidth1600_SpongeInstance *instance, const unsigned char *data,
                                 size_t dataByteLen)
{
    if (!instance || instance->squeezing)
        return 1;
    // Tested before data, so an empty message may come with a NULL pointer.
    if (!dataByteLen)
        return 0;
    if (!data)
        return 1;
    const unsigned rate_bytes = instance->rate / 8;
    size_t i = 0;
    while (i < dataByteLen) {
        // The block routine counts in whole lanes and starts at state byte 0, hence the three
        // conditions. With a 136-byte rate, 300 bytes into a fresh instance pass as two blocks
        // here and leave 28 for the byte loop.
        if (instance->byteIOIndex == 0 && (rate_bytes % 8) == 0 && dataByteLen - i >= rate_bytes) {
            // fast path: whole blocks, the state kept in registers from one to the next
            i += zyr_keccak_f1600_absorb(instance->lanes, data + i, dataByteLen - i, rate_bytes / 8);
            continue;
        }
        size_t part = rate_bytes - instance->byteIOIndex;
        if (part > dataByteLen - i)
            part = dataByteLen - i;
        s_xor_bytes(instance, data + i, instance->byteIOIndex, part);
        i += part;
        instance->byteIOIndex += (unsigned)part;
        // A full block is permuted at once, so byteIOIndex stays below rate_bytes between absorb
        // calls and the padding always finds a free byte.
        if (instance->byteIOIndex == rate_bytes) {
            KeccakF1600_StatePermute(instance->lanes);
            instance->byteIOIndex = 0;
        }
    }
    return 0;
}

int KeccakWidth1600_SpongeAbsorbLastFewBits(KeccakWidth1600_SpongeInstance *instance, unsigned char delimitedData)
{
    if (!instance || delimitedData == 0 || instance->squeezing)
        return 1;
    const unsigned rate_bytes = instance->rate / 8;
    // delimitedData carries the last message bits, the domain bits and the first pad bit. When it
    // lands in the block's last byte, both pad bits share it: 0x06 becomes 0x86.
    instance->state[instance->byteIOIndex] ^= delimitedData;
    // the first pad bit already sits in the last byte of the block: it needs a block of its own
    if ((delimitedData & 0x80) != 0 && instance->byteIOIndex == rate_bytes - 1)
        KeccakF1600_StatePermute(instance->lanes);
    instance->state[rate_bytes - 1] ^= 0x80;
    KeccakF1600_StatePermute(instance->lanes);
    instance->byteIOIndex = 0;
    instance->squeezing = 1;
    return 0;
}

int KeccakWidth1600_SpongeSqueeze(KeccakWidth1600_SpongeInstance *instance, unsigned char *data, size_t dataByteLen)
{
    if (!instance)
        return 1;
    // Squeezing an instance that was not padded yet closes it with 0x01, the suffix without domain
    // bits.
    if (!instance->squeezing && KeccakWidth1600_SpongeAbsorbLastFewBits(instance, 0x01))
        return 1;
    if (!dataByteLen)
        return 0;
    if (!data)
        return 1;
    const unsigned rate_bytes = instance->rate / 8;
    size_t i = 0;
    while (i < dataByteLen) {
        // The permutation waits until more output is really wanted, so here byteIOIndex may rest
        // at rate_bytes between calls. Successive squeezes continue the same stream, however the
        // lengths are split.
        if (instance->byteIOIndex == rate_bytes) {
            KeccakF1600_StatePermute(instance->lanes);
            instance->byteIOIndex = 0;
        }
        size_t part = rate_bytes - instance->byteIOIndex;
        if (part > dataByteLen - i)
            part = dataByteLen - i;
        memcpy(data + i, instance->state + instance->byteIOIndex, part);
        i += part;
        instance->byteIOIndex += (unsigned)part;
    }
    return 0;
}

int KeccakWidth1600_Sponge(unsigned int rate, unsigned int capacity, const unsigned char *input, size_t inputByteLen,
                           unsigned char suffix, unsigned char *output, size_t outputByteLen)
{
    KeccakWidth1600_SpongeInstance inst;
    // The chain stops at the first failure, and every failure comes before any byte of output is
    // written.
    if (KeccakWidth1600_SpongeInitialize(&inst, rate, capacity) ||
        KeccakWidth1600_SpongeAbsorb(&inst, input, inputByteLen) ||
        KeccakWidth1600_SpongeAbsorbLastFewBits(&inst, suffix) ||
        KeccakWidth1600_SpongeSqueeze(&inst, output, outputByteLen))
        return 1;
    return 0;
}

HashReturn Keccak_HashInitialize(Keccak_HashInstance *instance, unsigned int rate, unsigned int capacity,
                                 unsigned int hashbitlen, unsigned char delimitedSuffix)
{
    if (!instance || delimitedSuffix == 0)
        return KECCAK_FAIL;
    if (KeccakWidth1600_SpongeInitialize(&instance->sponge, rate, capacity))
        return KECCAK_FAIL;
    instance->fixedOutputLength = hashbitlen;
    instance->delimitedSuffix = delimitedSuffix;
    return KECCAK_SUCCESS;
}

// Leftover bits are merged into the stored suffix, so a call whose length is not a multiple of 8
// has to be the last update.
HashReturn Keccak_HashUpdate(Keccak_HashInstance *instance, const BitSequence *data, BitLength databitlen)
{
    if (!instance)
        return KECCAK_FAIL;
    if (KeccakWidth1600_SpongeAbsorb(&instance->sponge, data, databitlen / 8))
        return KECCAK_FAIL;
    unsigned extra = (unsigned)(databitlen % 8);
    if (!extra)
        return KECCAK_SUCCESS;
    // the trailing bits join the suffix; a value above one byte spills its low byte into the data
    unsigned char last = data[databitlen / 8];
    // Low bits of the last byte come first, the suffix sits above them. Suffix 0x06 with 3 extra
    // bits gives at most 0x37 and fits; with 6 it becomes 0x180 plus the bits, so the low byte is
    // absorbed and 0x01 stays as suffix.
    unsigned short delimited =
        (unsigned short)((last & ((1u << extra) - 1)) | ((unsigned)instance->delimitedSuffix << extra));
    if ((delimited & 0xFF00) == 0) {
        instance->delimitedSuffix = (unsigned char)delimited;
        return KECCAK_SUCCESS;
    }
    unsigned char one = (unsigned char)(delimited & 0xFF);
    if (KeccakWidth1600_SpongeAbsorb(&instance->sponge, &one, 1))
        return KECCAK_FAIL;
    instance->delimitedSuffix = (unsigned char)(delimited >> 8);
    return KECCAK_SUCCESS;
}

HashReturn Keccak_HashFinal(Keccak_HashInstance *instance, BitSequence *hashval)
{
    if (!instance || KeccakWidth1600_SpongeAbsorbLastFewBits(&instance->sponge, instance->delimitedSuffix))
        return KECCAK_FAIL;
    // With a fixed length of 0, as the SHAKE initialisers set, this only pads; hashval may then be
    // NULL and the output is drawn with Keccak_HashSqueeze.
    return KeccakWidth1600_SpongeSqueeze(&instance->sponge, hashval, instance->fixedOutputLength / 8) ? KECCAK_FAIL
                                                                                                      : KECCAK_SUCCESS;
}

HashReturn Keccak_HashSqueeze(Keccak_HashInstance *instance, BitSequence *data, BitLength databitlen)
{
    if (!instance || (databitlen % 8) != 0)
        return KECCAK_FAIL;
    // Keccak_HashFinal has to run first, because the sponge's own padding ignores delimitedSuffix.
    return KeccakWidth1600_SpongeSqueeze(&instance->sponge, data, databitlen / 8) ? KECCAK_FAIL : KECCAK_SUCCESS;
}

int SHA3_256(unsigned char *output, const unsigned char *input, size_t inputByteLen)
{
    // The capacity is twice the digest length in bits, and the rate is what remains of 1600.
    return KeccakWidth1600_Sponge(1088, 512, input, inputByteLen, 0x06, output, 32);
}

int SHA3_512(unsigned char *output, const unsigned char *input, size_t inputByteLen)
{
    return KeccakWidth1600_Sponge(576, 1024, input, inputByteLen, 0x06, output, 64);
}

int SHAKE128(unsigned char *output, size_t outputByteLen, const unsigned char *input, size_t inputByteLen)
{
    return KeccakWidth1600_Sponge(1344, 256, input, inputByteLen, 0x1F, output, outputByteLen);
}

int SHAKE256(unsigned char *output, size_t outputByteLen, const unsigned char *input, size_t inputByteLen)
{
    return KeccakWidth1600_Sponge(1088, 512, input, inputByteLen, 0x1F, output, outputByteLen);
}

bool zyr_hash_fast(const void *data, size_t size, zyr_hash_fast_t *out)
{
    if (!out || (!data && size))
        return false;
    return SHA3_256(out->raw, (const unsigned char *)data, size) == 0;
}

int zyr_chain_hash_fast_to_hex_str(const zyr_hash_fast_t *hash, char *text)
{
    if (!hash || !text)
        return 0;
    text[0] = '0';
    text[1] = 'x';
    zyr_bin2hex(text + 2, hash->raw, ZYR_HASH_FAST_SIZE);
    return ZYR_HASH_FAST_STR_SIZE - 1;
}

int zyr_chain_hash_fast_from_hex_str(const char *text, zyr_hash_fast_t *out)
{
    if (!text || !out)
        return -1;
    // exactly 66 characters: look no further than 67 bytes
    if (strnlen(text, ZYR_HASH_FAST_STR_SIZE) != ZYR_HASH_FAST_STR_SIZE - 1 || text[0] != '0' || text[1] != 'x')
        return -1;
    // Digits are checked before decoding, so out keeps its value when the text is refused.
    if (zyr_is_hex_string(text + 2, 2 * ZYR_HASH_FAST_SIZE) != 0)
        return -1;
    zyr_hex2bin(out->raw, text + 2, 2 * ZYR_HASH_FAST_SIZE);
    return 0;
}

int zyr_chain_hash_fast_from_str(const char *text, zyr_hash_fast_t *out)
{
    if (!text || !out)
        return 1;
    if (zyr_chain_hash_fast_from_hex_str(text, out) == 0)
        return 0;
    // Stopping at 46 is enough to tell a text that is too long, even if it has no terminator.
    size_t len = strnlen(text, 46);
    if (len > 45)
        return 1;
    uint8_t scratch[2 * 45 + 1];  // the decoder's worst case for 45 characters
    // Decoding goes to scratch because the decoded size is known only afterwards; out is written
    // only for exactly 32 bytes.
    if (zyr_enc_base58_decode(text, scratch) != ZYR_HASH_FAST_SIZE)
        return 1;
    memcpy(out->raw, scratch, ZYR_HASH_FAST_SIZE);
    return 0;
}
