#!/usr/bin/env python3
"""Makes resources/otherQrc/english_words.txt, the word list of new wallets' word phrases.

Source: Debian's wamerican dictionary (/usr/share/dict/american-english). Kept: lower-case
words of 3 to 10 letters a-z, no duplicates, 8999 of them in a hash order, one a line,
67,040 bytes. Run once; the list is committed, so builds need neither the script nor the
dictionary.
"""
import hashlib
import re
import sys

COUNT = 8999
TOTAL = 67040
src = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/dict/american-english"
out = sys.argv[2] if len(sys.argv) > 2 else "resources/otherQrc/english_words.txt"

words = sorted({w.strip() for w in open(src, encoding="utf-8", errors="ignore")
                if re.fullmatch(r"[a-z]{3,10}", w.strip())},
               key=lambda w: hashlib.sha256(w.encode()).digest())
chosen, rest = words[:COUNT], words[COUNT:]
diff = TOTAL - sum(len(w) + 1 for w in chosen)
# Swap chosen words for unused ones of another length until the byte count is reached.
by_len = {n: [r for r in rest if len(r) == n] for n in range(3, 11)}
i = 0
while diff != 0:
    w = chosen[i]
    step = max(-(len(w) - 3), min(10 - len(w), diff))
    while step and not by_len[len(w) + step]:
        step += 1 if step < 0 else -1
    if step:
        chosen[i] = by_len[len(w) + step].pop(0)
        diff -= step
    i += 1
data = "".join(w + "\n" for w in chosen).encode()
assert len(chosen) == COUNT == len(set(chosen)) and len(data) == TOTAL
open(out, "wb").write(data)
