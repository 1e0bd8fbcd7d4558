#!/usr/bin/env python3
"""Writes the launcher's payload stream.

Stream layout (little-endian, no alignment):
  "RZX"
  entries: name (UTF-8, 0-terminated, 1..1023 bytes), flags (1 byte: 1 = executable,
           2 = symbolic link), then for a link its 0-terminated target, otherwise an
           8-byte size and the content
  end marker: one 0 byte
  trailer: the stream's length from "R" through the end marker, 4 bytes

Two ways to describe the entries:

  pack_stream.py tree --root DIR --first NAME [--first-source FILE] --output FILE
      NAME (relative to DIR) first, then every other file and link below DIR in path
      order. Executable bit from the file's owner-execute bit; links stay links.
      --first-source takes the first entry's content from FILE instead (benchmarks use
      it to run a trivial program in front of the real tree).

  pack_stream.py manifest --manifest FILE --output FILE
      One entry per line, fields separated by tabs, in stream order:
        file  NAME  SOURCE  [exec]     content of SOURCE
        data  NAME  SIZE    [exec]     SIZE bytes of a fixed pattern
        link  NAME  TARGET  [exec]     a symbolic link (exec sets bit 0 as well)
      Empty lines and lines starting with '#' are skipped. An empty manifest gives a
      stream without entries.

The output file is only replaced when its content changes, so a rebuild of the
launcher happens only for a new payload.
"""

import argparse
import os
import stat
import struct
import sys
import tempfile

NAME_LIMIT = 1023
CHUNK = 1 << 20


def pattern_bytes(size):
    # Bytes that differ from position to position, so a misplaced piece shows.
    block = bytes((i * 131 + 7) % 251 for i in range(251))
    whole, rest = divmod(size, len(block))
    return block * whole + block[:rest]


class StreamWriter:
    def __init__(self, out):
        self.out = out
        self.length = 0
        self.names = set()
        self._write(b"RZX")

    def _write(self, data):
        self.out.write(data)
        self.length += len(data)

    def _name(self, name, flags):
        encoded = name.encode("utf-8")
        if not encoded or len(encoded) > NAME_LIMIT or b"\0" in encoded:
            raise SystemExit(f"pack_stream: unusable entry name {name!r}")
        self._write(encoded + b"\0" + bytes([flags]))

    def add_bytes(self, name, data, executable=False):
        self._name(name, 1 if executable else 0)
        self._write(struct.pack("<Q", len(data)))
        self._write(data)

    def add_file(self, name, source, executable=False):
        size = os.path.getsize(source)
        self._name(name, 1 if executable else 0)
        self._write(struct.pack("<Q", size))
        with open(source, "rb") as f:
            while True:
                piece = f.read(CHUNK)
                if not piece:
                    break
                self._write(piece)

    def add_link(self, name, target, executable=False):
        encoded = target.encode("utf-8")
        if not encoded or len(encoded) > NAME_LIMIT or b"\0" in encoded:
            raise SystemExit(f"pack_stream: unusable link target {target!r}")
        self._name(name, 2 | (1 if executable else 0))
        self._write(encoded + b"\0")

    def finish(self):
        self._write(b"\0")
        if self.length > 0xFFFFFFFF:
            raise SystemExit("pack_stream: the stream does not fit its 4-byte length trailer")
        self.out.write(struct.pack("<I", self.length))


def add_tree(writer, root, first, first_source=None):
    entries = []
    for directory, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in dirnames + filenames:
            path = os.path.join(directory, name)
            if os.path.isdir(path) and not os.path.islink(path):
                continue
            entries.append(os.path.relpath(path, root).replace(os.sep, "/"))
    entries.sort()
    if first not in entries:
        raise SystemExit(f"pack_stream: {first} is not in {root}")
    entries.remove(first)
    for name in [first] + entries:
        path = os.path.join(root, name)
        if name == first and first_source is not None:
            writer.add_file(name, first_source, True)
            continue
        info = os.lstat(path)
        if stat.S_ISLNK(info.st_mode):
            writer.add_link(name, os.readlink(path))
        elif stat.S_ISREG(info.st_mode):
            writer.add_file(name, path, bool(info.st_mode & stat.S_IXUSR))
        else:
            raise SystemExit(f"pack_stream: {path} is neither a file nor a link")


def add_manifest(writer, manifest):
    base = os.path.dirname(os.path.abspath(manifest))
    with open(manifest, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) not in (3, 4) or (len(fields) == 4 and fields[3] != "exec"):
                raise SystemExit(f"{manifest}:{number}: expected KIND NAME VALUE [exec]")
            kind, name, value = fields[:3]
            executable = len(fields) == 4
            if kind == "file":
                writer.add_file(name, os.path.join(base, value), executable)
            elif kind == "data":
                writer.add_bytes(name, pattern_bytes(int(value)), executable)
            elif kind == "link":
                writer.add_link(name, value, executable)
            else:
                raise SystemExit(f"{manifest}:{number}: unknown kind {kind!r}")


def same_content(a, b):
    if not os.path.exists(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            pa, pb = fa.read(CHUNK), fb.read(CHUNK)
            if pa != pb:
                return False
            if not pa:
                return True


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="mode", required=True)
    tree = sub.add_parser("tree")
    tree.add_argument("--root", required=True)
    tree.add_argument("--first", required=True)
    tree.add_argument("--first-source")
    tree.add_argument("--output", required=True)
    manifest = sub.add_parser("manifest")
    manifest.add_argument("--manifest", required=True)
    manifest.add_argument("--output", required=True)
    args = parser.parse_args()

    output = os.path.abspath(args.output)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    fd, temporary = tempfile.mkstemp(dir=os.path.dirname(output), prefix=".stream-")
    try:
        with os.fdopen(fd, "wb") as out:
            writer = StreamWriter(out)
            if args.mode == "tree":
                add_tree(writer, args.root, args.first, args.first_source)
            else:
                add_manifest(writer, args.manifest)
            writer.finish()
        if same_content(temporary, output):
            os.unlink(temporary)
        else:
            os.replace(temporary, output)
    except BaseException:
        if os.path.exists(temporary):
            os.unlink(temporary)
        raise
    return 0


if __name__ == "__main__":
    sys.exit(main())
