#!/usr/bin/python3
"""Fails, naming each, when a function of the linked page program can stand
on the stack while an import waits and Asyncify left it as it was; fails too
when a name of the list matches no function.

  scripts/check-asyncify.py PROGRAM.wasm SYMBOLS REMOVE_LIST WAITING_IMPORT...

PROGRAM.wasm is the page's program as linked, SYMBOLS the map of its
function names that emcc --emit-symbol-map writes beside it, REMOVE_LIST
Asyncify's remove-list: the functions whose indirect calls never reach a
wait, one name a line, '*' any text. The calls are read from the program
itself, disassembled by binaryen's wasm-dis (Emscripten runs binaryen): a
direct call reaches its callee; an indirect call, save from a function of
the list, may reach any function of the table with the call's signature. A
function that Asyncify instrumented reads Asyncify's state; no other does.
"""

import collections
import os
import re
import shutil
import subprocess
import sys

TOKEN = re.compile(r'\(|\)|"(?:[^"\\]|\\.)*"|[^\s()"]+')


def parse(text):
    """The module's text as nested lists of atoms."""
    stack = [[]]
    for m in TOKEN.finditer(text):
        token = m.group(0)
        if token == "(":
            stack.append([])
        elif token == ")":
            node = stack.pop()
            stack[-1].append(node)
        else:
            stack[-1].append(token)
    return stack[0][0]


def walk(node):
    yield node
    for child in node[1:]:
        if isinstance(child, list):
            yield from walk(child)


def signature(nodes):
    """The (params, results) of a function's header or a type."""
    params, results = [], []
    for child in nodes:
        if isinstance(child, list) and child[0] in ("param", "result"):
            kinds = [a for a in child[1:] if not a.startswith("$")]
            (params if child[0] == "param" else results).extend(kinds)
    return tuple(params), tuple(results)


def unescape(name):
    """The symbol map keeps the name section's escapes (\\28 for "(")."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


class Program:
    def __init__(self, text, symbols, export_names=None):
        types, self.bodies, signatures, imports, table = {}, {}, {}, [], []
        exports = {}
        for node in parse(text)[1:]:
            if not isinstance(node, list):
                continue
            if node[0] == "type":
                types[node[1]] = signature(node[2][1:])
            elif node[0] == "import" and node[3][0] == "func":
                imports.append(node[3][1])
                signatures[node[3][1]] = signature(node[3][2:])
            elif node[0] == "func":
                self.bodies[node[1]] = node
                signatures[node[1]] = signature(node[2:])
            elif node[0] == "export" and isinstance(node[2], list) and node[2][0] == "func":
                exports[node[1].strip('"')] = node[2][1]
            elif node[0] == "elem":
                # The functions after the offset, whatever names the segment.
                offset = next(k for k, c in enumerate(node) if isinstance(c, list))
                table += [a for a in node[offset + 1:] if isinstance(a, str) and a[0] == "$"]
        # wasm-dis numbers the imports and the program's own functions apart
        # ($fimport$N, $N); the symbol map numbers them together, imports first.
        self.names = {}
        for f in signatures:
            if f.startswith("$fimport$"):
                index = int(f[len("$fimport$"):])
            elif f[1:].isdigit():
                index = len(imports) + int(f[1:])
            else:
                index = None
            self.names[f] = unescape(symbols.get(index, f[1:]))
        self.by_name = {n: f for f, n in self.names.items()}
        # Functions the program exports under their own names, or under the
        # short names a newer Emscripten gives them (export_names: the
        # JavaScript's name for each short one).
        for export, f in exports.items():
            name = (export_names or {}).get(export, export)
            self.by_name.setdefault(name, f)
        by_signature = collections.defaultdict(set)
        for f in table:
            by_signature[signatures[f]].add(f)
        if not table and any(n[0] == "call_indirect" for b in self.bodies.values()
                             for n in walk(b)):
            raise SystemExit("check-asyncify: indirect calls, and no table read")
        self.direct = collections.defaultdict(set)
        self.indirect = collections.defaultdict(set)
        for f, body in self.bodies.items():
            for n in walk(body):
                if n[0] == "call":
                    self.direct[f].add(n[1])
                elif n[0] == "call_indirect":
                    kind = next(c for c in n if isinstance(c, list) and c[0] == "type")[1]
                    self.indirect[f] |= by_signature[types[kind]]

    def matching(self, pattern):
        """The functions a pattern of Asyncify's lists names ('*' any text)."""
        wanted = re.compile(".*".join(re.escape(part) for part in pattern.split("*")))
        return {f for f, n in self.names.items() if wanted.fullmatch(n)}

    def waiting(self, waits, removed):
        """Every function from which calls can reach a waiting import, each with
        the callee that leads there and whether by an indirect call; the paths
        take as few indirect calls as they can."""
        callers = collections.defaultdict(dict)  # callee -> caller -> indirect
        for f in self.bodies:
            if f not in removed:
                for callee in self.indirect[f]:
                    callers[callee][f] = True
            for callee in self.direct[f]:
                callers[callee][f] = False
        for w in waits:
            if w not in self.by_name:
                raise SystemExit("check-asyncify: the program has no function %s" % w)
        leads = {self.by_name[w]: None for w in waits}
        todo = collections.deque(leads)
        settled = set()
        while todo:
            callee = todo.popleft()
            if callee in settled:
                continue
            settled.add(callee)
            for caller, indirect in sorted(callers[callee].items()):
                if caller not in settled and (caller not in leads or
                                              (leads[caller][1] and not indirect)):
                    leads[caller] = (callee, indirect)
                    if indirect:
                        todo.append(caller)
                    else:
                        todo.appendleft(caller)
        return leads

    def instrumented(self):
        """The functions that read Asyncify's state, the global that
        asyncify_stop_unwind sets first."""
        stop = self.bodies[self.by_name["asyncify_stop_unwind"]]
        state = next(n[1] for n in walk(stop) if n[0] == "global.set")
        return {f for f, body in self.bodies.items()
                if any(n[0] == "global.get" and n[1] == state for n in walk(body))}


