#!/usr/bin/python3
"""Builds the parity corpus for the C++ zxcvbn estimator.

Runs the installed reference (Debian's python3-zxcvbn) on a deterministic set of
passwords and writes one line per password:

    hex(utf-8 password) TAB score TAB guesses TAB guesses_log10 TAB crack_seconds TAB warning TAB suggestions

guesses is the exact decimal value as "<digits>e<exponent>" (trailing zeros
stripped), crack_seconds is the float offline_slow_hashing_1e4_per_second,
suggestions are joined with " | ".  Passwords on which the reference raises are
left out.

With --long it writes long structured inputs instead (150-600 characters: word
chains, dates, digit runs, keyboard walks, repeats, l33t chains; --kinds runs gives
150-320 characters made of a few long runs), skipping those the reference does not
finish within --timeout seconds.

Usage: /usr/bin/python3 make_corpus.py OUTPUT [--seed N] [--long COUNT [--timeout S] [--kinds K,...]]
"""
import argparse
import random
import signal
import sys

import zxcvbn
from zxcvbn.adjacency_graphs import ADJACENCY_GRAPHS
from zxcvbn.frequency_lists import FREQUENCY_LISTS

POOL = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "!@#$%^&*()-=_+[]{}|;:',.<>?/~`")
L33T = {'a': '4@', 'b': '8', 'c': '({[<', 'e': '3', 'g': '69', 'i': '1!|',
        'l': '1|7', 'o': '0', 's': '$5', 't': '+7', 'x': '%', 'z': '2'}
UNICODE_BITS = ["é", "ñ", "ü", "ß", "Ç", "Ø", "Å", "İ", "ı", "K", "Ω", "ς",
                "Straße", "Ünïcödé", "пароль", "Пароль", "ПАРОЛЬ", "αβγδεζ",
                "ΑΒΓΔ", "密码", "パスワード", "비밀번호", "😀", "🔒🔑", "ǅ", "ﬁ",
                "١٩٩١", "१२३४", "٠٣/١٢/١٩٩٠", "１２３４", "e\u0301", "\u00a0",
                "\u3000", "\t", "Ⅻ", "²³", "абвгд", "ЖЗИЙК", "İstanbul", "ǈ"]


def canonical_guesses(g):
    from decimal import Decimal
    d = Decimal(g)
    if d.is_infinite():
        return "inf"
    sign, digits, exp = d.as_tuple()
    digits = list(digits)
    while len(digits) > 1 and digits[-1] == 0:
        digits.pop()
        exp += 1
    if digits == [0]:
        exp = 0
    return "".join(map(str, digits)) + "e" + str(exp)


def reference_line(pw):
    r = zxcvbn.zxcvbn(pw)
    crack = float(r['crack_times_seconds']['offline_slow_hashing_1e4_per_second'])
    fields = [
        pw.encode('utf-8').hex(),
        str(r['score']),
        canonical_guesses(r['guesses']),
        repr(float(r['guesses_log10'])),
        repr(crack),
        r['feedback']['warning'],
        " | ".join(r['feedback']['suggestions']),
    ]
    for f in fields:
        assert '\t' not in f and '\n' not in f
    return "\t".join(fields)


def keyboard_walk(rng, graph_name, length):
    graph = ADJACENCY_GRAPHS[graph_name]
    key = rng.choice(sorted(graph))
    out = [key]
    direction = rng.randrange(len(graph[key]))
    while len(out) < length:
        adj = graph[out[-1]]
        if rng.random() < 0.3 or not adj[direction % len(adj)]:
            choices = [d for d, a in enumerate(adj) if a]
            direction = rng.choice(choices)
        nxt = adj[direction % len(adj)]
        if not nxt:
            break
        out.append(nxt[1] if (len(nxt) > 1 and rng.random() < 0.2) else nxt[0])
    return "".join(out)


