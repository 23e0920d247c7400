#!/usr/bin/env bash
# Counts the instructions of the whole program on a pseudo-terminal with
# valgrind's callgrind: the typical puzzle (523 3 7 2 9 4 75), its first 100
# reports paged with Space, then ESC, at each terminal size below. What the
# screen costs per report shows against the run without a terminal
# (bench/instructions.sh). Then the heap allocations of 10 and of 100
# reports with memcheck, which must be the same: none per report.
#
#   bench/screen_instructions.sh [path/to/velundra]   (default: the release build)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/src/velundra}
[ -x "$bin" ] || { echo "no program at $bin: build it first" >&2; exit 2; }

# columns x rows | most instructions allowed beyond what a start costs
cases=("80|25|2000000" "40|25|2200000")

# Runs the program under a valgrind tool on a pseudo-terminal of that size,
# pages `reports` reports, ESC, and prints the count the pattern finds.
on_pty() {  # binary columns rows reports tool pattern
  python3 - "$@" <<'PY'
import fcntl, os, pty, re, select, struct, sys, termios, time
binary, columns, rows, reports, tool = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
pattern = sys.argv[6].encode()
pid, fd = pty.fork()
if pid == 0:
    os.environ["TERM"] = "xterm"
    extra = ["--callgrind-out-file=/dev/null"] if tool == "callgrind" else []
    os.execvp("valgrind", ["valgrind", "--tool=" + tool, *extra,
                           binary, "-q", "523", "3", "7", "2", "9", "4", "75"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
out = b""
def read_some(timeout):
    global out
    r, _, _ = select.select([fd], [], [], timeout)
    if not r:
        return False
    try:
        data = os.read(fd, 65536)
    except OSError:
        raise EOFError
    if not data:
        raise EOFError
    out += data
    return True
try:
    deadline = time.time() + 120
    while out.count(b"komb.:") < 1 and time.time() < deadline:
        read_some(1)
    for k in range(reports - 1):  # each report waits for its key
        os.write(fd, b" ")
        while out.count(b"komb.:") < k + 2 and time.time() < deadline:
            read_some(1)
    os.write(fd, b"\x1b")
    while read_some(5):
        pass
except EOFError:
    pass
_, status = os.waitpid(pid, 0)
m = re.findall(pattern, out)
print(m[-1].decode().replace(",", "") if m else "none")
PY
}

instructions() {  # columns rows
  on_pty "$bin" "$1" "$2" 100 callgrind 'Collected : ([0-9]+)'
}

# What every start costs, the dynamic loader's binding of the C++ runtime
# above all, is the same at any size: the limits are for what comes after.
start=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bin" --version 2>&1 >/dev/null |
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
met=0
printf '| terminal | reports | instructions | beyond a start (%s) | target | met |\n' "$start"
printf '| --- | --- | ---: | ---: | ---: | --- |\n'
for c in "${cases[@]}"; do
  IFS='|' read -r columns rows limit <<<"$c"
  n=$(instructions "$columns" "$rows")
  ok=yes
  [[ "$n" =~ ^[0-9]+$ ]] && [ $((n - start)) -le "$limit" ] || { ok=NO; met=1; }
  printf '| %sx%s | 100, then ESC | %s | %s | ≤ %s | %s |\n' "$columns" "$rows" "$n" \
    "$((n - start))" "$limit" "$ok"
done

few=$(on_pty "$bin" 40 25 10 memcheck 'total heap usage: ([0-9,]+) allocs')
many=$(on_pty "$bin" 40 25 100 memcheck 'total heap usage: ([0-9,]+) allocs')
ok=yes
[ "$few" = "$many" ] && [[ "$few" =~ ^[0-9]+$ ]] || { ok=NO; met=1; }
printf '| heap allocations, 40x25 | 10 against 100 reports | %s and %s | the same | %s |\n' \
  "$few" "$many" "$ok"
exit $met
