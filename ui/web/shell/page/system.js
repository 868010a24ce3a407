// system.js: what the platform runs for the game: the error box, timers, cues and the end page.
  // ---- the error box: the game says when; the player's OK goes back to it ----
  shell.showError = (text) => {
    $("error-text").textContent = text;
    $("error").classList.add("open");
    $("error-ok").focus();
  };
  function closeError() {
    $("error").classList.remove("open");
    if (state.modal === "name") nameBox.focus();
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
  shell.ended = () => {
    for (const id of Object.keys(timers)) shell.stopTimer(id);
    state.ended = true;
    accessRoot.hidden = true;
    $("ended").classList.add("open");
    $("again").focus();
  };
  $("again").addEventListener("click", () => location.reload());

