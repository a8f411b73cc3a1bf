// Cross-checks SPHINCS+ v3.1 SHA2-128f-simple against @noble/post-quantum 0.1.0, whose
// `sphincs_sha2_128f_simple` is that version (FORS indices least significant bit first,
// no message prefix, seed = SK.seed || SK.prf || PK.seed, optional 16-byte optrand).
//
//   node noble_sphincs.mjs gen            -> spx_noble.json: keys from fixed seeds and
//                                            signatures with fixed optrand, made by noble
//   node noble_sphincs.mjs verify         -> reads spx_ours.json (signatures made by our
//                                            code, written by the C++ test when
//                                            ZYR_SPX_EXPORT is set) and writes
//                                            spx_ours_verified.json with noble's verdicts
// Install first: (cd tests/vectors && npm install)
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { sphincs_sha2_128f_simple as spx } from 'noble-pq-sphincs-v31/slh-dsa';

const here = dirname(fileURLToPath(import.meta.url));
const hex = (b) => Buffer.from(b).toString('hex');
const unhex = (s) => new Uint8Array(Buffer.from(s, 'hex'));
const pattern = (n, mul, add) => Uint8Array.from({ length: n }, (_, i) => (i * mul + add) & 0xff);

const mode = process.argv[2];
if (mode === 'gen') {
  const cases = [];
  const msgLens = [0, 15, 32, 200];
  for (let c = 0; c < msgLens.length; c++) {
    const seed = pattern(48, 3 + 2 * c, 17 * c + 1);
    const msg = pattern(msgLens[c], 29, c);
    const optrand = pattern(16, 5, 100 + c);
    // noble wipes the buffers it is given: hand it copies.
    const { publicKey, secretKey } = spx.keygen(seed.slice());
    const sig = spx.sign(secretKey.slice(), msg.slice(), optrand.slice());
    if (!spx.verify(publicKey, msg, sig)) throw new Error('noble rejects its own signature');
    cases.push({ seed: hex(seed), pk: hex(publicKey), sk: hex(secretKey), msg: hex(msg),
                 optrand: hex(optrand), sig: hex(sig) });
  }
  writeFileSync(join(here, 'spx_noble.json'), JSON.stringify({ cases }, null, 1) + '\n');
} else if (mode === 'verify') {
  const ours = JSON.parse(readFileSync(join(here, 'spx_ours.json'), 'utf8'));
  const results = ours.cases.map((c) => {
    const pk = unhex(c.pk), msg = unhex(c.msg), sig = unhex(c.sig);
    const bad = sig.slice();
    bad[100] ^= 1;
    return { ...c, noble_verifies: spx.verify(pk.slice(), msg.slice(), sig.slice()), noble_verifies_flipped: spx.verify(pk.slice(), msg.slice(), bad) };
  });
  writeFileSync(join(here, 'spx_ours_verified.json'), JSON.stringify({ cases: results }, null, 1) + '\n');
} else {
  console.error('usage: node noble_sphincs.mjs gen|verify');
  process.exit(2);
}
