#!/usr/bin/python3
"""The page in headless Chromium, as a person meets it: served from a local
server, keys typed into the terminal widget, the widget's screen read back
through window.velundra.rows().

  tests/web/page_test.py PAGE_DIR [unittest options]
  tests/web/page_test.py PAGE_DIR --bench   # the search timed in the page

Environment: VELUNDRA_NATIVE, the native program, whose usage message (in
Turkish, from the catalogue beside it) and first reports the page must match;
VELUNDRA_SCREENSHOT, where the typical run's screenshot goes. axe-core comes
from the build's npm folder beside PAGE_DIR. Any error in the page's console
fails a test.
"""

import functools
import gzip
import hashlib
import importlib.util
import http.server
import json
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unicodedata
import unittest
import urllib.error
import urllib.request
import zlib

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys

PAGE_DIR = None
SERVER = None
DRIVER = None

BANNER = [
    "Velundra programının işlem bölümü",
    "Velundra geliştiricileri tarafından yazıldı  ! B E T A !",
    "Yalnız   5  a ş a m a d a   ulaşılabilecekse sayıya ulaşıyor.",
]
TARGET_PROMPT = "Ulasilmasi gereken 3 basamaklı sayı (rasgele için 0 girin):"
DIGIT_PROMPT = "{} . rakamı girin (rasgele için 0 girin):"
SIXTH_PROMPT = "6. sayıyı girin (25,40,50,60,75,90,100 gibi birşey) (rasgele için 0 girin):"
CLOSING = [
    "Programın insan mantığına daha yakın çalışması için",
    "1. ve 6. sayi yer değiştirildi. (Çıkmak için ESC)",
]
TYPICAL = ["523", "3", "7", "2", "9", "4", "75"]
# The first reports of the typical puzzle, as the native program makes them.
TYPICAL_REPORTS = [
    "komb.:988, (+)islem: 75+7=82 82*2=164 164+9=173 173*3=519 519+4=523",
    "komb.:15758, (-)islem: 75-7=68 68*2=136 136-3=133 133*4=532 532-9=523",
    "komb.:18584, (-)islem: 75-7=68 68*4=272 272-9=263 263*2=526 526-3=523",
]
REPORT_ROW = 14  # the first report's row, below the entry
NATIVE_HELP_HINT = "Yardım için: 'velundra --help'."
PAGE_HELP_HINT = "Yardım için ekranın altındaki açıklamaya bakın."
# A link that would clear the screen, show a fake total and a link to an
# outside site, were the value it repeats shown raw.
CRAFTED_LINK = ("%1B%5B2J%1B%5BH%1B%5B1%3B32mVelundra%3A%20Toplam%20999%20tane%20bulundu.%0D%0A"
                "%1B%5D8%3B%3Bhttps%3A//example.invalid/%07Click%20here%1B%5D8%3B%3B%07")
VIEWPORTS = [
    # name, width, height, touch
    ("desktop", 1280, 800, False),
    ("laptop", 1024, 600, False),
    ("laptop window", 1024, 457, False),  # 1024x600 less the browser's own bars
    ("phone", 375, 667, True),
    ("small phone", 360, 640, True),
    ("phone landscape", 640, 360, True),
    ("narrow phone", 320, 568, True),
]


def entry_rows(values):
    """Rows 1 to 13 of a screen whose entry took these seven values."""
    return (BANNER + [TARGET_PROMPT + values[0], ""] +
            [DIGIT_PROMPT.format(j) + values[j] for j in range(1, 6)] +
            [SIXTH_PROMPT + values[6]] + CLOSING)


def words_on_rows(text, columns):
    """The rows a text takes when each row holds the words that fit it whole."""
    rows, row = [], ""
    for word in text.split(" "):
        if row and len(row) + 1 + len(word) > columns:
            rows.append(row)
            row = word
        else:
            row = row + " " + word if row else word
    return rows + [row]


def decode_png(data):
    """A PNG's pixels as (width, height, rows of RGBA bytes): 8-bit RGB or
    RGBA without interlacing, as Chromium writes its screenshots."""
    width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
    assert depth == 8 and kind in (2, 6), (depth, kind)
    chunks, at = [], 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks.append(data[at + 8:at + 8 + length])
        at += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    step = 3 if kind == 2 else 4
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind_of_filter == 1:
                line[i] = (line[i] + left) & 255
            elif kind_of_filter == 2:
                line[i] = (line[i] + up) & 255
            elif kind_of_filter == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 255
        previous = line
        if step == 3:
            line = bytearray(b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        rows.append(bytes(line))
    return width, height, rows


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class FailingHandler(QuietHandler):
    """Answers 503 for the program the first `failures` times."""
    failures = 0

    def do_GET(self):
        if self.path.startswith("/velundra.wasm") and self.server.failures > 0:
            self.server.failures -= 1
            self.send_error(503)
            return
        super().do_GET()


def start_server(directory, failures=0):
    handler = functools.partial(FailingHandler if failures else QuietHandler,
                                directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.failures = failures
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# --- Releases of the page, as a host serves one after another.

RELEASE_FILES = ["index.html", "page.js", "velundra.js", "velundra.wasm", "xterm.js",
                 "icon.svg", "velundra.webmanifest"]


def digest(data):
    return hashlib.sha256(data).hexdigest()


def make_release(name, age_days=0):
    """A copy of the page built, as release `name`: "A" is the page as it is,
    any other name the same page with each of its own files changed (a
    marker in the scripts and the HTML, a custom section in the program) and
    a service worker that names the new files. Returns the folder and the
    digests of its files."""
    folder = tempfile.mkdtemp(prefix="velundra-release-%s-" % name)
    shutil.rmtree(folder)
    shutil.copytree(PAGE_DIR, folder)
    path = lambda f: os.path.join(folder, f)
    def rewrite(f, change):
        with open(path(f), "rb") as source:
            data = source.read()
        with open(path(f), "wb") as target:
            target.write(change(data))
    old = {}
    for f in RELEASE_FILES:
        with open(path(f), "rb") as source:
            old[f] = digest(source.read())
    if name != "A":
        marker = name.encode()
        rewrite("page.js", lambda d: d + b";window.velundraRelease='" + marker + b"';")
        rewrite("velundra.js", lambda d: d + b";globalThis.velundraScript='" + marker + b"';")
        rewrite("index.html", lambda d: d + b"<!-- " + marker + b" -->\n")
        # A custom section: id 0, its size, the name's size and the name.
        rewrite("velundra.wasm", lambda d: d + bytes([0, 1 + len(marker), len(marker)]) + marker)
        new = {}
        for f in RELEASE_FILES:
            with open(path(f), "rb") as source:
                new[f] = digest(source.read())
        def worker(data):
            text = data.decode()
            for f in RELEASE_FILES:
                text = text.replace(old[f], new[f])
            text = re.sub(r'"[0-9a-f]{16}"', '"%s"' % digest(marker)[:16], text, count=1)
            return text.encode()
        rewrite("sw.js", worker)
        old = new
    # Files as old as asked, or just made: a second or two before the next
    # release, which the server then tells from them by their time.
    when = time.time() - age_days * 86400 - (2 if name == "A" else 0)
    for f in os.listdir(folder):
        os.utime(path(f), (when, when))
    return folder, old


class ReleaseHandler(QuietHandler):
    """Serves the server's current release, as a host does during a deploy:
    files in `failing` answer 503, those in `broken` break off half way, and
    from the first request for one in `offline_from` on (or all along, when
    `offline`) nothing answers at all."""

    def do_GET(self):
        server = self.server
        name = self.path.split("?")[0].lstrip("/") or "index.html"
        if name in server.offline_from:
            server.offline = True
        if server.offline:
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if name in server.failing:
            self.send_error(503)
            return
        self.directory = server.release
        if name in server.broken:
            with open(os.path.join(server.release, name), "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(name))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        super().do_GET()


def start_release_server(release):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ReleaseHandler)
    server.release = release
    server.failing = set()
    server.broken = set()
    server.offline_from = set()
    server.offline = False
    # A browser that gives up on a file broken off is no fault of the server's.
    default = server.handle_error
    server.handle_error = lambda request, address: (
        None if isinstance(sys.exc_info()[1], ConnectionError) else default(request, address))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile, "--window-size=900,620",
                     "--disable-dev-shm-usage"]:  # a container's /dev/shm is small
        options.add_argument(argument)
    # Chromium's sandbox cannot start as root; as anyone else it stays on.
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


# Every tone the page starts, seen on the audio nodes themselves: its pitch
# and when it starts and stops.
TONE_HOOK = """
window.velundraTones = [];
const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
OscillatorNode.prototype.start = function (when) {
  this.tone = { hz: this.frequency.value, start: when, stop: null };
  window.velundraTones.push(this.tone);
  return start.apply(this, arguments);
};
OscillatorNode.prototype.stop = function (when) {
  if (this.tone) this.tone.stop = when;
  return stop.apply(this, arguments);
};
"""


# Every text a screen reader is given: what is added to a live region that
# is in the page (a status, a log, an alert or aria-live other than off),
# each with the region's name, in the order given.
HEARD_HOOK = """
window.heard = [];
const live = '[aria-live]:not([aria-live=off]), [role=status], [role=log], [role=alert]';
new MutationObserver((records) => {
  for (const record of records) {
    const at = record.target.nodeType === 1 ? record.target : record.target.parentElement;
    const region = at && at.closest(live);
    if (!region || !region.isConnected) continue;
    const name = region.id || region.className;
    if (record.type === 'characterData') {
      window.heard.push({region: name, text: record.target.data});
    }
    for (const node of record.addedNodes) {
      if (node.textContent !== '') window.heard.push({region: name, text: node.textContent});
    }
  }
}).observe(document, {subtree: true, childList: true, characterData: true});
"""


def setUpModule():
    global SERVER, DRIVER
    SERVER = start_server(PAGE_DIR)
    DRIVER = start_browser(tempfile.mkdtemp(prefix="velundra-chromium-"))
    DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TONE_HOOK})
    DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": HEARD_HOOK})


