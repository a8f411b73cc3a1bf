// Known answers for the wallet's WalletConnect cryptography, made with independent
// implementations (@noble/curves, @noble/ciphers, @noble/hashes, @scure/base).
// Run once: `npm install && node gen_walletconnect.mjs > walletconnect_vectors.txt`.
// Output: one "name=value" per line; bytes in lower-case hex, texts as they are.
import { x25519, ed25519 } from '@noble/curves/ed25519';
import { chacha20poly1305 } from '@noble/ciphers/chacha';
import { hkdf } from '@noble/hashes/hkdf';
import { sha256 } from '@noble/hashes/sha256';
import { base58, base64urlnopad, hex } from '@scure/base';

const out = [];
const put = (name, value) => out.push(`${name}=${value}`);
const bytes = (n, f) => Uint8Array.from({ length: n }, (_, i) => f(i) & 0xff);
const cat = (...parts) => {
  const r = new Uint8Array(parts.reduce((a, p) => a + p.length, 0));
  let o = 0;
  for (const p of parts) { r.set(p, o); o += p.length; }
  return r;
};
const utf8 = (s) => new TextEncoder().encode(s);

// Key agreement: the wallet and a dApp with fixed private keys.
const walletPriv = bytes(32, (i) => i + 1);
const dappPriv = bytes(32, (i) => 0xa0 + 3 * i);
const walletPub = x25519.getPublicKey(walletPriv);
const dappPub = x25519.getPublicKey(dappPriv);
const shared = x25519.getSharedSecret(walletPriv, dappPub);
const sessionKey = hkdf(sha256, shared, new Uint8Array(0), new Uint8Array(0), 32);
put('x25519_wallet_private', hex.encode(walletPriv));
put('x25519_wallet_public', hex.encode(walletPub));
put('x25519_dapp_private', hex.encode(dappPriv));
put('x25519_dapp_public', hex.encode(dappPub));
put('x25519_shared', hex.encode(shared));
put('hkdf_session_key', hex.encode(sessionKey));
put('hkdf_64', hex.encode(hkdf(sha256, shared, new Uint8Array(0), new Uint8Array(0), 64)));
put('session_topic', hex.encode(sha256(sessionKey)));
put('sha256_empty', hex.encode(sha256(new Uint8Array(0))));

// Envelopes under fixed nonces.
const symKey = bytes(32, (i) => 0x40 + i);
const nonce = bytes(12, (i) => 0x10 * (i % 16) + i);
const plain = utf8('{"id":1733400000000001,"jsonrpc":"2.0","method":"wc_sessionPing","params":{}}');
put('env_key', hex.encode(symKey));
put('env_nonce', hex.encode(nonce));
put('env_plain', hex.encode(plain));
put('env_type0', hex.encode(cat(Uint8Array.of(0), nonce, chacha20poly1305(symKey, nonce).encrypt(plain))));
put('env_type0_empty', hex.encode(cat(Uint8Array.of(0), nonce, chacha20poly1305(symKey, nonce).encrypt(new Uint8Array(0)))));
const nonce1 = bytes(12, (i) => 0xc0 + i);
put('env_type1', hex.encode(cat(Uint8Array.of(1), dappPub, nonce1, chacha20poly1305(symKey, nonce1).encrypt(plain))));

// Ed25519 relay identity, did:key and relay token at a fixed time.
const seed = bytes(32, (i) => 0x77 ^ (i * 5));
const edPub = ed25519.getPublicKey(seed);
const didKey = 'did:key:z' + base58.encode(cat(Uint8Array.of(0xed, 0x01), edPub));
put('ed25519_seed', hex.encode(seed));
put('ed25519_public', hex.encode(edPub));
put('ed25519_sig_hello', hex.encode(ed25519.sign(utf8('Dunmoor relay hello'), seed)));
put('did_key', didKey);
const relay = 'wss://relay.halvern.example';
const iat = 1765000000;
const header = JSON.stringify({ alg: 'EdDSA', typ: 'JWT' });
const claims = JSON.stringify({ aud: relay, exp: iat + 86400, iat, iss: didKey, sub: hex.encode(sha256(edPub)) });
const input = base64urlnopad.encode(utf8(header)) + '.' + base64urlnopad.encode(utf8(claims));
const jwt = input + '.' + base64urlnopad.encode(ed25519.sign(utf8(input), seed));
put('jwt_audience', relay);
put('jwt_iat', String(iat));
put('jwt', jwt);
console.log(out.join('\n'));
