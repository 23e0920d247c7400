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

    def test_a_screen_reader_hears_the_prompts_the_reports_and_the_total(self):
        # Every text the widget's live region was given, as it was given.
        hook = DRIVER.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.heard = '';
            new MutationObserver((records) => {
              for (const record of records) {
                if (!record.target.classList || !record.target.classList.contains('live-region')) {
                  continue;
                }
                for (const node of record.addedNodes) window.heard += node.textContent + '\\n';
              }
            }).observe(document, {subtree: true, childList: true});"""})
        self.addCleanup(DRIVER.execute_cdp_cmd, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": hook["identifier"]})
        keys = self.open()
        self.wait_for_row(4, TARGET_PROMPT)
        self.type_entry(keys, TYPICAL)
        keys.send_keys(Keys.ESCAPE)
        self.wait_for_row(REPORT_ROW + 1, "ESC, Toplam 1 tane bulundu.")
        self.wait_until(lambda: "Toplam" in DRIVER.execute_script("return window.heard"),
                        "the total heard")
        heard = DRIVER.execute_script("return window.heard")
        for text in ["Ulasilmasi gereken 3 basamaklı sayı", "6. sayıyı girin",
                     "komb.:988", "ESC, Toplam 1 tane bulundu."]:
            self.assertIn(text, heard)

    def test_no_accessibility_violation(self):
        axe = os.path.join(os.path.dirname(PAGE_DIR), "npm", "node_modules", "axe-core",
                           "axe.min.js")
        with open(axe, encoding="utf-8") as f:
            source = f.read()
        for name, width, height, touch in [VIEWPORTS[0], VIEWPORTS[2]]:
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
                "caches.open('velundra-page').then((c) => c.keys()).then((k) => done(k.length))")
                >= 9, "the page kept")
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
                self.assertIn("503", " ".join(self.rows()))
                self.assertIn("tuşa basın", DRIVER.find_element("id", "caption").text)
                keys.send_keys(" ")
            # The link's puzzle, now that the program came.
            self.wait_for_row(REPORT_ROW, TYPICAL_REPORTS[0])
            self.assertEqual(self.hooks("runs"), 3)
        finally:
            server.shutdown()
            server.server_close()

    def test_a_page_opened_as_a_file_says_how_to_serve_it(self):
        self.expected_errors = ["file://", "velundra.wasm"]
        DRIVER.get("file://" + os.path.join(PAGE_DIR, "index.html"))
        self.wait_until(lambda: self.hooks("state") == "ended", "the failure")
        self.assertIn("python3 -m http.server", " ".join(self.rows()))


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
