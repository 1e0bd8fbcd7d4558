#!/usr/bin/python3
"""Writes the benchmark passwords of the zxcvbn estimator (deterministic) and,
with --time, times the reference implementation (python3-zxcvbn) on them.

Output lines: category TAB hex(utf-8 password)

Usage: /usr/bin/python3 bench_passwords.py OUTPUT [--time] [--timeout SECONDS]
"""
import argparse
import random
import signal
import statistics
import time

from zxcvbn.frequency_lists import FREQUENCY_LISTS

POOL = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "!@#$%^&*()-=_+[]{}|;:',.<>?/~`")


def adversarial(rng):
    """Long inputs that stress one matcher each, up to 4096 code points."""
    n = 4096
    words = FREQUENCY_LISTS['english_wikipedia'][:2000]
    out = []
    out.append(("l33t_chars", "".join(rng.choice("4@8({[<3691!|70$5+7%2") for _ in range(n))))
    out.append(("l33t_repeated", ("1!|7" * n)[:n]))
    out.append(("l33t_words", "".join(
        w.replace('a', '4').replace('e', '3').replace('o', '0').replace('s', '$').replace('i', '1')
        for w in (rng.choice(words) for _ in range(n)))[:n]))
    chain = ""
    while len(chain) < n:
        chain += rng.choice(words)
    out.append(("word_chain", chain[:n]))
    out.append(("digits", "".join(rng.choice("0123456789") for _ in range(n))))
    out.append(("dates", ("1991-12-31" * n)[:n]))
    out.append(("years_dates_nosep", ("19911231" * n)[:n]))
    out.append(("keyboard_walk", ("qwertyuiopasdfghjklzxcvbnm" * n)[:n]))
    out.append(("keyboard_turns", ("qwqw" * n)[:n]))
    out.append(("same_char", "a" * n))
    out.append(("unicode", "".join(chr(rng.choice([rng.randrange(0x400, 0x450), rng.randrange(0x4e00, 0x9fff),
                                                  rng.randrange(0xc0, 0x17f), 0x130])) for _ in range(n))))
    out.append(("random_pool", "".join(rng.choice(POOL) for _ in range(n))))
    tail = "".join(rng.choice(POOL) for _ in range(12))
    out.append(("run_with_tail", "a" * (n - len(tail)) + tail))
    out.append(("two_runs", "a" * (n // 2) + "b" * (n // 2)))
    runs = ""
    while len(runs) < n:
        unit = "".join(rng.choice(POOL) for _ in range(rng.randint(1, 4)))
        runs += unit * rng.randint(8, 80)
    out.append(("unit_runs", runs[:n]))
    word_runs = ""
    while len(word_runs) < n:
        word_runs += rng.choice(words[:200]) * rng.randint(2, 10)
    out.append(("word_runs", word_runs[:n]))
    out.append(("alphabet", ("abcdefghijklmnopqrstuvwxyz" * n)[:n]))
    out.append(("one_word", ("password" * n)[:n]))
    return out


def generate(seed):
    rng = random.Random(seed)
    rows = []
    for _ in range(200):
        rows.append(("gen14", "".join(rng.choice(POOL) for _ in range(14))))
    for _ in range(100):
        rows.append(("rand128", "".join(rng.choice(POOL) for _ in range(128))))
    for name, pw in adversarial(rng):
        rows.append(("long_" + name, pw))
    return rows


class Timeout(Exception):
    pass


def time_reference(rows, timeout):
    import zxcvbn

    def on_alarm(signum, frame):
        raise Timeout()

    signal.signal(signal.SIGALRM, on_alarm)
    by_category = {}
    for category, pw in rows:
        signal.alarm(timeout)
        start = time.perf_counter()
        try:
            zxcvbn.zxcvbn(pw)
            elapsed = time.perf_counter() - start
        except Timeout:
            elapsed = None
        except Exception as e:  # the reference fails on some inputs
            elapsed = "error: %s" % type(e).__name__
        finally:
            signal.alarm(0)
        by_category.setdefault(category, []).append(elapsed)
    for category, times in by_category.items():
        ok = [t for t in times if isinstance(t, float)]
        note = ""
        if len(ok) != len(times):
            note = " (%d of %d not finished: %s)" % (len(times) - len(ok), len(times),
                                                    ", ".join(sorted({str(t) if t else ">%ds" % timeout for t in times if not isinstance(t, float)})))
        if ok:
            print("%-24s n=%-4d median %10.3f ms   worst %10.3f ms%s" % (
                category, len(times), statistics.median(ok) * 1e3, max(ok) * 1e3, note))
        else:
            print("%-24s n=%-4d%s" % (category, len(times), note))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("output")
    ap.add_argument("--seed", type=int, default=1414)
    ap.add_argument("--time", action="store_true")
    ap.add_argument("--timeout", type=int, default=120)
    args = ap.parse_args()
    rows = generate(args.seed)
    with open(args.output, "w", encoding="ascii") as f:
        for category, pw in rows:
            f.write("%s\t%s\n" % (category, pw.encode("utf-8").hex()))
    if args.time:
        time_reference(rows, args.timeout)


if __name__ == "__main__":
    main()
