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
import http.server
import json
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest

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


def entry_rows(values):
    """Rows 1 to 13 of a screen whose entry took these seven values."""
    return (BANNER + [TARGET_PROMPT + values[0], ""] +
            [DIGIT_PROMPT.format(j) + values[j] for j in range(1, 6)] +
            [SIXTH_PROMPT + values[6]] + CLOSING)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_server(directory):
    handler = functools.partial(QuietHandler, directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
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


def setUpModule():
    global SERVER, DRIVER
    SERVER = start_server(PAGE_DIR)
    DRIVER = start_browser(tempfile.mkdtemp(prefix="velundra-chromium-"))
    DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TONE_HOOK})


def tearDownModule():
    DRIVER.quit()
    SERVER.shutdown()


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

    def tearDown(self):
        errors = [e for e in DRIVER.get_log("browser") if e["level"] == "SEVERE"]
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
        # The new run asks for its numbers: the query string answered the first.
        self.wait_for_row(4, TARGET_PROMPT)
        self.assertEqual(self.rows()[4:], [""] * 21, self.dump())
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
                run = native("--", *arguments)
                # A long message wraps onto the second row.
                shown = "".join(DRIVER.execute_script("return window.velundra.rows(false)")[:2])
                shown = shown.rstrip()
                if run is not None:
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(shown, run.stderr.rstrip())
                self.assertTrue(shown.startswith("velundra: "), self.dump())
                self.assertIn("Try 'velundra --help'.", shown)

    def test_a_browser_without_wasm_simd_is_told_so(self):
        probe = DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": "WebAssembly.validate = () => false;"})
        try:
            self.open()
            self.assertEqual(self.hooks("state"), "unsupported")
            self.wait_until(lambda: self.row(1).startswith("Velundra needs WebAssembly with SIMD"),
                            "the message")
            self.assertEqual(self.hooks("runs"), 0)
        finally:
            DRIVER.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": probe["identifier"]})


def time_search(samples=100, batch=50):
    """The no-solution search's time in the page, in milliseconds per search."""
    server = start_server(PAGE_DIR)
    driver = start_browser(tempfile.mkdtemp(prefix="velundra-chromium-"))
    try:
        driver.get("http://127.0.0.1:%d/velundra.html?q" % server.server_port)
        driver.set_script_timeout(120)
        times = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "window.velundra.timeSearch(%d, %d).then(done, e => done(String(e)));" %
            (samples, batch))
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
