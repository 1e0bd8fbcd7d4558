#!/usr/bin/env python3
"""Builds the shipped word lists resources/dic/diceware_{en,es,pt}.txt.

Deterministic: the same Debian sources always give byte-identical files.

Sources (Debian packages; see NOTICE for authors and licences):
  en  diceware  /usr/lib/python3/dist-packages/diceware/wordlists/wordlist_en_eff.txt
  es  wspanish  /usr/share/dict/spanish
  pt  diceware  /usr/lib/python3/dist-packages/diceware/wordlists/wordlist_pt-br.txt

Format of the output: UTF-8, one entry per line, LF line ends. The Spanish and Portuguese
lists start with a UTF-8 byte-order mark, as the application's lists always have.

Usage: build_wordlists.py [--output-dir DIR] [--check]
  --check  compare with the files in DIR instead of writing them (exit status 1 on a
           difference).
"""

import argparse
import pathlib
import sys
import unicodedata

DICEWARE_DIR = pathlib.Path("/usr/lib/python3/dist-packages/diceware/wordlists")
SPANISH_DICT = pathlib.Path("/usr/share/dict/spanish")

EN_COUNT = 7776
ES_COUNT = 6445
PT_COUNT = 6888
BOM = "\ufeff"


def evenly_spaced(items, count):
    """`count` items spread evenly over `items`, in their order."""
    if len(items) < count:
        raise SystemExit(f"only {len(items)} candidates, {count} needed")
    return [items[i * len(items) // count] for i in range(count)]


def strip_accents(word):
    decomposed = unicodedata.normalize("NFKD", word)
    return "".join(c for c in decomposed if not unicodedata.combining(c))


def build_en():
    # The EFF long list: "<five dice digits>\t<word>". The dice numbers are dropped and the
    # hyphenated entries are written without the hyphen (drop-down, felt-tip, t-shirt), so
    # that every entry is a plain word of 3 to 9 letters; yo-yo, whose plain form the list
    # already has, becomes "yokel", a word the list lacks.
    replacements = {"yo-yo": "yokel"}
    words = []
    for line in (DICEWARE_DIR / "wordlist_en_eff.txt").read_text(encoding="utf-8").splitlines():
        if not line.strip():
            continue
        _dice, word = line.split("\t")
        word = word.strip()
        words.append(replacements.get(word, word.replace("-", "")))
    assert len(words) == EN_COUNT and len(set(words)) == EN_COUNT
    assert all(w.isascii() and w.isalpha() and w.islower() and 3 <= len(w) <= 9 for w in words)
    return words


def build_es():
    # wspanish: one lower-case word per line, accents included. Words of 3 to 6 letters,
    # spread evenly over the alphabetical list.
    candidates = []
    seen = set()
    for line in SPANISH_DICT.read_text(encoding="utf-8").splitlines():
        word = unicodedata.normalize("NFC", line.strip())
        if 3 <= len(word) <= 6 and word.isalpha() and word not in seen:
            seen.add(word)
            candidates.append(word)
    words = evenly_spaced(candidates, ES_COUNT)
    assert len(set(words)) == ES_COUNT
    return words


def build_pt():
    # The Brazilian Portuguese diceware list, accents stripped. Every word of up to 8
    # letters, completed with 9-letter words spread evenly over the alphabet (the list has
    # fewer short words than the shipped list needs).
    words = []
    seen = set()
    for line in (DICEWARE_DIR / "wordlist_pt-br.txt").read_text(encoding="utf-8").splitlines():
        word = strip_accents(line.strip()).lower()
        if word and word.isascii() and word.isalpha() and word not in seen:
            seen.add(word)
            words.append(word)
    short = [w for w in words if len(w) <= 8]
    longer = [w for w in words if len(w) > 8]
    chosen = set(short) | set(evenly_spaced(longer, PT_COUNT - len(short)))
    result = [w for w in words if w in chosen]
    assert len(result) == PT_COUNT
    return result


def render(words, bom):
    return ((BOM if bom else "") + "\n".join(words) + "\n").encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_dir = pathlib.Path(__file__).resolve().parents[2] / "resources" / "dic"
    parser.add_argument("--output-dir", type=pathlib.Path, default=default_dir)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    outputs = {
        "diceware_en.txt": render(build_en(), bom=False),
        "diceware_es.txt": render(build_es(), bom=True),
        "diceware_pt.txt": render(build_pt(), bom=True),
    }
    status = 0
    for name, data in outputs.items():
        path = args.output_dir / name
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                print(f"{path}: differs from the generated list", file=sys.stderr)
                status = 1
        else:
            args.output_dir.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
            lines = data.count(b"\n")
            print(f"{path}: {lines} lines")
    return status


if __name__ == "__main__":
    sys.exit(main())
