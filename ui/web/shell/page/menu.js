// menu.js: the page's menu and storage: full screen, the colour-safe look, keeping the scores,
// HISCORE.DAT in and out, closing the tab.
  // ---- the menu: full screen by the game's F11, the far hints' look, kept for the next visit ----
  $("fullscreen").addEventListener("click", () => {
    $("menu").classList.remove("open");
    if (!state.ready || state.ended) return;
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
    if (!state.ready || state.ended) return;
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
  window.addEventListener("storage", () => { if (state.ready && !state.ended) game("zaf_table_changed"); });

  // ---- closing the tab: a name being typed goes in, as on the desktop at a signal ----
  window.addEventListener("pagehide", () => {
    keepFirstView();
    if (!state.ready || state.running || state.ended || state.modal !== "name") return;
    Module._zaf_page_closing();
  });

  window.addEventListener("resize", layout);