def capitalize_variant(rng, w):
    k = rng.randrange(5)
    if k == 0:
        return w.capitalize()
    if k == 1:
        return w.upper()
    if k == 2:
        return w[:-1] + w[-1:].upper()
    if k == 3:
        return "".join(c.upper() if rng.random() < 0.4 else c for c in w)
    return w


def l33tify(rng, w, prob=0.7):
    out = []
    for c in w:
        if c in L33T and rng.random() < prob:
            out.append(rng.choice(L33T[c]))
        else:
            out.append(c)
    return "".join(out)


def random_date(rng):
    y = rng.randrange(1000, 2051) if rng.random() < 0.2 else rng.randrange(1940, 2030)
    m = rng.randrange(1, 13)
    d = rng.randrange(1, 32)
    sep = rng.choice(["", "", "/", "-", ".", "_", " ", "\\"])
    ys = str(y) if rng.random() < 0.6 else "%02d" % (y % 100)
    ms = str(m) if rng.random() < 0.5 else "%02d" % m
    ds = str(d) if rng.random() < 0.5 else "%02d" % d
    order = rng.randrange(3)
    parts = [ds, ms, ys] if order == 0 else [ms, ds, ys] if order == 1 else [ys, ms, ds]
    return sep.join(parts)


def sequence(rng):
    kind = rng.randrange(4)
    n = rng.randrange(2, 12)
    step = rng.choice([1, 1, 1, -1, 2, -2, 3, 5, -5, 6])
    if kind == 0:
        start = ord('a') + rng.randrange(26)
    elif kind == 1:
        start = ord('A') + rng.randrange(26)
    elif kind == 2:
        start = ord('0') + rng.randrange(10)
    else:
        start = rng.choice([0x3b1, 0x430, 0x410, 0x5d0, 0x3041])
    return "".join(chr(max(32, start + step * k)) for k in range(n))


def word(rng, lists=None):
    name = rng.choice(lists or sorted(FREQUENCY_LISTS))
    lst = FREQUENCY_LISTS[name]
    if rng.random() < 0.5:
        return lst[rng.randrange(min(len(lst), 2000))]
    return lst[rng.randrange(len(lst))]


def piece(rng):
    k = rng.randrange(11)
    if k == 0:
        return word(rng)
    if k == 1:
        return capitalize_variant(rng, word(rng))
    if k == 2:
        return l33tify(rng, word(rng))
    if k == 3:
        return word(rng)[::-1]
    if k == 4:
        return keyboard_walk(rng, rng.choice(list(ADJACENCY_GRAPHS)), rng.randrange(3, 10))
    if k == 5:
        base = rng.choice([rng.choice(POOL), word(rng)[:3], "ab", "123", "xyz!"])
        return base * rng.randrange(2, 5)
    if k == 6:
        return sequence(rng)
    if k == 7:
        return str(rng.randrange(1900, 2030))
    if k == 8:
        return random_date(rng)
    if k == 9:
        return rng.choice(UNICODE_BITS)
    return "".join(rng.choice(POOL) for _ in range(rng.randrange(1, 5)))


