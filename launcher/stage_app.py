#!/usr/bin/env python3
"""Lays out everything the application needs to start on a desktop without Qt.

  stage_app.py --app BUILD/vellinor.bin --build-dir BUILD --qt-plugins DIR --stage DIR

The stage directory receives:
  vellinor.bin              the application, with the search path $ORIGIN/lib
  qt.conf                   makes Qt look for its plug-ins and libraries below this
                            directory instead of a system Qt
  lib/                      the closure of shared libraries of the application and of the
                            plug-ins, minus what must come from the host (see HOST_LIBRARIES);
                            ICU's data library holds only what the application can reach
                            (see icu_data.py)
  plugins/<kind>/           the Qt plug-ins in use
  ui/, resources/           copied from the build directory
Every ELF file is stripped. The stage is rebuilt only when an input changed.

Library lookup: only the application carries a search path, as DT_RPATH (not RUNPATH).
The dynamic loader consults the executable's DT_RPATH for every object that has no
RUNPATH of its own, which covers the whole closure and the plug-ins that Qt opens later,
so the bundled libraries and plug-ins stay byte-for-byte as shipped (rewriting their
dynamic sections would grow them by several megabytes in all). DT_RPATH also comes
before LD_LIBRARY_PATH, so a system Qt is never picked up.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# Libraries the host provides, following the AppImage community's exclude list: the C
# library family and the dynamic loader, the C++ and compiler runtime (graphics drivers
# load the host's own copy, and two copies in one process break), the OpenGL/EGL/GLX
# driver dispatch libraries and Mesa, the X11/xcb core client libraries, font
# configuration and rendering, and the few general libraries the list names (zlib, expat,
# uuid, com_err, gpg-error, ICE/SM, ...). Everything else is bundled.
HOST_LIBRARIES = {
    # C library family and loader
    "ld-linux-x86-64.so.2", "ld-linux.so.2", "libanl.so.1", "libBrokenLocale.so.1",
    "libcidn.so.1", "libc.so.6", "libdl.so.2", "libm.so.6", "libmvec.so.1",
    "libnss_compat.so.2", "libnss_dns.so.2", "libnss_files.so.2", "libnss_hesiod.so.2",
    "libnss_nisplus.so.2", "libnss_nis.so.2", "libpthread.so.0", "libresolv.so.2",
    "librt.so.1", "libthread_db.so.1", "libutil.so.1",
    # compiler runtime
    "libstdc++.so.6", "libgcc_s.so.1",
    # graphics drivers
    "libGL.so.1", "libEGL.so.1", "libGLdispatch.so.0", "libGLX.so.0", "libOpenGL.so.0",
    "libdrm.so.2", "libglapi.so.0", "libgbm.so.1", "libxcb-dri2.so.0", "libxcb-dri3.so.0",
    # X11 core
    "libxcb.so.1", "libX11.so.6", "libX11-xcb.so.1", "libICE.so.6", "libSM.so.6",
    # fonts and text shaping
    "libfontconfig.so.1", "libfreetype.so.6", "libharfbuzz.so.0", "libthai.so.0",
    "libfribidi.so.0",
    # other host libraries on the list
    "libasound.so.2", "libcom_err.so.2", "libexpat.so.1", "libgpg-error.so.0",
    "libgio-2.0.so.0", "libusb-1.0.so.0", "libuuid.so.1", "libz.so.1", "libgmp.so.10",
    "libjack.so.0", "libpipewire-0.3.so.0",
}

# Qt plug-ins, relative to the Qt plug-in directory.
PLUGINS = [
    "platforms/libqxcb.so",
    "platforms/libqwayland-generic.so",
    "platforms/libqoffscreen.so",
    "xcbglintegrations/libqxcb-glx-integration.so",
    "xcbglintegrations/libqxcb-egl-integration.so",
    "wayland-shell-integration/libxdg-shell.so",
    "wayland-decoration-client/libbradient.so",
    "platforminputcontexts/libcomposeplatforminputcontextplugin.so",
    "tls/libqopensslbackend.so",
]

# Image formats beyond the built-in PNG, chosen by the files the application ships.
IMAGE_PLUGINS = {
    ".svg": ["imageformats/libqsvg.so", "iconengines/libqsvgicon.so"],
    ".svgz": ["imageformats/libqsvg.so", "iconengines/libqsvgicon.so"],
    ".ico": ["imageformats/libqico.so"],
    ".jpg": ["imageformats/libqjpeg.so"],
    ".jpeg": ["imageformats/libqjpeg.so"],
    ".gif": ["imageformats/libqgif.so"],
}

# Loaded at run time by the TLS back end rather than linked.
DLOPENED = ["libssl.so.3", "libcrypto.so.3"]

QT_CONF = """[Paths]
Prefix = .
Libraries = lib
Plugins = plugins
"""

SHIPPED_DIRECTORIES = ["ui", "resources"]


def needed_sonames(obj):
    out = subprocess.run(["objdump", "-p", obj], check=True, capture_output=True,
                         text=True).stdout
    return re.findall(r"^\s*NEEDED\s+(\S+)", out, re.MULTILINE)


def needed_closure(objects):
    """Maps soname -> resolved path for every library the objects need, following
    DT_NEEDED entries. The walk stops at host libraries: what only they need comes
    with them from the host and is not bundled."""
    closure = {}
    pending = list(objects)
    while pending:
        for soname in needed_sonames(pending.pop()):
            if soname in closure or soname in HOST_LIBRARIES:
                continue
            closure[soname] = resolve_library(soname)
            pending.append(closure[soname])
    return closure


def resolve_library(soname):
    out = subprocess.run(["ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        m = re.match(r"\s*(\S+)\s+\(([^)]*)\)\s+=>\s+(\S+)", line)
        if m and m.group(1) == soname and "x86-64" in m.group(2):
            return m.group(3)
    raise SystemExit(f"stage_app: {soname} not found")


# What the build keeps next to the shipped files (resource tools are CMake subprojects
# of resources/, so their build files share the tree) and must not be shipped.
BUILD_ONLY_DIRECTORIES = ("CMakeFiles",)
BUILD_ONLY_FILES = ("cmake_install.cmake", "CTestTestfile.cmake", "Makefile", "build.ninja")
BUILD_ONLY_SUFFIXES = (".o", ".a", ".cpp", ".h", ".cmake", ".ts", ".stamp")


def shipped_files(build_dir):
    files = []
    for top in SHIPPED_DIRECTORIES:
        root = os.path.join(build_dir, top)
        for directory, dirnames, filenames in os.walk(root):
            dirnames[:] = sorted(d for d in dirnames
                                 if d not in BUILD_ONLY_DIRECTORIES and not d.endswith("_autogen"))
            for name in sorted(filenames):
                path = os.path.join(directory, name)
                if (name in BUILD_ONLY_FILES or name.endswith(BUILD_ONLY_SUFFIXES)
                        or is_elf(path) or os.path.islink(path)):
                    continue
                files.append((os.path.relpath(path, build_dir), path))
    return files


ICU_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icu_data.py")


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def install_elf(source, destination, search_path=None):
    shutil.copyfile(source, destination)
    os.chmod(destination, 0o755 if destination.endswith(".bin") else 0o644)
    subprocess.run(["strip", "--strip-unneeded", destination], check=True)
    if search_path is not None:
        subprocess.run(["patchelf", "--force-rpath", "--set-rpath", search_path, destination],
                       check=True)


def check_no_runpath(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True,
                         text=True).stdout
    if "(RUNPATH)" in out or "(RPATH)" in out:
        raise SystemExit(f"stage_app: {path} has a search path of its own; it would hide "
                         "the application's")


def signature(paths, extra):
    digest = hashlib.sha256()
    digest.update(extra.encode())
    for path in sorted(paths):
        info = os.stat(path)
        digest.update(f"{path}\0{info.st_size}\0{info.st_mtime_ns}\0".encode())
    return digest.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--qt-plugins", required=True)
    parser.add_argument("--stage", required=True)
    args = parser.parse_args()

    resources = shipped_files(args.build_dir)
    plugins = list(PLUGINS)
    for _, path in resources:
        for plugin in IMAGE_PLUGINS.get(os.path.splitext(path)[1].lower(), []):
            if plugin not in plugins:
                plugins.append(plugin)
    plugin_paths = [os.path.join(args.qt_plugins, p) for p in plugins]
    for path in plugin_paths:
        if not os.path.exists(path):
            raise SystemExit(f"stage_app: missing Qt plug-in {path}")
    dlopened = [resolve_library(name) for name in DLOPENED]

    closure = needed_closure([args.app] + plugin_paths + dlopened)
    for name, path in zip(DLOPENED, dlopened):
        closure.setdefault(name, path)
    bundled = {name: path for name, path in closure.items() if name not in HOST_LIBRARIES}

    inputs = [args.app, __file__, ICU_DATA] + plugin_paths + list(bundled.values())
    inputs += [path for _, path in resources]
    stamp = os.path.join(args.stage + ".stamp")
    current = signature(inputs, json.dumps([plugins, sorted(bundled)]))
    if os.path.isdir(args.stage) and os.path.exists(stamp):
        with open(stamp) as f:
            if f.read() == current:
                return 0

    if os.path.exists(stamp):
        os.unlink(stamp)
    shutil.rmtree(args.stage, ignore_errors=True)
    os.makedirs(os.path.join(args.stage, "lib"))

    install_elf(args.app, os.path.join(args.stage, "vellinor.bin"), "$ORIGIN/lib")
    for name, path in sorted(bundled.items()):
        check_no_runpath(path)
        destination = os.path.join(args.stage, "lib", name)
        if name.startswith("libicudata.so") and shutil.which("icupkg"):
            # ICU's data reduced to what the application can reach (see icu_data.py)
            subprocess.run([sys.executable, ICU_DATA, path, destination], check=True)
            continue
        if name.startswith("libicudata.so"):
            print("stage_app: icupkg (icu-devtools) not found; ICU's data goes in whole",
                  file=sys.stderr)
        install_elf(path, destination)
    for plugin, path in zip(plugins, plugin_paths):
        check_no_runpath(path)
        destination = os.path.join(args.stage, "plugins", plugin)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        install_elf(path, destination)
    with open(os.path.join(args.stage, "qt.conf"), "w") as f:
        f.write(QT_CONF)
    for relative, path in resources:
        destination = os.path.join(args.stage, relative)
        os.makedirs(os.path.dirname(destination), exist_ok=True)
        shutil.copyfile(path, destination)

    with open(stamp, "w") as f:
        f.write(current)
    return 0


if __name__ == "__main__":
    sys.exit(main())
