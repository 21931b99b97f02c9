// Runs before the program: the persistent data folder comes back from IndexedDB first, and the game is
// told where its content and data live and how large the page is.
Module.arguments = Module.arguments || [
  "--content", "/content", "--data-dir", "/data",
  "--size", Math.max(1, Math.round(window.innerWidth * (window.devicePixelRatio || 1))) + "x" +
            Math.max(1, Math.round(window.innerHeight * (window.devicePixelRatio || 1)))
];
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("smk-data");
  FS.syncfs(true, function(err) {
    if (err) console.error("the saved games could not be read from the browser's storage: " + err);
    removeRunDependency("smk-data");
  });
});

// Writes the data folder to IndexedDB; a request made while one runs is served by one more pass after it.
Module.syncSaves = (function() {
  var running = false, again = false;
  function run() {
    running = true;
    FS.syncfs(false, function(err) {
      running = false;
      if (err) console.error("saving to the browser's storage failed: " + err);
      else if (!again) console.log("saves written to the browser's storage");
      if (again) { again = false; run(); }
    });
  }
  return function() { if (running) again = true; else run(); };
})();

// Downloads for the game (platform/web/fetch.cpp): the same link rule as the engine's, checked again on
// the final address after redirects, a time limit for the whole request, and a cap on the body.
Module.fetches = {};
Module.fetchAllowed = function(href) {
  var u;
  try { u = new URL(href); } catch (e) { return false; }
  if (u.protocol === "https:") return u.hostname !== "";
  return u.protocol === "http:" &&
         (u.hostname === "localhost" || u.hostname === "[::1]" || /^127\.\d+\.\d+\.\d+$/.test(u.hostname));
};
Module.fetchStart = function(id, url, cap, timeoutMs) {
  var control = new AbortController(), timedOut = false;
  var timer = setTimeout(function() { timedOut = true; control.abort(); }, timeoutMs);
  Module.fetches[id] = control;
  function done(status, bytes, error) {
    clearTimeout(timer);
    if (!(id in Module.fetches)) return;  // released, or answered already
    delete Module.fetches[id];
    var body = 0, length = bytes ? bytes.length : 0, text = 0;
    if (length) { body = _malloc(length); HEAPU8.set(bytes, body); }
    if (error) {
      var encoded = new TextEncoder().encode(error + "\0");
      text = _malloc(encoded.length);
      HEAPU8.set(encoded, text);
    }
    _smk_fetch_done(id, status, body, length, text);
    if (text) _free(text);
  }
  function refuse(status, error) { done(status, null, error); control.abort(); }
  if (!Module.fetchAllowed(url)) return refuse(0, "refused: only https links may be downloaded");
  fetch(url, { signal: control.signal, credentials: "omit", cache: "no-store", referrerPolicy: "no-referrer" })
    .then(function(response) {
      if (response.redirected && !Module.fetchAllowed(response.url))
        return refuse(response.status, "refused redirect: only https links may be downloaded");
      if (response.status >= 400) return refuse(response.status, "HTTP " + response.status);
      var tooLarge = "response larger than " + cap + " bytes";
      if (Number(response.headers.get("Content-Length")) > cap) return refuse(response.status, tooLarge);
      var reader = response.body.getReader(), chunks = [], total = 0;
      function pump() {
        return reader.read().then(function(part) {
          if (part.done) {
            var all = new Uint8Array(total), at = 0;
            chunks.forEach(function(c) { all.set(c, at); at += c.length; });
            return done(response.status, all, "");
          }
          total += part.value.length;
          if (total > cap) return refuse(response.status, tooLarge);
          chunks.push(part.value);
          return pump();
        });
      }
      return pump();
    })
    .catch(function(e) {
      done(0, null, timedOut ? "timed out after " + timeoutMs + " ms" : "network error: " + ((e && e.message) || e));
    });
};
Module.fetchAbort = function(id) {
  var control = Module.fetches[id];
  delete Module.fetches[id];
  if (control) control.abort();
};
