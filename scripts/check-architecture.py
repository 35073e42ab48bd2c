#!/usr/bin/env python3
"""Checks docs/ARCHITECTURE.md's table of libraries against the build files, and the build
edges against the code.

The build's own graph comes from `cmake --graphviz` on a fresh configure in a private
temporary folder (the build tree under test is left alone). Three checks:

1. Every library and program of the graph has a row in the table, and the row's "uses"
   column names exactly its direct links to our libraries: public ones first, private ones
   after "privately:".
2. A library that includes a header of another of our libraries links it directly (a link
   through a third library is an accident of that library's own needs).
3. A public link is one the library's own headers need: some header of the library includes a
   header of the library it links publicly; otherwise the link is private.

Usage: check-architecture.py [--print-uses] [SOURCE_DIR]
  exit 0 when everything matches, 1 otherwise; --print-uses prints each library's "uses"
  cell as the build has it, to paste into the table.
"""

import json
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

OUR_PREFIXES = ("qst_", "qst-")
# Shared libraries that deliver one of our static libraries: linking one links that library.
DELIVERABLES = {"qsKRD2": "qst_creator_library"}
# Libraries that hand out the objects of another library from that library's module: a
# library linking one (and the loader itself) may include the loaded library's headers, as it
# calls only their virtual and inline parts.
LOADERS = {"qst_platform_pdfedit_loader": "qst_platform_pdfedit"}
DOC = "docs/ARCHITECTURE.md"


def configure(source, folder):
    with open(os.path.join(folder, "CMakeGraphVizOptions.cmake"), "w") as options:
        options.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
                      "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    dot = os.path.join(folder, "deps.dot")
    run = subprocess.run(
        ["cmake", "-S", source, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
         "--graphviz=" + dot],
        capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("cmake failed:\n" + run.stdout[-4000:] + run.stderr[-4000:])
    return dot, os.path.join(folder, "compile_commands.json")


def read_graph(dot):
    """Our targets (name -> kind) and their direct links (name -> {name: public?})."""
    nodes, kinds, links = {}, {}, defaultdict(dict)
    node_re = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"\s*,\s*shape\s*=\s*(\w+)')
    edge_re = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"(?:\s*\[\s*style\s*=\s*(\w+)\s*\])?')
    with open(dot) as text:
        for line in text:
            if m := node_re.match(line):
                nodes[m.group(1)] = m.group(2)
                kinds[m.group(2)] = m.group(3)
            elif m := edge_re.match(line):
                a, b = nodes.get(m.group(1)), nodes.get(m.group(2))
                b = DELIVERABLES.get(b, b)
                if a and b and a.startswith(OUR_PREFIXES) and b.startswith(OUR_PREFIXES):
                    # solid: public; dotted: private; dashed: interface only.
                    links[a][b] = (m.group(3) or "solid") != "dotted"
    ours = {name: kind for name, kind in kinds.items() if name.startswith(OUR_PREFIXES)}
    return ours, links


def read_table(source):
    """Rows of the table: library -> (public uses, private uses)."""
    rows = {}
    with open(os.path.join(source, DOC)) as text:
        for line in text:
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if len(cells) < 4 or not line.startswith("|"):
                continue
            libraries = re.findall(r"`(qst[_-][\w-]+)`", cells[1])
            uses = cells[3]
            public_part, _, private_part = uses.partition("privately:")
            public = set(re.findall(r"`(qst[_-][\w-]+)`", public_part))
            private = set(re.findall(r"`(qst[_-][\w-]+)`", private_part))
            for library in libraries:
                rows[library] = (public, private)
    return rows


def target_sources(commands, source):
    """Our targets' source files, from the compile commands' object paths."""
    sources = defaultdict(set)
    for entry in json.load(open(commands)):
        m = re.search(r"CMakeFiles/([\w.-]+)\.dir/", entry.get("output", entry["command"]))
        if not m:
            continue
        path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), source)
        if not path.startswith(".."):
            sources[m.group(1)].add(path)
    return sources


