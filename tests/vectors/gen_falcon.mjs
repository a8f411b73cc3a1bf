// Falcon interoperability vectors against @noble/post-quantum (round-3 Falcon).
//
//   node gen_falcon.mjs
//
// 1. Seeded key generation: keys of noble's keygen for fixed seeds (SHAKE256 over
//    the seed, as our shake256_init_prng_from_seed) must be reproduced byte for byte.
// 2. noble -> us: detached signatures made by noble (compressed and padded).
// 3. us -> noble: signatures made by our code (falcon_ours.txt, written by the
//    disabled test FalconInteropTest.DISABLED_DumpOurSignatures) verified by noble;
//    noble's verdict is recorded. noble has no constant-time (0x5X) format.
// Output: falcon_interop.txt, one record per line:
//   K logn seed pk sk            (all hex)
//   S origin logn fmt msg pk sig verdict
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { falcon512, falcon512padded, falcon1024, falcon1024padded } from '@noble/post-quantum/falcon.js';

const hex = (u) => Buffer.from(u).toString('hex');
const unhex = (s) => new Uint8Array(Buffer.from(s, 'hex'));
const schemes = {
  9: { 1: falcon512, 2: falcon512padded },
  10: { 1: falcon1024, 2: falcon1024padded },
};
const lines = [];
const seeds = [
  new Uint8Array(48).map((_, i) => i),
  new Uint8Array(48).map((_, i) => (i * 37 + 11) & 0xff),
];
const msgs = [new Uint8Array(0), new TextEncoder().encode('Vorteline wallet transaction #1')];

for (const logn of [9, 10]) {
  for (const seed of seeds) {
    const k = schemes[logn][1].keygen(seed);
    lines.push(`K ${logn} ${hex(seed)} ${hex(k.publicKey)} ${hex(k.secretKey)}`);
  }
  const k = schemes[logn][1].keygen(seeds[0]);
  for (const fmt of [1, 2]) {
    for (const msg of msgs) {
      const sig = schemes[logn][fmt].sign(msg, k.secretKey);
      lines.push(`S noble ${logn} ${fmt} ${hex(msg) || '-'} ${hex(k.publicKey)} ${hex(sig)} 1`);
    }
  }
}

const ours = new URL('./falcon_ours.txt', import.meta.url);
if (existsSync(ours)) {
  for (const line of readFileSync(ours, 'utf8').split('\n')) {
    if (!line.trim()) continue;
    const [logn, fmt, msg, pk, sig] = line.trim().split(' ');
    const m = msg === '-' ? new Uint8Array(0) : unhex(msg);
    const scheme = schemes[Number(logn)][Number(fmt)];
    let ok = false;
    try { ok = scheme.verify(unhex(sig), m, unhex(pk)); } catch { ok = false; }
    lines.push(`S ours ${logn} ${fmt} ${msg} ${pk} ${sig} ${ok ? 1 : 0}`);
  }
} else {
  console.error('falcon_ours.txt missing: run the disabled dump test first');
}
writeFileSync(new URL('./falcon_interop.txt', import.meta.url), lines.join('\n') + '\n');
console.log(`${lines.length} records`);
