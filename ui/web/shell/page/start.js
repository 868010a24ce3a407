// start.js: closes the page's script: the first layout, and the game's start once its runtime is
// up.
  // ---- start ----
  layout();

  return {
    zaf: shell,
    onRuntimeInitialized() {
      state.ready = true;
      state.started = true;
      call(() => {
        const run = Module.ccall("zaf_start", null, ["number", "number", "string", "number"],
                                 [canvas.width, canvas.height, window.zafWanted || "", colourSafe ? 1 : 0],
                                 { async: true });
        // The game has chosen its language before its first wait, and before its first frame.
        state.language = Module.UTF8ToString(Module._zaf_language());
        translatePage();
        return run;
      });
    },
  };
})();