def generate(rng):
    out = []
    fixed = ["", "a", "A", "1", "!", " ", "\n", "password", "Password1", "P@ssw0rd", "p4$$w0rd",
             "drowssap", "qwerty", "qwertyuiop", "1qaz2wsx", "zxcvbn", "zxcvbnm,./", "aaaaaa",
             "abcabcabc", "abcdef", "9876543210", "2017", "1999", "20181231", "31.12.1999",
             "1/1/91", "11/11/1991", "19911111", "coRrecthorsebatterystaple",
             "correcthorsebatterystaple", "Tr0ub4dour&3", "iliiiili", "1l1l1l1l", "||||",
             "7777777", "l!1|7t+", "p@$$w0rd!23", "iloveyou", "ILOVEYOU", "ilov3y0u",
             "1991\n", "12/3/1991\n", "abC\n", "aabaab", "aabaabaabaab", "ab\nab\n",
             "İstanbul", "İİİİ", "istanbul", "KELVIN", "Kelvin", "ßßß", "ǅǅǅ",
             "١٩٩١", "١٢/٠٣/١٩٩١", "٢٠١٥", "12 03 1991", "12\u00a003\u00a01991",
             "7gL+q-(aZ", "rosebud1", "bEtTeR", "Ab", "aB", "8=======D", "hunter2",
             "$$$$$$", "@@@@", "4444", "{[(<", "<<<<>>>>", "qazwsxedc", "7894561230",
             "Q9!r", "!@#$%^&*()", "~!@#$%^&*()_+", "1q2w3e4r5t", "asdfghjkl;'",
             "password" * 8, "passwordpassword1", "0000000000", "1234567890" * 3,
             "abcdefghijklmnopqrstuvwxyz", "zyxwvutsrqponmlkjihgfedcba", "acegikm",
             "2468", "1357911", "aceg", "13579", "ZYX", "ABC", "ace", "abcd1234",
             "19701970", "1970-01-01", "01011970", "010170", "10/10/10", "2050", "2051",
             "1000", "0999", "11-11-1111", "9/9/99", "4/4/44", "00/00/0000"]
    out.extend(fixed)
    # every dictionary: plain, capitalized, reversed, l33t, with suffixes
    for name in sorted(FREQUENCY_LISTS):
        for _ in range(60):
            w = word(rng, [name])
            k = rng.randrange(8)
            if k == 0:
                out.append(w)
            elif k == 1:
                out.append(capitalize_variant(rng, w))
            elif k == 2:
                out.append(w[::-1])
            elif k == 3:
                out.append(l33tify(rng, w))
            elif k == 4:
                out.append(w + str(rng.randrange(100)))
            elif k == 5:
                out.append(capitalize_variant(rng, l33tify(rng, w, 0.5)) + rng.choice(["!", "1", "123", "2019", "?"]))
            elif k == 6:
                out.append(w + random_date(rng))
            else:
                out.append(l33tify(rng, w[::-1], 0.5))
    # heavy l33t
    for _ in range(120):
        w = "".join(word(rng) for _ in range(rng.randrange(1, 4)))
        out.append(l33tify(rng, w, 0.9))
    # spatial walks
    for g in ADJACENCY_GRAPHS:
        for _ in range(40):
            out.append(keyboard_walk(rng, g, rng.randrange(3, 24)))
    # repeats, sequences, years, dates
    for _ in range(80):
        out.append(piece(rng) * rng.randrange(2, 6))
    for _ in range(80):
        out.append(sequence(rng))
    for _ in range(60):
        out.append(str(rng.randrange(1900, 2030)) + rng.choice(["", "!", "abc", str(rng.randrange(1900, 2030))]))
    for _ in range(120):
        out.append(random_date(rng))
    # unicode
    for _ in range(120):
        parts = [rng.choice(UNICODE_BITS) if rng.random() < 0.6 else piece(rng) for _ in range(rng.randrange(1, 5))]
        out.append("".join(parts))
    # mixtures of everything
    for _ in range(500):
        out.append("".join(piece(rng) for _ in range(rng.randrange(1, 6))))
    # common passwords with changes
    for _ in range(200):
        w = FREQUENCY_LISTS['passwords'][rng.randrange(3000)]
        k = rng.randrange(5)
        if k == 0:
            w = capitalize_variant(rng, w)
        elif k == 1:
            w = l33tify(rng, w, 0.5)
        elif k == 2:
            w = w + rng.choice(POOL)
        elif k == 3:
            w = rng.choice(POOL) + w + rng.choice(POOL)
        else:
            pos = rng.randrange(len(w) + 1)
            w = w[:pos] + rng.choice(POOL) + w[pos:]
        out.append(w)
    # random passwords from the generator's pool
    for _ in range(300):
        out.append("".join(rng.choice(POOL) for _ in range(rng.randrange(1, 33))))
    for _ in range(150):
        out.append("".join(rng.choice(POOL) for _ in range(14)))
    for _ in range(40):
        out.append("".join(rng.choice(POOL) for _ in range(rng.randrange(33, 128))))
    for _ in range(60):
        out.append("".join(rng.choice(POOL) for _ in range(128)))
    # long structured ones
    for _ in range(30):
        s = ""
        while len(s) < 100:
            s += piece(rng)
        out.append(s[:rng.randrange(60, 129)])
    return out

