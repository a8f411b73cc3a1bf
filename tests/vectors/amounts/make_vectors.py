#!/usr/bin/env python3
"""Makes amounts.txt: random coin amounts and the exact results of the wallet's amount
arithmetic, computed independently with Python's decimal module.

Each line: <op> <a> <b> <expected>, where a and b are coin texts (a point, up to 18
decimals) and the expected value is a canonical coin text (trailing zeros removed, at
least one decimal). Operations: add, sub (a smaller minuend gives 0.0), mul (product
truncated to 18 decimals), div (quotient truncated to 18 decimals), mivanto (the amount
of a as mivanto digits; b is "-").  Run: python3 make_vectors.py > amounts.txt
"""
import random
from decimal import Decimal, getcontext, ROUND_DOWN

getcontext().prec = 400
SCALE = Decimal(10) ** 18
LIMIT = Decimal(2) ** 256


def rand_coin(rng):
    whole_digits = rng.choice([0, 1, 1, 2, 3, 5, 9, 15, 20, 30])
    whole = str(rng.randrange(10 ** whole_digits)) if whole_digits else "0"
    decimals = rng.randint(0, 18)
    frac = "".join(rng.choice("0123456789") for _ in range(decimals))
    return whole + "." + (frac if frac else "0")


def canonical(d):
    """Coin text of a non-negative Decimal already truncated to 18 decimals."""
    m = int((d * SCALE).to_integral_value(rounding=ROUND_DOWN))
    whole, frac = divmod(m, 10 ** 18)
    frac_text = ("%018d" % frac).rstrip("0") or "0"
    return "%d.%s" % (whole, frac_text)


def trunc18(d):
    return (d * SCALE).to_integral_value(rounding=ROUND_DOWN) / SCALE


def main():
    rng = random.Random(20261217)
    lines = []
    for _ in range(400):
        a_text, b_text = rand_coin(rng), rand_coin(rng)
        a, b = Decimal(a_text), Decimal(b_text)
        lines.append("add %s %s %s" % (a_text, b_text, canonical(a + b)))
        lines.append("sub %s %s %s" % (a_text, b_text, canonical(a - b) if a >= b else "0.0"))
        if a * SCALE * b * SCALE < LIMIT:
            lines.append("mul %s %s %s" % (a_text, b_text, canonical(trunc18(a * b))))
        if b != 0 and a / b * SCALE < LIMIT:
            lines.append("div %s %s %s" % (a_text, b_text, canonical(trunc18(a / b))))
        lines.append("mivanto %s - %d" % (a_text, int(a * SCALE)))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