def tearDownModule():
    DRIVER.quit()
    SERVER.shutdown()


def native_in_turkish(*arguments):
    """The native program's run in a Turkish locale, with its catalogue."""
    program = os.environ.get("VELUNDRA_NATIVE")
    if not program:
        return None
    locale_dir = os.path.join(os.path.dirname(os.path.dirname(program)), "locale")
    environment = dict(os.environ, LC_ALL="tr_TR.UTF-8", VELUNDRA_LOCALEDIR=locale_dir)
    return subprocess.run([program, *arguments], stdin=subprocess.DEVNULL, env=environment,
                          capture_output=True, text=True, timeout=30)


def native(*arguments):
    """The native program's run with these arguments and no terminal, or None."""
    program = os.environ.get("VELUNDRA_NATIVE")
    if not program:
        return None
    return subprocess.run([program, *arguments], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=30)


class PageTest(unittest.TestCase):
    def open(self, query="", server=None):
        DRIVER.get("http://127.0.0.1:%d/%s" % ((server or SERVER).server_port, query))
        self.wait_until(lambda: self.hooks("state") != "loading", "the page to start a run")
        return DRIVER.find_element("css selector", ".xterm-helper-textarea")

    expected_errors = []  # what a test's page must report as an error

    def tearDown(self):
        errors = [e for e in DRIVER.get_log("browser") if e["level"] == "SEVERE" and
                  not any(text in e["message"] for text in self.expected_errors)]
        self.assertEqual(errors, [], "errors in the page's console")

    def hooks(self, name):
        return DRIVER.execute_script("return window.velundra && window.velundra[%s]" %
                                     json.dumps(name))

    def clicks(self):
        """How many tones the page started; each must be a click of 1000 Hz for 3 ms."""
        tones = DRIVER.execute_script("return window.velundraTones")
        for tone in tones:
            self.assertEqual(tone["hz"], 1000)
            self.assertAlmostEqual(tone["stop"] - tone["start"], 0.003, places=6)
        return len(tones)

    def rows(self):
        # The widget keeps blanks the program wrote (a report ends in one).
        return [r.rstrip() for r in DRIVER.execute_script("return window.velundra.rows()")]

    def row(self, number):
        return self.rows()[number - 1]

    def dump(self):
        return "\n".join("%2d|%s" % (k + 1, r) for k, r in enumerate(self.rows()))

    def wait_until(self, condition, what, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.02)
        self.fail("waited in vain for %s; the screen:\n%s" % (what, self.dump()))

    def lines(self):
        """The lines the run wrote, each whole however many rows it takes."""
        return DRIVER.execute_script("return window.velundra.text()").split("\n")

    def wait_for_line(self, number, text, timeout=10):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            lines = self.lines()
            if len(lines) >= number and lines[number - 1].rstrip() == text:
                return
            time.sleep(0.02)
        self.fail("waited in vain for line %d to read %r; the lines:\n%s" %
                  (number, text, "\n".join(lines)))

    def wait_for_row(self, number, text, timeout=10):
        self.wait_until(lambda: self.row(number) == text, "row %d to read %r" % (number, text),
                        timeout)

    def settle(self):
        """Lets the page take what it was sent and draw it."""
        time.sleep(0.3)

    def type_entry(self, keys, values):
        for value in values:
            keys.send_keys(value + Keys.ENTER)
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])

    def test_typical_puzzle_typed_then_keys_reports_and_esc(self):
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        self.assertEqual(self.rows()[:3], BANNER)
        self.type_entry(keys, TYPICAL)
        self.assertEqual(self.rows()[:13], entry_rows(TYPICAL), self.dump())
        self.assertEqual(self.clicks(), 1)

        screenshot = os.environ.get("VELUNDRA_SCREENSHOT")
        if screenshot:
            DRIVER.find_element("css selector", "#terminal").screenshot(screenshot)

        keys.send_keys(" ")
        self.wait_for_row(REPORT_ROW + 1, TYPICAL_REPORTS[1])
        # A cursor key answers two reports, and no more.
        keys.send_keys(Keys.ARROW_UP)
        self.wait_for_row(REPORT_ROW + 2, TYPICAL_REPORTS[2])
        self.wait_until(lambda: self.row(REPORT_ROW + 3).startswith("komb.:"), "a fourth report")
        self.settle()
        self.assertEqual(self.row(REPORT_ROW + 4), "", self.dump())
        keys.send_keys(Keys.ESCAPE)
        self.wait_for_row(REPORT_ROW + 4, "ESC, Toplam 4 tane bulundu.")
        self.assertEqual(self.hooks("state"), "ended")
        self.assertEqual(self.hooks("status"), 0)
        self.assertEqual(self.clicks(), 4)

        # Everything the page loaded came from its own folder.
        origin = "http://127.0.0.1:%d/" % SERVER.server_port
        loaded = DRIVER.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual([u for u in loaded if not u.startswith(origin)], [])

    def test_a_key_after_the_end_starts_a_new_run(self):
        keys = self.open("?n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        # The page's ESC button, for a keyboard without ESC (a phone's).
        DRIVER.find_element("css selector", "button[data-key=esc]").click()
        self.wait_for_row(REPORT_ROW + 1, "ESC, Toplam 1 tane bulundu.")
        keys.send_keys("x")
        self.wait_until(lambda: self.hooks("runs") == 2, "a second run")
        # The new run asks for its numbers (the query string answered the
        # first), and the key that started it is its first input.
        self.wait_for_row(4, TARGET_PROMPT + "x")
        self.assertEqual(self.rows()[4:], [""] * 21, self.dump())
        keys.send_keys(Keys.BACKSPACE)
        self.type_entry(keys, TYPICAL)
        # Ctrl-C ends it as at a terminal, and a key starts another.
        keys.send_keys(Keys.CONTROL + "c")
        self.wait_for_row(REPORT_ROW + 1, "^C")
        self.assertEqual(self.hooks("status"), 130)
        keys.send_keys(" ")
        self.wait_until(lambda: self.hooks("runs") == 3, "a third run")
        self.wait_for_row(4, TARGET_PROMPT)
        # The program was fetched once for the three runs.
        fetched = DRIVER.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual(len([u for u in fetched if u.endswith("/velundra.wasm")]), 1, fetched)

    def test_pasted_numbers_land_on_their_rows(self):
        cases = [
            ("one a line", "\n".join(TYPICAL) + "\n", entry_rows(TYPICAL)),
            # Several on one line answer the following prompts in turn.
            ("all on one line", " ".join(TYPICAL) + "\n",
             entry_rows([" ".join(TYPICAL)] + [""] * 6)),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.open()
                self.wait_for_row(4, TARGET_PROMPT)
                DRIVER.execute_script("window.velundra.term.paste(arguments[0])", text)
                self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
                self.assertEqual(self.rows()[:13], expected, self.dump())

    def test_keys_pasted_ahead_answer_every_report(self):
        self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        DRIVER.find_element("css selector", "#terminal").click()  # a touch unlocks the audio
        # The entry and a key for each of the 188 reports, all in one piece.
        DRIVER.execute_script("window.velundra.term.paste(arguments[0])",
                              "\n".join(TYPICAL) + "\n" + "x" * 188)
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.assertEqual(self.hooks("status"), 0)
        self.wait_until(lambda: "Toplam 188 tane bulundu." in self.rows(), "the total")
        self.assertEqual(self.clicks(), 188)

    def test_line_editing(self):
        cases = [
            ("Backspace", "5239" + Keys.BACKSPACE),
            ("Backspace over a Turkish letter", "52ş" + Keys.BACKSPACE + "3"),
            ("Ctrl-U", "999" + Keys.CONTROL + "u" + Keys.NULL + "523"),
            ("a cursor key is ignored", "52" + Keys.ARROW_LEFT + "3"),
        ]
        for name, typed in cases:
            with self.subTest(name):
                keys = self.open()
                self.wait_for_row(4, TARGET_PROMPT)
                keys.send_keys(typed + Keys.ENTER)
                self.wait_for_row(6, DIGIT_PROMPT.format(1))
                self.assertEqual(self.row(4), TARGET_PROMPT + "523")

    def test_turkish_letters_typed_are_shown_and_not_a_number(self):
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        keys.send_keys("ğüşıöçĞÜŞİÖÇ")
        self.wait_for_row(4, TARGET_PROMPT + "ğüşıöçĞÜŞİÖÇ")
        # No number: the target is drawn and shown below its prompt.
        keys.send_keys(Keys.ENTER)
        self.wait_until(lambda: self.row(5).startswith("Ulaşılması gereken sayi "),
                        "the drawn target")

    def test_query_string_answers_the_prompts(self):
        keys = self.open("?n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        self.assertEqual(self.rows()[:13], entry_rows(TYPICAL), self.dump())
        keys.send_keys(" ")
        self.wait_for_row(REPORT_ROW + 1, TYPICAL_REPORTS[1])
        # The first report came before any key: only the second could click.
        self.assertEqual(self.clicks(), 1)
        run = native(*TYPICAL)
        if run is not None:
            reports = [line for line in run.stdout.splitlines() if line.startswith("komb.:")]
            self.assertEqual([r.rstrip() for r in reports[:2]], self.rows()[13:15])

    def test_quiet_query_string_never_clicks(self):
        keys = self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        keys.send_keys("  ")
        self.wait_for_row(REPORT_ROW + 2, TYPICAL_REPORTS[2])
        self.assertEqual(self.clicks(), 0)

    def message(self):
        """The rows of a message, each as shown, up to the first empty one."""
        rows = []
        for r in self.rows():
            if r == "":
                break
            rows.append(r)
        return rows

    def assert_wrapped_at_words(self, rows):
        columns = DRIVER.execute_script("return window.velundra.term.cols")
        for k, r in enumerate(rows):
            self.assertLessEqual(len(r), columns)
            self.assertNotIn("  ", r)
            if k + 1 < len(rows):
                # The next row's first word did not fit on this one.
                self.assertGreater(len(r) + 1 + len(rows[k + 1].split(" ")[0]), columns, rows)

    def test_wrong_query_string_shows_the_usage_message(self):
        cases = [
            ("a target out of range", "?n=1000", ["1000"]),
            ("not a number", "?n=523,x", ["523", "x"]),
            ("an option is a number here", "?n=--help", ["--help"]),
            ("an eighth number", "?n=523,3,7,2,9,4,75,1", TYPICAL + ["1"]),
        ]
        for name, query, arguments in cases:
            with self.subTest(name):
                self.open(query)
                self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
                self.assertEqual(self.hooks("status"), 2)
                rows = self.message()
                shown = " ".join(rows)
                # In Turkish, as the native program says it in a Turkish
                # locale, sending the reader to the page's help.
                run = native_in_turkish("--", *arguments)
                if run is not None:
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(shown, run.stderr.rstrip().replace(
                        NATIVE_HELP_HINT, PAGE_HELP_HINT))
                self.assertTrue(shown.startswith("velundra: "), self.dump())
                self.assertTrue(shown.endswith(PAGE_HELP_HINT), shown)
                self.assert_wrapped_at_words(rows)

    def test_a_crafted_link_cannot_write_to_the_screen(self):
        self.open("?n=" + CRAFTED_LINK)
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.assertEqual(self.hooks("status"), 2)
        shown = " ".join(self.message())
        # Nothing cleared the screen or drew a total: the message is on row 1,
        # the value quoted with its control bytes as escapes, cut short.
        self.assertEqual(self.row(1).split(" ")[0], "velundra:")
        self.assertIn("'\\033[2J\\033[H\\033[1;32mVelundra: Toplam ...' bir sayı değil.", shown)
        self.assertNotIn("Toplam 999 tane bulundu", "\n".join(self.rows()))
        self.assertEqual(len(self.message()), 2, self.dump())
        # No link: the widget holds none, and nothing on the page opens one.
        self.assertEqual(DRIVER.execute_script(
            "return document.querySelectorAll('#terminal a, .xterm-underline-1').length"), 0)
        self.assertEqual(DRIVER.execute_script("return window.open.called || 0"), 0)

    def test_invisible_characters_and_a_nul_in_a_link_are_shown_escaped(self):
        cases = [
            ("right-to-left override", "%E2%80%AE523", "'\\342\\200\\256" "523' bir sayı değil."),
            ("zero width space", "523%E2%80%8B", "'523\\342\\200\\213' bir sayı değil."),
            ("byte order mark", "523%EF%BB%BF", "'523\\357\\273\\277' bir sayı değil."),
            ("isolates", "%E2%81%A6523%E2%81%A9", "'\\342\\201\\246" "523\\342\\201\\251'"),
            ("a NUL", "523%00", "'523\u2400' bir sayı değil."),
        ]
        for name, value, quoted in cases:
            with self.subTest(name):
                self.open("?n=" + value)
                self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
                self.assertEqual(self.hooks("status"), 2)
                shown = " ".join(self.message())
                self.assertIn(quoted, shown)
                # Nothing invisible or turning the text reaches the screen or Copy.
                text = DRIVER.execute_script("return window.velundra.text()")
                self.assertEqual([c for c in text if unicodedata.category(c) == "Cf"], [])

    def test_a_very_long_link_is_one_short_message(self):
        self.open("?n=" + "9" * 60000)
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.assertLessEqual(len(self.message()), 3, self.dump())
        self.assertIn("9" * 40 + "...'", " ".join(self.message()))

    def test_a_browser_without_wasm_simd_is_told_so(self):
        probe = DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": "WebAssembly.validate = () => false;"})
        try:
            self.open()
            self.assertEqual(self.hooks("state"), "unsupported")
            self.wait_until(lambda: self.row(1).startswith("Velundra, SIMD destekli WebAssembly"),
                            "the message")
            self.assertEqual(self.hooks("runs"), 0)
        finally:
            DRIVER.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": probe["identifier"]})


    # --- The page as a person meets it beyond the run itself.

    def cdp(self, command, **parameters):
        return DRIVER.execute_cdp_cmd(command, parameters)

    def at_viewport(self, width, height, touch):
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=2 if touch else 1, mobile=touch)
        self.cdp("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
        self.addCleanup(self.cdp, "Emulation.setTouchEmulationEnabled", enabled=False)
        self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride")

    def layout(self):
        return DRIVER.execute_script("""
            const box = (e) => { const r = e.getBoundingClientRect();
              return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,
                      width: r.width, height: r.height}; };
            const view = window.visualViewport;
            return {width: view.width, height: view.height, scrollY: window.scrollY,
                    innerWidth: window.innerWidth, innerHeight: window.innerHeight,
                    scrollWidth: document.documentElement.scrollWidth,
                    screen: box(document.querySelector('#terminal .xterm-screen')),
                    buttons: [...document.querySelectorAll('#keys button')].map(box),
                    font: window.velundra.term.options.fontSize,
                    columns: window.velundra.term.cols, rows: window.velundra.term.rows};""")

    def test_every_viewport_shows_the_screen_and_the_buttons(self):
        for name, width, height, touch in VIEWPORTS:
            with self.subTest(name):
                self.at_viewport(width, height, touch)
                keys = self.open("?q&n=523,3,7,2,9,4,75")
                self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
                # Every line the program wrote reads whole, at any width.
                self.assertEqual([r.rstrip() for r in self.lines()[:REPORT_ROW]],
                                 entry_rows(TYPICAL) + TYPICAL_REPORTS[:1])
                for _ in range(6):
                    keys.send_keys(" ")
                self.wait_until(lambda: "\n".join(self.lines()).count("komb.:") == 7,
                                "seven reports")
                view = self.layout()
                self.assertLessEqual(view["scrollWidth"], width, "no sideways scrolling")
                self.assertEqual(view["scrollY"], 0, "reports do not scroll the page")
                screen = view["screen"]
                self.assertGreaterEqual(screen["top"], 0)
                self.assertLessEqual(screen["right"], view["width"] + 0.5)
                self.assertLessEqual(screen["bottom"], view["height"] + 0.5)
                for button in view["buttons"]:
                    self.assertGreaterEqual(button["width"], 44)
                    self.assertGreaterEqual(button["height"], 44)
                    self.assertLessEqual(button["bottom"], view["height"] + 0.5, "in view")
                    self.assertLessEqual(button["right"], view["width"] + 0.5, "in view")
                # The whole screen where its font can be read, otherwise a
                # readable font and fewer columns (the screen reflowed).
                if (view["columns"], view["rows"]) == (80, 25):
                    self.assertGreaterEqual(view["font"], 11, view)
                else:
                    self.assertGreaterEqual(view["font"], 14, view)
                if touch and width < 700:
                    self.assertLess(view["columns"], 80, view)
                # The figures the page's documentation gives.
                print("%s %dx%d: %d columns, %d rows at %g px" %
                      (name, width, height, view["columns"], view["rows"], view["font"]),
                      file=sys.stderr)

    def test_the_screen_follows_the_viewport_during_the_entry(self):
        self.at_viewport(1280, 800, False)
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        keys.send_keys("52")
        self.wait_for_line(4, TARGET_PROMPT + "52")
        # A phone turned upright, then its soft keyboard taking half the height.
        for width, height in [(375, 667), (375, 330)]:
            self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=2, mobile=True)
            self.wait_until(lambda: all(box["bottom"] <= height for box in
                                        [self.layout()["screen"]] + self.layout()["buttons"]),
                            "the screen and the buttons in view")
        view = self.layout()
        self.assertLess(view["columns"], 80)
        self.assertGreaterEqual(view["font"], 14)
        self.assertLessEqual(view["buttons"][0]["bottom"], height, "the buttons stay in view")
        keys.send_keys("3" + Keys.ENTER)
        self.wait_for_line(6, DIGIT_PROMPT.format(1))
        self.assertEqual(self.lines()[3], TARGET_PROMPT + "523")
        self.cdp("Emulation.setDeviceMetricsOverride", width=1280, height=800,
                 deviceScaleFactor=1, mobile=False)
        self.wait_until(lambda: self.layout()["columns"] == 80, "the whole screen again")
        self.wait_for_row(4, TARGET_PROMPT + "523")
        self.wait_for_row(6, DIGIT_PROMPT.format(1))

    def test_a_narrow_screen_breaks_report_rows_between_steps(self):
        # A phone's widget: each report row breaks at a blank, so that no
        # number is cut across rows; every piece of a row is a whole piece of
        # a report.
        pieces = {piece for report in TYPICAL_REPORTS for piece in report.split(" ")}
        for width, height, columns in [(375, 667, 40), (360, 640, 38), (320, 568, 34)]:
            with self.subTest(columns=columns):
                self.at_viewport(width, height, True)
                keys = self.open("?q&n=523,3,7,2,9,4,75")
                self.wait_until(lambda: self.layout()["columns"] == columns,
                                "%d columns" % columns)
                self.wait_until(lambda: any(r.startswith("komb.:988,") for r in self.rows()),
                                "the first report")
                keys.send_keys("  ")
                self.wait_until(lambda: sum(r.startswith("komb.:") for r in self.rows()) == 3,
                                "three reports")
                rows = self.rows()
                first = next(k for k, r in enumerate(rows) if r.startswith("komb.:988,"))
                report_rows = [r for r in rows[first:] if r]
                self.assertGreater(len(report_rows), 3, "the reports take several rows each")
                for row in report_rows:
                    self.assertLessEqual(len(row), columns)
                    for piece in row.split(" "):
                        if piece:
                            self.assertIn(piece, pieces, "a number cut: %r\n%s" %
                                          (row, self.dump()))

    def test_copy_with_a_selection_goes_on_and_the_copy_button_takes_the_run(self):
        keys = self.open("?n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.execute_script("""
            window.copied = [];
            const setData = DataTransfer.prototype.setData;
            DataTransfer.prototype.setData = function (type, text) {
              window.copied.push(text); return setData.apply(this, arguments); };
            navigator.clipboard.writeText = (text) => {
              window.copied.push(text); return Promise.resolve(); };
            window.velundra.term.selectAll();""")
        keys.send_keys(Keys.CONTROL + "c")
        self.wait_until(lambda: DRIVER.execute_script("return window.copied.length") > 0,
                        "the copy")
        self.assertIn(TYPICAL_REPORTS[0], DRIVER.execute_script("return window.copied[0]"))
        self.settle()
        self.assertEqual(self.hooks("state"), "running")
        # The run goes on: the next key brings the next report.
        keys.send_keys(" ")
        self.wait_for_row(REPORT_ROW + 1, TYPICAL_REPORTS[1])
        DRIVER.find_element("css selector", "#copy").click()
        self.wait_until(lambda: DRIVER.execute_script("return window.copied.length") > 1,
                        "the copy button's copy")
        text = DRIVER.execute_script("return window.copied[1]")
        self.assertEqual(text.splitlines()[:13], entry_rows(TYPICAL))
        self.assertEqual([r.rstrip() for r in text.splitlines()[13:15]], TYPICAL_REPORTS[:2])
        # Without a selection Ctrl-C ends the run, as at a terminal.
        DRIVER.execute_script("window.velundra.term.clearSelection()")
        keys.send_keys(Keys.CONTROL + "c")
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.assertEqual(self.hooks("status"), 130)

    def test_share_makes_the_link_of_the_puzzle_entered(self):
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        DRIVER.find_element("css selector", "#share").click()
        self.assertIsNone(self.hooks("shared"), "no puzzle yet")
        DRIVER.execute_script("navigator.clipboard.writeText = (t) => Promise.resolve();")
        # The target drawn: the link holds the number drawn.
        for value in ["0"] + TYPICAL[1:]:
            keys.send_keys(value + Keys.ENTER)
        self.wait_until(lambda: self.row(REPORT_ROW).startswith("komb.:") or
                        "Toplam" in self.row(REPORT_ROW), "the search")
        DRIVER.find_element("css selector", "#share").click()
        self.wait_until(lambda: self.hooks("shared") is not None, "the link")
        link = self.hooks("shared")
        self.assertTrue(link.startswith("http://127.0.0.1:%d/?n=" % SERVER.server_port), link)
        numbers = link.split("?n=")[1].split(",")
        self.assertEqual(numbers[1:], TYPICAL[1:])
        self.assertTrue(100 <= int(numbers[0]) <= 999, link)
        DRIVER.get(link)
        self.wait_until(lambda: self.row(4) == TARGET_PROMPT + numbers[0], "the shared puzzle")
        self.assertEqual(self.rows()[:13], entry_rows(numbers), self.dump())

    def test_a_soft_keyboards_text_reaches_the_program(self):
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        # Composed, then committed, as an IME does it.
        self.cdp("Input.imeSetComposition", text="52", selectionStart=2, selectionEnd=2)
        self.cdp("Input.insertText", text="523")
        self.wait_for_row(4, TARGET_PROMPT + "523")
        keys.send_keys(Keys.ENTER)
        self.wait_for_row(6, DIGIT_PROMPT.format(1))
        # Inserted without a key of its own, as Android's keyboards do.
        self.cdp("Input.insertText", text="3")
        self.wait_for_row(6, DIGIT_PROMPT.format(1) + "3")
        keys.send_keys(Keys.ENTER)
        self.wait_for_row(7, DIGIT_PROMPT.format(2))

    def test_keys_the_program_has_no_use_for_go_to_the_browser(self):
        keys = self.open("?n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        cases = [("F5", {}), ("r", {"ctrlKey": True}), ("l", {"ctrlKey": True}),
                 ("p", {"ctrlKey": True}), ("s", {"ctrlKey": True}), ("f", {"ctrlKey": True}),
                 ("F12", {}), ("r", {"metaKey": True})]
        for key, modifiers in cases:
            prevented = DRIVER.execute_script("""
                const event = new KeyboardEvent('keydown', Object.assign(
                  {key: arguments[0], bubbles: true, cancelable: true}, arguments[1]));
                window.velundra.term.textarea.dispatchEvent(event);
                return event.defaultPrevented;""", key, modifiers)
            self.assertFalse(prevented, "%s %s" % (key, modifiers))
        self.settle()
        self.assertEqual(self.row(REPORT_ROW + 1), "", "no report answered")
        # Ctrl-U stays the program's.
        self.assertTrue(DRIVER.execute_script("""
            const event = new KeyboardEvent('keydown',
              {key: 'u', keyCode: 85, ctrlKey: true, bubbles: true, cancelable: true});
            window.velundra.term.textarea.dispatchEvent(event);
            return event.defaultPrevented;"""))
        # Tab leaves the widget for the buttons.
        keys.send_keys(Keys.TAB)
        self.assertEqual(DRIVER.execute_script("return document.activeElement.tagName"), "BUTTON")

    def test_a_key_anywhere_reaches_the_program_and_the_first_key_after_the_end_is_input(self):
        self.open("?n=523,3,7,2,9,4,75")
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.find_element("css selector", "button[data-key=esc]").click()
        self.wait_for_row(REPORT_ROW + 1, "ESC, Toplam 1 tane bulundu.")
        DRIVER.execute_script("document.activeElement.blur()")
        webdriver.ActionChains(DRIVER).send_keys("523" + Keys.ENTER).perform()
        self.wait_for_row(6, DIGIT_PROMPT.format(1))
        self.assertEqual(self.row(4), TARGET_PROMPT + "523")
        self.assertEqual(self.hooks("runs"), 2)

    def test_new_puzzle_button_abandons_the_run(self):
        self.at_viewport(375, 667, True)
        self.open()
        self.wait_for_line(4, TARGET_PROMPT)
        DRIVER.execute_script("window.velundra.term.paste('5')")
        self.wait_for_line(4, TARGET_PROMPT + "5")
        DRIVER.find_element("css selector", "#new").click()
        self.wait_until(lambda: self.hooks("runs") == 2, "a new run")
        self.wait_for_line(4, TARGET_PROMPT)
        # The audio starts on the tap, without the browser refusing it.
        refused = [e for e in DRIVER.get_log("browser") if "AudioContext" in e["message"]]
        self.assertEqual(refused, [])

    def heard(self):
        """The texts a screen reader was given, in order."""
        return [h["text"] for h in DRIVER.execute_script("return window.heard")]

    def test_a_screen_reader_hears_the_prompts_the_reports_and_the_total(self):
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        self.type_entry(keys, TYPICAL)
        keys.send_keys(Keys.ESCAPE)
        self.wait_for_row(REPORT_ROW + 1, "ESC, Toplam 1 tane bulundu.")
        self.wait_until(lambda: "Toplam" in "\n".join(self.heard()), "the total heard")
        heard = "\n".join(self.heard())
        for text in ["Ulasilmasi gereken 3 basamaklı sayı", "6. sayıyı girin",
                     "komb.:988", "ESC, Toplam 1 tane bulundu."]:
            self.assertIn(text, heard)

    def test_no_accessibility_violation(self):
        axe = os.path.join(os.path.dirname(PAGE_DIR), "npm", "node_modules", "axe-core",
                           "axe.min.js")
        with open(axe, encoding="utf-8") as f:
            source = f.read()
        # Also a phone on its side with its keyboard up, the buttons beside the screen.
        for name, width, height, touch in [VIEWPORTS[0], VIEWPORTS[2],
                                           ("landscape keyboard", 667, 120, True)]:
            with self.subTest(name):
                self.at_viewport(width, height, touch)
                self.open("?n=523,3,7,2,9,4,75")
                self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
                DRIVER.execute_script(source)
                DRIVER.set_script_timeout(60)
                result = DRIVER.execute_async_script(
                    "const done = arguments[arguments.length - 1];"
                    "axe.run(document).then((r) => done(r.violations.map((v) => "
                    "({id: v.id, impact: v.impact, nodes: v.nodes.length}))), "
                    "(e) => done(String(e)));")
                self.assertIsInstance(result, list, result)
                serious = [v for v in result if v["impact"] in ("moderate", "serious", "critical")]
                self.assertEqual(serious, [])

    def test_a_static_host_serves_the_page_whole(self):
        self.open()
        page = DRIVER.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const meta = (name) => document.querySelector('meta[name=' + name + ']');
            const links = [...document.querySelectorAll('a[href], link[href]')].map((a) => a.href);
            Promise.all(links.map((u) => fetch(u).then((r) => [u, r.status])))
              .then((answers) => fetch(document.querySelector('link[rel=manifest]').href)
                .then((r) => r.json()).then((manifest) => done({
                  answers, manifest, theme: meta('theme-color') && meta('theme-color').content,
                  description: meta('description') && meta('description').content,
                  icon: document.querySelector('link[rel=icon]').href,
                  help: [...document.querySelectorAll('.help')].map((h) => h.lang || 'tr'),
                  h1: document.querySelectorAll('h1').length})));""")
        for url, status in page["answers"]:
            self.assertEqual(status, 200, url)
        hrefs = [u for u, _ in page["answers"]]
        for name in ["LICENSE.txt", "xterm-LICENSE", "icon.svg", "velundra.webmanifest"]:
            self.assertTrue(any(u.endswith("/" + name) for u in hrefs), name)
        self.assertEqual(page["manifest"]["start_url"], "./")
        self.assertTrue(page["manifest"]["icons"])
        self.assertTrue(page["theme"])
        self.assertTrue(page["description"])
        self.assertEqual(sorted(page["help"]), ["en", "tr"])
        self.assertEqual(page["h1"], 1)
        # Installable, as Chromium judges it once the service worker runs.
        self.wait_until(lambda: DRIVER.execute_script(
            "return navigator.serviceWorker.controller !== null"), "the service worker")
        errors = self.cdp("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])

    def test_offline_after_one_visit(self):
        server = start_server(PAGE_DIR)
        try:
            self.open(server=server)
            self.wait_until(lambda: DRIVER.execute_script(
                "return navigator.serviceWorker.controller !== null"), "the service worker")
            self.wait_until(lambda: DRIVER.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "caches.keys().then((names) => names.length === 1 ? caches.open(names[0]) : null)"
                ".then((c) => c ? c.keys() : []).then((k) => done(k.length))")
                >= 8, "the page kept")
        finally:
            server.shutdown()
            server.server_close()
        DRIVER.get("http://127.0.0.1:%d/?n=523,3,7,2,9,4,75" % server.server_port)
        self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])

    def test_a_failed_download_is_tried_again_on_a_key(self):
        self.expected_errors = ["503"]
        server = start_server(PAGE_DIR, failures=2)
        try:
            keys = self.open("?n=523,3,7,2,9,4,75", server=server)
            for attempt in (1, 2):
                self.wait_until(lambda: self.hooks("state") == "ended" and
                                self.hooks("runs") == attempt, "the failure")
                self.assertEqual(self.hooks("status"), 1)
                shown = " ".join(self.rows())
                # In Turkish, the browser's own words quoted after it.
                self.assertIn("velundra: program sunucudan alınamadı (HTTP 503). Ayrıntı: '",
                              shown)
                self.assertIn("tuşa basın", DRIVER.find_element("id", "caption").text)
                keys.send_keys(" ")
            # The link's puzzle, now that the program came.
            self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
            self.assertEqual(self.hooks("runs"), 3)
        finally:
            server.shutdown()
            server.server_close()

    def test_a_program_that_does_not_come_whole_is_told_in_turkish(self):
        def corrupt(server):
            folder, _ = make_release("A")
            with open(os.path.join(folder, "velundra.wasm"), "r+b") as f:
                f.truncate(os.path.getsize(f.name) // 2)
            server.release = folder
        # The program of another release beside this page's script, as a
        # cache that mixed two releases gave it.
        mismatch = ("WebAssembly.instantiate = () => Promise.reject("
                    "new WebAssembly.RuntimeError('function signature mismatch'));")
        cases = [
            ("broken off", lambda server: server.broken.add("velundra.wasm"), None,
             "velundra: program indirilemedi: bağlantı yok ya da kesildi."),
            ("cut short", corrupt, None, "velundra: program bozuk geldi, derlenemedi."),
            ("another release's", lambda server: None, mismatch,
             "velundra: program bu sayfayla uyuşmuyor; sayfayı yeniden yükleyin."),
        ]
        self.expected_errors = ["velundra.wasm"]
        for name, serve, script, said in cases:
            with self.subTest(name):
                server = start_release_server(PAGE_DIR)
                self.addCleanup(server.server_close)
                self.addCleanup(server.shutdown)
                serve(server)
                if script:
                    hook = self.cdp("Page.addScriptToEvaluateOnNewDocument", source=script)
                    self.addCleanup(self.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                                    identifier=hook["identifier"])
                self.open("?n=523,3,7,2,9,4,75", server=server)
                self.wait_until(lambda: self.hooks("state") == "ended", "the failure")
                shown = " ".join(r for r in self.rows() if r)
                self.assertTrue(shown.startswith(said + " Ayrıntı: '"), shown)
                self.assertIn("tuşa basın", DRIVER.find_element("id", "caption").text)

    def test_the_page_served_as_play_sh_serves_it(self):
        """Compressed where the browser accepts it, asked again at every load."""
        found = importlib.util.spec_from_file_location("serve_page", os.path.join(
            os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
            "scripts", "serve_page.py"))
        serve_page = importlib.util.module_from_spec(found)
        found.loader.exec_module(serve_page)
        handler = functools.partial(serve_page.PageHandler, directory=PAGE_DIR)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        base = "http://127.0.0.1:%d/" % server.server_port
        for name in ["", "page.js", "velundra.wasm", "sw.js", "xterm.js"]:
            with self.subTest(name or "/"):
                with open(os.path.join(PAGE_DIR, name or "index.html"), "rb") as f:
                    whole = f.read()
                for accept in ["gzip, deflate, br", None]:
                    request = urllib.request.Request(base + name)
                    if accept:
                        request.add_header("Accept-Encoding", accept)
                    with urllib.request.urlopen(request) as answer:
                        body = answer.read()
                        headers = answer.headers
                    self.assertEqual(headers["Cache-Control"], "no-cache")
                    if accept:
                        self.assertEqual(headers["Content-Encoding"], "gzip")
                        body = gzip.decompress(body)
                    else:
                        self.assertIsNone(headers["Content-Encoding"])
                    self.assertEqual(body, whole)
                # Unchanged since: 304, and no body.
                request = urllib.request.Request(base + name, headers={
                    "If-Modified-Since": headers["Last-Modified"]})
                with self.assertRaises(urllib.error.HTTPError) as answer:
                    urllib.request.urlopen(request)
                self.assertEqual(answer.exception.code, 304)
        self.assertEqual(urllib.request.urlopen(base + "velundra.wasm").headers["Content-Type"],
                         "application/wasm")
        DRIVER.get(base + "?n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])

    def test_a_page_opened_as_a_file_says_how_to_serve_it(self):
        self.expected_errors = ["file://", "velundra.wasm"]
        DRIVER.get("file://" + os.path.join(PAGE_DIR, "index.html"))
        self.wait_until(lambda: self.hooks("state") == "ended", "the failure")
        self.assertIn("python3 -m http.server", " ".join(self.rows()))


    # --- Updates: each release kept whole, through failed updates and offline.

    def assert_served(self, files):
        """Every file of the set, as the page gets it now (through the
        service worker), is the one of `files` (a release's digests)."""
        digests = DRIVER.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0'))
              .join('');
            Promise.all(arguments[0].map((f) => fetch(f).then((r) => r.arrayBuffer())
              .then((b) => crypto.subtle.digest('SHA-256', b)).then(hex)))
              .then(done, (e) => done(String(e)));""", RELEASE_FILES)
        self.assertIsInstance(digests, list, digests)
        self.assertEqual([f for f, d in zip(RELEASE_FILES, digests) if files[f] != d], [],
                         "files of another release")

    def kept_sets(self):
        return DRIVER.execute_async_script("""
            const done = arguments[arguments.length - 1];
            caches.keys().then((keys) => done(keys.filter((k) => k.startsWith('velundra'))));""")

    def wait_for_worker(self, server, release=None):
        """The page under the worker of `release` (any, when None), its set kept whole."""
        def settled():
            return DRIVER.execute_async_script("""
                const done = arguments[arguments.length - 1];
                navigator.serviceWorker.getRegistration().then((r) => done(
                  !!(r && r.active && navigator.serviceWorker.controller &&
                     !r.installing && !r.waiting &&
                     navigator.serviceWorker.controller.scriptURL === r.active.scriptURL)));""")
        self.wait_until(settled, "the service worker in control", timeout=20)
        if release is not None:
            self.wait_until(lambda: len(self.kept_sets()) == 1, "one set kept", timeout=20)

    def visit(self, server, query="?q&n=523,3,7,2,9,4,75"):
        DRIVER.get("http://127.0.0.1:%d/%s" % (server.server_port, query))
        self.wait_until(lambda: self.hooks("state") not in (None, "loading"), "the page",
                        timeout=20)

    def assert_runs(self, release_name):
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0], timeout=20)
        marker = DRIVER.execute_script("return window.velundraRelease || 'A'")
        self.assertEqual(marker, release_name)

    def release_a_kept_then_b_deployed(self, age_days=0):
        """Release A (its files `age_days` old) visited and kept by the
        worker, then release B put on the server in its place."""
        a, a_files = make_release("A", age_days)
        b, b_files = make_release("B")
        releases = {"A": (a, a_files), "B": (b, b_files)}
        server = start_release_server(a)
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.visit(server)
        self.assert_runs("A")
        self.wait_for_worker(server, "A")
        server.release = b
        return server, releases

    def assert_b_comes(self, server, releases):
        """With release B deployed whole, the first load finds it and keeps
        it whole; the next one runs it, every file B's."""
        self.visit(server)
        self.wait_until(lambda: self.kept_sets() == ["velundra-page-" + digest(b"B")[:16]],
                        "the new release kept", timeout=20)
        self.wait_for_worker(server)
        self.visit(server)
        self.assert_runs("B")
        self.assert_served(releases["B"][1])

    def update_case(self, deploy, then_offline=True, age_days=0):
        """Release A visited and kept, then release B deployed as `deploy`
        sets the server up, one visit during it, then (offline or not) the
        page again: it must be A whole and working."""
        server, releases = self.release_a_kept_then_b_deployed(age_days)
        deploy(server)
        self.visit(server)
        time.sleep(2)  # the worker's look at the new release, and what it fetched
        if then_offline:
            server.offline = True
        self.visit(server)
        self.assert_runs("A")
        self.assert_served(releases["A"][1])
        self.assertEqual(len(self.kept_sets()), 1, self.kept_sets())
        return server, releases

    def test_an_update_broken_off_leaves_the_release_before_whole(self):
        self.expected_errors = ["velundra.wasm", "sw.js", "Failed to fetch", "ServiceWorker"]
        self.update_case(lambda server: server.broken.add("velundra.wasm"))

    def test_a_deploy_answering_503_leaves_the_release_before_then_the_new_one_comes(self):
        self.expected_errors = ["velundra.wasm", "503", "sw.js", "ServiceWorker"]
        server, releases = self.update_case(lambda server: server.failing.add("velundra.wasm"),
                                            then_offline=False)
        server.failing.clear()
        self.assert_b_comes(server, releases)

    def test_an_update_cut_off_by_going_offline_leaves_the_release_before(self):
        self.expected_errors = ["velundra.wasm", "sw.js", "Failed to fetch", "ServiceWorker"]
        self.update_case(lambda server: server.offline_from.add("velundra.wasm"))

    def test_files_ten_days_old_without_cache_control_give_way_to_the_new_release(self):
        server, releases = self.release_a_kept_then_b_deployed(age_days=10)
        self.assert_b_comes(server, releases)

    # --- The run's text, what a screen reader hears, and the page at the
    # edges of what a person's device does.

    def native_reports(self, numbers):
        """The reports of the puzzle, as the native program writes them."""
        run = native("-q", *numbers)
        if run is None:
            self.skipTest("VELUNDRA_NATIVE is not set")
        return [line.rstrip() for line in run.stdout.splitlines() if line.startswith("komb.:")]

    def copied_by_the_button(self):
        """What the Copy button puts on the clipboard."""
        DRIVER.execute_script("""
            window.copied = [];
            navigator.clipboard.writeText = (text) => {
              window.copied.push(text); return Promise.resolve(); };""")
        DRIVER.find_element("css selector", "#copy").click()
        self.wait_until(lambda: DRIVER.execute_script("return window.copied.length") > 0,
                        "the copy")
        return [line.rstrip() for line in DRIVER.execute_script("return window.copied[0]")
                .split("\n")]

    def scrollback(self):
        """Every row the widget holds, scrollback and screen, as one text
        without blanks: a line reads whole however the rows cut it."""
        return "".join("".join(DRIVER.execute_script("""
            const buffer = window.velundra.term.buffer.active, rows = [];
            for (let r = 0; r < buffer.length; ++r) rows.push(buffer.getLine(r).translateToString());
            return rows;""")).split())

    def assert_each_once(self, texts, within, what):
        for text in texts:
            self.assertEqual(within.count("".join(text.split())), 1, "%s: %r" % (what, text))

    def frames(self):
        """Waits for the page to draw twice: what a resize sets off is done."""
        DRIVER.execute_async_script("const done = arguments[arguments.length - 1];"
                                    "requestAnimationFrame(() => requestAnimationFrame(done));")

    def resize_to(self, width, height, touch):
        """A new viewport for the page as it runs; waits for the widget to
        take its new size and the run to draw again."""
        before = self.layout()
        self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                 deviceScaleFactor=2 if touch else 1, mobile=touch)
        self.wait_until(lambda: self.layout()["innerWidth"] == width and
                        self.layout()["innerHeight"] == height, "the viewport %dx%d" % (width, height))
        self.settle()
        after = self.layout()
        return (after["columns"], after["rows"]) != (before["columns"], before["rows"])

    def test_a_screen_reader_hears_each_line_once_and_no_redraw(self):
        reports = self.native_reports(TYPICAL)
        self.at_viewport(375, 667, True)
        keys = self.open("?q")
        self.wait_for_line(4, TARGET_PROMPT)
        for value in TYPICAL:
            keys.send_keys(value + Keys.ENTER)
        self.wait_until(lambda: "".join(reports[0].split()) in self.scrollback(), "a report")
        paged = 1
        # Paged by text input, as a soft keyboard sends it; the phone turned
        # and back, its keyboard shown and hidden, a narrower desktop window,
        # between the pages.
        for width, height, touch in [(667, 375, True), (375, 667, True), (375, 330, True),
                                     (375, 667, True), (1280, 800, False), (500, 800, False)]:
            for _ in range(6):
                self.cdp("Input.insertText", text=" ")
                paged += 1
                self.wait_until(lambda: "".join(reports[paged - 1].split()) in self.scrollback(),
                                "report %d" % paged)
            self.settle()
            before = len(self.heard())
            self.assertTrue(self.resize_to(width, height, touch),
                            "a new size: %dx%d" % (width, height))
            self.assertEqual(self.heard()[before:], [], "a redraw at %dx%d is silent" %
                             (width, height))
        DRIVER.find_element("css selector", "button[data-key=esc]").click()
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.settle()
        # Each line once, in Turkish, in order: the total before the caption.
        self.assertEqual(self.heard(), BANNER + [TARGET_PROMPT] +
                         [DIGIT_PROMPT.format(j) for j in range(1, 6)] + [SIXTH_PROMPT] +
                         CLOSING + reports[:paged] +
                         ["ESC, Toplam %d tane bulundu." % paged,
                          "Yeni bir bulmaca için bir tuşa basın."])

    def test_the_whole_run_stays_in_the_scrollback_and_copy_across_resizes(self):
        reports = self.native_reports(TYPICAL)[:40]
        cases = [
            ("the phone turned and back", 375, 667, True, [(667, 375), (375, 667)]),
            ("the soft keyboard shown and hidden", 375, 667, True, [(375, 330), (375, 667)]),
            ("a narrower window", 1280, 800, False, [(500, 800)]),
        ]
        for name, width, height, touch, sizes in cases:
            with self.subTest(name):
                self.at_viewport(width, height, touch)
                self.open("?q&n=523,3,7,2,9,4,75")
                self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
                DRIVER.execute_script("window.velundra.term.paste(arguments[0])", "x" * 39)
                self.wait_until(lambda: "".join(reports[-1].split()) in self.scrollback(),
                                "40 reports")
                for w, h in sizes:
                    self.assertTrue(self.resize_to(w, h, touch), "a new size: %dx%d" % (w, h))
                self.assertEqual(self.copied_by_the_button()[:REPORT_ROW - 1 + 40],
                                 entry_rows(TYPICAL) + reports)
                scrollback = self.scrollback()
                self.assert_each_once(reports + BANNER[:1] + [TARGET_PROMPT + "523"], scrollback,
                                      "in the scrollback once")

    def test_copy_knows_where_the_programs_lines_end(self):
        # A line exactly as wide as the widget is not joined with the next.
        # (A report ends in a blank.)
        cases = [
            ("68 characters at 34 columns", 320, 568, TYPICAL, 34),
            ("72 characters at 72 columns", 640, 360, ["999", "9", "9", "9", "9", "9", "100"], 72),
        ]
        for name, width, height, numbers, columns in cases:
            with self.subTest(name):
                reports = self.native_reports(numbers)
                full = [k for k, r in enumerate(reports) if (len(r) + 1) % columns == 0]
                reports = reports[:full[0] + 3]
                count = len(reports)
                self.at_viewport(width, height, True)
                self.open("?q&n=" + ",".join(numbers))
                self.wait_until(lambda: self.hooks("state") == "running" and
                                "komb.:" in self.scrollback(), "the first report")
                self.assertEqual(self.layout()["columns"], columns)
                DRIVER.execute_script("window.velundra.term.paste(arguments[0])", "x" * (count - 1))
                self.wait_until(lambda: "".join(reports[-1].split()) in self.scrollback(),
                                "the reports")
                copied = self.copied_by_the_button()
                self.assertEqual(copied[REPORT_ROW - 1:REPORT_ROW - 1 + count], reports)
        # The banner's lines at the widths they fill exactly.
        self.at_viewport(375, 667, True)
        self.open("?q")
        self.wait_for_line(4, TARGET_PROMPT)
        for line in BANNER[1:]:
            for width in range(330, 600):
                self.resize_to(width, 667, True)
                if self.layout()["columns"] >= len(line):
                    break
            self.assertEqual(self.layout()["columns"], len(line))
            self.assertEqual(self.copied_by_the_button()[:4], BANNER + [TARGET_PROMPT])

    def cursor_box(self):
        return DRIVER.execute_script("""
            const r = document.querySelector('#terminal .xterm-cursor').getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};""")

    def terminal_box(self):
        return DRIVER.execute_script("""
            const r = document.getElementById('terminal').getBoundingClientRect();
            return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};""")

    def assert_inside(self, inner, outer, what):
        self.assertGreaterEqual(inner["top"], outer["top"] - 0.5, what)
        self.assertLessEqual(inner["bottom"], outer["bottom"] + 0.5, what)
        self.assertGreaterEqual(inner["left"], outer["left"] - 0.5, what)
        self.assertLessEqual(inner["right"], outer["right"] + 0.5, what)

    def assert_row_in_view(self, what):
        view = self.layout()
        cursor = self.cursor_box()
        self.assert_inside(cursor, self.terminal_box(), what + ": the cursor inside the screen")
        self.assert_inside(cursor, {"top": 0, "left": 0, "bottom": view["height"],
                                    "right": view["width"]}, what + ": the cursor in view")
        for button in view["buttons"]:
            apart = (cursor["bottom"] <= button["top"] + 0.5 or cursor["top"] >= button["bottom"] - 0.5
                     or cursor["right"] <= button["left"] + 0.5 or cursor["left"] >= button["right"] - 0.5)
            self.assertTrue(apart, what + ": a button over the cursor")

    def test_landscape_with_a_soft_keyboard_keeps_the_typed_row_in_view(self):
        for height in (120, 100):
            with self.subTest(height=height):
                self.at_viewport(667, height, True)
                keys = self.open()
                self.wait_for_line(4, TARGET_PROMPT)
                keys.send_keys("52")
                self.wait_for_line(4, TARGET_PROMPT + "52")
                self.settle()
                self.assert_row_in_view("667x%d" % height)
                self.assert_inside(self.layout()["screen"], self.terminal_box(),
                                   "667x%d: every row inside the screen" % height)
                cursor_row = DRIVER.execute_script(
                    "return window.velundra.term.buffer.active.cursorY")
                self.assertTrue(self.rows()[cursor_row].endswith("52"), self.dump())
                self.assertGreaterEqual(self.layout()["rows"], 3)
                for button in self.layout()["buttons"]:
                    self.assertGreaterEqual(button["height"], 44)
                    self.assertLessEqual(button["bottom"], height + 0.5, "the buttons in view")

    def screenshot(self, box):
        """The pixels of the page in box (CSS pixels at a scale of 1), as
        (width, height, rows of RGBA bytes)."""
        shot = self.cdp("Page.captureScreenshot", format="png", clip={
            "x": box["left"], "y": box["top"], "width": box["right"] - box["left"],
            "height": box["bottom"] - box["top"], "scale": 1})
        import base64
        return decode_png(base64.b64decode(shot["data"]))

    def test_a_contrast_theme_shows_the_cursor_and_the_first_column(self):
        self.cdp("Emulation.setEmulatedMedia", features=[{"name": "forced-colors", "value": "active"}])
        self.addCleanup(self.cdp, "Emulation.setEmulatedMedia", features=[])
        self.at_viewport(1024, 600, False)
        self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.execute_script("window.velundra.term.focus()")
        self.settle()
        cursor = self.cursor_box()
        width = cursor["right"] - cursor["left"]
        blank = dict(cursor, left=cursor["left"] + 3 * width, right=cursor["right"] + 3 * width)
        middle = lambda shot: shot[2][shot[1] // 2][4 * (shot[0] // 2):4 * (shot[0] // 2) + 3]
        self.assertNotEqual(middle(self.screenshot(cursor)), middle(self.screenshot(blank)),
                            "the cursor stands out from a blank cell")
        # The rows kept for screen readers over the screen show nothing.
        box = self.terminal_box()
        shown = self.screenshot(box)
        DRIVER.execute_script(
            "document.querySelector('.xterm-accessibility').style.visibility = 'hidden'")
        self.settle()
        self.assertTrue(self.screenshot(box) == shown, "the screen reader's rows are seen")

    def test_a_pinch_zoom_only_magnifies(self):
        self.at_viewport(375, 667, True)
        self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.execute_script("window.velundra.term.paste('xxxxxxxxx')")
        self.wait_until(lambda: self.scrollback().count("komb.:") == 10, "ten reports")
        self.settle()
        before = self.layout()
        held = self.scrollback()
        self.cdp("Emulation.setPageScaleFactor", pageScaleFactor=2)
        self.addCleanup(self.cdp, "Emulation.setPageScaleFactor", pageScaleFactor=1)
        self.wait_until(lambda: DRIVER.execute_script("return window.visualViewport.scale") == 2,
                        "the zoom")
        self.settle()
        after = self.layout()
        self.assertEqual((after["columns"], after["rows"], after["font"]),
                         (before["columns"], before["rows"], before["font"]))
        self.assertEqual(self.scrollback(), held)

    def test_a_soft_keyboards_line_breaks_and_erases_reach_the_program(self):
        self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        # A line break inserted as text, as a keyboard's clipboard strip does.
        self.cdp("Input.insertText", text="523\n3\n")
        self.wait_for_line(7, DIGIT_PROMPT.format(2))
        self.assertEqual(self.lines()[3], TARGET_PROMPT + "523")
        self.assertEqual(self.lines()[5], DIGIT_PROMPT.format(1) + "3")
        self.cdp("Input.insertText", text="79")
        self.wait_for_line(7, DIGIT_PROMPT.format(2) + "79")
        # An erase that comes as an input event only, after a key the
        # keyboard did not name (229), as Android's keyboards send it.
        DRIVER.execute_script("""
            const area = window.velundra.term.textarea;
            area.dispatchEvent(new KeyboardEvent('keydown', {key: 'Unidentified', keyCode: 229,
                                                             bubbles: true}));
            area.dispatchEvent(new InputEvent('input', {inputType: 'deleteContentBackward',
                                                        bubbles: true}));""")
        self.wait_for_line(7, DIGIT_PROMPT.format(2) + "7")
        self.cdp("Input.insertText", text="\n")
        self.wait_for_line(8, DIGIT_PROMPT.format(3))

    def test_the_keys_go_to_the_screen_after_the_buttons_and_the_way_back(self):
        self.expected_errors = ["favicon.ico"]  # asked for by the licence's page
        reports = self.native_reports(TYPICAL)
        self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.execute_script("navigator.clipboard.writeText = (t) => Promise.resolve();")
        answered = 1
        for button, key in [("#copy", " "), ("#share", Keys.ENTER), ("#copy", Keys.ENTER)]:
            DRIVER.find_element("css selector", button).click()
            webdriver.ActionChains(DRIVER).send_keys(key).perform()
            answered += 1
            self.wait_for_line(REPORT_ROW + answered - 1, reports[answered - 1])
        # The licence, then back from the browser's cache.
        DRIVER.execute_script("window.leftAt = window.velundra.runs;")
        DRIVER.find_element("css selector", "footer a").click()
        self.wait_until(lambda: DRIVER.current_url.endswith("LICENSE.txt"), "the licence")
        DRIVER.back()
        self.wait_until(lambda: DRIVER.execute_script("return window.velundra !== undefined"),
                        "the page again")
        if DRIVER.execute_script("return window.leftAt === undefined"):
            self.skipTest("the browser kept no page in its cache")
        before = "\n".join(self.lines()).count("komb.:")
        webdriver.ActionChains(DRIVER).send_keys(" ").perform()
        self.wait_until(lambda: "\n".join(self.lines()).count("komb.:") == before + 1,
                        "the next report after the way back")

    def test_a_caption_on_two_rows_leaves_the_screen_whole(self):
        self.at_viewport(320, 568, True)
        self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
        DRIVER.execute_script("navigator.clipboard.writeText = (t) => Promise.resolve();")
        caption = DRIVER.find_element("id", "caption")
        one_row = caption.size["height"]
        DRIVER.find_element("css selector", "#share").click()
        self.wait_until(lambda: caption.text.startswith("Bağlantı kopyalandı"), "the caption")
        self.assertGreater(caption.size["height"], 1.5 * one_row, "the caption on two rows")
        self.settle()
        self.assert_row_in_view("320x568 with the caption")
        last = DRIVER.execute_script("""
            const r = document.querySelector('#terminal .xterm-rows').lastElementChild
              .getBoundingClientRect(); return {left: r.left, top: r.top, right: r.right,
              bottom: r.bottom};""")
        self.assert_inside(last, self.terminal_box(), "the last row")

    def test_a_large_screen_is_filled(self):
        for width, height in [(2560, 1440), (3840, 2160)]:
            with self.subTest("%dx%d" % (width, height)):
                self.at_viewport(width, height, False)
                self.open("?q&n=523,3,7,2,9,4,75")
                self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
                view = self.layout()
                screen = view["screen"]
                self.assertEqual((view["columns"], view["rows"]), (80, 25))
                self.assertGreater(view["font"], 20)
                self.assertTrue(screen["height"] >= 0.8 * height or screen["width"] >= 0.8 * width,
                                view)
                self.assertLessEqual(view["buttons"][0]["top"] - screen["bottom"], 0.05 * height,
                                     "the buttons near the text")
                self.assertLessEqual(view["buttons"][0]["bottom"], height)
                print("%dx%d: %g px, the screen %dx%d" % (width, height, view["font"],
                      screen["width"], screen["height"]), file=sys.stderr)

    def test_the_key_rules(self):
        self.open()
        # (key, ctrl, alt, meta, a selection) and where the key goes.
        cases = [
            ("@", True, True, False, False, "program"),  # AltGr on a Windows layout
            ("q", True, True, False, False, "program"),
            ("€", True, True, False, False, "program"),
            ("a", False, False, False, False, "program"),
            ("ş", False, False, False, False, "program"),
            ("u", True, False, False, False, "program"),
            ("w", True, False, False, False, "program"),
            ("h", True, False, False, False, "program"),
            ("c", True, False, False, False, "program"),
            ("c", True, False, False, True, "browser"),
            ("C", True, False, False, True, "browser"),
            ("d", True, False, False, False, "program"),
            ("[", True, False, False, False, "program"),
            ("r", True, False, False, False, "browser"),
            ("R", True, False, False, False, "browser"),
            ("l", True, False, False, False, "browser"),
            ("ArrowUp", True, False, False, False, "program"),
            ("Escape", False, False, False, False, "program"),
            ("Tab", False, False, False, False, "browser"),
            ("F5", False, False, False, False, "browser"),
            ("F12", False, False, False, False, "browser"),
            ("F2", False, False, False, False, "program"),
            ("r", False, False, True, False, "browser"),
            ("v", False, False, True, False, "browser"),
        ]
        for key, ctrl, alt, meta, selected, where in cases:
            self.assertEqual(DRIVER.execute_script(
                "return window.velundra.keyGoesTo({key: arguments[0], ctrlKey: arguments[1], "
                "altKey: arguments[2], metaKey: arguments[3], shiftKey: false}, arguments[4])",
                key, ctrl, alt, meta, selected), where, (key, ctrl, alt, meta, selected))

    def test_at_the_smallest_font_the_screen_shows_whole(self):
        self.at_viewport(700, 800, False)
        self.open("?q&n=523,3,7,2,9,4,75")
        self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
        smallest = 0
        for width in range(620, 500, -2):
            self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=800,
                     deviceScaleFactor=1, mobile=False)
            self.wait_until(lambda: self.layout()["innerWidth"] == width, "the new width")
            self.frames()
            view = self.layout()
            if view["font"] == 11:
                smallest += 1
                self.assertEqual((view["columns"], view["rows"]), (80, 25), view)
        self.assertGreater(smallest, 0, "no width gave 11 px")

    def test_the_last_row_is_inside_the_screen_at_every_height(self):
        for width, touch in [(1024, False), (375, True)]:
            self.at_viewport(width, 900, touch)
            self.open("?q&n=523,3,7,2,9,4,75")
            self.wait_for_line(REPORT_ROW, TYPICAL_REPORTS[0])
            for height in range(900, 240, -11):
                self.cdp("Emulation.setDeviceMetricsOverride", width=width, height=height,
                         deviceScaleFactor=2 if touch else 1, mobile=touch)
                self.wait_until(lambda: self.layout()["innerHeight"] == height, "the new height")
                self.frames()
                last = DRIVER.execute_script("""
                    const r = document.querySelector('#terminal .xterm-rows').lastElementChild
                      .getBoundingClientRect(); return r.bottom;""")
                view = self.layout()
                what = "%dx%d: %d rows at %g px" % (width, height, view["rows"], view["font"])
                self.assertLessEqual(last, self.terminal_box()["bottom"] + 0.5, what)
                self.assertLessEqual(last, view["buttons"][0]["top"] + 0.5, what)

    def test_a_paste_holding_ctrl_c_ends_the_run(self):
        self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        DRIVER.execute_script("window.velundra.term.paste(arguments[0])", "5\x03")
        self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
        self.assertEqual(self.hooks("status"), 130)
        self.assertIn("^C", self.row(4))

    def test_the_pages_messages_wrap_at_the_rows_width(self):
        run = native_in_turkish("--", "1000")
        if run is None:
            self.skipTest("VELUNDRA_NATIVE is not set")
        text = run.stderr.rstrip().replace(NATIVE_HELP_HINT, PAGE_HELP_HINT)
        full = 0
        for width in range(320, 440, 4):
            with self.subTest(width=width):
                self.at_viewport(width, 640, True)
                self.open("?n=1000")
                self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
                columns = self.layout()["columns"]
                expected = words_on_rows(text, columns)
                self.assertEqual(self.message(), expected, columns)
                full += any(len(r) == columns for r in expected)
        self.assertGreater(full, 0, "no width had a row filled to its last column")

    def test_c1_controls_are_escaped_in_every_quoted_value(self):
        cases = [
            ("the target", "%C2%9F523", "'\\302\\237523'"),
            ("a digit", "523,%C2%9F3", "'\\302\\2373'"),
            ("the sixth", "523,3,7,2,9,4,7%C2%855", "'7\\302\\2055'"),
            ("an eighth", "523,3,7,2,9,4,75,%C2%9B2J", None),
        ]
        for name, numbers, quoted in cases:
            with self.subTest(name):
                self.open("?n=" + numbers)
                self.wait_until(lambda: self.hooks("state") == "ended", "the end of the run")
                shown = " ".join(self.message())
                self.assertFalse(any("\x80" <= c <= "\x9f" for c in shown), repr(shown))
                if quoted is not None:
                    self.assertIn(quoted, shown)


TIMING_PAGE = """<!DOCTYPE html><html lang="en"><title>timing</title>
<script src="velundra_search_timing.js"></script>
<script>
// The no-solution search, `batch` times per sample: the milliseconds of one
// search, per sample.
window.timeSearch = async function (samples, batch) {
  const program = await VelundraSearchTiming();
  const times = [];
  for (let s = 0; s < samples; ++s) {
    const t0 = performance.now();
    const tests = program._velundra_search_no_solution(batch);
    const t1 = performance.now();
    if (tests !== 656100) throw new Error('the timed search made ' + tests + ' tests');
    times.push((t1 - t0) / batch);
  }
  return times;
};
</script></html>
"""


def time_search(samples=100, batch=50):
    """The no-solution search's time in the page, in milliseconds per search:
    the search alone, built for the timing beside the page's program."""
    folder = tempfile.mkdtemp(prefix="velundra-timing-")
    built = os.path.join(os.path.dirname(PAGE_DIR), "src")
    for name in ["velundra_search_timing.js", "velundra_search_timing.wasm"]:
        with open(os.path.join(built, name), "rb") as f, open(os.path.join(folder, name), "wb") as t:
            t.write(f.read())
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(TIMING_PAGE)
    server = start_server(folder)
    driver = start_browser(tempfile.mkdtemp(prefix="velundra-chromium-"))
    try:
        driver.get("http://127.0.0.1:%d/" % server.server_port)
        driver.set_script_timeout(120)
        times = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "window.timeSearch(%d, %d).then(done, e => done(String(e)));" % (samples, batch))
    finally:
        driver.quit()
        server.shutdown()
    if not isinstance(times, list):
        raise SystemExit("page_test: the timing failed: %s" % times)
    return statistics.median(times), min(times), max(times)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    PAGE_DIR = os.path.abspath(sys.argv.pop(1))
    if "--bench" in sys.argv:
        median, low, high = time_search()
        print("no-solution search in the page: median %.3f ms (min %.3f, max %.3f)" %
              (median, low, high))
        sys.exit(0)
    unittest.main(verbosity=2)
