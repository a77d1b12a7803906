#!/usr/bin/env python3
"""Checks the release archive that tools/package.sh made: it holds both
executables, each a PE image for its machine whose manifest asks for
administrator rights and whose version resource (and manifest identity)
carry the project's version, beside the read-me and the licence. Each
executable imports only DLLs that Windows never looks for beside the exe:
Kelvane runs as administrator from whatever folder a player keeps it in.

    tools/check-package.py <archive> <project version>
    tools/check-package.py --imports <exe>...

Prints one line "PASS name" or "FAIL name: why" per check; exits 1 when any
check failed."""

import re
import struct
import sys
import zipfile

RT_VERSION = 16
RT_MANIFEST = 24
MACHINES = {"x64": 0x8664, "x86": 0x014C}

# The system's known DLLs, which Windows maps from its own folder whatever
# lies beside the exe, and comctl32, which the manifest binds to the
# side-by-side assembly of common controls 6. Any other DLL (winmm, uxtheme,
# version, ...) is loaded from the system folder at first use instead.
ALLOWED_IMPORTS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
    "advapi32.dll", "comdlg32.dll", "shlwapi.dll", "msvcrt.dll", "imm32.dll", "psapi.dll",
    "rpcrt4.dll", "comctl32.dll",
}


class PeImage:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.import_rva = struct.unpack_from("<I", data, directories + 1 * 8)[0]
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        table = optional + optional_size
        self.sections = []
        for index in range(sections):
            entry = table + 40 * index
            virtual_size, virtual_address, raw_size, raw_pointer = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((virtual_address, max(virtual_size, raw_size), raw_pointer))

    def offset(self, rva):
        for virtual_address, size, raw_pointer in self.sections:
            if virtual_address <= rva < virtual_address + size:
                return raw_pointer + rva - virtual_address
        raise ValueError("address 0x%x is in no section" % rva)

    def imports(self):
        """The names of the DLLs in the import table, in its order."""
        names = []
        if not self.import_rva:
            return names
        entry = self.offset(self.import_rva)
        while True:
            lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", self.data, entry)
            if not (lookup or name_rva or thunks):
                return names
            start = self.offset(name_rva)
            names.append(self.data[start:self.data.index(b"\0", start)].decode("ascii"))
            entry += 20

    def resource(self, type_id):
        """The first resource of a type (first name, first language)."""
        if not self.resource_rva:
            return None
        root = self.offset(self.resource_rva)
        entry = self._first_entry(root, type_id)
        for _ in range(2):  # name level, then language level
            if entry is None or not entry & 0x80000000:
                return None
            entry = self._first_entry(root + (entry & 0x7FFFFFFF), None)
        if entry is None:
            return None
        rva, size = struct.unpack_from("<II", self.data, root + entry)
        start = self.offset(rva)
        return self.data[start:start + size]

    def _first_entry(self, directory, wanted_id):
        named, numbered = struct.unpack_from("<HH", self.data, directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * index)
            if wanted_id is None or name == wanted_id:
                return target
        return None


def fixed_file_version(block):
    at = block.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return None
    ms, ls = struct.unpack_from("<II", block, at + 8)
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def check_exe(name, data, machine, version):
    image = PeImage(data)
    if image.machine != MACHINES[machine]:
        return "machine 0x%04x, not 0x%04x" % (image.machine, MACHINES[machine])
    manifest = image.resource(RT_MANIFEST)
    if manifest is None:
        return "no manifest"
    text = manifest.decode("utf-8")
    if not re.search(r'requestedExecutionLevel\s+level="requireAdministrator"', text):
        return "the manifest does not ask for administrator rights"
    identity = re.search(r'<assemblyIdentity[^>]*name="Kelvane"[^>]*version="([0-9.]+)"', text)
    if not identity or identity.group(1) != version + ".0":
        return "manifest identity version %s, not %s.0" % (identity and identity.group(1), version)
    block = image.resource(RT_VERSION)
    found = block and fixed_file_version(block)
    if found != version + ".0":
        return "version resource %s, not %s.0" % (found, version)
    return None


def check_imports(data):
    unexpected = [name for name in PeImage(data).imports() if name.lower() not in ALLOWED_IMPORTS]
    if unexpected:
        return "imports %s, which Windows may load from the exe's folder" % ", ".join(unexpected)
    return None


def main(archive_path, version):
    failures = 0

    def report(name, problem):
        nonlocal failures
        if problem:
            failures += 1
            print("FAIL %s: %s" % (name, problem))
        else:
            print("PASS %s" % name)

    folder = "Kelvane-%s/" % version
    with zipfile.ZipFile(archive_path) as archive:
        names = set(archive.namelist())
        for machine in MACHINES:
            member = folder + machine + "/Kelvane.exe"
            if member not in names:
                report(member, "missing from the archive")
                continue
            try:
                report(member, check_exe(member, archive.read(member), machine, version))
                report(member + " imports", check_imports(archive.read(member)))
            except (ValueError, struct.error, UnicodeDecodeError) as error:
                report(member, "not a sound PE image (%s)" % error)
        licence = folder + "LICENSE.txt"
        report(licence, None if licence in names and b"MIT License" in archive.read(licence) else "no MIT licence")
        readme = folder + "README.txt"
        report(readme, None if readme in names and archive.read(readme).strip() else "no read-me")
    return 1 if failures else 0


def main_imports(paths):
    failures = 0
    for path in paths:
        with open(path, "rb") as exe:
            problem = check_imports(exe.read())
        failures += bool(problem)
        print("FAIL %s imports: %s" % (path, problem) if problem else "PASS %s imports" % path)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "--imports":
        sys.exit(main_imports(sys.argv[2:]))
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