def generate_long(rng, count, only=None):
    """Long structured inputs, the kinds on which the optimal-sequence search works hardest."""
    words = FREQUENCY_LISTS['english_wikipedia'][:3000]
    kinds = only or ["words", "l33t_words", "dates", "dates_nosep", "digits", "keyboard",
                     "repeat", "mixed"]
    for n in range(count):
        kind = kinds[n % len(kinds)]
        length = rng.randint(150, 320) if kind == "runs" else rng.randint(150, 600)
        out = ""
        while len(out) < length:
            if kind == "words":
                out += capitalize_variant(rng, word(rng)) if rng.random() < 0.2 else rng.choice(words)
            elif kind == "l33t_words":
                out += l33tify(rng, rng.choice(words))
            elif kind == "dates":
                out += random_date(rng)
            elif kind == "dates_nosep":
                out += "%d%02d%02d" % (rng.randint(1900, 2030), rng.randint(1, 12), rng.randint(1, 31))
            elif kind == "digits":
                out += "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 20)))
            elif kind == "keyboard":
                out += keyboard_walk(rng, rng.choice(list(ADJACENCY_GRAPHS)), rng.randint(3, 30))
            elif kind == "repeat":
                unit = rng.choice(["a", "ab", "abc", "1", "12", "qwe", "x"]) if rng.random() < 0.7 \
                    else rng.choice(words)
                out += unit * rng.randint(1, 60)
            elif kind == "runs":
                # a few long runs of one unit each: a small final estimate after a long
                # search, with only short sequences worth keeping
                unit = rng.choice([
                    rng.choice(POOL),
                    "".join(rng.choice(POOL) for _ in range(rng.randint(2, 4))),
                    rng.choice(words),
                    random_date(rng),
                    keyboard_walk(rng, rng.choice(list(ADJACENCY_GRAPHS)), rng.randint(3, 6)),
                ])
                out += unit * rng.randint(8, 80)
                if rng.random() < 0.3:
                    out += "".join(rng.choice(POOL) for _ in range(rng.randint(1, 6)))
            else:
                out += piece(rng)
        yield out[:length]


class _Timeout(Exception):
    pass


def _on_alarm(signum, frame):
    raise _Timeout()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("output")
    ap.add_argument("--seed", type=int, default=20261215)
    ap.add_argument("--long", type=int, default=0, metavar="COUNT")
    ap.add_argument("--timeout", type=int, default=20)
    ap.add_argument("--kinds", help="comma-separated kinds of long inputs (default: all but runs)")
    args = ap.parse_args()
    signal.signal(signal.SIGALRM, _on_alarm)
    rng = random.Random(args.seed)
    seen = set()
    count = 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write("# zxcvbn reference results (python3-zxcvbn %s), seed %d\n" % (
            getattr(zxcvbn, "__version__", "4.4"), args.seed))
        source = (generate_long(rng, args.long, args.kinds.split(",") if args.kinds else None)
                  if args.long else generate(rng))
        for pw in source:
            if pw in seen:
                continue
            seen.add(pw)
            try:
                if args.long:
                    signal.alarm(args.timeout)
                line = reference_line(pw)
            except _Timeout:
                print("skipped (timeout) %d chars" % len(pw), file=sys.stderr)
                continue
            except Exception as e:  # the reference itself fails on a few inputs
                print("skipped %r: %r" % (pw, e), file=sys.stderr)
                continue
            finally:
                signal.alarm(0)
            f.write(line + "\n")
            f.flush()
            count += 1
    print("%d passwords" % count, file=sys.stderr)


if __name__ == "__main__":
    main()
