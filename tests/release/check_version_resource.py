#!/usr/bin/env python3
"""The wizard's version resource is German and names its authors, a year and a commit of
the repository: the one the package was built from.

    check_version_resource.py <windres> <quillmark.exe> <source folder>
"""
import re
import subprocess
import sys

windres, program, source = sys.argv[1:4]
dump = subprocess.run([windres, "-i", program, "-O", "rc"], capture_output=True, check=True,
                      text=True, errors="replace").stdout
failures = []


def value(name):
    found = re.search(r'VALUE "' + name + r'", L?"([^"]*)"', dump)
    return found.group(1) if found else None


if 'BLOCK "040704B0"' not in dump:
    failures.append("the string block is not German, Unicode (040704B0)")
if not re.search(r'VALUE "Translation", 0x407, 1200', dump):
    failures.append("the translation is not German, Unicode (0x407, 1200)")
copyright_text = value("LegalCopyright") or ""
if not re.fullmatch(r"Copyright (©|\\251) 20\d\d Die Quillmark-Autoren", copyright_text):
    failures.append(f"the copyright reads {copyright_text!r}")
commit = value("Commit") or ""
known = re.fullmatch(r"([0-9a-f]{12})(-dirty)?", commit) and subprocess.run(
    ["git", "-C", source, "cat-file", "-e", commit[:12] + "^{commit}"],
    capture_output=True).returncode == 0
if not known:
    failures.append(f"the commit {commit!r} is no commit of {source}")
if commit and commit not in (value("ProductVersion") or ""):
    failures.append(f"the product version {value('ProductVersion')!r} does not name the commit")
for failure in failures:
    print(f"FAIL: {program}: {failure}", file=sys.stderr)
if not failures:
    print(f"{program}: German, {copyright_text}, commit {commit}")
sys.exit(1 if failures else 0)
