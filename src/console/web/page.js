// The page around the program: the terminal widget (xterm.js), the keys it
// sends, the click on the page's audio, the query string as the program's
// command line, and a new run after each end. The program itself is
// velundra.js and velundra.wasm; its imports are page_system.js.
//
// Hooks for the tests and for a curious reader, on window.velundra: rows()
// (the 25 rows of the screen as text), term (the widget), runs, state
// ('loading', 'running', 'ended', 'unsupported'), status (of the last run)
// and timeSearch() (the no-solution search timed in the page).
'use strict';

(function () {
  const kColumns = 80;
  const kRows = 25;
  const kCtrlC = 0x03;

  const hooks = { runs: 0, state: 'loading', status: null, errors: [] };
  window.velundra = hooks;

  const params = new URLSearchParams(window.location.search);
  const quiet = params.has('q');
  // ?n=523,3,7,2,9,4,75: the numbers of the command line, after "--" so that
  // none of them can be taken for an option.
  const given = params.has('n') && params.get('n') !== '' ? params.get('n').split(',') : [];

  const term = new Terminal({
    cols: kColumns,
    rows: kRows,
    convertEol: true,  // "\n" goes to column 1 of the next row, as at a terminal
    cursorBlink: false,
    fontFamily: 'DejaVu Sans Mono, Menlo, Consolas, "Liberation Mono", monospace',
    fontSize: fittingFontSize(),
    scrollback: 1000,
  });
  hooks.term = term;
  term.open(document.getElementById('terminal'));
  term.focus();
  window.addEventListener('resize', () => { term.options.fontSize = fittingFontSize(); });

  // 80 columns fit the window's width, on a phone too.
  function fittingFontSize() {
    const size = Math.floor(window.innerWidth / (kColumns * 0.62));
    return Math.max(7, Math.min(18, size));
  }

  // trim: false keeps the blanks at the rows' ends.
  hooks.rows = function (trim = true) {
    const buffer = term.buffer.active;
    const rows = [];
    for (let r = 0; r < kRows; ++r) {
      const line = buffer.getLine(buffer.baseY + r);
      rows.push(line ? line.translateToString(trim) : '');
    }
    return rows;
  };

  // --- The click: Web Audio, unlocked by the first key or touch.
  // Before that no tone is queued at all: it would sound late, at the unlock.
  let audio = null;
  let unlocked = false;
  let toneEnd = 0;  // when the last queued tone ends, on the audio's clock
  function unlockAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (audio === null) audio = new Context();
    if (audio.state !== 'running') audio.resume();
    unlocked = true;
  }
  // Which of these counts as the user's own action differs between browsers.
  for (const event of ['keydown', 'pointerdown', 'touchend', 'click']) {
    document.addEventListener(event, unlockAudio, true);
  }

  function click(hz, ms) {
    if (quiet || !unlocked || audio.state === 'closed') return;
    const start = Math.max(audio.currentTime, toneEnd);
    toneEnd = start + ms / 1000;
    const tone = audio.createOscillator();
    tone.type = 'square';  // the sound of a PC speaker
    tone.frequency.value = hz;
    const gain = audio.createGain();
    gain.gain.value = 0.08;
    tone.connect(gain).connect(audio.destination);
    tone.start(start);
    tone.stop(toneEnd);
  }

  // --- Keys: the bytes the widget sends wait here for the run to take them.
  const encoder = new TextEncoder();
  let run = null;  // the run that takes the keys, while one is going on

  function keysIn(text) {
    if (hooks.state === 'ended') {
      startRun([]);  // any key: a new run, which asks for its numbers
      return;
    }
    if (run === null) return;  // still loading: nothing waits for keys
    const bytes = encoder.encode(text);
    if (bytes.includes(kCtrlC)) {
      // As SIGINT ends the program at a terminal: the run is dropped where
      // it waits, and the terminal shows ^C.
      term.write('^C\r\n');
      endRun(130);
      return;
    }
    for (const b of bytes) run.keys.push(b);  // a long paste too
    run.wake();
  }
  term.onData(keysIn);
  // A phone's keyboard has no ESC: the buttons send what the keys would.
  const kButtonKeys = { esc: '\x1b', enter: '\r' };
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => {
      keysIn(kButtonKeys[button.dataset.key]);
      term.focus();
    });
  }

  function endRun(status) {
    if (run !== null) run.drop();
    run = null;
    hooks.state = 'ended';
    hooks.status = status;
    document.getElementById('caption').textContent = 'Yeni bir bulmaca için bir tuşa basın.';
  }

  // --- The program, fetched and compiled once for every run: a new run
  // needs neither the network nor the server again.
  let compiled = null;
  function compileProgram() {
    const bytes = () => fetch('velundra.wasm').then((r) => {
      if (!r.ok) throw new Error('velundra.wasm: ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((b) => WebAssembly.compile(b));
    if (!WebAssembly.compileStreaming) return bytes();
    // A server that calls it something else than application/wasm: the slow way.
    return WebAssembly.compileStreaming(fetch('velundra.wasm')).catch(bytes);
  }
  function instantiateWasm(imports, receiveInstance) {
    if (compiled === null) compiled = compileProgram();
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => receiveInstance(instance))
      .catch(programFailed);
    return {};
  }
  function programFailed(error) {
    hooks.errors.push(String(error));
    console.error('velundra: the program did not start:', error);
    term.write('\r\nvelundra: ' + String(error) + '\r\n');
    if (window.location.protocol === 'file:') {
      // Browsers fetch nothing for a page opened as a file.
      term.write('velundra: serve this folder, e.g. python3 -m http.server, and open it there\r\n');
    }
    endRun(1);
  }

  // --- One run: one instance of the program, which starts at main.
  function startRun(numbers) {
    const args = (quiet ? ['-q'] : []).concat(numbers.length > 0 ? ['--'].concat(numbers) : []);
    const current = {
      keys: [],
      waiter: null,
      timer: null,
      dropped: false,
      write(bytes) { if (!current.dropped) term.write(bytes); },
      takeKeys(into) {
        const n = Math.min(into.length, current.keys.length);
        for (let k = 0; k < n; ++k) into[k] = current.keys[k];
        current.keys.splice(0, n);
        return n;
      },
      waitKeys(timeoutMs, wakeUp) {
        if (current.keys.length > 0) {
          wakeUp(1);
          return;
        }
        current.waiter = wakeUp;
        if (timeoutMs >= 0) {
          current.timer = setTimeout(() => current.wakeWith(0), timeoutMs);
        }
      },
      wakeWith(value) {
        const wakeUp = current.waiter;
        if (wakeUp === null || current.dropped) return;
        current.waiter = null;
        clearTimeout(current.timer);
        wakeUp(value);
      },
      wake() { current.wakeWith(1); },
      click,
      ended(status) { if (run === current) endRun(status); },
      // The program waits for good: nothing wakes it, and the instance goes.
      drop() { current.dropped = true; current.waiter = null; clearTimeout(current.timer); },
    };
    run = current;
    hooks.runs += 1;
    hooks.state = 'running';
    document.getElementById('caption').textContent = '';
    // The usage message comes on standard error; nothing else is written there.
    const line = (text) => current.write(encoder.encode(text + '\n'));
    VelundraProgram({
      arguments: args, velundraRun: current, print: line, printErr: line, instantiateWasm,
    }).catch(programFailed);
  }

  // The no-solution search, `batch` times per sample, on an instance of its
  // own: the milliseconds of one search, per sample.
  hooks.timeSearch = async function (samples, batch) {
    const idle = { write() {}, takeKeys() { return 0; }, waitKeys() {}, click() {}, ended() {} };
    const program = await VelundraProgram({ noInitialRun: true, velundraRun: idle, instantiateWasm });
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

  // The program needs WebAssembly with SIMD (Chrome and Edge 91, Firefox 89,
  // Safari 16.4 on): without it the page says so rather than failing to load.
  // The probe is the smallest module with a vector instruction.
  const kSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
    0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  if (typeof WebAssembly === 'object' && WebAssembly.validate(kSimdProbe)) {
    startRun(given);
  } else {
    hooks.state = 'unsupported';
    term.write('Velundra needs WebAssembly with SIMD, which this browser does not offer\r\n' +
               '(Chrome or Edge 91, Firefox 89, Safari 16.4 or later; not in Lockdown Mode).\r\n');
  }
})();
