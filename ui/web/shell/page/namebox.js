// namebox.js: the name's <input>, every edit handed to the game's name rule, and the tip that says
// what it refused.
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

