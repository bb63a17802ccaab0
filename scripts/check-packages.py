#!/usr/bin/env python3
"""check-packages.py BUILD_DIR...: fails when a build uses something a new machine would not have.

Every `*_DIR` entry of BUILD_DIR/CMakeCache.txt that lies under /usr is a CMake package (or a
header folder) the build found. Its Debian package (dpkg -S) must be named in the PACKAGES list
of scripts/setup.sh or be a hard dependency (Depends or Pre-Depends, followed recursively) of a
named one: scripts/setup.sh installs the named packages without their recommendations, so
anything else is there only by chance on this machine.

Dependencies are read from the installed packages (dpkg-query). In an alternative "a | b" the
first alternative that this machine satisfies counts, as it is the one installing the list would
pull in; a virtual package stands for its installed providers. Essential packages are always
there. A folder owned by several packages (such as /usr/include) passes when one of its owners
is covered; a CMake package folder is judged by the owner of its config file.
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "scripts", "setup.sh")


def named_packages(path):
    """The names of the set-up's PACKAGES=( ... ) list, one or more a line, "#" comments."""
    names = []
    inside = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            text = line.split("#", 1)[0].strip()
            if not inside:
                inside = text.startswith("PACKAGES=(")
                continue
            if text.startswith(")"):
                break
            names.extend(text.split())
    return names


def installed_packages():
    """Name -> (depends field, essential) of every installed package; provider map of virtuals."""
    out = subprocess.run(
        ["dpkg-query", "-W", "-f",
         "${db:Status-Abbrev}\t${Package}\t${Essential}\t${Depends}\t${Pre-Depends}\t${Provides}\n"],
        check=True, capture_output=True, text=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        status, name, essential, depends, predepends, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        packages[name] = (", ".join(d for d in (depends, predepends) if d), essential == "yes")
        for virtual in relations(provides):
            providers.setdefault(virtual[0], set()).add(name)
    return packages, providers


def relations(field):
    """'a (>= 1) | b:any, c' -> [['a', 'b'], ['c']]"""
    groups = []
    for group in field.split(","):
        alternatives = [re.sub(r"[\s(\[<].*$", "", a.strip()).split(":")[0] for a in group.split("|")]
        alternatives = [a for a in alternatives if a]
        if alternatives:
            groups.append(alternatives)
    return groups


def satisfiers(name, packages, providers):
    found = set(providers.get(name, ()))
    if name in packages:
        found.add(name)
    return found


def closure(names, packages, providers):
    covered, todo = set(), []
    for name in names:
        todo.extend(satisfiers(name, packages, providers))
    todo.extend(name for name, (_, essential) in packages.items() if essential)
    while todo:
        name = todo.pop()
        if name in covered:
            continue
        covered.add(name)
        for alternatives in relations(packages[name][0]):
            for alternative in alternatives:
                found = satisfiers(alternative, packages, providers)
                if found:
                    todo.extend(found)
                    break
    return covered


def used_paths(build_dir):
    """(cache entry, path dpkg is asked about) for every *_DIR under /usr."""
    used = []
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([A-Za-z0-9_.+-]+)_DIR(?::[A-Z]+)?=(/usr/.*)$", line.rstrip("\n"))
            if not m:
                continue
            prefix, folder = m.group(1), m.group(2).rstrip("/")
            path = folder
            for config in (prefix + "Config.cmake", prefix.lower() + "-config.cmake"):
                if os.path.isfile(os.path.join(folder, config)):
                    path = os.path.join(folder, config)
                    break
            used.append((prefix + "_DIR", path))
    return used


def owners(path):
    """The packages dpkg says own path (also tried as its real path and, for the merged /usr,
    without /usr); empty when none does."""
    candidates = [path, os.path.realpath(path)]
    candidates += [c[len("/usr"):] for c in list(candidates)
                   if re.match(r"^/usr/(s?bin|lib(32|64|x32)?)/", c)]
    for candidate in dict.fromkeys(candidates):
        result = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        found = set()
        for line in result.stdout.splitlines():
            if line.startswith("diversion ") or ": " not in line:
                continue
            found.update(p.strip().split(":")[0] for p in line.split(": ", 1)[0].split(","))
        if found:
            return found
    return set()


def main(build_dirs):
    names = named_packages(LIST)
    packages, providers = installed_packages()
    for name in names:
        if not satisfiers(name, packages, providers):
            print(f"check-packages: note: {name} (named in the PACKAGES list of scripts/setup.sh) is not installed")
    covered = closure(names, packages, providers)
    faults = 0
    for build_dir in build_dirs:
        for entry, path in used_paths(build_dir):
            found = owners(path)
            if not found:
                print(f"check-packages: {build_dir}: {entry} ({path}) comes from no Debian package")
                faults += 1
            elif not found & covered:
                print(f"check-packages: {build_dir}: {entry} ({path}) comes from "
                      f"{', '.join(sorted(found))}, which the PACKAGES list of scripts/setup.sh neither names nor "
                      "pulls in as a dependency of a named package: add it to the list")
                faults += 1
    if faults:
        return 1
    print(f"check-packages: every CMake package of {', '.join(build_dirs)} comes from a named "
          "package or its dependencies")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.splitlines()[0], file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
