// Kyber-512 round-3 vectors from an independent implementation (npm
// crystals-kyber 5.1.0). Its random source is replaced by the NIST known-answer
// DRBG (AES-256 CTR DRBG), so the first entries of the round-3 known-answer
// file are reproduced; the script checks them against the file the package
// ships. Output: kyber512_vectors.inc (draws d, z, m and the results).
//   npm install && node gen_kyber512.js
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');

// ---- NIST AES-256 CTR DRBG (the known-answer generator's randombytes) ----
function aes256ecb(key, block) {
    const c = crypto.createCipheriv('aes-256-ecb', key, null);
    c.setAutoPadding(false);
    return Buffer.concat([c.update(block), c.final()]);
}
function incV(v) {
    for (let j = 15; j >= 0; j--) {
        if (v[j] === 0xff) v[j] = 0;
        else { v[j]++; break; }
    }
}
class Drbg {
    constructor(entropy48) {
        this.key = Buffer.alloc(32);
        this.v = Buffer.alloc(16);
        this.update(entropy48);
    }
    update(provided) {
        const temp = Buffer.alloc(48);
        for (let i = 0; i < 3; i++) {
            incV(this.v);
            aes256ecb(this.key, this.v).copy(temp, 16 * i);
        }
        if (provided) for (let i = 0; i < 48; i++) temp[i] ^= provided[i];
        this.key = temp.subarray(0, 32);
        this.v = Buffer.from(temp.subarray(32, 48));
    }
    bytes(n) {
        const out = Buffer.alloc(n);
        let off = 0;
        while (off < n) {
            incV(this.v);
            const b = aes256ecb(this.key, this.v);
            b.copy(out, off, 0, Math.min(16, n - off));
            off += 16;
        }
        this.update(null);
        return out;
    }
}

// ---- the implementation under a scripted random source ----
let queue = [];
crypto.webcrypto.getRandomValues = (arr) => {
    const src = queue.shift();
    if (!src || src.length !== arr.length) throw new Error('unexpected random draw');
    arr.set(src);
    return arr;
};
const kyber = require('crystals-kyber');

function parseRsp(file) {
    const out = [];
    let cur = null;
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
        const m = /^(\w+) = ([0-9A-Fa-f]+)$/.exec(line.trim());
        if (!m) continue;
        if (m[1] === 'count') { cur = {}; out.push(cur); }
        cur[m[1]] = m[2].toLowerCase();
    }
    return out;
}

const rsp = parseRsp(path.join(__dirname, 'node_modules/crystals-kyber/PQCkemKAT_1632.rsp'));
const hex = (b) => Buffer.from(b).toString('hex');
const sha3 = (b) => crypto.createHash('sha3-256').update(Buffer.from(b)).digest();

const master = new Drbg(Buffer.from([...Array(48).keys()]));
const entries = [];
const COUNT = 4;
for (let count = 0; count < COUNT; count++) {
    const seed = master.bytes(48);
    const kat = rsp[count];
    if (hex(seed) !== kat.seed) throw new Error(`seed ${count} differs from the known-answer file`);
    const drbg = new Drbg(seed);
    const d = drbg.bytes(32), z = drbg.bytes(32), m = drbg.bytes(32);
    queue = [d, z];
    const [pk, sk] = kyber.KeyGen512();
    queue = [m];
    const [ct, ss] = kyber.Encrypt512(pk);
    const ss2 = kyber.Decrypt512(ct, sk);
    if (hex(pk) !== kat.pk || hex(sk) !== kat.sk || hex(ct) !== kat.ct || hex(ss) !== kat.ss || hex(ss2) !== kat.ss)
        throw new Error(`entry ${count} differs from the known-answer file`);
    entries.push({ count, d, z, m, pk, sk, ct, ss });
}

// Implicit rejection: entry 0's ciphertext with bit 3 of byte 700 flipped.
const e0 = entries[0];
const bad = Buffer.from(e0.ct);
bad[700] ^= 0x08;
const rej = Buffer.from(kyber.Decrypt512(bad, e0.sk));
const shake = crypto.createHash('shake256', { outputLength: 32 });
const rejDirect = shake.update(Buffer.concat([e0.z, sha3(bad)])).digest();
if (!rej.equals(rejDirect)) throw new Error('implicit rejection value disagrees');

let inc = '// Made by tests/vectors/kyber/gen_kyber512.js from crystals-kyber 5.1.0 (Kyber round 3)\n';
inc += '// under the known-answer DRBG; entries equal counts 0..' + (COUNT - 1) + ' of the round-3 Kyber512 known-answer file.\n';
inc += '// Do not edit.\n';
for (const e of entries) {
    inc += `{ ${e.count},\n  "${hex(e.d)}",\n  "${hex(e.z)}",\n  "${hex(e.m)}",\n`;
    inc += `  "${hex(e.pk)}",\n  "${hex(sha3(e.sk))}",\n  "${hex(e.ct)}",\n  "${hex(e.ss)}" },\n`;
}
fs.writeFileSync(path.join(__dirname, 'kyber512_vectors.inc'), inc);
fs.writeFileSync(path.join(__dirname, 'kyber512_reject.inc'),
    '// Made by gen_kyber512.js: entry 0 ciphertext, byte 700 XOR 0x08, decapsulated.\n' +
    `"${hex(rej)}"\n`);
console.log('wrote', entries.length, 'entries');
