// Picnic's proof: the three-party simulation of LowMC (ZKB++), commitments,
// the challenge under the Fiat-Shamir or Unruh transform, the prover and the
// verifier. Every hash input reaches the signature, so prefixes, orders and
// lengths are fixed: Hk(x) is SHAKE (128 for 128-bit states, else 256) over the
// byte k then x; H(x) has no prefix.
#include "sdk/crypto/sig/picnic/picnic.h"
#include "sdk/core/zyr_sha3.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace zyr_picnic {

namespace {

// Marks a hash without a prefix byte. The value itself is not absorbed, and the prefixes in use
// here are 0, 1, 2, 4 and 5, so it clashes with none.
constexpr uint8_t HASH_PREFIX_NONE = 255;

// One object serves one hash: construct, update in order, then squeeze once, which ends the input.
// A Keccak failure is only reported on stderr; the caller gets no status and carries on.
struct hash_t {
    Keccak_HashInstance k;
    explicit hash_t(const picnic_paramset_t *p, uint8_t prefix = HASH_PREFIX_NONE)
    {
        if (p->state_bits == 128)
            Keccak_HashInitialize_SHAKE128(&k);
        else
            Keccak_HashInitialize_SHAKE256(&k);
        // The prefix has to be absorbed before any data, so it is done in the constructor.
        if (prefix != HASH_PREFIX_NONE)
            update(&prefix, 1);
    }
    void update(const uint8_t *d, size_t n)
    {
        // Keccak counts lengths in bits, hence the factor 8 here and in squeeze.
        int r = Keccak_HashUpdate(&k, d, n * 8);
        if (r != KECCAK_SUCCESS)
            fprintf(stderr, "%s: Keccak_HashUpdate failed (returned %d)\n", "HashUpdate", r);
    }
    // Absorbs the low byte first: 600 (0x0258) goes in as 58 02. Bits above the sixteenth are
    // dropped.
    void update_u16(uint32_t v)
    {
        const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        update(b, 2);
    }
    void squeeze(uint8_t *out, size_t n)
    {
        int r = Keccak_HashFinal(&k, nullptr);
        if (r != KECCAK_SUCCESS)
            fprintf(stderr, "%s: Keccak_HashFinal failed (returned %d)\n", "HashFinal", r);
        r = Keccak_HashSqueeze(&k, out, n * 8);
        if (r != KECCAK_SUCCESS)
            fprintf(stderr, "%s: Keccak_HashSqueeze failed (returned %d)\n", "HashSqueeze", r);
    }
};

// One party's record of one simulated encryption: its key share, one output bit for each AND gate,
// and its share of the ciphertext.
struct view_t {
    uint8_t input[PICNIC_MAX_STATE_BYTES] = {};
    std::vector<uint8_t> comm;
    uint8_t output[PICNIC_MAX_STATE_BYTES] = {};
};

// Everything one call works on: 3 views, commitments and G values per repetition.
struct work_t {
    const picnic_paramset_t *p;
    // Filled by sign only; verify takes its seeds from the proofs and leaves this empty.
    std::vector<uint8_t> seeds;
    std::vector<view_t> views; // 3 per repetition
    std::vector<uint8_t> commitments;
    std::vector<uint8_t> g; // 3 per repetition, unruh_g_input_bytes each
    explicit work_t(const picnic_paramset_t *p_) : p(p_)
    {
        const size_t t = p->repetitions;
        // Repetition i, party j sits at index 3i + j in views, commitments and g alike, so
        // repetition 2, party 1 is entry 7.
        views.resize(3 * t);
        for (auto &v : views)
            v.comm.assign(p->and_bytes, 0);
        commitments.assign(3 * t * p->digest_bytes, 0);
        // Stays empty for Fiat-Shamir sets, so gval may be called only when transform is nonzero.
        if (p->transform)
            g.assign(3 * t * p->unruh_g_input_bytes, 0);
    }
    view_t &view(size_t i, int j) { return views[3 * i + j]; }
    uint8_t *commitment(size_t i, int j) { return &commitments[(3 * i + j) * p->digest_bytes]; }
    // Slots are equally spaced at the larger length. For parties 0 and 1 only the first glen(j)
    // bytes count; the rest is neither hashed nor sent.
    uint8_t *gval(size_t i, int j) { return &g[(3 * i + j) * p->unruh_g_input_bytes]; }
    uint32_t glen(int j) const { return j == 2 ? p->unruh_g_input_bytes : p->unruh_g_bytes; }
};

// Tape of length len from a seed: H(H2(seed) || len).
bool s_tape(uint8_t *out, uint32_t len, const uint8_t *seed, const picnic_paramset_t *p)
{
    // Refused before anything is written; sign and verify both turn this into a return of 1.
    if (len < p->digest_bytes)
        return false;
    uint8_t d[64];
    hash_t h2(p, 2);
    h2.update(seed, p->seed_bytes);
    h2.squeeze(d, p->digest_bytes);
    hash_t h(p);
    h.update(d, p->digest_bytes);
    h.update_u16(len);
    h.squeeze(out, len);
    return true;
}

// Commits to a seed and a finished view: H0(H4(seed) || input || comm || output). It must run
// after the simulation, which fills comm and output. Verify repeats it for the two opened parties,
// so the field order is part of the format.
void s_commit(uint8_t *out, const uint8_t *seed, const view_t &v, const picnic_paramset_t *p)
{
    uint8_t d[64];
    hash_t h4(p, 4);
    h4.update(seed, p->seed_bytes);
    h4.squeeze(d, p->digest_bytes);
    hash_t h0(p, 0);
    h0.update(d, p->digest_bytes);
    h0.update(v.input, p->state_bytes);
    h0.update(v.comm.data(), p->and_bytes);
    h0.update(v.output, p->state_bytes);
    h0.squeeze(out, p->digest_bytes);
}

// Computes G as H(H5(seed) || [input] || comm || length), squeezed to that length.
void s_g(uint8_t *out, int party, const uint8_t *seed, const view_t &v, const picnic_paramset_t *p)
{
    const uint32_t len = party == 2 ? p->unruh_g_input_bytes : p->unruh_g_bytes;
    uint8_t d[64];
    hash_t h5(p, 5);
    h5.update(seed, p->seed_bytes);
    h5.squeeze(d, p->digest_bytes);
    hash_t h(p);
    h.update(d, p->digest_bytes);
    // Party 2's key share cannot be derived from its seed, so it is hashed in explicitly, and its
    // G value is the longer one.
    if (party == 2)
        h.update(v.input, p->state_bytes);
    h.update(v.comm.data(), p->and_bytes);
    h.update_u16(len);
    h.squeeze(out, len);
}

// Challenge bits from all output shares, commitments (and G values), the circuit
// output, the plaintext and the message.
void s_h3(uint8_t *challenge, work_t &w, const uint8_t *circuit_out, const uint8_t *plaintext,
          const uint8_t *message, size_t mlen)
{
    const picnic_paramset_t *p = w.p;
    const uint32_t t = p->repetitions;
    hash_t h(p, 1);
    // All output shares of all repetitions go in first, then all commitments, then all G values;
    // the data is not interleaved by repetition. Sign and verify share this function, which keeps
    // the order identical.
    for (uint32_t i = 0; i < t; i++)
        for (int j = 0; j < 3; j++)
            h.update(w.view(i, j).output, p->state_bytes);
    h.update(w.commitments.data(), w.commitments.size());
    if (p->transform)
        for (uint32_t i = 0; i < t; i++)
            for (int j = 0; j < 3; j++)
                h.update(w.gval(i, j), w.glen(j));
    h.update(circuit_out, p->state_bytes);
    h.update(plaintext, p->state_bytes);
    h.update(message, mlen);
    uint8_t digest[64];
    h.squeeze(digest, p->digest_bytes);

    // Clears the spare bits after the last pair too; verify compares whole bytes. With 3
    // repetitions, 6 bits are used and the last 2 stay zero.
    memset(challenge, 0, numBytes(2 * size_t(t)));
    uint32_t found = 0;
    for (;;) {
        for (uint32_t b = 0; b < p->digest_bytes && found < t; b++)
            for (int s = 6; s >= 0 && found < t; s -= 2) {
                // Each digest byte gives four candidates, top bits first, and 3 is dropped so that
                // 0, 1 and 2 stay equally likely. Byte 0xB4 is 10 11 01 00 and yields 2, nothing,
                // 1, 0.
                const uint8_t e = (digest[b] >> s) & 3;
                if (e == 3)
                    continue;
                // The low bit is stored first, as getChallenge reads it: e = 2 becomes the bits 0,
                // 1.
                setBit(challenge, 2 * found, e & 1);
                setBit(challenge, 2 * found + 1, e >> 1);
                found++;
            }
        if (found == t)
            return;
        // The digest ran out before every repetition had a challenge. It is replaced by H1 of
        // itself and the scan goes on from the current count.
        hash_t again(p, 1);
        again.update(digest, p->digest_bytes);
        again.squeeze(digest, p->digest_bytes);
    }
}


// ---- three-party simulation ----

struct mpc_t {
    const picnic_paramset_t *p;
    // Each pointer addresses gate randomness only; for parties 0 and 1 the caller has already
    // skipped the key share at the head of the tape.
    const uint8_t *tape[3];
    // Number of AND gates done so far. It indexes the tapes and the views' comm bits together, so
    // it must advance exactly once per gate for all parties.
    uint32_t pos = 0;
};

void s_xor(uint8_t *out, const uint8_t *a, uint32_t n)
{
    for (uint32_t i = 0; i < n; i++)
        out[i] ^= a[i];
}

// Signing: three parties, each gate's outputs written into the three views.
void s_mpc_and(uint8_t out[3], const uint8_t x[3], const uint8_t y[3], mpc_t &m, view_t *v[3])
{
    uint8_t r[3];
    for (int j = 0; j < 3; j++)
        r[j] = getBit(m.tape[j], m.pos);
    for (int j = 0; j < 3; j++) {
        const int k = (j + 1) % 3;
        // Share j uses only the values of parties j and j+1, which is what lets a verifier holding
        // two parties recompute one. Over the three shares every r appears twice and cancels,
        // leaving the AND of the secrets. With x = (1,0,0), y = (0,1,0) and zero randomness the
        // outputs are (1,0,0), whose XOR is 1 = 1 & 1.
        out[j] = (x[j] & y[k]) ^ (x[k] & y[j]) ^ (x[j] & y[j]) ^ r[j] ^ r[k];
        setBit(v[j]->comm.data(), m.pos, out[j]);
    }
    m.pos++;
}

// Verification: view 1's outputs computed, view 2's read from its communicated bits.
void s_mpc_and_verify(uint8_t out[2], const uint8_t x[2], const uint8_t y[2], mpc_t &m, view_t *v[2])
{
    const uint8_t r0 = getBit(m.tape[0], m.pos), r1 = getBit(m.tape[1], m.pos);
    // Index 0 is party e and index 1 is party e+1, so this is the signing formula for party e.
    out[0] = (x[0] & y[1]) ^ (x[1] & y[0]) ^ (x[0] & y[0]) ^ r0 ^ r1;
    setBit(v[0]->comm.data(), m.pos, out[0]);
    // Party e+1's formula would need the hidden party's shares, so its bit is read instead; verify
    // must have filled this comm beforehand.
    out[1] = getBit(v[1]->comm.data(), m.pos);
    m.pos++;
}

// The S-box layer on `parties` shares (3 when signing, 2 when verifying).
void s_mpc_substitution(uint8_t *state[3], int parties, mpc_t &m, view_t *v[3])
{
    for (uint32_t s = 0; s < m.p->sboxes; s++) {
        uint8_t a[3], b[3], c[3], ab[3], bc[3], ca[3];
        for (int j = 0; j < parties; j++) {
            a[j] = getBit(state[j], 3 * s + 2);
            b[j] = getBit(state[j], 3 * s + 1);
            c[j] = getBit(state[j], 3 * s);
        }
        if (parties == 3) {
            // The order ab, bc, ca decides which tape and comm bit each gate uses, so it has to
            // match the verifying branch below.
            s_mpc_and(ab, a, b, m, v);
            s_mpc_and(bc, b, c, m, v);
            s_mpc_and(ca, c, a, m, v);
        } else {
            s_mpc_and_verify(ab, a, b, m, v);
            s_mpc_and_verify(bc, b, c, m, v);
            s_mpc_and_verify(ca, c, a, m, v);
        }
        // XOR is linear, so each party applies it to its own shares, and the shares together give
        // the same result as s_substitution. For a = 1, b = 1, c = 0 the new a, b, c are 1, 0, 1.
        // State bits from 3 * sboxes on pass unchanged.
        for (int j = 0; j < parties; j++) {
            setBit(state[j], 3 * s + 2, a[j] ^ bc[j]);
            setBit(state[j], 3 * s + 1, a[j] ^ b[j] ^ ca[j]);
            setBit(state[j], 3 * s, a[j] ^ b[j] ^ c[j] ^ ab[j]);
        }
    }
}

// LowMC over shares: key share j is view j's input; `with_plain` names the
// share that takes the plaintext and the round constants (-1 for none).
void s_mpc_lowmc(view_t *v[3], int parties, int with_plain, const uint8_t *plaintext, mpc_t &m)
{
    const picnic_paramset_t *p = m.p;
    const uint32_t bytes = p->state_bytes;
    uint8_t st[3][PICNIC_MAX_STATE_BYTES] = {}, rk[PICNIC_MAX_STATE_BYTES];
    uint8_t *state[3] = {st[0], st[1], st[2]};
    for (int j = 0; j < parties; j++) {
        // The plaintext must enter the XOR of the shares once; the other shares start at zero.
        if (j == with_plain)
            memcpy(st[j], plaintext, bytes);
        // Matrix multiplication is linear, so round keys made from the key shares XOR to the real
        // round key.
        matrix_mul(rk, KMatrix(0, p), v[j]->input, p);
        s_xor(st[j], rk, bytes);
    }
    for (uint32_t r = 1; r <= p->rounds; r++) {
        // The S-box layer needs all parties together, as its gates mix shares; the steps after it
        // run party by party.
        s_mpc_substitution(state, parties, m, v);
        for (int j = 0; j < parties; j++) {
            matrix_mul(st[j], LMatrix(r - 1, p), st[j], p);
            if (j == with_plain)
                s_xor(st[j], RConstant(r - 1, p), bytes);
            // Key matrix 0 was used before the first round, so round r takes key matrix r but
            // linear matrix and constant r - 1.
            matrix_mul(rk, KMatrix(r, p), v[j]->input, p);
            s_xor(st[j], rk, bytes);
        }
    }
    for (int j = 0; j < parties; j++)
        memcpy(v[j]->output, st[j], bytes);
}

// Squeezes all seeds from one hash as a single run, laid out by repetition and then party.
void s_compute_seeds(uint8_t *seeds, const uint8_t *sk, const uint8_t *pub, const uint8_t *plaintext,
                     const uint8_t *message, size_t mlen, const picnic_paramset_t *p)
{
    hash_t h(p);
    h.update(sk, p->state_bytes);
    h.update(message, mlen);
    h.update(pub, p->state_bytes);
    h.update(plaintext, p->state_bytes);
    h.update_u16(p->state_bits);
    h.squeeze(seeds, 3 * size_t(p->repetitions) * p->seed_bytes);
}

} // namespace

