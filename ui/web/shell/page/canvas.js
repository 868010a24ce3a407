// canvas.js: the canvas's size, painting what the game draws, the rules' text over it, the take-
// over of the build's view, which window shows, full screen.
  // ---- layout: the canvas holds the page's device pixels; the game fits its windows ----
  // The main window's fit as the game computed it (device pixels per form pixel, where the
  // form's corner lies), for the menu's place; on a small screen the side panel's part's.
  let scale = 1, ox = 0, oy = 0, apart = false;
  function layout() {
    state.dpr = window.devicePixelRatio || 1;
    const cssW = document.documentElement.clientWidth, cssH = document.documentElement.clientHeight;
    canvas.width = Math.max(1, Math.round(cssW * state.dpr));
    canvas.height = Math.max(1, Math.round(cssH * state.dpr));
    drawn.clear();
    if (state.started) game("zaf_resize", canvas.width, canvas.height);
  }
  shell.mainFit = (x, y, s, panelApart) => {
    ox = x; oy = y; scale = s; apart = panelApart;
    placeMenu();
  };
  shell.nameBox = (l, t, r, b, fontPixels) => {
    Object.assign(nameBox.style, { left: l / state.dpr + "px", top: t / state.dpr + "px", width: (r - l) / state.dpr + "px",
                                   height: (b - t) / state.dpr + "px", fontSize: fontPixels / state.dpr + "px" });
  };
  // The page's menu lies beside the form where the screen leaves room, else in the form's
  // top-right corner, a spot that neither the board nor the side panel uses.
  function placeMenu() {
    const button = $("menu-button").style;
    if (ox / state.dpr >= 36) {
      // Apart from the board, the panel may lie below it: the room beside the panel.
      const top = apart ? Math.max(4, Math.ceil(oy / state.dpr) + 4) : 4;
      Object.assign(button, { right: "4px", top: top + "px", width: "28px", height: "28px", fontSize: "18px" });
      return;
    }
    const w = Math.floor(18 * scale / state.dpr), h = Math.floor(13 * scale / state.dpr);
    Object.assign(button, { right: Math.ceil(ox / state.dpr) + 1 + "px", top: Math.ceil(oy / state.dpr) + 1 + "px",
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
    if (!state.tookOver && ![...files.values()].some((f) => f.areas.length)) takeOver();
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
    if (!view || !state.tookOver) return;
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
  function takeOver() {
    state.tookOver = true;
    for (const id of ["first-view", "view-panel"]) {
      const first = $(id);
      if (first) first.remove();
    }
    if (boardViewAsked) boardView(...boardViewAsked);
    rulesIn(state.language);
    document.body.classList.add("ready");
    performance.mark("zafirella-game");
    startAccess();
    // The offline cache fills once the game no longer competes for the network.
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  // What the next visit shows before the game arrives: the view a fresh start paints now.
  function keepFirstView() {
    if (!idle() || state.ended) return;
    const svg = Module.UTF8ToString(Module._zaf_first_view());
    try {
      if (svg) localStorage.setItem("zafirella/first-view", JSON.stringify({ language: state.language, svg }));
    } catch (e) { /* no room: the build's view will do */ }
  }
  document.addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") keepFirstView(); });

  // ---- windows: the game places them; the page shows which one is open ----
  shell.shown = (window) => {
    state.modal = window;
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
    if (state.ready && !state.ended) game("zaf_full_screen", document.fullscreenElement ? 1 : 0);
  });

