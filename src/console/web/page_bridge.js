// The program's imports from the page (see page_bridge.h). Each run is its own
// instance of the program; Module.velundraRun is the page's object for it
// (page.js), which holds the key bytes, the widget and the audio.
mergeInto(LibraryManager.library, {
  velundra_page_write: function (bytes, n) {
    Module.velundraRun.write(HEAPU8.slice(bytes, bytes + n));
  },
  velundra_page_line: function (index, text, n) {
    Module.velundraRun.lineTold(index, HEAPU8.slice(text, text + n));
  },
  velundra_page_lines: function (count, cursor) {
    Module.velundraRun.linesTold(count, cursor);
  },
  velundra_page_take_keys: function (to, room) {
    return Module.velundraRun.takeKeys(HEAPU8.subarray(to, to + room));
  },
  // Listed in ASYNCIFY_IMPORTS: the program sleeps until wakeUp.
  velundra_page_wait_keys: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.velundraRun.waitKeys(timeout_ms, wakeUp);
    });
  },
  velundra_page_size: function (rows) {
    return rows ? Module.velundraRun.rows() : Module.velundraRun.columns();
  },
  velundra_page_take_resize: function () {
    return Module.velundraRun.takeResize() ? 1 : 0;
  },
  velundra_page_click: function (hz, ms) {
    Module.velundraRun.click(hz, ms);
  },
  // Listed in ASYNCIFY_IMPORTS: the program sleeps for good, and the
  // instance is dropped.
  velundra_page_end: function (status) {
    return Asyncify.handleSleep(function () {
      Module.velundraRun.ended(status);
    });
  },
});
