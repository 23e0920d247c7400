// The page around the program: the terminal widget (xterm.js) sized to the
// visible viewport, the keys it sends, the click on the page's audio, the
// query string as the program's command line, a new run after each end, and
// the buttons (ESC and Enter for a keyboard without them, a new puzzle, copy,
// share). The program itself is velundra.js and velundra.wasm; its imports
// are page_bridge.js; sw.js keeps the page for offline use.
//
// Hooks for the tests and for a curious reader, on window.velundra: rows()
// (the widget's rows as text), text() (the run's text, as Copy takes it),
// keyGoesTo (the key rules), term (the widget), runs, state ('loading',
// 'running', 'ended', 'unsupported'), status (of the last run).
'use strict';

(function () {
  // The program's screen; a narrower widget shows it reflowed.
  const kColumns = 80;
  const kRows = 25;
  // Below this the whole screen is too small to read: the font stays at
  // kReadable and the widget takes the columns and rows that fit. Above it
  // the font grows with the viewport, however large.
  const kSmallest = 11;
  const kReadable = 14;
  const kCtrlC = 0x03;
  const kFont = '"DejaVu Sans Mono", Menlo, Consolas, "Liberation Mono", monospace';

  const hooks = { runs: 0, state: 'loading', status: null, shared: null };
  let run = null;  // the run that takes the keys, while one is going on
  let shownRun = null;  // the run whose text the page shows: the last one
  let started = false;  // a run has started the program: it was fetched
  window.velundra = hooks;
  const byId = (id) => document.getElementById(id);
  const caption = byId('caption');
  const say = (text) => { caption.textContent = text; };

  const params = new URLSearchParams(window.location.search);
  const quiet = params.has('q');
  // ?n=523,3,7,2,9,4,75: the numbers of the command line, after "--" so that
  // none of them can be taken for an option.
  // A NUL would end the program's argument there (523%00 taken as 523): it
  // goes as the character that shows one, which no number holds.
  const given = params.has('n') && params.get('n') !== '' ?
    params.get('n').split(',').map((value) => value.replace(/\0/g, '\u2400')) : [];

  // --- The widget, sized to the box it has, which fits the visible viewport.
  const cell = measureCell();
  const rowHeights = new Map();  // font size: row height
  const term = new Terminal({
    cols: kColumns,
    rows: kRows,
    convertEol: true,  // "\n" goes to column 1 of the next row, as at a terminal
    cursorBlink: false,
    fontFamily: kFont,
    fontSize: kReadable,
    scrollback: 1000,
    screenReaderMode: true,  // its rows readable, and what is written announced
    // Links the program did not write open nothing: no link handler at all.
    linkHandler: { activate() {}, allowNonHttpProtocols: false },
  });
  hooks.term = term;
  term.open(byId('terminal'));
  term.textarea.setAttribute('aria-label', 'Velundra ekranı');
  // The widget announces what is written to it, a redraw too, and in English
  // when there is much: the page announces the program's lines itself.
  for (const region of term.element.querySelectorAll('.live-region')) region.remove();
  const heard = document.createElement('div');
  heard.setAttribute('role', 'log');
  heard.className = 'heard';
  heard.style.cssText = 'position:absolute;width:1px;height:1px;overflow:hidden;' +
                        'clip-path:inset(50%);white-space:pre-wrap';
  byId('play').appendChild(heard);
  fit();
  term.focus();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  // The box also changes with the caption above it (one row or two).
  if (window.ResizeObserver) new ResizeObserver(() => fit()).observe(byId('terminal'));
  // Back at the page from the browser's cache, the focus where it was left
  // (a link): the keys go to the screen again.
  window.addEventListener('pageshow', (event) => {
    if (!event.persisted) return;
    fit();
    term.focus();
  });

  // The width and height of a character cell per pixel of font size.
  function measureCell() {
    const size = measureText(100);
    return { width: size.width / 1000, height: size.height / 100 };
  }
  function measureText(px) {
    const probe = document.createElement('span');
    probe.style.cssText = 'position:absolute;visibility:hidden;white-space:pre;line-height:normal';
    probe.style.fontSize = px + 'px';
    probe.style.fontFamily = kFont;
    probe.textContent = 'W'.repeat(10);
    document.body.appendChild(probe);
    const size = { width: probe.offsetWidth, height: probe.offsetHeight };
    probe.remove();
    return size;
  }
  // A row's height in whole pixels at a font size, measured as the widget
  // measures it.
  function rowHeight(px) {
    if (!rowHeights.has(px)) rowHeights.set(px, measureText(px).height);
    return rowHeights.get(px);
  }

  // The page takes the visible viewport's height (a soft keyboard takes part
  // of it, a pinch zoom none: it magnifies what is there); the widget gets
  // the whole screen where its font can be read, and otherwise a readable
  // font and the columns and rows that fit.
  function fit() {
    const play = byId('play');
    const view = window.visualViewport;
    play.style.height = Math.floor(view ? view.height * view.scale : window.innerHeight) + 'px';
    const box = byId('terminal');
    // The widget's scroll bar and rounding take a few pixels.
    const width = box.clientWidth - 16;
    const height = box.clientHeight - 2;
    let size = Math.floor(Math.min(width / (kColumns * cell.width),
                                   height / (kRows * cell.height)));
    while (size >= kSmallest && kRows * rowHeight(size) > height) --size;
    let columns = kColumns;
    let rows = kRows;
    if (size < kSmallest) {
      size = kReadable;
      columns = Math.max(10, Math.min(kColumns, Math.floor(width / (size * cell.width))));
      rows = Math.max(1, Math.floor(height / rowHeight(size)));
    }
    if (term.options.fontSize !== size) term.options.fontSize = size;
    if (term.cols !== columns || term.rows !== rows) {
      term.resize(columns, rows);
      // The run draws its screen again at the new size: what the widget
      // rewrapped on its own would stand twice.
      if (run !== null) {
        rebuild(run);
        run.resized();
      }
    }
  }

  // The widget's scrollback made again at its new width from the lines that
  // left the program's screen; the run's redraw then draws the screen from
  // its first row, taking the rows above the cursor's view into the
  // scrollback after them.
  function rebuild(current) {
    term.reset();
    const first = Math.max(0, current.lines.length - kRows);  // the program's screen's top row
    if (first === 0) return;
    // As many as the scrollback keeps; as many line feeds as the widget has
    // rows less one take them all into the scrollback.
    const kept = current.lines.slice(Math.max(0, first - term.options.scrollback), first);
    term.write(kept.join('\n') + '\n' + '\n'.repeat(term.rows - 1) + '\x1b[H');
  }

  // trim: false keeps the blanks at the rows' ends.
  hooks.rows = function (trim = true) {
    const buffer = term.buffer.active;
    const rows = [];
    for (let r = 0; r < term.rows; ++r) {
      const line = buffer.getLine(buffer.baseY + r);
      rows.push(line ? line.translateToString(trim) : '');
    }
    return rows;
  };
  // Every line the last run wrote, as the program told them, then what the
  // page wrote after them, without the empty lines at the end.
  hooks.text = function () {
    if (shownRun === null) return '';
    const lines = shownRun.lines.concat(shownRun.after);
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return lines.join('\n') + '\n';
  };

  // --- What a screen reader hears: each line of the run once, as the
  // program tells it, in order. A line that grows by what is typed on it
  // (or shrinks back) is not said again; a redraw changes no line.
  const kHeardKept = 100;  // the announcements kept in the page
  function announce(text) {
    const said = document.createElement('p');
    said.textContent = text;
    heard.appendChild(said);
    while (heard.childNodes.length > kHeardKept) heard.firstChild.remove();
  }
  function hear(current) {
    for (let k = current.heardFrom; k < current.lines.length; ++k) {
      const text = current.lines[k];
      const was = current.said[k];
      if (text === '' || (was !== undefined && (text.startsWith(was) || was.startsWith(text)))) {
        continue;
      }
      current.said[k] = text;
      announce(text);
    }
    // Lines that left the program's screen never change again.
    const first = Math.max(0, current.lines.length - kRows);
    for (let k = current.heardFrom; k < first; ++k) delete current.said[k];
    current.heardFrom = Math.max(current.heardFrom, first);
  }

  // --- The click: Web Audio, started by an action that browsers accept as
  // the user's own. Before that no tone is queued at all: it would sound
  // late, at the start.
  let audio = null;
  let toneEnd = 0;  // when the last queued tone ends, on the audio's clock
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || quiet) return;
    if (audio === null) audio = new Context();
    if (audio.state === 'suspended') audio.resume();
  }
  for (const event of ['keydown', 'pointerup', 'touchend', 'click']) {
    document.addEventListener(event, startAudio, true);
  }

  function click(hz, ms) {
    if (quiet || audio === null || audio.state !== 'running') return;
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
  const lineDecoder = new TextDecoder();

  function keysIn(text) {
    // A new run, which asks for its numbers: the link's, if they never ran.
    if (hooks.state === 'ended') startRun(started ? [] : given);
    if (run === null) return;  // still loading: nothing waits for keys
    // A line break inserted as text (a soft keyboard's) is Enter.
    const bytes = encoder.encode(text.replace(/\r?\n/g, '\r'));
    if (bytes.includes(kCtrlC)) {
      // As SIGINT ends the program at a terminal: the run is dropped where
      // it waits, and the terminal shows ^C after the cursor's line.
      term.write('^C\r\n');
      const lines = run.lines;
      if (lines.length > run.cursor) lines[run.cursor] += '^C';
      else run.after.push('^C');
      endRun(130);
      return;
    }
    for (const b of bytes) run.keys.push(b);  // a long paste too, or the key that started the run
    run.wake();
  }
  // A soft keyboard's text may come as input events only (keydown 229, then
  // the text inserted): what the widget did not send itself goes in here.
  // What the widget sent lately, each with its time: an input event's text
  // among them was the widget's own.
  let fromWidget = [];
  term.onData((text) => {
    fromWidget.push({ text, at: performance.now() });
    keysIn(text);
  });
  // An erase that comes as an input event only is Backspace, a line break
  // inserted (text of its own, or none) Enter.
  const kLineBreaks = new Set(['insertLineBreak', 'insertParagraph']);
  term.textarea.addEventListener('input', (event) => {
    if (event.isComposing) return;
    let text = event.data;
    if (event.inputType === 'deleteContentBackward') text = '\x7f';
    else if (kLineBreaks.has(event.inputType) || (event.inputType === 'insertText' && !text)) text = '\r';
    else if (!text || !event.inputType.startsWith('insert')) return;
    setTimeout(() => {
      const recent = performance.now() - 500;
      fromWidget = fromWidget.filter((sent) => sent.at >= recent);
      const own = fromWidget.findIndex((sent) => sent.text === text);
      if (own < 0) {
        keysIn(text);
      } else {
        fromWidget.splice(0, own + 1);
      }
    }, 0);
  });

  // Keys the program has no use for go to the browser: Tab (to the
  // buttons), the function keys the browser gives a meaning, Ctrl with a
  // letter other than the line-editing ones and Ctrl-C/Ctrl-D, the Cmd keys;
  // Ctrl-C with a selection copies it.
  // Ctrl with Alt is AltGr on Windows layouts (the Turkish Q layout's @):
  // a letter for the program.
  const kBrowserKeys = new Set(['Tab', 'F1', 'F3', 'F5', 'F6', 'F7', 'F11', 'F12']);
  const kProgramCtrl = new Set(['c', 'd', 'h', 'j', 'm', 'u', 'w', '[']);
  // 'program' or 'browser', from the key event's key and modifiers and
  // whether text is selected.
  function keyGoesTo(event, selected) {
    if (kBrowserKeys.has(event.key) || event.metaKey) return 'browser';
    if (event.ctrlKey && !event.altKey) {
      const key = event.key.toLowerCase();
      if (key === 'c' && selected) return 'browser';  // the browser's copy
      if (key.length === 1 && !kProgramCtrl.has(key)) return 'browser';
    }
    return 'program';
  }
  hooks.keyGoesTo = keyGoesTo;
  term.attachCustomKeyEventHandler((event) => keyGoesTo(event, term.hasSelection()) === 'program');

  // A click or a key elsewhere on the page brings the focus back to the
  // widget, unless it is for a button, a link or a selection of text.
  function refocus(event) {
    if (event.target.closest && event.target.closest('button, a, input, textarea')) return;
    if (!window.getSelection().isCollapsed) return;
    if (document.activeElement !== term.textarea) term.focus();
  }
  document.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab' && !event.ctrlKey && !event.metaKey && !event.altKey) refocus(event);
  }, true);
  document.addEventListener('pointerup', refocus);

  // --- The buttons. A phone's keyboard has no ESC: ESC and Enter send what
  // the keys would.
  const kButtonKeys = { esc: '\x1b', enter: '\r' };
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => {
      keysIn(kButtonKeys[button.dataset.key]);
      term.focus();
    });
  }
  byId('new').addEventListener('click', () => {
    if (run !== null) run.drop();
    run = null;
    startRun([]);
    term.focus();
  });
  // After either the keys go to the screen again, not to the button.
  byId('copy').addEventListener('click', () => {
    copyText(hooks.text()).then(() => say('Ekrandaki metin kopyalandı.'), () => {});
    term.focus();
  });
  byId('share').addEventListener('click', () => {
    const numbers = lastProgram === null ? [] : [0, 1, 2, 3, 4, 5, 6].map(
      (k) => lastProgram._velundra_page_puzzle(k));
    if (numbers.length === 0 || numbers[0] < 0) {
      say('Önce bulmacanın sayılarını girin.');
      return;
    }
    const link = window.location.origin + window.location.pathname + '?' +
                 (quiet ? 'q&' : '') + 'n=' + numbers.join(',');
    hooks.shared = link;
    copyText(link).then(() => say('Bağlantı kopyalandı: ' + link), () => say(link));
    term.focus();
  });
  // The clipboard API where the page is a secure context, the old copy
  // command elsewhere (a page served over plain http from another host).
  function copyText(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      return navigator.clipboard.writeText(text);
    }
    const area = document.createElement('textarea');
    area.value = text;
    document.body.appendChild(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    term.focus();
    return copied ? Promise.resolve() : Promise.reject(new Error('no clipboard'));
  }

  function endRun(status) {
    if (run !== null) {
      hear(run);  // the run's last lines, before the caption
      run.drop();
    }
    run = null;
    hooks.state = 'ended';
    hooks.status = status;
    say('Yeni bir bulmaca için bir tuşa basın.');
  }

  // --- The program, fetched and compiled once for every run: a new run
  // needs neither the network nor the server again. A failed fetch is tried
  // again by the next run.
  let compiled = null;
  let lastProgram = null;
  function compileProgram() {
    return fetch('velundra.wasm').then((response) => {
      if (!response.ok) {
        const error = new Error('velundra.wasm: ' + response.status + ' ' + response.statusText);
        error.status = response.status;
        throw error;
      }
      // A server that calls it something else than application/wasm: the slow way.
      const type = response.headers.get('Content-Type') || '';
      if (WebAssembly.compileStreaming && type.startsWith('application/wasm')) {
        return WebAssembly.compileStreaming(response);
      }
      return response.arrayBuffer().then((b) => WebAssembly.compile(b));
    });
  }
  function instantiateWasm(imports, receiveInstance) {
    if (compiled === null) compiled = compileProgram();
    compiled.then((module) => WebAssembly.instantiate(module, imports))
      .then((instance) => { programStarted(); receiveInstance(instance); })
      .catch(programFailed);
    return {};
  }
  function programFailed(error) {
    compiled = null;
    console.warn('velundra: the program did not start:', error);
    // What went wrong in the page's words, the browser's own after them in
    // quotes; they may carry the server's words: no control or format
    // character goes raw.
    const detail = String(error).replace(/[\x00-\x1f\x7f-\x9f\p{Cf}]/gu, '?');
    const said = ['velundra: ' + failure(error) + ' Ayrıntı: \'' + detail + '\''];
    if (window.location.protocol === 'file:') {
      // Browsers fetch nothing for a page opened as a file.
      said.push('velundra: sayfa dosya olarak açılınca program yüklenemez; bu klasörü ' +
                'bir sunucuyla açın, örneğin: python3 -m http.server');
    }
    term.write('\r\n' + said.map(wrapped).join('\r\n') + '\r\n');
    if (run !== null) run.after.push(...said);
    endRun(1);
    say('Yeniden denemek için bir tuşa basın.');
  }

  // Why the program did not start, as the user can act on it.
  function failure(error) {
    if (error && error.status) return 'program sunucudan alınamadı (HTTP ' + error.status + ').';
    if (error instanceof WebAssembly.CompileError) return 'program bozuk geldi, derlenemedi.';
    if (error instanceof WebAssembly.LinkError || error instanceof WebAssembly.RuntimeError) {
      return 'program bu sayfayla uyuşmuyor; sayfayı yeniden yükleyin.';
    }
    if (error instanceof TypeError) return 'program indirilemedi: bağlantı yok ya da kesildi.';
    return 'program başlatılamadı.';
  }

  // A message's words on the widget's rows: a word that does not fit what is
  // left of a row starts the next.
  function wrapped(text) {
    const lines = [];
    let line = '';
    for (const word of text.split(' ')) {
      if (line !== '' && [...line].length + 1 + [...word].length > term.cols) {
        lines.push(line);
        line = word;
      } else {
        line = line === '' ? word : line + ' ' + word;
      }
    }
    lines.push(line);
    return lines.join('\r\n');
  }

  // --- One run: one instance of the program, which starts at main.
  function startRun(numbers) {
    const args = (quiet ? ['-q'] : []).concat(numbers.length > 0 ? ['--'].concat(numbers) : []);
    let resizedSince = false;
    const current = {
      keys: [],
      waiter: null,
      timer: null,
      dropped: false,
      write(bytes) { if (!current.dropped) term.write(bytes); },
      // The run's text (page_bridge.h): lines, the cursor's line, what the
      // page wrote after them, and what a screen reader heard of them.
      lines: [],
      cursor: 0,
      after: [],
      said: [],
      heardFrom: 0,
      lineTold(index, bytes) {
        if (!current.dropped) current.lines[index] = lineDecoder.decode(bytes);
      },
      linesTold(count, cursor) {
        if (current.dropped) return;
        current.lines.length = count;
        current.cursor = cursor;
        hear(current);
      },
      takeKeys(into) {
        const n = Math.min(into.length, current.keys.length);
        for (let k = 0; k < n; ++k) into[k] = current.keys[k];
        current.keys.splice(0, n);
        return n;
      },
      waitKeys(timeoutMs, wakeUp) {
        if (current.keys.length > 0 || resizedSince) {
          wakeUp(current.keys.length > 0 ? 1 : 0);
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
      rows: () => term.rows,
      columns: () => term.cols,
      resized() { resizedSince = true; current.wakeWith(0); },
      takeResize() { const was = resizedSince; resizedSince = false; return was; },
      click,
      ended(status) { if (run === current) endRun(status); },
      // The program waits for good: nothing wakes it, and the instance goes.
      drop() { current.dropped = true; current.waiter = null; clearTimeout(current.timer); },
    };
    run = current;
    shownRun = current;
    hooks.runs += 1;
    hooks.state = 'running';
    say('');
    // The usage message comes on standard error; nothing else is written there.
    const line = (text) => {
      current.after.push(text);
      current.write(encoder.encode(wrapped(text) + '\n'));
    };
    const program = {
      arguments: args, velundraRun: current, print: line, printErr: line, instantiateWasm,
    };
    lastProgram = program;
    VelundraProgram(program).catch(programFailed);
  }

  // Once the program came, the page is kept for offline use.
  function programStarted() {
    if (started) return;
    started = true;
    if ('serviceWorker' in navigator && window.location.protocol.startsWith('http')) {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('velundra:', e));
    }
  }

  // The program needs WebAssembly with SIMD (Chrome and Edge 91, Firefox 89,
  // Safari 16.4 on): without it the page says so rather than failing to load.
  // The probe is the smallest module with a vector instruction.
  const kSimdProbe = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1,
    0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  if (typeof WebAssembly === 'object' && WebAssembly.validate(kSimdProbe)) {
    startRun(given);
  } else {
    hooks.state = 'unsupported';
    term.write(wrapped('Velundra, SIMD destekli WebAssembly ister; bu tarayıcıda yok (Chrome ya ' +
                       'da Edge 91, Firefox 89, Safari 16.4 ve sonrası; Kilitleme Modu dışında).') +
               '\r\n');
  }
})();