// Simulates and commits to every repetition first, derives the challenge from all of them, and
// only then writes the proofs, since the challenge decides which two parties each proof opens.
int sign(const uint8_t *privateKey, const uint8_t *pubKey, const uint8_t *plaintext, const uint8_t *message,
         size_t messageByteLength, picnic_signature_t *sig, const picnic_paramset_t *p)
{
    if (!sig || !sig->proofs || !sig->challengeBits)
        return 1;
    const uint32_t t = p->repetitions, sb = p->state_bytes, ab = p->and_bytes, seedb = p->seed_bytes;
    work_t w(p);
    w.seeds.resize(3 * size_t(t) * seedb);
    s_compute_seeds(w.seeds.data(), privateKey, pubKey, plaintext, message, messageByteLength, p);
    auto seed = [&](uint32_t i, int j) { return &w.seeds[(3 * size_t(i) + j) * seedb]; };

    std::vector<uint8_t> tape[3];
    // Sized for the longest tape; party 2 fills only the first and_bytes.
    for (auto &tp : tape)
        tp.resize(sb + ab);
    for (uint32_t i = 0; i < t; i++) {
        view_t *v[3] = {&w.view(i, 0), &w.view(i, 1), &w.view(i, 2)};
        for (int j = 0; j < 2; j++) {
            if (!s_tape(tape[j].data(), sb + ab, seed(i, j), p))
                return 1;
            // For parties 0 and 1 the head of the tape is the key share and the rest is gate
            // randomness.
            memcpy(v[j]->input, tape[j].data(), sb);
        }
        if (!s_tape(tape[2].data(), ab, seed(i, 2), p))
            return 1;
        // Picks party 2's share so that the three XOR to the key: shares 0x5A and 0x0F with key
        // byte 0x33 give 0x66.
        for (uint32_t b = 0; b < sb; b++)
            v[2]->input[b] = v[0]->input[b] ^ v[1]->input[b] ^ privateKey[b];
        mpc_t m{p, {tape[0].data() + sb, tape[1].data() + sb, tape[2].data()}, 0};
        s_mpc_lowmc(v, 3, 0, plaintext, m);
        for (int j = 0; j < 3; j++) {
            s_commit(w.commitment(i, j), seed(i, j), *v[j], p);
            if (p->transform)
                s_g(w.gval(i, j), j, seed(i, j), *v[j], p);
        }
    }
    // The output shares XOR to the ciphertext in each repetition, so the first is enough. Verify
    // hashes pubKey in this place, so the challenges agree only if pubKey is the encryption of
    // plaintext under the key.
    uint8_t out[PICNIC_MAX_STATE_BYTES];
    memcpy(out, w.view(0, 0).output, sb);
    s_xor(out, w.view(0, 1).output, sb);
    s_xor(out, w.view(0, 2).output, sb);
    s_h3(sig->challengeBits, w, out, plaintext, message, messageByteLength);

    for (uint32_t i = 0; i < t; i++) {
        picnic_proof_t &pr = sig->proofs[i];
        // Parties e and e+1 are opened and e+2 stays hidden: e = 2 opens 2 and 0 and hides 1.
        const int e = getChallenge(sig->challengeBits, i);
        memcpy(pr.seed1, seed(i, e), seedb);
        memcpy(pr.seed2, seed(i, (e + 1) % 3), seedb);
        // Party 2 is among the opened ones only for e = 1 or 2. For e = 0 inputShare is left
        // untouched.
        if (e != 0)
            memcpy(pr.inputShare, w.view(i, 2).input, sb);
        memcpy(pr.communicatedBits, w.view(i, (e + 1) % 3).comm.data(), ab);
        memcpy(pr.view3Commitment, w.commitment(i, (e + 2) % 3), p->digest_bytes);
        // The length follows the hidden party, so it is the longer one when e = 0.
        if (p->transform)
            memcpy(pr.view3UnruhG, w.gval(i, (e + 2) % 3), w.glen((e + 2) % 3));
    }
    for (auto &v : w.views)
        memset(v.input, 0, sizeof(v.input));
    memset(w.seeds.data(), 0, w.seeds.size());
    return 0;
}

