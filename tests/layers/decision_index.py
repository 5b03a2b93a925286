#!/usr/bin/env python3
"""ARCHITECTURE.md's "Where it is decided" index against the tree.

Every entry of the index names files and the names in them that make one
decision. The check fails, naming each, when a named file is gone, or when
a name is found neither in the files its entry (or the entry above it)
names nor, for an entry that names no file, anywhere in the sources.

    decision_index.py [ROOT]
"""

import os
import re
import sys

SECTION = "## Where it is decided"
SOURCE_ENDINGS = (".cpp", ".h", ".cmake", ".sh", ".py", ".txt", ".in", ".xml", ".desktop")
SKIPPED_FOLDERS = {".git", "debian/simplecalc", "debian/.debhelper", "debian/tmp", "tests/layers/faulty"}
# What the index quotes that is no file and no code name: words of the
# platform and of the format, which the code need not spell out.
PATH_PATTERN = re.compile(r"^\.?/?[\w.-]+(/[\w.-]*)+$|^[\w-]+\.(cpp|h|cmake|sh|py|txt|md)$")


def index_entries(architecture):
    """The index's entries: (line number, depth, text), each entry's lines joined."""
    lines = architecture.split("\n")
    try:
        start = lines.index(SECTION)
    except ValueError:
        sys.exit(f"decision_index: ARCHITECTURE.md has no section '{SECTION}'")
    entries = []
    for number, line in enumerate(lines[start + 1 :], start + 2):
        if line.startswith("## "):
            break
        bullet = re.match(r"^( *)- ", line)
        if bullet:
            entries.append([number, len(bullet.group(1)) // 2, line[bullet.end() :]])
        elif line.strip() and entries:
            entries[-1][2] += " " + line.strip()
    if not entries:
        sys.exit("decision_index: the index has no entry")
    return entries


def tree_files(root):
    found = []
    for folder, subfolders, files in os.walk(root):
        relative = os.path.relpath(folder, root)
        relative = "" if relative == "." else relative + "/"
        subfolders[:] = [
            s for s in subfolders if (relative + s) not in SKIPPED_FOLDERS and not (relative + s).startswith("build")
        ]
        found += [relative + f for f in files]
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        entries = index_entries(f.read())
    files = tree_files(root)
    sources = [f for f in files if f.endswith(SOURCE_ENDINGS) or os.path.basename(f) == "CMakeLists.txt"]
    texts = {}

    def text_of(path):
        if path not in texts:
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                texts[path] = f.read()
        return texts[path]

    def resolve(token):
        """The tree's files a path token names (a bare file name: every file of that name)."""
        token = token.split(" ")[0].removeprefix("./").rstrip("/")
        if "/" in token:
            return [f for f in files if f == token or f.startswith(token + "/")]
        return [f for f in files if os.path.basename(f) == token]

    faults = []
    parents = {}
    names_checked = 0
    for number, depth, text in entries:
        tokens = re.findall(r"`([^`]+)`", text)
        paths = [t for t in tokens if PATH_PATTERN.match(t.split(" ")[0])]
        named_files = []
        for path in paths:
            matches = resolve(path)
            if not matches:
                faults.append(f"ARCHITECTURE.md:{number}: the file {path} is gone")
            named_files += matches
        own = list(named_files)
        parents[depth] = own
        for above in range(depth):
            named_files += parents.get(above, [])
        for token in tokens:
            if token in paths:
                continue
            # A name stands in the code as its last part: TForm::BuildTabOrder
            # as BuildTabOrder; a quoted text as its pieces between the
            # placeholders; a command as its words.
            if "'" in token:
                pieces = [p.strip() for p in re.split(r"<[^>]*>|'", token) if len(p.strip()) >= 4]
            else:
                pieces = [word.split("::")[-1].removesuffix("()") for word in token.split()]
            for piece in pieces:
                names_checked += 1
                where = [f for f in named_files if f in sources] or sources
                if not any(piece in text_of(f) for f in where):
                    scope = "the files its entry names" if where is not sources else "the sources"
                    faults.append(f"ARCHITECTURE.md:{number}: the name {piece} is not in {scope}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"decision_index: {len(faults)} of the index's files and names are not in the tree")
        return 1
    print(f"decision_index: {len(entries)} entries, {names_checked} names in the files they name")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
