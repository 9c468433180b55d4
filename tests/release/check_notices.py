#!/usr/bin/env python3
"""Every library linked into a shipped program has its section in THIRD-PARTY-NOTICES.txt.

What a program carries is read from its link map (each archive member and object the linker
took in) and from the compiler's dependency records of the program's own objects (the headers
of a header-only library such as stb, whose code is compiled into ours). Each such file outside
the source and build folders is traced to its Debian package with dpkg; the table below names
the notice section each package needs.

    check_notices.py --notices FILE --build DIR [--source DIR] MAP... [--drop SECTION]

--drop checks as if that section had been taken out of the notices: the test of this test.
"""
import argparse
import os
import re
import subprocess
import sys

# (package, file name pattern or None for every file of it, section heading)
SECTIONS = [
    ("mingw-w64-i686-dev", r"^lib(win)?pthread\.a$", "winpthreads"),
    ("mingw-w64-i686-dev", None, "mingw-w64 runtime"),
    ("mingw-w64-common", None, "mingw-w64 runtime"),
    ("gcc-mingw-w64-i686-posix", None, "GCC runtime libraries"),
    ("g++-mingw-w64-i686-posix", None, "GCC runtime libraries"),
    ("gcc-mingw-w64-base", None, "GCC runtime libraries"),
    ("libz-mingw-w64-dev", None, "zlib"),
    ("libstb-dev", None, "stb"),
]
MIN_SECTION_LINES = 5


def notice_sections(path, dropped):
    """Headings ("=== name ===") whose section holds a licence text of some lines."""
    sections, current = {}, None
    with open(path, encoding="utf-8") as notices:
        for line in notices:
            heading = re.fullmatch(r"=== (.+) ===\s*", line)
            if heading:
                current = heading.group(1)
                sections[current] = 0
            elif current and line.strip():
                sections[current] += 1
    return {name for name, lines in sections.items()
            if lines >= MIN_SECTION_LINES and name != dropped}


def linked_inputs(map_path, build):
    """Files outside the build that the linker took in, and the program's own objects."""
    outside, objects = set(), set()
    with open(map_path, encoding="utf-8", errors="replace") as link_map:
        for line in link_map:
            member = re.match(r"^(\S+\.a)\(([^)]+)\)\s*$", line)
            if member:
                archive, name = member.groups()
                if os.path.isabs(archive):
                    outside.add(os.path.normpath(archive))
                else:
                    target = re.sub(r"^lib|\.a$", "", os.path.basename(archive))
                    folder = os.path.dirname(archive)
                    objects.add((os.path.join(folder, "CMakeFiles", target + ".dir"), name))
                continue
            load = re.match(r"^LOAD (\S+\.o(bj)?)\s*$", line)
            if load:
                path = load.group(1)
                if os.path.isabs(path):
                    outside.add(os.path.normpath(path))
                else:
                    objects.add((os.path.dirname(path), os.path.basename(path)))
    return outside, objects


def compiled_headers(objects, build, trees):
    """Headers from outside the trees that the compiler read for the given objects."""
    deps = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True,
                          text=True, check=True).stdout
    headers, taken = set(), False
    for line in deps.splitlines():
        if line and not line.startswith(" "):
            obj = line.split(":")[0]
            taken = any(obj.startswith(folder + "/") and obj.endswith("/" + name)
                        for folder, name in objects)
        elif taken and line.strip():
            path = os.path.normpath(line.strip())
            if os.path.isabs(path) and not any(path.startswith(t + "/") for t in trees):
                headers.add(path)
    return headers


def packages_of(paths):
    """The Debian package of each path (None when dpkg knows none)."""
    owners = {}
    lookup = {}
    for path in sorted(paths):
        lookup[path] = path
        real = os.path.realpath(path)
        if real != path:
            lookup[real] = path
    result = subprocess.run(["dpkg", "-S", *sorted(lookup)], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        package, _, path = line.partition(": ")
        if path in lookup:
            owners[lookup[path]] = package.split(":")[0]
    return {path: owners.get(path) for path in paths}


def section_for(package, path):
    for owner, pattern, section in SECTIONS:
        if owner == package and (pattern is None or re.search(pattern, os.path.basename(path))):
            return section
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--notices", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", default="")
    parser.add_argument("--drop", default="")
    parser.add_argument("maps", nargs="+")
    args = parser.parse_args()

    build = os.path.realpath(args.build)
    trees = [t for t in (build, os.path.realpath(args.source) if args.source else "") if t]
    sections = notice_sections(args.notices, args.drop)
    failures = []
    for map_path in args.maps:
        program = os.path.basename(map_path).removesuffix(".map")
        outside, objects = linked_inputs(map_path, build)
        if not objects:
            failures.append(f"{map_path}: no object of the program found in the link map")
        files = outside | compiled_headers(objects, build, trees)
        needed = {}
        # An archive or object makes the best example of a library the program links.
        owners = packages_of(files)
        for path in sorted(owners, key=lambda p: (not p.endswith((".a", ".o")), p)):
            package = owners[path]
            if package is None:
                failures.append(f"{program} carries {path}, which no Debian package owns: "
                                "say where it comes from and add its notice")
                continue
            section = section_for(package, path)
            if section is None:
                failures.append(f"{program} carries {path} of the package {package}, which "
                                f"{os.path.basename(__file__)} knows no notice for: add a section "
                                "with its licence text to THIRD-PARTY-NOTICES.txt and a row to "
                                "SECTIONS")
            else:
                needed.setdefault(section, path)
        for section, path in sorted(needed.items()):
            if section not in sections:
                failures.append(f"{program} links {path}, but THIRD-PARTY-NOTICES.txt has no "
                                f"section \"=== {section} ===\" with its licence text")
            else:
                print(f"{program}: {section} (e.g. {path})")
    for failure in failures:
        print("FAIL: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