// Rebuilds the two opened parties of each repetition, fills in the hidden party's values, and
// recomputes the challenge over all of them.
int verify(const picnic_signature_t *sig, const uint8_t *pubKey, const uint8_t *plaintext, const uint8_t *message,
           size_t messageByteLength, const picnic_paramset_t *p)
{
    if (!sig || !sig->proofs || !sig->challengeBits)
        return 1;
    const uint32_t t = p->repetitions, sb = p->state_bytes, ab = p->and_bytes;
    work_t w(p);
    std::vector<uint8_t> tape[2];
    for (auto &tp : tape)
        tp.resize(sb + ab);
    for (uint32_t i = 0; i < t; i++) {
        const picnic_proof_t &pr = sig->proofs[i];
        const int e = getChallenge(sig->challengeBits, i);
        // s_h3 does not produce 3, and as a party number it would index outside the repetition.
        if (e == 3)
            return 1;
        const int e1 = (e + 1) % 3, e2 = (e + 2) % 3;
        view_t *v[2] = {&w.view(i, e), &w.view(i, e1)};
        // View 1: party e; view 2: party e+1. Party 2 has a bare tape and the proof's input share.
        const uint8_t *seeds[2] = {pr.seed1, pr.seed2};
        const uint8_t *rand[2];
        for (int k = 0; k < 2; k++) {
            const int party = k == 0 ? e : e1;
            if (party == 2) {
                if (!s_tape(tape[k].data(), ab, seeds[k], p))
                    return 1;
                memcpy(v[k]->input, pr.inputShare, sb);
                rand[k] = tape[k].data();
            } else {
                if (!s_tape(tape[k].data(), sb + ab, seeds[k], p))
                    return 1;
                memcpy(v[k]->input, tape[k].data(), sb);
                rand[k] = tape[k].data() + sb;
            }
        }
        // Must come before the simulation, which reads these bits as party e+1's gate outputs and
        // writes party e's comm itself.
        memcpy(v[1]->comm.data(), pr.communicatedBits, ab);
        mpc_t m{p, {rand[0], rand[1], nullptr}, 0};
        view_t *vv[3] = {v[0], v[1], nullptr};
        // Party 0 holds the plaintext share. It is at index 0 when e = 0, at index 1 when e = 2,
        // and absent when e = 1, which opens parties 1 and 2.
        s_mpc_lowmc(vv, 2, e == 0 ? 0 : (e == 2 ? 1 : -1), plaintext, m);

        // Results go into the slots of the real party numbers, so s_h3 absorbs them in the signing
        // order.
        s_commit(w.commitment(i, e), pr.seed1, *v[0], p);
        s_commit(w.commitment(i, e1), pr.seed2, *v[1], p);
        memcpy(w.commitment(i, e2), pr.view3Commitment, p->digest_bytes);
        if (p->transform) {
            s_g(w.gval(i, e), e, pr.seed1, *v[0], p);
            s_g(w.gval(i, e1), e1, pr.seed2, *v[1], p);
            memcpy(w.gval(i, e2), pr.view3UnruhG, w.glen(e2));
        }
        view_t &third = w.view(i, e2);
        // The hidden output share is whatever makes the three XOR to pubKey: 0x11 and 0x22 with
        // ciphertext byte 0x0F give 0x3C. A wrong share is not noticed here but changes the
        // recomputed challenge.
        memcpy(third.output, v[0]->output, sb);
        s_xor(third.output, v[1]->output, sb);
        s_xor(third.output, pubKey, sb);
    }
    std::vector<uint8_t> challenge(numBytes(2 * size_t(t)));
    s_h3(challenge.data(), w, pubKey, plaintext, message, messageByteLength);
    // This one comparison decides for all repetitions. It covers whole bytes, so a set spare bit
    // in the signature's last challenge byte also makes it invalid.
    return memcmp(challenge.data(), sig->challengeBits, challenge.size()) == 0 ? 0 : 1;
}

} // namespace zyr_picnic
