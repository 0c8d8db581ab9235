#!/usr/bin/env python3
"""Checks the includes between the folders of the code.

A folder is a directory under heliaris/, platform/ or app/ that holds sources; it includes
another when one of its files includes a header of the other by its path from the repository
root ("heliaris/balance/run_context.h"). Two checks:
 - no folder includes another one in a circle;
 - a library's folder includes only what the library declares in CMake (heliaris_library's
   PUBLIC and PRIVATE dependencies), its headers only what the PUBLIC ones publish.
Prints every finding and exits 1 if there is one.
   scripts/check-layout.py [REPOSITORY]
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
include = re.compile(r'^\s*#\s*include\s+"((?:heliaris|platform|app)/[^"]+)"')
edges = {}
includes = {}  # (folder, file name) -> folders its includes name
for top in ("heliaris", "platform", "app"):
    for folder, _, files in os.walk(os.path.join(root, top)):
        here = os.path.relpath(folder, root)
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = include.match(line)
                    if m:
                        target = os.path.dirname(m.group(1))
                        if target != here:
                            edges.setdefault(here, set()).add(target)
                            includes.setdefault((here, name), set()).add(target)

# Strongly connected components (Tarjan): a component of more than one folder is a circle.
index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]
def visit(v):
    index[v] = low[v] = counter[0]
    counter[0] += 1
    stack.append(v)
    on.add(v)
    for w in sorted(edges.get(v, ())):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on.discard(w)
            component.append(w)
            if w == v:
                break
        if len(component) > 1:
            found.append(sorted(component))

sys.setrecursionlimit(10000)
for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
    if v not in index:
        visit(v)
for component in found:
    print("Folders that include each other: " + ", ".join(component))
    for v in component:
        inside = sorted(w for w in edges.get(v, ()) if w in component)
        print("  %s includes %s" % (v, ", ".join(inside)))
# Every folder that is a library includes only what its libraries declare in CMake: its own
# folder and what its dependencies publish (heliaris_library's PUBLIC and PRIVATE lists); its
# headers only what the PUBLIC list publishes, since whoever includes them needs that too.
# host::<part> stands for a part of the host library and publishes that part's headers.
def cmake_files():
    for top in ("heliaris", "platform", "app"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name == "CMakeLists.txt" or name.endswith(".cmake"):
                    yield os.path.relpath(folder, root), os.path.join(folder, name)

call = re.compile(r"heliaris_library\((\w+)([^)]*)\)", re.S)
libraries = {}  # target -> (folder, public deps, private deps)
api_public, api_parts = [], []
for folder, path in cmake_files():
    with open(path, encoding="utf-8", errors="replace") as f:
        content = f.read()
    for name, body in call.findall(content):
        lists, current = {"SOURCES": [], "PUBLIC": [], "PRIVATE": []}, None
        for word in body.split():
            if word in lists:
                current = word
            elif current:
                lists[current].append(word)
        libraries[name] = (folder, lists["PUBLIC"], lists["PRIVATE"])
    m = re.search(r"target_link_libraries\(cad_api\s+PUBLIC(.*?)PRIVATE", content, re.S)
    if m:
        api_public = [w[len("heliaris_headers_"):] for w in m.group(1).split()]
    m = re.search(r"set\(HOST_PARTS(.*?)\)", content, re.S)
    if m:
        api_parts = m.group(1).split()
if "cad_api" not in libraries:
    # The host library: a shared library that holds its parts whole and publishes some of them.
    libraries["cad_api"] = ("platform/cad/api", api_public, api_parts)

def target_of(dep):
    for prefix in ("host::", "host_", "heliaris_headers_"):
        if dep.startswith(prefix):
            return dep[len(prefix):], dep.startswith(("host::", "host_"))
    return dep, False

published_cache = {}
def published(target):
    """The folders a target's users see: its own and, transitively, its PUBLIC dependencies'."""
    if target in published_cache:
        return published_cache[target]
    published_cache[target] = set()
    folders = set()
    if target in libraries:
        folder, public, _ = libraries[target]
        folders.add(folder)
        for dep in public:
            folders |= seen_through(dep)
    published_cache[target] = folders
    return folders

def seen_through(dep):
    target, with_api = target_of(dep)
    folders = published(target)
    return folders | published("cad_api") if with_api else folders

visible = {}  # folder -> (for sources, for headers)
for name, (folder, public, private) in libraries.items():
    for_headers = {folder}
    for dep in public:
        for_headers |= seen_through(dep)
    for_sources = set(for_headers)
    for dep in private:
        for_sources |= seen_through(dep)
    old = visible.get(folder, (set(), set()))
    visible[folder] = (old[0] | for_sources, old[1] | for_headers)

undeclared = []
for (here, name), targets in sorted(includes.items()):
    if here not in visible:
        continue
    allowed = visible[here][1 if name.endswith(".h") else 0]
    # A library's folder holds the folders below it that have no library of their own.
    def declared(t):
        return any(t == a or (t.startswith(a + "/") and t not in visible) for a in allowed)
    for target in sorted(targets):
        if not declared(target):
            undeclared.append("%s/%s includes %s, which its library does not declare%s" % (
                here, name, target, " PUBLIC" if name.endswith(".h") else ""))
for line in undeclared:
    print(line)
sys.exit(1 if found or undeclared else 0)
