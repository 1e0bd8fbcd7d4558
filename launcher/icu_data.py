"""Rebuilds ICU's data library with only the data the application can reach.

  icu_data.py LIBRARY OUTPUT

Debian's libicudata carries the data of every locale, every legacy character-set
converter (the multi-byte ones of East Asia are large), the dictionaries for Chinese, Japanese, Thai, Lao, Khmer and Burmese word
breaking, the transliterators and the Unicode character names: about 31 MB, more than
a third of the single executable. Qt reaches ICU for collation, locale-aware case
mapping, time zones and converters it does not implement itself; the application is
shown in Spanish, English and Portuguese only. So the rebuilt library keeps every
general table (normalization, break rules, collation root, time zone rules, ...), the
single-byte converters (windows-1252, ISO-8859-15, ...: a few KB each) and the locale
bundles of es, en and pt with all their regional variants; a request for another
locale falls back to the root data, as ICU does for any locale it lacks.

The data blob is the library's one exported symbol (icudtNN_dat); it is reduced with
icupkg (icu-devtools) and linked again into a shared library of the same soname.
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

KEPT_LANGUAGES = ("es", "en", "pt")
# Converter tables up to this size are single-byte code pages; the multi-byte ones of
# Chinese, Japanese and Korean run from 30 KB to 550 KB.
LARGEST_KEPT_CONVERTER = 16384


def data_symbol(library):
    """(name, address, size) of the exported icudtNN_dat symbol."""
    out = subprocess.run(["readelf", "--dyn-syms", "-W", library], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 8 and re.fullmatch(r"icudt\d+_dat", fields[7]) and fields[6] != "UND":
            return fields[7], int(fields[1], 16), int(fields[2], 0)
    raise SystemExit(f"icu_data: no icudtNN_dat symbol in {library}")


def read_blob(library, address, size):
    with open(library, "rb") as f:
        elf = f.read()
    if elf[:6] != b"\x7fELF\x02\x01":
        raise SystemExit(f"icu_data: {library} is not a 64-bit little-endian ELF file")
    shoff = struct.unpack_from("<Q", elf, 0x28)[0]
    shentsize, shnum = struct.unpack_from("<HH", elf, 0x3A)
    for i in range(shnum):
        _, kind, _, sh_addr, sh_offset, sh_size = struct.unpack_from(
            "<IIQQQQ", elf, shoff + i * shentsize)
        if kind != 8 and sh_addr <= address and address + size <= sh_addr + sh_size:
            start = sh_offset + address - sh_addr
            return elf[start:start + size]
    raise SystemExit(f"icu_data: the data of {library} lies in no section")


def kept(item, sizes):
    """Whether a package item (e.g. "coll/es.res", "nfkc.nrm") stays."""
    folder, _, name = item.rpartition("/")
    base, ext = os.path.splitext(name)
    if ext == ".cnv":
        return sizes[item] <= LARGEST_KEPT_CONVERTER
    if folder == "translit" or name == "unames.icu":
        return False  # transliterators, character names
    if folder == "brkitr" and ext == ".dict":
        return False  # word-break dictionaries of CJK and South-East Asian scripts
    if ext != ".res" or base in ("root", "pool", "res_index"):
        return True
    locale = re.match(r"([a-z]{2,3})(?:_|$)", base)
    if locale is None:
        return True  # general tables: supplementalData, zoneinfo64, metaZones, ...
    return locale.group(1) in KEPT_LANGUAGES


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    library, output = sys.argv[1], sys.argv[2]
    symbol, address, size = data_symbol(library)
    blob = read_blob(library, address, size)
    soname = os.path.basename(library)
    # icupkg takes the package name from the file name: icudt72l for ICU 72 little-endian
    package = symbol[: -len("_dat")] + "l.dat"
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "reduced"))
        full = os.path.join(work, package)
        reduced = os.path.join(work, "reduced", package)
        with open(full, "wb") as f:
            f.write(blob)
        items = subprocess.run(["icupkg", "-l", full], check=True, capture_output=True,
                               text=True).stdout.split()
        converters = [item for item in items if item.endswith(".cnv")]
        listing = os.path.join(work, "converters.txt")
        with open(listing, "w") as f:
            f.write("\n".join(converters) + "\n")
        extracted = os.path.join(work, "converters")
        os.makedirs(extracted)
        subprocess.run(["icupkg", "-x", listing, "-d", extracted, full], check=True,
                       stdout=subprocess.DEVNULL)
        sizes = {item: os.path.getsize(os.path.join(extracted, item)) for item in converters}
        removed = [item for item in items if not kept(item, sizes)]
        listing = os.path.join(work, "removed.txt")
        with open(listing, "w") as f:
            f.write("\n".join(removed) + "\n")
        subprocess.run(["icupkg", "--ignore-deps", "-r", listing, full, reduced], check=True,
                       stdout=subprocess.DEVNULL)
        source = os.path.join(work, "data.S")
        with open(source, "w") as f:
            f.write(f"""    .section .rodata
    .globl {symbol}
    .type {symbol}, @object
    .balign 16
{symbol}:
    .incbin "{reduced}"
    .size {symbol}, . - {symbol}
    .section .note.GNU-stack, "", @progbits
""")
        subprocess.run(["cc", "-shared", "-nostdlib", f"-Wl,-soname,{soname}", "-o", output,
                        source], check=True)
    print(f"icu_data: {len(items) - len(removed)} of {len(items)} items kept, "
          f"{size} -> {os.path.getsize(output)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
