// Runs inside the game's module before main (emcc --pre-js).
//
// The data folder (/data: the store and the events log) lives in the browser's IndexedDB: it is
// read back before main starts, and the game asks for a copy after every commit of the store
// (Module.tcSaveDataFolder), so a reload finds coins and a saved tournament where they were.
// Also measures each frame callback and the time to the first frame for the page's test
// (window.tc.frames, window.tc.startup).
var tcState = (globalThis.tc = globalThis.tc || {});
tcState.save = { done: 0, failed: 0, busy: false, queued: false, blocked: false };
tcState.startup = tcState.startup || {};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // One game per data folder, as on the desktop: a second tab of the game plays without saving,
  // or the two would overwrite each other's progress. The lock is held as long as the page.
  if (navigator.locks && typeof AbortController !== 'undefined') {
    // Waited for a moment, not taken at once: a reload's old page may still hold it.
    addRunDependency('tc-one-tab');
    var waiting = new AbortController();
    var timer = setTimeout(function () { waiting.abort(); }, 2000);
    navigator.locks.request('tavrin-cricket-data', { signal: waiting.signal }, function () {
      clearTimeout(timer);
      removeRunDependency('tc-one-tab');
      return new Promise(function () {});
    }).catch(function () {
      tcState.save.blocked = true;
      tcState.save.otherTab = true;
      console.error('tavrin-cricket: the game is open in another tab of this browser; this one ' +
                    'does not save');
      if (Module.tcProblem)
        Module.tcProblem('The game is open in another tab: this one does not save (close the other and reload).');
      removeRunDependency('tc-one-tab');
    });
  }
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tc-data-folder');
  FS.syncfs(true, function (err) {
    if (err) {
      // Saving now would put an empty store over the one that could not be read.
      tcState.save.blocked = true;
      console.error('tavrin-cricket: the saved game could not be read from this browser (' + err +
                    '); playing without saving');
      if (Module.tcProblem) Module.tcProblem('The saved game could not be read: this visit does not save.');
    }
    tcState.startup.dataReadMs = performance.now();
    removeRunDependency('tc-data-folder');
  });
});

Module.tcSaveDataFolder = function () {
  var save = tcState.save;
  if (save.blocked) return;
  if (save.busy) {
    save.queued = true;
    return;
  }
  save.busy = true;
  FS.syncfs(false, function (err) {
    save.busy = false;
    if (err) {
      save.failed++;
      console.error('tavrin-cricket: the game could not be saved in this browser (' + err + ')');
    } else {
      save.done++;
    }
    if (save.queued) {
      save.queued = false;
      Module.tcSaveDataFolder();
    }
  });
};

// Frame callbacks: the time each takes and the time between the ends of two (capped lists).
tcState.frames = { work: [], gaps: [] };
var tcFrameStart = 0;
var tcLastFrameEnd = 0;
var tcFrameCap = 200000;
Module.preMainLoop = function () {
  tcFrameStart = performance.now();
};
Module.postMainLoop = function () {
  var end = performance.now();
  var frames = tcState.frames;
  if (!tcLastFrameEnd) tcState.startup.firstFrameMs = end;
  if (frames.work.length < tcFrameCap) {
    frames.work.push(end - tcFrameStart);
    if (tcLastFrameEnd) frames.gaps.push(end - tcLastFrameEnd);
  }
  tcLastFrameEnd = end;
};