def header_owners(source, sources, libraries):
    """Header path -> the library it belongs to: the one building the .cpp of the same name,
    else the one library whose sources share the header's folder."""
    by_stem, by_folder = {}, defaultdict(set)
    for library in libraries:
        for path in sources.get(library, ()):
            by_stem[os.path.splitext(path)[0]] = library
            by_folder[os.path.dirname(path)].add(library)
    owners = {}
    for root, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        for name in files:
            # Test support beside the code it serves is not part of the library.
            if not name.endswith(".h") or "Test" in name or "/testing" in root:
                continue
            path = os.path.relpath(os.path.join(root, name), source)
            folder = os.path.dirname(path)
            if os.path.splitext(path)[0] in by_stem:
                owners[path] = by_stem[os.path.splitext(path)[0]]
            elif len(by_folder.get(folder, ())) == 1:
                owners[path] = next(iter(by_folder[folder]))
    return owners


INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+\.h)"', re.M)


def includes_of(source, path):
    try:
        with open(os.path.join(source, path), errors="replace") as text:
            return INCLUDE_RE.findall(text.read())
    except OSError:
        return []


def main():
    arguments = [a for a in sys.argv[1:] if a != "--print-uses"]
    print_uses = "--print-uses" in sys.argv[1:]
    source = os.path.abspath(arguments[0] if arguments else
                             os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    with tempfile.TemporaryDirectory(prefix="qst-architecture-") as folder:
        dot, commands = configure(source, folder)
        targets, links = read_graph(dot)
        sources = target_sources(commands, source)
    rows = read_table(source)
    # Modules are built from their layer's sources and loaded, not linked (the layer's
    # dependency on its module is a build order only); tests and tools of the tests are not
    # part of the map.
    # (cmake's graph draws a module as a triple octagon).
    modules = {name for name, kind in targets.items() if kind == "tripleoctagon"}
    checked = {name: kind for name, kind in targets.items()
               if name not in modules and not name.endswith(("_test", "_replay", "_testing"))
               and name != "make-sample-pdf"}
    for name in checked:
        links[name] = {b: p for b, p in links[name].items() if b not in modules}

    if print_uses:
        for name in sorted(checked):
            public = sorted(b for b, p in links[name].items() if p)
            private = sorted(b for b, p in links[name].items() if not p)
            cell = ", ".join(f"`{b}`" for b in public)
            if private:
                cell += ("; " if cell else "") + "privately: " + ", ".join(f"`{b}`" for b in private)
            print(f"{name}\t{cell or '—'}")
        return 0

    # 1. The table against the graph.
    for name in sorted(checked):
        public = {b for b, is_public in links[name].items() if is_public}
        private = {b for b, is_public in links[name].items() if not is_public}
        if name not in rows:
            problems.append(f"{DOC}: no row names `{name}`")
            continue
        doc_public, doc_private = rows[name]
        for missing in sorted(public - doc_public):
            problems.append(f"{DOC}: `{name}` links `{missing}` publicly; its row does not say so")
        for missing in sorted(private - doc_private):
            problems.append(f"{DOC}: `{name}` links `{missing}` privately; its row does not say so")
        for extra in sorted(doc_public - public):
            problems.append(f"{DOC}: `{name}`'s row names `{extra}` as a public link it lacks")
        for extra in sorted(doc_private - private):
            problems.append(f"{DOC}: `{name}`'s row names `{extra}` as a private link it lacks")
    for name in sorted(set(rows) - set(checked)):
        problems.append(f"{DOC}: row names `{name}`, which the build does not make")

    # 2 and 3. The edges against the includes.
    libraries = [name for name in checked if name.startswith("qst_")]
    owners = header_owners(source, sources, libraries)
    for library in sorted(libraries):
        own_headers = [h for h, owner in owners.items() if owner == library]
        used, used_by_headers = defaultdict(set), set()
        for path in sorted(sources.get(library, ())) + own_headers:
            for included in includes_of(source, path):
                owner = owners.get(included)
                if owner and owner != library:
                    used[owner].add(f"{path} includes {included}")
                    if path.endswith(".h"):
                        used_by_headers.add(owner)
        direct = links[library]
        loaded = {LOADERS[name] for name in list(direct) + [library] if name in LOADERS}
        for owner, where in sorted(used.items()):
            if owner not in direct and owner not in loaded:
                problems.append(f"`{library}` uses `{owner}` without linking it "
                                f"({sorted(where)[0]})")
        for linked, is_public in sorted(direct.items()):
            if is_public and linked not in used_by_headers and linked in checked:
                problems.append(f"`{library}` links `{linked}` publicly, but none of its "
                                "headers includes one of that library's")

    for problem in problems:
        print(problem)
    print(f"{len(checked)} libraries and programs checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
