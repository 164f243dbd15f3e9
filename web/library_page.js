// JavaScript the game's module links in (emcc --js-library).
mergeInto(LibraryManager.library, {
  // Nothing to do; it only pulls in what SDL's audio calls from JavaScript at start (without
  // them its first sound throws), which no C++ symbol names.
  tc_page_keep_audio__deps: ['$autoResumeAudioContext', '$dynCall'],
  tc_page_keep_audio: function () {},
});
