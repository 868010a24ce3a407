// The page's script, in parts by job, joined in this order into one zafirella.js at build
// time (one request, one closure): state.js opens it and start.js closes it. The parts share
// the page's state below and call each other's functions by name.
//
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

  // What more than one part of the page reads.
  const state = {
    ready: false,     // the game's runtime is up
    running: false,   // a call into the game is under way (it may be waiting for a lock)
    started: false,   // the game has been told the canvas's size once
    tookOver: false,  // the game's own frame replaced the view the build drew
    ended: false,     // the game has ended: nothing more goes to it
    modal: "",        // the small window open, as the game names it ("name", "summary"), or ""
    dpr: 1,           // device pixels a CSS pixel
    language: "",     // the game's, once it has chosen
  };

  const shell = {};

  // ---- calls into the game, one at a time ----
  // A save may wait for another tab's lock; while it waits the game's stack is unwound and
  // nothing else may enter it, so every call waits its turn, in the order the events came.
  const queue = [];
  function call(fn) {
    queue.push(fn);
    if (!state.running && state.ready) drain();
  }
  async function drain() {
    state.running = true;
    while (queue.length) {
      try {
        await queue.shift()();
      } catch (e) {
        console.error(e);
      }
    }
    state.running = false;
    paintNow();
  }
  // ---- words: the page's own are Hungarian, as the game's, and the game's catalogue translates them ----
  const tr = (text) => Module.UTF8ToString(Module.ccall("zaf_tr", "number", ["string"], [text]));
  // Elements marked data-tr have their text translated; data-tr-attrs names attributes too.
  function translatePage() {
    document.documentElement.lang = state.language.replace(/_/g, "-");
    for (const element of document.querySelectorAll("[data-tr]")) element.textContent = tr(element.textContent);
    for (const element of document.querySelectorAll("[data-tr-attrs]"))
      for (const name of element.dataset.trAttrs.split(" ")) element.setAttribute(name, tr(element.getAttribute(name)));
  }
  const game = (name, ...args) => call(() => Module.ccall(name, null, args.map(() => "number"), args, { async: true }));
  const idle = () => state.ready && !state.running;

