#!/usr/bin/env python3
"""check-layers.py [SRC_DIR]: fails when a core file includes a header it may not see.

The core's rooms are folders under src/, layered bottom to top as ROOMS lists them. A core file
(everything under src/ except the ui/ folders, widgets/, cli/ and ui_targets/) may include only
headers of its own room and of rooms below it, never a UI header and never Qt. Every offending
include is printed as FILE:LINE with the two rooms; the exit status is 1 when there is one.

README.md's layout section records the same order; change both together.
"""
import os
import re
import sys

# Bottom to top. A room sees itself and every room before it in this list.
ROOMS = [
    "base",         # errors, message/progress/observer interfaces, small shared value types
    "platform",     # folders, code pages, opening input files
    "text",         # character sets and tables, language table, text helpers
    "settings",     # the INI file and the value forms
    "tagset",       # the search options record, tag and part-of-speech settings
    "corpus",       # byte streams, buffered reader, registry, URL download, index files
    "search",       # pattern compiler, matcher, search driver, hit records
    "concordance",  # hit lists, lines, sorting, output, batch search, distribution, collocation
    "frequency",    # counting, word lists, collocates, stop list
    "stats",        # association measures, keyword lists, n-grams and clusters, dispersion
    "tags",         # tag information of corpus files
    "app",          # program state, settings file, start-up, command table
]

# Folders under src/ that are not part of the core: the Qt user interface and the command line.
NOT_CORE_TOP = {"widgets", "cli", "ui_targets"}
NOT_CORE_ANY = {"ui"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^Q[A-Za-z]")


def is_core(rel_parts):
    if not rel_parts or rel_parts[0] in NOT_CORE_TOP:
        return False
    return not any(part in NOT_CORE_ANY for part in rel_parts[:-1])


def rank_text():
    return " < ".join(ROOMS)


def included_path(src, file_dir, name):
    """The include's path below src/: beside the including file when it is there, else from src/."""
    beside = os.path.normpath(os.path.join(file_dir, name))
    if os.path.exists(beside):
        return os.path.relpath(beside, src)
    return os.path.normpath(name)


def check_file(src, path, errors):
    rel = os.path.relpath(path, src)
    parts = rel.split(os.sep)
    room = parts[0]
    if len(parts) == 1:
        errors.append(f"src/{rel}: a core file must sit in a room folder ({rank_text()})")
        return
    if room not in ROOMS:
        errors.append(f"src/{rel}: room {room} is not in the list of rooms ({rank_text()})")
        return
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"src/{rel}:{number}"
            if kind == "<":
                top = name.split("/")[0]
                if QT_HEADER.match(top):
                    errors.append(f"{where}: room {room} includes the Qt header <{name}>; the core links no Qt")
                continue
            target = included_path(src, os.path.dirname(path), name).split(os.sep)
            target_room = target[0] if len(target) > 1 else room
            if not is_core(target):
                errors.append(f'{where}: room {room} includes the user-interface header "{name}"')
            elif target_room not in ROOMS:
                errors.append(f'{where}: room {room} includes "{name}" of {target_room}, which is not a room '
                              f"({rank_text()})")
            elif ROOMS.index(target_room) > ROOMS.index(room):
                errors.append(f'{where}: room {room} includes "{name}" of the higher room {target_room} '
                              f"({rank_text()})")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src"))
    errors = []
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.endswith(SOURCE_SUFFIXES) and is_core(os.path.relpath(path, src).split(os.sep)):
                check_file(src, path, errors)
    for error in errors:
        print(error)
    if errors:
        print(f"check-layers: {len(errors)} include(s) break the layering", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
