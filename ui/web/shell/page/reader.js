// reader.js: the invisible DOM a screen reader reads, over the canvas, as the game describes each
// window.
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
    if (!state.ready || state.ended || errorOpen()) return;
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
    Object.assign(e.box.style, { left: (n.x - px) / state.dpr + "px", top: (n.y - py) / state.dpr + "px",
                                 width: n.w / state.dpr + "px", height: n.h / state.dpr + "px" });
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
    const open = (state.modal || "main") === win.word;
    const e = win.nodes.get(win.focused);
    if (!open || !e || state.ended || errorOpen() || e.role === "edit" || win.root.hidden) return;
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
    accessVisible(state.modal);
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