def read_symbols(path):
    symbols = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            symbols[int(index)] = name
    return symbols


def read_export_names(script):
    """The names the program's JavaScript gives its short exports, from
    lines such as _asyncify_stop_unwind=()=>(...=wasmExports["B"])()."""
    names = {}
    if os.path.exists(script):
        with open(script, encoding="utf-8") as f:
            for m in re.finditer(r'\b_(\w+)\s*=\s*(?:[^;]*?=\s*)?wasmExports\["(\w+)"\]', f.read()):
                names.setdefault(m.group(2), m.group(1))
    return names


def read_list(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def wasm_dis():
    """Binaryen's disassembler, beside the wasm-opt that Emscripten runs."""
    found = shutil.which("wasm-dis")
    if not found and shutil.which("wasm-opt"):
        found = os.path.join(os.path.dirname(shutil.which("wasm-opt")), "wasm-dis")
    if not found or not os.path.exists(found):
        raise SystemExit("check-asyncify: no wasm-dis (Debian package binaryen)")
    return found


def faults(program, waits, patterns):
    """The check's findings, one line each."""
    found = []
    removed = set()
    for pattern in patterns:
        matched = program.matching(pattern)
        if not matched:
            found.append("'%s' of the remove-list matches no function" % pattern)
        removed |= matched
    leads = program.waiting(waits, removed)
    done = program.instrumented()
    for f in sorted((f for f in leads if leads[f] is not None and f not in done),
                    key=program.names.get):
        path = program.names[f]
        step = leads[f]
        while step is not None:
            callee, indirect = step
            path += (" ~> " if indirect else " -> ") + program.names[callee]
            step = leads[callee]
        found.append("Asyncify leaves out %s, which can wait: %s" % (program.names[f], path))
    return found


def main():
    if len(sys.argv) < 5:
        raise SystemExit(__doc__)
    wasm, symbols, remove_list, waits = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    text = subprocess.run([wasm_dis(), "--all-features", wasm], check=True,
                          capture_output=True, text=True).stdout
    script = symbols[:-len(".symbols")] if symbols.endswith(".symbols") else ""
    program = Program(text, read_symbols(symbols), read_export_names(script))
    found = faults(program, waits, read_list(remove_list))
    for line in found:
        print("check-asyncify: " + line, file=sys.stderr)
    if found:
        print("check-asyncify: (-> calls, ~> may call through a pointer); see the Asyncify "
              "remove-list in cmake/WebPage.cmake", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
