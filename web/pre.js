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
