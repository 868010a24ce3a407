// zafirella.js: what the browser owns around the game (game.wasm): the canvas and its scale,
// the pictures at that scale, pointer and keys, the timers, the cues, the name's <input>, the
// error box, full screen, loading and saving HISCORE.DAT, and the offline cache.
"use strict";

var Module = (function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const ctx = canvas.getContext("2d", { alpha: false });
  const nameBox = $("name");

  // The small window open, as the game names it ("name", "summary"), or "".
  let modal = "";

  // Pictures: the asset tool's PNGs for Windows, by name and percent (TILE12_150.png).
  const PERCENTS = [100, 125, 150, 200, 300];
  // The pictures with words: the site has them again for each language it lists (Site.cmake
  // writes the list in; the shared, Hungarian ones stand in for any other language).
  const WORDED = new Set(["PANEL", "NAME", "SUMMARY", "RULES"]);
  const code = (l) => String(l).toLowerCase().replace(/-/g, "_");
  const LANGUAGES = "@ZAF_ART_LANGUAGES@".split(",").map(code).filter((l) => /^[a-z]+(_[a-z0-9]+)?$/.test(l));
  // The game's language, which it names once started; until then a guess by its own rule, so
  // that the first pictures load in it: the first wanted language the site has, else Hungarian.
  let language = (() => {
    for (const wanted of wantedLanguages().split(",")) {
      const name = code(wanted.split(/[.@]/)[0]);
      if (name === "c" || name === "posix") return "hu";
      for (const l of [name, name.split("_")[0]]) if (l === "hu" || LANGUAGES.includes(l)) return l;
    }
    return "hu";
  })();
  // A picture's stored name in the language in use: "PANEL_EN" where the site has it.
  const inLanguage = (name) => WORDED.has(name) && LANGUAGES.includes(code(language))
    ? `${name}_${code(language).toUpperCase()}` : name;
  const ART = [null, "TILE", "SOUND", "PANEL", "NAME", "SUMMARY", "OK", "CLOCK", "RULES", "TILEC"];
  const SIZE = { TILE: [32, 32], TILEC: [32, 32], SOUND: [58, 59], PANEL: [275, 750], NAME: [400, 300], SUMMARY: [400, 300],
                 OK: [65, 65], CLOCK: [32, 31], RULES: [718, 750] };
  const FACES = ['"Times New Roman", "Liberation Serif", Tinos, serif',
                 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif',
                 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif'];

  // The main window's fit as the game computed it (device pixels per form pixel, where the
  // form's corner lies), for the menu's place and the pictures' scale.
  let dpr = 1, scale = 1, ox = 0, oy = 0, percent = 100;
  const percentOf = (s) => PERCENTS.find((p) => p >= s * 100 - 0.5) || PERCENTS[PERCENTS.length - 1];

  const shell = {};
  const stats = { firstFrame: 0, lastInput: 0, lastPaintEnd: 0, paints: 0 };
  shell.stats = stats;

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
  // What the page asks for: "?lang=en" in its address first, then the browser's languages.
  function wantedLanguages() {
    const asked = new URLSearchParams(location.search).get("lang");
    return [asked, ...(navigator.languages || [navigator.language])].filter(Boolean).join(",");
  }
  // Elements marked data-tr have their text translated; data-tr-attrs names attributes too.
  function translatePage() {
    document.documentElement.lang = Module.UTF8ToString(Module.ccall("zaf_language", "number", [], []));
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
    if (started) game("zaf_resize", canvas.width, canvas.height);
  }
  let started = false;
  shell.mainFit = (x, y, s) => {
    ox = x; oy = y; scale = s;
    percent = percentOf(s);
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
      Object.assign(button, { right: "4px", top: "4px", width: "28px", height: "28px", fontSize: "18px" });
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

  let missing = 0;  // pictures a paint wanted that are still loading
  function paintNow() {
    if (!dirty || !idle()) return;
    const d = dirty;
    dirty = null;
    const began = performance.now();
    missing = 0;
    Module._zaf_paint(d.l, d.t, d.r, d.b);
    stats.paints++;
    stats.lastPaintEnd = performance.now();
    stats.lastPaintTook = stats.lastPaintEnd - began;
    if (!missing && !stats.firstFrame) {
      stats.firstFrame = stats.lastPaintEnd;
      performance.mark("zafirella-first-frame");
      setTimeout(prefetch, 0);
    }
  }
  // The window being painted: where its form's corner lies and its scale. Every rectangle
  // comes in device pixels, snapped by the game; a picture's own size is this side's.
  let paintX = 0, paintY = 0, paintScale = 1;
  const PX = (x) => Math.round(paintX + x * paintScale);
  const PY = (y) => Math.round(paintY + y * paintScale);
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
  shell.fillRect = (l, t, r, b, red, green, blue) => {
    ctx.fillStyle = `rgb(${red},${green},${blue})`;
    ctx.fillRect(l, t, r - l, b - t);
  };

  // Pictures load when first drawn; the area is repainted when they arrive. A picture of
  // another scale stands in meanwhile (or offline, when only that one is cached).
  const pictures = new Map();  // "TILE12_150" -> {image, ready, failed, areas}
  function fileOf(name, p) { return `art/${name}_${p}.${/^RULES(_|$)/.test(name) && p === 100 ? "jpg" : "png"}`; }
  function load(name, p) {
    const key = `${name}_${p}`;
    let pic = pictures.get(key);
    if (pic) return pic;
    pic = { image: new Image(), ready: false, failed: false, areas: [] };
    pictures.set(key, pic);
    // Only where the picture was wanted is painted again when it arrives.
    const repaint = () => { for (const a of pic.areas) addDirty(...a); pic.areas = []; };
    pic.image.src = fileOf(name, p);
    // Decoded off the page's thread before the paint that needs it.
    pic.image.decode().then(() => { pic.ready = true; repaint(); }, () => { pic.failed = true; repaint(); });
    return pic;
  }
  function picture(name, area) {
    const pic = load(name, percentOf(paintScale));
    if (pic.ready) return pic.image;
    pic.areas.push(area);
    for (const p of PERCENTS.slice().reverse()) {
      const other = pictures.get(`${name}_${p}`);
      if (other && other.ready) return other.image;
    }
    if (pic.failed) for (const p of PERCENTS) load(name, p);
    return null;
  }
  // White made transparent, once per loaded picture (only the sound button is drawn so).
  const cleared = new WeakMap();
  function withoutWhite(image) {
    let c = cleared.get(image);
    if (c) return c;
    c = document.createElement("canvas");
    c.width = image.naturalWidth;
    c.height = image.naturalHeight;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height);
    const px = data.data;
    for (let i = 0; i < px.length; i += 4) if (px[i] === 255 && px[i + 1] === 255 && px[i + 2] === 255) px[i + 3] = 0;
    g.putImageData(data, 0, 0);
    cleared.set(image, c);
    return c;
  }
  shell.drawPicture = (art, index, l, t, r, b, formLeft, formTop, whiteTransparent) => {
    const kind = ART[art];
    if (!kind) return;
    const name = kind === "TILE" || kind === "TILEC" || kind === "SOUND" ? kind + index : kind;
    const [pw, ph] = SIZE[kind];
    const x = PX(formLeft), y = PY(formTop), dw = PX(formLeft + pw) - x, dh = PY(formTop + ph) - y;
    const image = picture(inLanguage(name), [l, t, r, b]);
    if (!image) { ++missing; return; }
    ctx.save();
    clip(l, t, r, b);
    // The stored scale is the next one up: a small step down needs no costly filter.
    ctx.imageSmoothingQuality = dw < image.naturalWidth * 0.75 ? "high" : "low";
    ctx.drawImage(whiteTransparent ? withoutWhite(image) : image, x, y, dw, dh);
    ctx.restore();
  };
  function font(face, height, bold, italic) {
    return `${italic ? "italic " : ""}${bold ? "bold " : ""}${height}px ${FACES[face] || FACES[2]}`;
  }
  shell.drawText = (l, t, r, b, text, formLeft, formTop, formWidth, face, height, bold, italic, red, green, blue, align) => {
    ctx.save();
    clip(l, t, r, b);
    ctx.setTransform(paintScale, 0, 0, paintScale, paintX, paintY);
    ctx.font = font(face, height, bold, italic);
    ctx.fillStyle = `rgb(${red},${green},${blue})`;
    ctx.textBaseline = "top";
    ctx.textAlign = align === 1 ? "center" : align === 2 ? "right" : "left";
    ctx.fillText(text, align === 1 ? formLeft + formWidth / 2 : align === 2 ? formLeft + formWidth : formLeft, formTop);
    ctx.restore();
  };
  shell.textWidth = (text, face, height, bold, italic) => {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.font = font(face, height, bold, italic);
    const width = Math.ceil(ctx.measureText(text).width);
    ctx.restore();
    return width;
  };

  // Once the first frame is on the page: every picture of this scale, so that a click shows
  // its tile at once and the offline cache holds them.
  function prefetch() {
    const names = ["PANEL", "NAME", "SUMMARY", "OK", "CLOCK", "RULES", "SOUND0", "SOUND1"].map(inLanguage);
    for (let i = 0; i < 35; ++i) names.push("TILE" + i);
    for (const n of names) load(n, percent);
    // The offline cache fills once the first frame no longer competes for the network: the
    // page's files, and the pictures of the scale in use.
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(() => {});
    navigator.serviceWorker.ready.then((registration) => {
      if (registration.active) registration.active.postMessage({ cache: names.map((n) => fileOf(n, percent)) });
    });
  }

  // ---- windows: the game places them; the page shows which one is open ----
  shell.shown = (window) => {
    modal = window;
    document.body.dataset.window = window;
    if (window === "name") nameBox.style.display = "block";
    else { nameBox.style.display = "none"; nameBox.blur(); }
  };
  shell.fullScreen = (on) => {
    if (on && !document.fullscreenElement && document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(() => {});
    else if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
  };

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

  // ---- cues: Web Audio, each decoded once; the newest cuts the one playing. A page may sound
  // only after the player's first click or key: cues before it are silent, none queue up. ----
  const CUES = ["bone", "kincs", "kispenz", "kozeli", "newgame", "rekord", "tavoli", "vege"];
  let audio = null, playing = null;
  const sounds = {};
  function unlockAudio() {
    if (audio || !window.AudioContext) return;
    audio = new AudioContext();
    if (shell.cuesWanted) shell.prepareCues();
  }
  shell.prepareCues = () => {
    shell.cuesWanted = true;
    if (!audio) return;
    for (const cue of CUES) {
      if (sounds[cue]) continue;
      sounds[cue] = fetch(`sounds/${cue.toUpperCase()}.wav`).then((r) => r.arrayBuffer())
        .then((data) => audio.decodeAudioData(data)).then((buffer) => { sounds[cue] = buffer; })
        .catch(() => { delete sounds[cue]; });
    }
  };
  shell.playCue = (cue) => {
    const buffer = sounds[cue];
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
    if (e.button !== 0 || blocked()) return;
    e.preventDefault();
    canvas.setPointerCapture(e.pointerId);
    // The second press of a double click is taken but makes no click, as on the desktop.
    const double = e.timeStamp - lastPress.time < 500 && Math.abs(e.clientX - lastPress.x) < 5 &&
                   Math.abs(e.clientY - lastPress.y) < 5;
    lastPress = double ? { time: -1e9, x: 0, y: 0 } : { time: e.timeStamp, x: e.clientX, y: e.clientY };
    stats.lastInput = e.timeStamp;
    game("zaf_pointer", 0, ...at(e), double ? 1 : 0);
  });
  canvas.addEventListener("pointerup", (e) => {
    if (e.button !== 0 || blocked()) return;
    stats.lastInput = e.timeStamp;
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

  // ---- keys: every press, release and repeat of the game's keys goes to the game, which
  // decides what acts (a held key acts once); the numbers are zaf_key's ----
  const KEYS = { Enter: 0, Escape: 1, " ": 2, F11: 3, ArrowLeft: 4, ArrowRight: 5, ArrowUp: 6, ArrowDown: 7, F1: 8, F2: 9 };
  // The browser keeps Ctrl+N (and on some systems Ctrl+Q) for itself: F2 deals there.
  const keyOf = (e) => {
    if (e.altKey || e.metaKey) return undefined;
    if (e.ctrlKey) return { n: 11, N: 11, q: 12, Q: 12 }[e.key];
    if (e.key === "m" || e.key === "M") return 10;
    return KEYS[e.key];
  };
  const mine = (e) => e.target.closest && e.target.closest("#menu, #menu-button, #ended, #error");
  document.addEventListener("keydown", (e) => {
    unlockAudio();
    if (errorOpen()) {
      if (e.key === "Enter" || e.key === "Escape" || e.key === " ") { e.preventDefault(); if (!e.repeat) closeError(); }
      return;
    }
    const key = keyOf(e);
    if (key === undefined || blocked() || mine(e)) return;
    // The name box keeps every key but those that close its window.
    if (e.target === nameBox && key !== KEYS.Enter && key !== KEYS.Escape) return;
    e.preventDefault();
    game("zaf_key", key, 1, e.repeat ? 1 : 0);
  });
  document.addEventListener("keyup", (e) => {
    const key = keyOf(e);
    if (key !== undefined && ready && !ended) game("zaf_key", key, 0, 0);
  });
  window.addEventListener("blur", () => { if (ready && !ended) game("zaf_keys_lost"); });

  // ---- full screen: asked for on the player's click or key (the game's F11), never forced ----
  $("fullscreen").addEventListener("click", () => {
    $("menu").classList.remove("open");
    if (!ready || ended) return;
    game("zaf_key", KEYS.F11, 1, 0);
    game("zaf_key", KEYS.F11, 0, 0);
  });
  $("menu-button").addEventListener("click", () => { unlockAudio(); $("menu").classList.toggle("open"); });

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
    if (!ready || running || ended || modal !== "name") return;
    Module._zaf_page_closing();
  });

  window.addEventListener("resize", layout);

  // ---- start ----
  layout();
  // Until the game has fitted its window, a guess of that fit picks the pictures' scale.
  percent = percentOf(Math.min(canvas.width / 1024, canvas.height / 768));
  // What the first frame shows loads while the game does: the side panel, and the rules on a
  // first visit or the idle board on a later one.
  let stored = null;
  try { stored = localStorage.getItem("zafirella/HISCORE.DAT"); } catch (e) { /* the game says so */ }
  for (const n of ["PANEL", "SOUND1", stored === null ? "RULES" : "TILE30"]) load(inLanguage(n), percent);

  return {
    zaf: shell,
    onRuntimeInitialized() {
      stats.runtime = performance.now();
      ready = true;
      started = true;
      call(() => {
        const started = Module.ccall("zaf_start", null, ["number", "number", "string"],
                                     [canvas.width, canvas.height, wantedLanguages()], { async: true });
        // The game has chosen its language before its first wait, and before its first frame
        // asks for a picture.
        language = Module.UTF8ToString(Module._zaf_language());
        translatePage();
        return started;
      });
    },
  };
})();
