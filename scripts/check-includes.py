#!/usr/bin/env python3
"""Holds the code to the folders' arrows that docs/DESIGN.md draws.

Every #include "FOLDER/NAME.h" in src/ must name the file's own folder or one
that DESIGN.md's table of folders lets it use, and each yule_module() of
src/CMakeLists.txt must link exactly those folders' libraries.
Usage: scripts/check-includes.py [ROOT]    (exit 1 and one line a fault)
"""
import pathlib
import re
import sys

ROW = re.compile(r"^\| `([a-z0-9_/]+)/` \|.*\| ([^|]*) \|$")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
MODULE = re.compile(r"yule_module\((\w+) ([a-z0-9_/]+)(.*?)\)", re.S)


def arrows(design):
    """Folder -> the folders it may use, from DESIGN.md's table."""
    table = {}
    for line in design.read_text().splitlines():
        row = ROW.match(line)
        if row:
            table[row.group(1)] = set(re.findall(r"`([a-z0-9_/]+)/`", row.group(2)))
    return table


def folder_of(include, folders):
    """The longest known folder that holds the included file."""
    parent = include.rsplit("/", 1)[0] if "/" in include else ""
    return parent if parent in folders else None


def check_includes(src, table):
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = path.parent.relative_to(src).as_posix()
        if own not in table:
            faults.append(f"{path.relative_to(src)}: folder {own}/ is not in DESIGN.md")
            continue
        for include in INCLUDE.findall(path.read_text()):
            used = folder_of(include, table)
            if used is None:
                faults.append(f"{path.relative_to(src)}: includes {include}, of no known folder")
            elif used != own and used not in table[own]:
                faults.append(f"{path.relative_to(src)}: includes {include}: {own}/ may not use {used}/")
    return faults


def check_links(cmake, table):
    faults = []
    library = {folder: "yule_" + folder.replace("/", "_") for folder in table}
    modules = {}
    for name, folder, rest in MODULE.findall(cmake.read_text()):
        if name == "name":  # the function's own definition
            continue
        modules[folder] = True
        if library.get(folder) != name:
            faults.append(f"CMakeLists.txt: {name} builds {folder}/, whose library is {library.get(folder)}")
            continue
        linked = set(re.findall(r"\byule_\w+\b(?!\.)", rest))
        wanted = {library[used] for used in table[folder]}
        for extra in sorted(linked - wanted):
            faults.append(f"CMakeLists.txt: {name} links {extra}, which DESIGN.md does not let {folder}/ use")
        for missing in sorted(wanted - linked):
            faults.append(f"CMakeLists.txt: {name} does not link {missing}, which DESIGN.md says {folder}/ uses")
    for folder in sorted(set(table) - set(modules)):
        faults.append(f"CMakeLists.txt: no library for {folder}/")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    table = arrows(root / "docs" / "DESIGN.md")
    if not table:
        print("check-includes: no table of folders in docs/DESIGN.md")
        return 1
    faults = check_includes(root / "src", table)
    faults += check_links(root / "src" / "CMakeLists.txt", table)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
