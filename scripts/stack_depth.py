#!/usr/bin/env python3
"""How deep each export's stack goes: reads the call graphs GCC writes with -fcallgraph-info=su
(one .ci file per object) and prints, for every ZNAPIWLAN_ export, the largest sum of frames
along a chain of calls from it, and that chain. A function whose frame GCC does not know (the
C run-time, and the platform seam when its sources are not among the objects) counts 0 and is
named; a call through a pointer is named too.

usage: stack_depth.py FILE.ci ...
"""
import re
import sys

node_re = re.compile(r'node: \{ title: "([^"]+)" label: "([^"]*)"')
edge_re = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')

frames, names, calls = {}, {}, {}
for path in sys.argv[1:]:
    for line in open(path, encoding="utf-8"):
        m = node_re.search(line)
        if m:
            title, label = m.groups()
            names[title] = label.split("\\n")[0]
            size = re.search(r"\\n(\d+) bytes \((static|dynamic[^)]*)\)", label)
            if size:
                frames[title] = int(size.group(1))
            continue
        m = edge_re.search(line)
        if m:
            calls.setdefault(m.group(1), set()).add(m.group(2))

depth, chain = {}, {}


def deepest(title, on_path):
    if title in depth:
        return depth[title]
    if title in on_path:
        raise SystemExit(f"recursion through {names.get(title, title)}")
    on_path.add(title)
    best, best_chain = 0, []
    for callee in calls.get(title, ()):
        d = deepest(callee, on_path)
        if d > best or not best_chain:
            best, best_chain = d, chain[callee]
    on_path.discard(title)
    depth[title] = frames.get(title, 0) + best
    chain[title] = [title] + best_chain
    return depth[title]


exports = sorted(t for t in names if t.startswith("ZNAPIWLAN_") and t in frames)
for export in sorted(exports, key=lambda t: -deepest(t, set())):
    steps = " > ".join(f"{names[t].split('(')[0].split(' ')[-1]} {frames[t]}" if t in frames else
                       f"{names.get(t, t).split('(')[0].split(' ')[-1]} ?" for t in chain[export])
    print(f"{depth[export]:6d} bytes  {export}: {steps}")
