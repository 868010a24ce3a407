// zafirella.js: what the browser owns around the game (game.wasm): the canvas and its size,
// the files the game names drawn where it says, pointer and keys handed on as the browser
// names them, the timers, the cues, the name's <input>, the error box, full screen, the menu,
// loading and saving HISCORE.DAT, and the offline cache. Every rule is the game's: this side
// states none. Until the game has drawn its first frame, the view the build drew stands in.
"use strict";

var Module = (function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const ctx = canvas.getContext("2d", { alpha: false });
  const nameBox = $("name");

  // The small window open, as the game names it ("name", "summary"), or "".
  let modal = "";

  // The main window's fit as the game computed it (device pixels per form pixel, where the
  // form's corner lies), for the menu's place; on a small screen the side panel's part's.
  let dpr = 1, scale = 1, ox = 0, oy = 0, apart = false;

  const shell = {};

  // ---- calls into the game, one at a time ----
  // A save may wait for another tab's lock; while it waits the game's stack is unwound and
  // nothing else may enter it, so every call waits its turn, in the order the events came.
  const queue = [];
  let running = false;
  let ready = false;
  function call(fn) {
    queue.push(fn);
    if (!running && ready) drain();
  }
  async function drain() {
    running = true;
    while (queue.length) {
      try {
        await queue.shift()();
      } catch (e) {
        console.error(e);
      }
    }
    running = false;
    paintNow();
  }
  // ---- words: the page's own are Hungarian, as the game's, and the game's catalogue translates them ----
  const tr = (text) => Module.UTF8ToString(Module.ccall("zaf_tr", "number", ["string"], [text]));
  let language = "";  // the game's, once it has chosen
  // Elements marked data-tr have their text translated; data-tr-attrs names attributes too.
  function translatePage() {
    document.documentElement.lang = language.replace(/_/g, "-");
    for (const element of document.querySelectorAll("[data-tr]")) element.textContent = tr(element.textContent);
    for (const element of document.querySelectorAll("[data-tr-attrs]"))
      for (const name of element.dataset.trAttrs.split(" ")) element.setAttribute(name, tr(element.getAttribute(name)));
  }
  const game = (name, ...args) => call(() => Module.ccall(name, null, args.map(() => "number"), args, { async: true }));
  const idle = () => ready && !running;

  // ---- layout: the canvas holds the page's device pixels; the game fits its windows ----
  function layout() {
    dpr = window.devicePixelRatio || 1;
    const cssW = document.documentElement.clientWidth, cssH = document.documentElement.clientHeight;
    canvas.width = Math.max(1, Math.round(cssW * dpr));
    canvas.height = Math.max(1, Math.round(cssH * dpr));
    drawn.clear();
    if (started) game("zaf_resize", canvas.width, canvas.height);
  }
  let started = false;
  shell.mainFit = (x, y, s, panelApart) => {
    ox = x; oy = y; scale = s; apart = panelApart;
    placeMenu();
  };
  shell.nameBox = (l, t, r, b, fontPixels) => {
    Object.assign(nameBox.style, { left: l / dpr + "px", top: t / dpr + "px", width: (r - l) / dpr + "px",
                                   height: (b - t) / dpr + "px", fontSize: fontPixels / dpr + "px" });
  };
  // The page's menu lies beside the form where the screen leaves room, else in the form's
  // top-right corner, a spot that neither the board nor the side panel uses.
  function placeMenu() {
    const button = $("menu-button").style;
    if (ox / dpr >= 36) {
      // Apart from the board, the panel may lie below it: the room beside the panel.
      const top = apart ? Math.max(4, Math.ceil(oy / dpr) + 4) : 4;
      Object.assign(button, { right: "4px", top: top + "px", width: "28px", height: "28px", fontSize: "18px" });
      return;
    }
    const w = Math.floor(18 * scale / dpr), h = Math.floor(13 * scale / dpr);
    Object.assign(button, { right: Math.ceil(ox / dpr) + 1 + "px", top: Math.ceil(oy / dpr) + 1 + "px",
                            width: w + "px", height: h + "px", fontSize: Math.max(8, h - 2) + "px" });
  }


  // ---- painting: only what changed, once the event in hand is done ----
  let dirty = null;  // device rect {l, t, r, b}
  let frameAsked = false;
  function addDirty(l, t, r, b) {
    l = Math.max(0, Math.floor(l)); t = Math.max(0, Math.floor(t));
    r = Math.min(canvas.width, Math.ceil(r)); b = Math.min(canvas.height, Math.ceil(b));
    if (r <= l || b <= t) return;
    dirty = dirty ? { l: Math.min(dirty.l, l), t: Math.min(dirty.t, t), r: Math.max(dirty.r, r), b: Math.max(dirty.b, b) }
                  : { l, t, r, b };
    if (!frameAsked) {
      frameAsked = true;
      requestAnimationFrame(() => { frameAsked = false; paintNow(); });
    }
  }
  shell.invalidate = (l, t, r, b) => addDirty(l, t, r, b);

  function paintNow() {
    if (!dirty || !idle()) return;
    const d = dirty;
    dirty = null;
    Module._zaf_paint(d.l, d.t, d.r, d.b);
    // The game's frame is whole once no picture it asked for is still on its way.
    if (!tookOver && ![...files.values()].some((f) => f.areas.length)) takeOver();
  }
  // The window being painted: where its form's corner lies and its scale. Every rectangle
  // comes in device pixels, snapped by the game.
  let paintX = 0, paintY = 0, paintScale = 1;
  function clip(l, t, r, b) {
    ctx.beginPath();
    ctx.rect(l, t, r - l, b - t);
    ctx.clip();
  }
  shell.beginPaint = (l, t, r, b, x, y, s) => {
    ctx.save();
    clip(l, t, r, b);
    paintX = x; paintY = y; paintScale = s;
  };
  shell.endPaint = () => ctx.restore();
  shell.fillRect = (l, t, r, b, colour) => {
    ctx.fillStyle = colour;
    ctx.fillRect(l, t, r - l, b - t);
  };

  // Files load when first drawn from, from the copy the page holds when it has one;
  // the areas that wanted them are painted again when they arrive. Each part of a file is
  // drawn once at each device size it is shown at, and kept while the canvas keeps its size.
  const files = new Map();  // "art/sheet.svg" -> {image, ready, failed, areas}
  const drawn = new Map();  // file, part and size -> canvas
  function load(path) {
    let file = files.get(path);
    if (file) return file;
    file = { image: new Image(), ready: false, failed: false, areas: [] };
    files.set(path, file);
    const repaint = () => { for (const a of file.areas) addDirty(...a); file.areas = []; };
    file.image.src = window.zafFile ? window.zafFile(path) : path;
    file.image.decode().then(() => { file.ready = true; repaint(); }, () => { file.failed = true; repaint(); });
    return file;
  }
  shell.drawPicture = (path, sx, sy, sw, sh, l, t, r, b, cl, ct, cr, cb) => {
    const file = load(path);
    if (!file.ready) {
      if (!file.failed) file.areas.push([cl, ct, cr, cb]);
      return;
    }
    const key = `${path} ${sx} ${sy} ${sw} ${sh} ${r - l} ${b - t}`;
    let part = drawn.get(key);
    if (!part) {
      part = document.createElement("canvas");
      part.width = Math.max(1, r - l);
      part.height = Math.max(1, b - t);
      part.getContext("2d").drawImage(file.image, sx, sy, sw, sh, 0, 0, part.width, part.height);
      drawn.set(key, part);
    }
    ctx.save();
    clip(cl, ct, cr, cb);
    ctx.drawImage(part, l, t);
    ctx.restore();
  };
  // A text's baseline lies below its top as the first view has it (zafAscent, index.html):
  // the accents over capitals stay inside the line.
  const ascents = new Map();
  function ascent(font) {
    if (!ascents.has(font)) ascents.set(font, window.zafAscent(font));
    return ascents.get(font);
  }
  shell.drawText = (l, t, r, b, text, x, y, font, colour, align) => {
    ctx.save();
    clip(l, t, r, b);
    const up = ascent(font);
    ctx.setTransform(paintScale, 0, 0, paintScale, paintX, paintY);
    // Scaled, a text is laid out at its drawn size, as the first view's is.
    ctx.textRendering = paintScale === 1 ? "auto" : "geometricPrecision";
    ctx.font = font;
    ctx.fillStyle = colour;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = align;
    ctx.fillText(text, x, y + up);
    ctx.restore();
  };
  shell.textWidth = (text, font) => {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.font = font;
    const width = Math.ceil(ctx.measureText(text).width);
    ctx.restore();
    return width;
  };

  // ---- the rules: text over the canvas, in the game's language, where the game shows them ----
  shell.rules = (shown, x, y, w, h, viewX, viewY, viewScale, l, t, r, b) => {
    const place = $("rules-place");
    if (!place) return;
    for (const [name, value] of [["x", x], ["y", y], ["width", w], ["height", h]]) place.setAttribute(name, value);
    if (shown) place.removeAttribute("display");
    else place.setAttribute("display", "none");
    boardView(viewX, viewY, viewScale, l, t, r, b);
  };
  // While the board lies apart (a small screen), the rules follow its view, cut at its place;
  // otherwise the view's own fit of the whole form stands. The first view, drawn whole, keeps
  // that fit until the game takes over.
  let boardViewAsked = null;
  function boardView(x, y, s, l, t, r, b) {
    const view = $("view");
    boardViewAsked = [x, y, s, l, t, r, b];
    if (!view || !tookOver) return;
    if (!s) {
      view.setAttribute("viewBox", view.dataset.whole);
      view.style.clipPath = "";
      return;
    }
    window.zafShowPart(view, x, y, s, l, t, r, b);
  }
  function rulesIn(code) {
    const place = $("rules-place"), own = $(`rules-${code}`);
    if (!place || !own || place.dataset.language === code) return;
    place.innerHTML = window.zafHeld(own.innerHTML);
    place.dataset.language = code;
  }

  // ---- the game takes over the view the build drew, once its own frame is whole ----
  let tookOver = false;
  function takeOver() {
    tookOver = true;
    for (const id of ["first-view", "view-panel"]) {
      const first = $(id);
      if (first) first.remove();
    }
    if (boardViewAsked) boardView(...boardViewAsked);
    rulesIn(language);
    document.body.classList.add("ready");
    performance.mark("zafirella-game");
    startAccess();
    // The offline cache fills once the game no longer competes for the network.
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  // What the next visit shows before the game arrives: the view a fresh start paints now.
  function keepFirstView() {
    if (!idle() || ended) return;
    const svg = Module.UTF8ToString(Module._zaf_first_view());
    try {
      if (svg) localStorage.setItem("zafirella/first-view", JSON.stringify({ language, svg }));
    } catch (e) { /* no room: the build's view will do */ }
  }
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepFirstView(); });

  // ---- windows: the game places them; the page shows which one is open ----
  shell.shown = (window) => {
    modal = window;
    document.body.dataset.window = window;
    if (window === "name") nameBox.style.display = "block";
    else { nameBox.style.display = "none"; nameBox.blur(); }
    accessShown(window);
  };
  // Full screen is the browser's: asked for on the player's key or click; when the browser
  // leaves it by itself (its Escape), or refuses it, the game is told.
  shell.fullScreen = (on) => {
    if (on && !document.fullscreenElement && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => game("zaf_full_screen", 0));
    else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  };
  document.addEventListener("fullscreenchange", () => {
    if (ready && !ended) game("zaf_full_screen", document.fullscreenElement ? 1 : 0);
  });

  // ---- the name box: every edit goes to the game, whose name rule says what the box holds ----
  shell.setName = (text, start, end, focus) => {
    if (nameBox.value !== text) nameBox.value = text;
    nameBox.setSelectionRange(start, end);
    if (focus) nameBox.focus();
  };
  shell.tellRefusal = (text) => {
    const tip = $("name-tip");
    tip.textContent = text;
    const box = nameBox.getBoundingClientRect();
    Object.assign(tip.style, { left: box.left + "px", top: box.bottom + 2 + "px" });
    tip.classList.add("open");
    clearTimeout(shell.tipTimer);
    shell.tipTimer = setTimeout(() => tip.classList.remove("open"), 3000);
  };
  const selection = () => [nameBox.selectionStart, nameBox.selectionEnd];
  const nameEdit = (kind, text) => call(() => Module.ccall("zaf_name_edit", null, ["number", "string", "number", "number"],
                                                           [kind, text, ...selection()]));
  const EDITS = { insertText: 0, insertReplacementText: 0, insertFromPaste: 1, insertFromDrop: 1,
                  deleteContentBackward: 2, deleteContentForward: 3 };
  nameBox.addEventListener("beforeinput", (e) => {
    const kind = EDITS[e.inputType];
    if (kind === undefined || e.isComposing || !idle()) return;
    e.preventDefault();
    const text = kind === 1 ? (e.dataTransfer && e.dataTransfer.getData("text")) || e.data || "" : e.data || "";
    nameEdit(kind, text);
  });
  // A paste brings what was copied; the game takes its first line.
  nameBox.addEventListener("paste", (e) => {
    const text = e.clipboardData && e.clipboardData.getData("text");
    if (text === undefined || text === null || !idle()) return;
    e.preventDefault();
    nameEdit(1, text);
  });
  // What the box changed on its own (an input method, undo) is the game's to keep or put back.
  const changed = () => call(() => Module.ccall("zaf_name_changed", null, ["string", "number"],
                                                [nameBox.value, nameBox.selectionEnd]));
  nameBox.addEventListener("input", (e) => { if (!e.isComposing) changed(); });
  nameBox.addEventListener("compositionend", changed);

  // ---- the error box: the game says when; the player's OK goes back to it ----
  shell.showError = (text) => {
    $("error-text").textContent = text;
    $("error").classList.add("open");
    $("error-ok").focus();
  };
  function closeError() {
    $("error").classList.remove("open");
    if (modal === "name") nameBox.focus();
    game("zaf_error_closed");
  }
  $("error-ok").addEventListener("click", closeError);
  const errorOpen = () => $("error").classList.contains("open");
  shell.post = () => setTimeout(() => game("zaf_run_posted"), 0);

  // ---- timers ----
  const timers = {};
  shell.startTimer = (id, ms) => {
    clearInterval(timers[id]);
    timers[id] = setInterval(() => game("zaf_tick", id), ms);
  };
  shell.stopTimer = (id) => { clearInterval(timers[id]); delete timers[id]; };

  // ---- cues: Web Audio, each file decoded once; the newest cuts the one playing. A page may
  // sound only after the player's first click or key: until then nothing is fetched, and cues
  // are silent rather than queued. ----
  let audio = null, playing = null;
  const sounds = {};   // file -> promise while loading, then AudioBuffer
  const wanted = [];   // the files the game will play, named before the first click
  function unlockAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
    for (const file of wanted) fetchCue(file);
  }
  function fetchCue(file) {
    if (sounds[file]) return;
    sounds[file] = fetch(file).then((r) => r.arrayBuffer())
      .then((data) => audio.decodeAudioData(data)).then((buffer) => { sounds[file] = buffer; })
      .catch(() => { delete sounds[file]; });
  }
  shell.prepareCue = (file) => {
    if (!wanted.includes(file)) wanted.push(file);
    if (audio) fetchCue(file);
  };
  shell.playCue = (file) => {
    const buffer = sounds[file];
    if (!audio || audio.state !== "running" || !(buffer instanceof AudioBuffer)) return;
    if (playing) { try { playing.stop(); } catch (e) { /* already ended */ } }
    playing = audio.createBufferSource();
    playing.buffer = buffer;
    playing.connect(audio.destination);
    playing.start();
  };

  // ---- the end ----
  let ended = false;
  shell.ended = () => {
    for (const id of Object.keys(timers)) shell.stopTimer(id);
    ended = true;
    accessRoot.hidden = true;
    $("ended").classList.add("open");
    $("again").focus();
  };
  $("again").addEventListener("click", () => location.reload());

  // ---- pointer: mouse and touch alike; a tap is a click. The game is handed the device
  // pixel under the pointer and decides which window it reaches. ----
  let hand = false, tip = "";
  let lastPress = { time: -1e9, x: 0, y: 0 };
  function at(e) {
    const rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * dpr, (e.clientY - rect.top) * dpr];
  }
  const blocked = () => !ready || ended || errorOpen();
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
      if (kind === 0 ? blocked() : !ready || ended) return;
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
    if (!ready || ended) return;
    const key = keyOf(e, false);
    if (key >= 0) game("zaf_key", key, 0, 0);
  });
  window.addEventListener("blur", () => { if (ready && !ended) game("zaf_keys_lost"); });

  // ---- the menu: full screen by the game's F11, the far hints' look, kept for the next visit ----
  $("fullscreen").addEventListener("click", () => {
    $("menu").classList.remove("open");
    if (!ready || ended) return;
    const f11 = keyOf({ key: "F11", ctrlKey: false, altKey: false, metaKey: false }, false);
    if (f11 < 0) return;
    game("zaf_key", f11, 1, 0);
    game("zaf_key", f11, 0, 0);
  });
  const LOOK = "zafirella/colour-safe";
  let colourSafe = false;
  try { colourSafe = localStorage.getItem(LOOK) === "1"; } catch (e) { /* the catalogue look */ }
  $("colour-safe").setAttribute("aria-checked", colourSafe);
  $("colour-safe").addEventListener("click", () => {
    $("menu").classList.remove("open");
    if (!ready || ended) return;
    colourSafe = !colourSafe;
    $("colour-safe").setAttribute("aria-checked", colourSafe);
    try { localStorage.setItem(LOOK, colourSafe ? "1" : "0"); } catch (e) { /* kept for this visit */ }
    game("zaf_colour_safe", colourSafe ? 1 : 0);
  });
  $("menu-button").addEventListener("click", () => { unlockAudio(); $("menu").classList.toggle("open"); });

  // ---- the scores: a browser may clear a site's storage when it runs short, unless the site
  // is allowed to keep it. Asked once a record has been saved; the answer is kept. ----
  const KEEP = "zafirella/persisted";
  shell.stored = () => {
    let asked = null;
    try { asked = localStorage.getItem(KEEP); } catch (e) { return; }
    if (asked !== null || !navigator.storage || !navigator.storage.persist) return;
    navigator.storage.persist().then((granted) => {
      try { localStorage.setItem(KEEP, granted ? "granted" : "refused"); } catch (e) { /* asked again next time */ }
    }, () => {});
  };

  // ---- HISCORE.DAT in and out, byte for byte: the game's store reads, checks and writes it ----
  $("export").addEventListener("click", () => {
    $("menu").classList.remove("open");
    call(() => {
      const at = Module._zaf_export();
      if (!at) return;
      const bytes = Module.HEAPU8.slice(at, at + Module._zaf_table_size());
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      link.download = "HISCORE.DAT";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
  });
  $("import").addEventListener("click", () => { $("menu").classList.remove("open"); $("import-file").click(); });
  $("import-file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    e.target.value = "";
    if (!file) return;
    // One byte more than a table is enough for the game to tell a file that is too long.
    const bytes = new Uint8Array(await file.slice(0, 161).arrayBuffer());
    call(async () => {
      const at = Module._malloc(Math.max(1, bytes.length));
      Module.HEAPU8.set(bytes, at);
      try {
        await Module.ccall("zaf_import", null, ["number", "number"], [at, bytes.length], { async: true });
      } finally {
        Module._free(at);
      }
    });
  });
  // Another tab of the game saved: this one shows the table as it is now.
  window.addEventListener("storage", () => { if (ready && !ended) game("zaf_table_changed"); });

  // ---- closing the tab: a name being typed goes in, as on the desktop at a signal ----
  window.addEventListener("pagehide", () => {
    keepFirstView();
    if (!ready || running || ended || modal !== "name") return;
    Module._zaf_page_closing();
  });

  window.addEventListener("resize", layout);

  // ---- the invisible DOM: each window as the game describes it, for a screen reader. Every
  // node is an element over what it shows on the canvas (so that exploring by touch finds
  // it), transparent and letting the pointer through to the canvas. A reader's click is the
  // node's action in the game, its focus on a field moves the keyboard's cursor there, and
  // the cursor's field is the grid's focus (one tabindex 0, the rest -1). What the game says
  // goes to a polite live region. Built once the game's first frame is whole. ----
  const accessRoot = document.createElement("div");
  accessRoot.id = "access";
  const accessNews = document.createElement("div");
  accessNews.id = "access-news";
  accessNews.setAttribute("aria-live", "polite");
  accessRoot.append(accessNews);
  const accessStyle = document.createElement("style");
  accessStyle.textContent =
    "#access { position: fixed; left: 0; top: 0; width: 100%; height: 100%; opacity: 0; pointer-events: none;" +
    " overflow: hidden; font: 1px sans-serif; }" +
    "#access * { position: absolute; box-sizing: border-box; margin: 0; padding: 0; border: 0; overflow: hidden;" +
    " white-space: nowrap; background: none; color: transparent; font: inherit; outline: none; }" +
    "#access [role=row], #access-news { position: static; }" +
    "#access [hidden] { display: none; }";
  document.head.append(accessStyle);
  document.body.append(accessRoot);

  // Per window ("main", "name", "summary"): its element, and each node's element by id with
  // what it was last told.
  const accessWindows = new Map();
  let accessMoving = false;  // the page moves the focus itself: no news for the game

  function accessAct(word, id, focus) {
    if (!ready || ended || errorOpen()) return;
    call(() => Module.ccall("zaf_access_act", null, ["string", "number", "number"],
                            [word === "main" ? "" : word, id, focus ? 1 : 0], { async: true }));
  }
  function startAccess() {
    setTimeout(() => call(() => Module._zaf_access_start()), 0);
  }

  // The element a node of this role is, made once; a cell is a button inside a grid cell.
  function accessMake(word, n) {
    const tag = { window: "div", button: "button", toggle: "button", heading: "h2", grid: "div", cell: "div",
                  edit: "div", document: "div", text: "div" }[n.r] || "div";
    const box = document.createElement(tag);
    let target = box;
    if (n.r === "window") {
      if (word === "main") box.setAttribute("role", "main");
      else { box.setAttribute("role", "dialog"); box.setAttribute("aria-modal", "true"); }
    } else if (n.r === "grid") box.setAttribute("role", "grid");
    else if (n.r === "document") box.setAttribute("role", "document");
    else if (n.r === "edit") box.setAttribute("aria-owns", "name");  // the real <input>
    else if (n.r === "cell") {
      box.setAttribute("role", "gridcell");
      target = document.createElement("button");
      target.style.cssText = "left: 0; top: 0; width: 100%; height: 100%";
      box.append(target);
    }
    if (target.tagName === "BUTTON") {
      target.type = "button";
      target.addEventListener("click", () => accessAct(word, n.i, false));
    }
    if (n.r === "cell") target.addEventListener("focus", () => { if (!accessMoving) accessAct(word, n.i, true); });
    return { box, target, role: n.r, rows: [] };
  }

  // Brings a node's element up to what the game says of it; parent: its parent's node.
  function accessApply(win, n, parent) {
    let e = win.nodes.get(n.i);
    if (!e || e.role !== n.r) {
      if (e) e.box.remove();
      e = accessMake(win.word, n);
      win.nodes.set(n.i, e);
    }
    e.node = n;
    e.parent = parent;
    const px = parent ? parent.x : 0, py = parent ? parent.y : 0;
    Object.assign(e.box.style, { left: (n.x - px) / dpr + "px", top: (n.y - py) / dpr + "px",
                                 width: n.w / dpr + "px", height: n.h / dpr + "px" });
    const t = e.target;
    if (n.r === "window" || n.r === "grid" || n.r === "document") t.setAttribute("aria-label", n.n);
    else if (n.r === "edit") nameBox.setAttribute("aria-label", n.n);
    else if (t.textContent !== n.n) t.textContent = n.n;
    if (n.r === "toggle") t.setAttribute("aria-pressed", n.c ? "true" : "false");
    if (n.r === "grid") { t.setAttribute("aria-rowcount", n.rows); t.setAttribute("aria-colcount", n.cols); }
    if (n.r === "cell") {
      e.box.setAttribute("aria-rowindex", n.row);
      e.box.setAttribute("aria-colindex", n.col);
      t.tabIndex = n.f ? 0 : -1;
      if (n.a) t.removeAttribute("aria-disabled");
      else t.setAttribute("aria-disabled", "true");
    }
    if (n.f) win.focused = n.i;
    return e;
  }

  // Puts the elements into container in this order, moving only those out of place, so that
  // the focused one keeps its focus.
  function accessOrder(container, elements) {
    elements.forEach((element, i) => {
      if (container.children[i] !== element) container.insertBefore(element, container.children[i] || null);
    });
    while (container.children.length > elements.length) container.lastElementChild.remove();
  }

  function accessBuild(win, n, parent, seen) {
    const e = accessApply(win, n, parent);
    seen.add(n.i);
    const kids = (n.k || []).map((k) => accessBuild(win, k, n, seen));
    if (n.r === "grid") {
      // The cells come row by row, each in its row.
      while (e.rows.length < n.rows) {
        const row = document.createElement("div");
        row.setAttribute("role", "row");
        e.rows.push(row);
      }
      accessOrder(e.box, e.rows.slice(0, n.rows));
      e.rows.forEach((row, r) => accessOrder(row, kids.filter((k) => k.node.row === r + 1).map((k) => k.box)));
    } else if (n.r !== "cell") {
      accessOrder(e.box, kids.map((k) => k.box));
    }
    return e;
  }

  function accessWindow(word) {
    let win = accessWindows.get(word);
    if (!win) {
      win = { word, nodes: new Map(), focused: -1, root: null, lost: false };
      accessWindows.set(word, win);
    }
    return win;
  }

  // The window that takes the keyboard now holds the page's focus on its focused node, when
  // the focus is nowhere else of the page's own (the menu, the error box, the name's box).
  function accessFollow(win, always) {
    const open = (modal || "main") === win.word;
    const e = win.nodes.get(win.focused);
    if (!open || !e || ended || errorOpen() || e.role === "edit" || win.root.hidden) return;
    const now = document.activeElement;
    if (!always && now && now !== document.body && !accessRoot.contains(now)) return;
    if (now === e.target || !e.target.isConnected) return;
    accessMoving = true;
    try { e.target.focus({ preventScroll: true }); } finally { accessMoving = false; }
  }

  shell.accessTree = (word, json) => {
    word = word || "main";
    const win = accessWindow(word);
    const hadFocus = win.root && win.root.contains(document.activeElement);
    const seen = new Set();
    win.focused = -1;
    const root = accessBuild(win, JSON.parse(json), null, seen).box;
    for (const [id, e] of win.nodes) if (!seen.has(id)) { e.box.remove(); win.nodes.delete(id); }
    if (win.root !== root) {
      win.root = root;
      accessRoot.append(root);
      if (word === "main") {
        // The rules' text over the canvas is for the eye from now on: the reader's DOM holds
        // the same text, and a reader would hear it twice.
        const rules = $("rules-place");
        if (rules) rules.setAttribute("aria-hidden", "true");
        performance.mark("zafirella-access");
      }
    }
    accessVisible(modal);
    // A small window comes with the keyboard. The focus that went with its node (the board
    // under the rules) comes back with the node.
    if (hadFocus && !root.contains(document.activeElement)) win.lost = true;
    if (word !== "main" || (win.lost && win.nodes.has(win.focused))) {
      win.lost = false;
      accessFollow(win, false);
    }
  };
  shell.accessChanged = (word, json) => {
    const win = accessWindow(word || "main");
    const changes = JSON.parse(json);
    for (const n of changes.nodes) {
      const e = win.nodes.get(n.i);
      if (e) accessApply(win, n, e.parent);
    }
    if (changes.focus >= 0) {
      const before = win.nodes.get(win.focused);
      if (before && before.role === "cell" && win.focused !== changes.focus) before.target.tabIndex = -1;
      win.focused = changes.focus;
      const after = win.nodes.get(changes.focus);
      if (after && after.role === "cell") after.target.tabIndex = 0;
      accessFollow(win, false);
    }
  };
  // Each thing said is a paragraph of its own, so that the same words said twice are said twice.
  shell.announce = (text) => {
    const line = document.createElement("p");
    line.textContent = text;
    accessNews.append(line);
    while (accessNews.children.length > 8) accessNews.firstElementChild.remove();
  };
  // The small window open, or none: only its DOM is there for a reader, the main window's
  // being inert under it.
  function accessVisible(word) {
    for (const win of accessWindows.values()) {
      if (!win.root) continue;
      if (win.word === "main") win.root.inert = word !== "";
      else win.root.hidden = win.word !== word;
    }
  }
  // A small window closed with the page's focus in it: the focus goes back to the board.
  function accessShown(word) {
    const now = document.activeElement;
    const lost = !now || now === document.body ||
                 [...accessWindows.values()].some((w) => w.word !== "main" && w.root && w.root.contains(now));
    accessVisible(word);
    const main = accessWindows.get("main");
    if (word === "" && main && main.root && lost) accessFollow(main, true);
  }
  // Enter and Space on a button of the panel or a small window press it, as a reader's click
  // does; on a field they are the game's keys, which reveal the cursor's field.
  for (const kind of ["keydown", "keyup"])
    accessRoot.addEventListener(kind, (e) => {
      if ((e.key === "Enter" || e.key === " ") && e.target.tagName === "BUTTON" &&
          !e.target.parentElement.matches("[role=gridcell]")) e.stopPropagation();
    });

  // ---- start ----
  layout();

  return {
    zaf: shell,
    onRuntimeInitialized() {
      ready = true;
      started = true;
      call(() => {
        const run = Module.ccall("zaf_start", null, ["number", "number", "string", "number"],
                                 [canvas.width, canvas.height, window.zafWanted || "", colourSafe ? 1 : 0],
                                 { async: true });
        // The game has chosen its language before its first wait, and before its first frame.
        language = Module.UTF8ToString(Module._zaf_language());
        translatePage();
        return run;
      });
    },
  };
})();
