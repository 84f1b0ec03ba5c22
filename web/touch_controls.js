// The on-screen controls: a button for each key the program reads, pressed and let go as the
// keyboard presses it (a held arrow repeats as a held key does), named by its button (the events'
// code), showing the keys of the screen that is up: in a game ← →, drop and hold; on a screen with
// buttons the arrows and a large OK that work its keyboard highlight; on the name keyboard a button
// that brings up the device's own keyboard. Esc and STOP act only when held. A tap on the screen
// while the program shows no pointer is a key. The mute, language and full-screen buttons. Shown
// for a coarse pointer or from the first touch on.
(() => {
  // data-key (the session-script names) -> the browser's key name, the caption, the picture.
  const keys = {
    left: {key: 'ArrowLeft', caption: '', icon: 'M15 4 7 12l8 8V4z'},
    right: {key: 'ArrowRight', caption: '', icon: 'M9 4l8 8-8 8V4z'},
    up: {key: 'ArrowUp', caption: '', icon: 'M4 15l8-8 8 8H4z'},
    down: {key: 'ArrowDown', caption: '', icon: 'M4 9l8 8 8-8H4z'},
    return: {key: 'Enter', caption: MiraText('returnCaption'), icon: 'M10 3h4v9h4l-6 7-6-7h4V3zM5 20h14v2H5z'},
    space: {key: ' ', caption: MiraText('spaceCaption'), icon: 'M6 4h4v16H6zM14 4h4v16h-4z'},
    ok: {key: 'Enter', caption: 'OK', icon: 'M9 16.2 4.8 12l-1.4 1.4L9 19 21 7l-1.4-1.4z'},
    esc: {key: 'Escape', caption: 'Esc', icon: 'M6.4 4 12 9.6 17.6 4 20 6.4 14.4 12l5.6 5.6-2.4 2.4-5.6-5.6L6.4 20 4 17.6 9.6 12 4 6.4z'},
    stop: {key: 'Pause', caption: 'STOP', icon: 'M8 2h8l6 6v8l-6 6H8l-6-6V8z'},
  };
  const repeating = new Set(['left', 'right', 'up', 'down']);
  // Held this long before they act, so a slip of the thumb never ends a game.
  const deliberate = new Set(['esc', 'stop']);
  const holdFor = 500;  // milliseconds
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
    keyboard: 'M3 6h18v12H3zm2 2v2h2V8zm3 0v2h2V8zm3 0v2h2V8zm3 0v2h2V8zm3 0v2h2V8zM5 11v2h2v-2zm3 0v2h2v-2zm3 0v2h2v-2zm3 0v2h2v-2zm3 0v2h2v-2zM7 14v2h10v-2z',
  };

  // A button's key pressed, repeated or let go, named by its button (the events' code), so that a
  // key still held as a screen comes up acts there only once let go and pressed again.
  function Send(type, name, repeat = false) {
    document.dispatchEvent(new KeyboardEvent(type, {key: keys[name].key, code: `Touch-${name}`, repeat, bubbles: true, cancelable: true}));
  }
  // A key of no place (a letter of the device's keyboard, a tap on the screen): it always acts.
  function Type(key) {
    document.dispatchEvent(new KeyboardEvent('keydown', {key, bubbles: true, cancelable: true}));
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

  // Each finger on its own: pointerId -> the button it holds, and the timer of its first repeat
  // (or of a deliberate key's hold) and of its repeats.
  const held = new Map();
  function Release(event) {
    const hold = held.get(event.pointerId);
    if (!hold) return;
    clearTimeout(hold.wait);
    clearInterval(hold.repeats);
    hold.button.classList.remove('down', 'holding');
    held.delete(event.pointerId);
    if (hold.pressed) Send('keyup', hold.button.dataset.key);
  }

  function MakeKeyButton(parent, name) {
    const button = MakeButton(parent, MiraText(name), keys[name].icon, keys[name].caption);
    button.dataset.key = name;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // no focus, no mouse events made up from the touch
      Release(event);
      const hold = {button, wait: null, repeats: null, pressed: false};
      const Press = () => { hold.pressed = true; Send('keydown', name); };
      held.set(event.pointerId, hold);
      if (deliberate.has(name)) {
        // The fill grows while the finger stays; the key is pressed once it is full.
        button.classList.add('holding');
        hold.wait = setTimeout(() => {
          button.classList.replace('holding', 'down');
          Press();
        }, holdFor);
        return;
      }
      button.classList.add('down');
      Press();
      if (repeating.has(name)) {
        hold.wait = setTimeout(() => { hold.repeats = setInterval(() => Send('keydown', name, true), repeatEvery); }, firstRepeat);
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, Release);
    // Pressed by assistive tools (a click with no pointer behind it).
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;
      Send('keydown', name);
      Send('keyup', name);
    });
  }

  const padMove = document.getElementById('keys-move'), keysAct = document.getElementById('keys-act');
  const keysEnd = document.getElementById('keys-end');
  for (const name of ['up', 'left', 'right', 'down']) MakeKeyButton(padMove, name);
  for (const name of ['return', 'space', 'ok']) MakeKeyButton(keysAct, name);
  for (const name of ['esc', 'stop']) MakeKeyButton(keysEnd, name);
  for (const pad of [padMove, keysAct, keysEnd]) pad.setAttribute('aria-label', MiraText('controls'));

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

  // The languages, in a list of their own (web/language_list.js): a tap on the button only opens
  // it, and a game goes on until a language is chosen there.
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

  // What screen is up, from what the program reads: a shown pointer is a screen with buttons
  // (the class "buttons" shows ↑ ↓ and OK), a hidden one a game or the first screen (drop and
  // hold). The pointer goes away for a moment while a screen redraws its buttons: only a state
  // that lasts changes the controls.
  const canvas = document.getElementById('screen'), stage = document.getElementById('stage');
  const settle = 150;  // milliseconds
  let modeChange = null;
  canvas.addEventListener('mira-pointer', (event) => {
    clearTimeout(modeChange);
    modeChange = setTimeout(() => document.documentElement.classList.toggle('buttons', event.detail), settle);
  });

  // The name keyboard: a button brings up the device's own keyboard in a text field; what is
  // typed there goes to the program as keys. Kana come as the rōmaji that types them on a keyboard.
  const typed = document.getElementById('typed');
  typed.setAttribute('aria-label', MiraText('typeName'));
  const typeButton = MakeButton(keysAct, MiraText('typeName'), icons.keyboard, MiraText('typeCaption'));
  typeButton.id = 'type-name';
  typeButton.addEventListener('click', () => { typed.value = ''; typed.focus(); });
  canvas.addEventListener('mira-typing', (event) => {
    document.documentElement.classList.toggle('typing', event.detail);
    if (!event.detail) typed.blur();
  });
  const romaji = new Map();
  for (const [kana, spellings] of [
    ['あいうえお', 'a i u e o'], ['かきくけこ', 'ka ki ku ke ko'], ['がぎぐげご', 'ga gi gu ge go'],
    ['さしすせそ', 'sa si su se so'], ['ざじずぜぞ', 'za zi zu ze zo'], ['たちつてと', 'ta ti tu te to'],
    ['だぢづでど', 'da di du de do'], ['なにぬねの', 'na ni nu ne no'], ['はひふへほ', 'ha hi hu he ho'],
    ['ばびぶべぼ', 'ba bi bu be bo'], ['ぱぴぷぺぽ', 'pa pi pu pe po'], ['まみむめも', 'ma mi mu me mo'],
    ['やゆよ', 'ya yu yo'], ['らりるれろ', 'ra ri ru re ro'], ['わをん', "wa wo n'"],
    ['ぁぃぅぇぉ', 'xa xi xu xe xo'], ['ゃゅょっゎ', 'xya xyu xyo xtu xwa'], ['ー', '-'],
  ]) {
    const letters = spellings.split(' ');
    [...kana].forEach((character, i) => romaji.set(character, letters[i]));
  }
  // One typed character as the keys that type it: katakana as hiragana, full-width letters as
  // ASCII ones, any other letter as it is (the program takes those of its language); a space
  // would press the highlighted key, and is left out with the control characters.
  function KeysOf(character) {
    let code = character.codePointAt(0);
    if (code >= 0x30a1 && code <= 0x30f6) code -= 0x60;
    if (code >= 0xff01 && code <= 0xff5e) code -= 0xfee0;
    const plain = String.fromCodePoint(code);
    if (code > 0x20 && code < 0x7f) return [plain];
    if (romaji.has(plain)) return [...romaji.get(plain)];
    return code >= 0xa0 ? [plain] : [];
  }
  function TakeTyped() {
    for (const character of typed.value) for (const key of KeysOf(character)) Type(key);
    typed.value = '';
  }
  typed.addEventListener('input', (event) => { if (!event.isComposing) TakeTyped(); });
  typed.addEventListener('compositionend', TakeTyped);

  // A touch on the screen that begins while the program shows no pointer is a key and not a
  // click: its events stop on the way down, before the program's own listeners on the canvas,
  // so no press is left waiting for the next screen to read it.
  const keyTouches = new Set();
  stage.addEventListener('touchstart', (event) => {
    if (event.target !== canvas || canvas.style.cursor === 'default') return;
    for (const touch of event.changedTouches) keyTouches.add(touch.identifier);
    event.stopPropagation();
    event.preventDefault();
    Type(tapKey);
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

  // Touch mode: a coarse pointer, or from the first touch on. The page's own hint after the end
  // then says to tap.
  const ShowControls = () => {
    document.documentElement.classList.add('touch');
    document.getElementById('ended-text').textContent = MiraText('endedTouch');
  };
  if (matchMedia('(pointer: coarse)').matches) ShowControls();
  window.addEventListener('touchstart', ShowControls, {capture: true, once: true, passive: true});
  for (const element of [padMove, keysAct, keysEnd, tools, canvas]) element.addEventListener('contextmenu', (event) => event.preventDefault());
})();
