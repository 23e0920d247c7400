#!/usr/bin/python3
"""scripts/check-asyncify.py on small programs made here (binaryen's wasm-as),
each shaped as the page's linked program is: names only in a symbol map, one
waiting import, Asyncify's state global set first by asyncify_stop_unwind and
read by every instrumented function.

  tests/web/asyncify_check_test.py [unittest options]
"""

import os
import subprocess
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                     "check-asyncify.py")
KINDS = {"i": "(param i32) (result i32)", "v": "(param i32)"}


def program(functions, table):
    """The text of a program: functions is a list of (name, kind, instrumented,
    calls), a call either a function's name or ("pointer", kind); table lists
    the functions that pointers may call."""
    lines = ["(module", " (type $i (func %s))" % KINDS["i"], " (type $v (func %s))" % KINDS["v"],
             ' (import "a" "b" (func $wait (param i32) (result i32)))',
             " (global $state (mut i32) (i32.const 0))",
             " (table %d %d funcref)" % (len(table) + 1, len(table) + 1),
             " (elem (i32.const 1) %s)" % " ".join("$" + f for f in table),
             " (func $asyncify_stop_unwind (global.set $state (i32.const 0)))"]
    kinds = dict((name, kind) for name, kind, _, _ in functions)
    kinds["wait"] = "i"
    for name, kind, instrumented, calls in functions:
        body = ["(drop (global.get $state))"] if instrumented else []
        for call in calls:
            if isinstance(call, tuple):
                target = "(call_indirect (type $%s) (local.get 0) (i32.const 1))" % call[1]
                body.append("(drop %s)" % target if call[1] == "i" else target)
            else:
                target = "(call $%s (local.get 0))" % call
                body.append("(drop %s)" % target if kinds[call] == "i" else target)
        if kind == "i":
            body.append("(i32.const 0)")
        lines.append(" (func $%s %s %s)" % (name, KINDS[kind], " ".join(body)))
        lines.append(' (export "%s" (func $%s))' % (name, name))
    lines.append(")")
    # The symbol map numbers the import first, then the functions as defined.
    names = ["wait", "asyncify_stop_unwind"] + [name for name, _, _, _ in functions]
    return "\n".join(lines) + "\n", "".join("%d:%s\n" % (k, n) for k, n in enumerate(names))


def check(functions, table=(), remove=()):
    """The check's status and its findings, one a line, without the prefix."""
    with tempfile.TemporaryDirectory() as folder:
        text, symbols = program(functions, table or [functions[0][0]])
        paths = {name: os.path.join(folder, name) for name in ["p.wat", "p.wasm", "s", "r"]}
        for name, content in [("p.wat", text), ("s", symbols), ("r", "\n".join(remove) + "\n")]:
            with open(paths[name], "w", encoding="utf-8") as f:
                f.write(content)
        subprocess.run(["wasm-as", paths["p.wat"], "-o", paths["p.wasm"]], check=True)
        run = subprocess.run(["/usr/bin/python3", CHECK, paths["p.wasm"], paths["s"], paths["r"],
                              "wait"], capture_output=True, text=True)
    found = [line[len("check-asyncify: "):] for line in run.stderr.splitlines()
             if line.startswith("check-asyncify: ") and not line.startswith("check-asyncify: (")]
    return run.returncode, found


# The key wait (waiter), reached by the console directly and by the entry
# through a pointer of the waiter's signature.
WAITER = ("waiter", "i", True, ["wait"])


class CheckAsyncifyTest(unittest.TestCase):
    def test_findings(self):
        cases = [
            ("every function on the way instrumented",
             [WAITER, ("console", "i", True, ["waiter"]), ("entry", "v", True, [("pointer", "i")])],
             [], []),
            ("a direct caller left out",
             [WAITER, ("console", "i", False, ["waiter"])], [],
             ["Asyncify leaves out console, which can wait: console -> waiter -> wait"]),
            ("a caller left out two calls away",
             [WAITER, ("console", "i", True, ["waiter"]), ("entry", "v", False, ["console"])], [],
             ["Asyncify leaves out entry, which can wait: entry -> console -> waiter -> wait"]),
            ("a call through a pointer of the waiter's signature left out",
             [WAITER, ("entry", "v", False, [("pointer", "i")])], [],
             ["Asyncify leaves out entry, which can wait: entry ~> waiter -> wait"]),
            ("the same call from a function of the list",
             [WAITER, ("entry", "v", False, [("pointer", "i")])], ["ent*"], []),
            ("a pointer of another signature",
             [WAITER, ("entry", "v", False, [("pointer", "v")])], [], []),
            ("a function of the list that calls the waiter directly",
             [WAITER, ("console", "i", False, ["waiter"])], ["console"],
             ["Asyncify leaves out console, which can wait: console -> waiter -> wait"]),
            ("a name of the list that is gone",
             [WAITER], ["velundra::write_on_row*"],
             ["'velundra::write_on_row*' of the remove-list matches no function"]),
            ("the instrumented waiter itself left out",
             [("waiter", "i", False, ["wait"])], [],
             ["Asyncify leaves out waiter, which can wait: waiter -> wait"]),
        ]
        for name, functions, remove, expected in cases:
            with self.subTest(name):
                status, found = check(functions, remove=remove)
                self.assertEqual(found, expected)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
