// The on-screen controls: a button for each key the program reads, pressed as the keyboard presses
// it (a held arrow repeats as a held key does); a tap on the screen while the program shows no
// pointer is a key; the mute, language and full-screen buttons. Shown for a coarse pointer or from
// the first touch on.
(() => {
  // data-key (the session-script names) -> the browser's key name, the caption, the picture.
  const keys = {
    left: {key: 'ArrowLeft', caption: '', icon: 'M15 4 7 12l8 8V4z'},
    right: {key: 'ArrowRight', caption: '', icon: 'M9 4l8 8-8 8V4z'},
    return: {key: 'Enter', caption: 'リターン', icon: 'M10 3h4v9h4l-6 7-6-7h4V3zM5 20h14v2H5z'},
    space: {key: ' ', caption: 'スペース', icon: 'M6 4h4v16H6zM14 4h4v16h-4z'},
    esc: {key: 'Escape', caption: 'Esc', icon: 'M6.4 4 12 9.6 17.6 4 20 6.4 14.4 12l5.6 5.6-2.4 2.4-5.6-5.6L6.4 20 4 17.6 9.6 12 4 6.4z'},
    stop: {key: 'Pause', caption: 'STOP', icon: 'M8 2h8l6 6v8l-6 6H8l-6-6V8z'},
  };
  // A key no screen acts on: the first screen ("何か，キーを押して下さい。") takes any key, the
  // falling block and the pause ignore it, and every screen that reads taps shows the pointer.
  const tapKey = 'Insert';
  const firstRepeat = 400, repeatEvery = 1000 / 15;  // milliseconds, as a held key repeats
  const speaker = 'M3 9h4l5-5v16l-5-5H3z';
  const icons = {
    soundOn: `${speaker}M15 8.5a5 5 0 0 1 0 7l1.4 1.4a7 7 0 0 0 0-9.8zM17.8 5.7a9 9 0 0 1 0 12.6l1.4 1.4a11 11 0 0 0 0-15.4z`,
    soundOff: `${speaker}M14.6 9.4 16 8l2.5 2.5L21 8l1.4 1.4-2.5 2.6 2.5 2.5-1.4 1.4-2.5-2.5-2.5 2.5-1.4-1.4 2.5-2.5z`,
    fullscreen: 'M3 3h7v2H5v5H3zM14 3h7v7h-2V5h-5zM3 14h2v5h5v2H3zM19 14h2v7h-7v-2h5z',
    language: 'M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm0 2.2c1.3 1.6 2.2 4 2.4 6.8H9.6C9.8 8.2 10.7 5.8 12 4.2zM4.1 13h3.5c.1 2.3.7 4.4 1.6 6A8 8 0 0 1 4.1 13zm0-2a8 8 0 0 1 5.1-6c-.9 1.6-1.5 3.7-1.6 6zm5.5 2h4.8c-.2 2.8-1.1 5.2-2.4 6.8-1.3-1.6-2.2-4-2.4-6.8zm6.8 0h3.5a8 8 0 0 1-5.1 6c.9-1.6 1.5-3.7 1.6-6zm0-2c-.1-2.3-.7-4.4-1.6-6a8 8 0 0 1 5.1 6z',
  };

  function Press(name, repeat) {
    document.dispatchEvent(new KeyboardEvent('keydown', {key: keys[name].key, repeat, bubbles: true, cancelable: true}));
  }

  function Picture(path) {
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('aria-hidden', 'true');
    const shape = document.createElementNS('http://www.w3.org/2000/svg', 'path');
    shape.setAttribute('d', path);
    svg.append(shape);
    return svg;
  }

  function MakeButton(parent, label, path, caption) {
    const button = document.createElement('button');
    button.type = 'button';
    button.tabIndex = -1;  // the keyboard has its own keys; a focused button would take Return and Space
    button.setAttribute('aria-label', label);
    button.append(Picture(path));
    if (caption) button.append(Object.assign(document.createElement('span'), {textContent: caption}));
    parent.append(button);
    return button;
  }

  // Each finger on its own: pointerId -> the button it holds, the wait for its first repeat and
  // the repeats.
  const held = new Map();
  function Release(event) {
    const hold = held.get(event.pointerId);
    if (!hold) return;
    clearTimeout(hold.firstRepeat);
    clearInterval(hold.repeats);
    hold.button.classList.remove('down');
    held.delete(event.pointerId);
  }

  function MakeKeyButton(parent, name) {
    const button = MakeButton(parent, MiraText(name), keys[name].icon, keys[name].caption);
    button.dataset.key = name;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no mouse events made up from the touch
      Release(event);
      button.classList.add('down');
      const hold = {button, firstRepeat: null, repeats: null};
      held.set(event.pointerId, hold);
      Press(name, false);
      if (name === 'left' || name === 'right') {
        hold.firstRepeat = setTimeout(() => { hold.repeats = setInterval(() => Press(name, true), repeatEvery); }, firstRepeat);
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, Release);
    // Pressed by assistive tools (a click with no pointer behind it).
    button.addEventListener('click', (event) => { if (event.detail === 0) Press(name, false); });
  }

  const padMove = document.getElementById('pad-move'), keysAct = document.getElementById('keys-act');
  for (const name of ['left', 'right']) MakeKeyButton(padMove, name);
  for (const name of ['return', 'space', 'esc', 'stop']) MakeKeyButton(keysAct, name);
  for (const pad of [padMove, keysAct]) pad.setAttribute('aria-label', MiraText('controls'));

  // The mute button, remembered between visits; WebBeep makes no sound while miraMuted is set.
  const tools = document.getElementById('tools');
  const mute = MakeButton(tools, '', icons.soundOn);
  mute.id = 'mute';
  function ShowMuted(muted) {
    window.miraMuted = muted;
    mute.setAttribute('aria-pressed', String(muted));
    mute.setAttribute('aria-label', MiraText(muted ? 'soundOn' : 'soundOff'));
    mute.firstChild.firstChild.setAttribute('d', muted ? icons.soundOff : icons.soundOn);
  }
  function StoredMuted() {
    try { return localStorage.getItem('mira.muted') === '1'; } catch { return false; }
  }
  ShowMuted(StoredMuted());
  mute.addEventListener('click', () => {
    ShowMuted(!window.miraMuted);
    try { localStorage.setItem('mira.muted', window.miraMuted ? '1' : '0'); } catch { /* kept for this visit */ }
  });

  // The languages, in a list of their own (web/language_list.js).
  const language = MakeButton(tools, MiraText('language'), icons.language);
  language.id = 'language';
  MiraLanguageList(language);

  if (document.fullscreenEnabled && document.documentElement.requestFullscreen) {
    const full = MakeButton(tools, MiraText('fullscreen'), icons.fullscreen);
    full.id = 'fullscreen';
    full.addEventListener('click', () => {
      if (document.fullscreenElement) { document.exitFullscreen().catch(() => {}); return; }
      document.documentElement.requestFullscreen({navigationUI: 'hide'})
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
          .catch(() => {});
    });
  }

  // A touch on the screen that begins while the program shows no pointer is a key and not a
  // click: its events stop on the way down, before the program's own listeners on the canvas,
  // so no press is left waiting for the next screen to read it.
  const canvas = document.getElementById('screen'), stage = document.getElementById('stage');
  const keyTouches = new Set();
  stage.addEventListener('touchstart', (event) => {
    if (event.target !== canvas || canvas.style.cursor === 'default') return;
    for (const touch of event.changedTouches) keyTouches.add(touch.identifier);
    event.stopPropagation();
    event.preventDefault();
    document.dispatchEvent(new KeyboardEvent('keydown', {key: tapKey, bubbles: true}));
  }, {capture: true, passive: false});
  for (const type of ['touchmove', 'touchend', 'touchcancel']) {
    stage.addEventListener(type, (event) => {
      const touches = [...event.changedTouches];
      if (event.target !== canvas || !touches.every((touch) => keyTouches.has(touch.identifier))) return;
      if (type !== 'touchmove') for (const touch of touches) keyTouches.delete(touch.identifier);
      event.stopPropagation();
      event.preventDefault();
    }, {capture: true, passive: false});
  }

  // Touch mode: a coarse pointer, or from the first touch on.
  const ShowControls = () => document.documentElement.classList.add('touch');
  if (matchMedia('(pointer: coarse)').matches) ShowControls();
  window.addEventListener('touchstart', ShowControls, {capture: true, once: true, passive: true});
  for (const element of [padMove, keysAct, tools, canvas]) element.addEventListener('contextmenu', (event) => event.preventDefault());
})();
