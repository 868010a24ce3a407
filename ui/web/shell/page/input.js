// input.js: the mouse, the fingers and the keys, handed to the game as the browser names them.
  // ---- pointer: mouse and touch alike; a tap is a click. The game is handed the device
  // pixel under the pointer and decides which window it reaches. ----
  let hand = false, tip = "";
  let lastPress = { time: -1e9, x: 0, y: 0 };
  function at(e) {
    const rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * state.dpr, (e.clientY - rect.top) * state.dpr];
  }
  const blocked = () => !state.ready || state.ended || errorOpen();
  canvas.addEventListener("pointerdown", (e) => {
    unlockAudio();
    $("menu").classList.remove("open");
    if (e.pointerType === "touch" || e.button !== 0 || blocked()) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    // The second press of a double click is taken but makes no click, as on the desktop.
    const double = e.timeStamp - lastPress.time < 500 && Math.abs(e.clientX - lastPress.x) < 5 &&
                   Math.abs(e.clientY - lastPress.y) < 5;
    lastPress = double ? { time: -1e9, x: 0, y: 0 } : { time: e.timeStamp, x: e.clientX, y: e.clientY };
    game("zaf_pointer", 0, ...at(e), double ? 1 : 0);
  });
  canvas.addEventListener("pointerup", (e) => {
    if (e.pointerType === "touch" || e.button !== 0 || blocked()) return;
    game("zaf_pointer", 1, ...at(e), 0);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (blocked() || e.pointerType !== "mouse") return;
    game("zaf_pointer", 2, ...at(e), 0);
  });
  shell.pointerLooks = (h, text) => {
    if (h !== hand) { hand = h; canvas.style.cursor = h ? "pointer" : "default"; }
    if (text !== tip) { tip = text; canvas.title = text; }
  };
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // ---- fingers: each touch goes to the game as it comes, in device pixels, and the game
  // says what they mean (a tap, a drag, a pinch). A finger that comes down while the page
  // blocks the game is not handed on; its lift is, and the game lets an unknown one go. ----
  const FINGER = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  for (const [type, kind] of Object.entries(FINGER)) {
    canvas.addEventListener(type, (e) => {
      if (e.pointerType !== "touch") return;
      e.preventDefault();
      if (kind === 0 ? blocked() : !state.ready || state.ended) return;
      game("zaf_touch", kind, e.pointerId, ...at(e), e.timeStamp);
    });
  }

  // ---- keys: the browser's name of each key and its modifiers go to the game, which says
  // whether the key is one of its own (and which) and decides what acts. While a call waits
  // in the game, its answers so far stand in. ----
  const keyAnswers = new Map();
  function keyOf(e, editing) {
    const asked = `${e.key} ${+e.ctrlKey} ${+e.altKey} ${+e.metaKey} ${+editing}`;
    if (!keyAnswers.has(asked)) {
      if (!idle()) return -1;
      keyAnswers.set(asked, Module.ccall("zaf_key_of", "number", ["string", "number", "number", "number", "number"],
                                         [e.key, +e.ctrlKey, +e.altKey, +e.metaKey, +editing]));
    }
    return keyAnswers.get(asked);
  }
  const mine = (e) => e.target.closest && e.target.closest("#menu, #menu-button, #ended, #error");
  document.addEventListener("keydown", (e) => {
    unlockAudio();
    if (errorOpen()) {
      if (e.key === "Enter" || e.key === "Escape" || e.key === " ") { e.preventDefault(); if (!e.repeat) closeError(); }
      return;
    }
    if (blocked() || mine(e)) return;
    const key = keyOf(e, e.target === nameBox);
    if (key < 0) return;
    e.preventDefault();
    game("zaf_key", key, 1, e.repeat ? 1 : 0);
  });
  document.addEventListener("keyup", (e) => {
    if (!state.ready || state.ended) return;
    const key = keyOf(e, false);
    if (key >= 0) game("zaf_key", key, 0, 0);
  });
  window.addEventListener("blur", () => { if (state.ready && !state.ended) game("zaf_keys_lost"); });

