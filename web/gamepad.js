// Game controllers on the page (the Gamepad API): their buttons and directions become the keys the
// page already takes, as keydown events on the document. The d-pad and the left stick are the
// arrows, the south button (A) Enter, the east (B) Escape, the west, the north and Start Space (in
// a game, the pause: the STOP key would offer to throw the game away); the direction pressed last
// repeats while held, like a held key, and each is let go with a keyup, named by its controller
// and button (the events' code). The controllers are read once a frame only while one is
// connected.
// The page looks for controllers only while it is in use (for a minute after it opens, after each
// key, pointer or touch input and after it is shown again), and then only in short bursts, a
// quarter of a second in every three. Chromium polls the controllers, at a steady 2-3 % of a core,
// for as long as the page has a 'gamepadconnected' listener or has read them, and stops when the
// listener is removed; the bursts cost about 0.4 %. It shows a controller to the page once a poll
// sees a button down or the stick pushed, so one held, or pressed again, is found within 3 s. A
// browser on which a controller has been used with this page ('mira.gamepad' in the storage) is
// listened to always.
(() => {
  'use strict';
  const firstRepeat = 400, repeatEvery = 1000 / 15;  // milliseconds
  const inUseFor = 60000, burstFor = 250, burstEvery = 3000;  // milliseconds
  const pushed = 0.5, letGo = 1 / 3;                 // the stick's travel: pushed past half, let go below a third
  // The standard layout's button numbers.
  const buttonKeys = new Map([[0, 'Enter'], [1, 'Escape'], [2, ' '], [3, ' '], [9, ' ']]);
  const directions = [
    {key: 'ArrowUp', button: 12, axis: 1, sign: -1},
    {key: 'ArrowDown', button: 13, axis: 1, sign: 1},
    {key: 'ArrowLeft', button: 14, axis: 0, sign: -1},
    {key: 'ArrowRight', button: 15, axis: 0, sign: 1},
  ];
  const pads = new Map();  // gamepad index -> {buttons: Set of pressed numbers, held: Set of direction keys}
  let repeating = null, nextRepeat = 0, polling = false;  // repeating: {pad, key, code}
  let listening = false, inUseUntil = null;  // the timer of the minute in use
  let bursts = null;                          // the timer of the bursts, null outside the minute
  let remembered = false;
  try { remembered = localStorage.getItem('mira.gamepad') === '1'; } catch { /* no storage: the bursts alone */ }

  function Send(type, key, code, repeat = false) {
    document.dispatchEvent(new KeyboardEvent(type, {key, code, repeat, bubbles: true, cancelable: true}));
  }

  function Pressed(button) {
    return button !== undefined && (button.pressed || button.value > 0.5);
  }

  function Read(pad, now) {
    let state = pads.get(pad.index);
    if (!state) pads.set(pad.index, state = {buttons: new Set(), held: new Set()});
    for (const [number, key] of buttonKeys) {
      const down = Pressed(pad.buttons[number]), code = `Gamepad${pad.index}Button${number}`;
      if (down && !state.buttons.has(number)) Send('keydown', key, code);
      if (!down && state.buttons.has(number)) Send('keyup', key, code);
      if (down) state.buttons.add(number); else state.buttons.delete(number);
    }
    for (const direction of directions) {
      const toward = (pad.axes[direction.axis] ?? 0) * direction.sign;
      const wasHeld = state.held.has(direction.key);
      const held = Pressed(pad.buttons[direction.button]) || toward >= (wasHeld ? letGo : pushed);
      const code = `Gamepad${pad.index}${direction.key}`;
      if (held && !wasHeld) {
        state.held.add(direction.key);
        Send('keydown', direction.key, code);
        repeating = {pad: pad.index, key: direction.key, code};
        nextRepeat = now + firstRepeat;
      } else if (!held && wasHeld) {
        state.held.delete(direction.key);
        Send('keyup', direction.key, code);
        if (repeating && repeating.code === code) repeating = null;
      }
    }
  }

  function Poll(now) {
    const connected = Array.from(navigator.getGamepads?.() ?? []).filter((pad) => pad && pad.connected !== false);
    for (const index of pads.keys()) {
      if (!connected.some((pad) => pad.index === index)) pads.delete(index);
    }
    if (repeating && !pads.has(repeating.pad)) repeating = null;
    for (const pad of connected) Read(pad, now);
    if (repeating && now >= nextRepeat) {
      Send('keydown', repeating.key, repeating.code, true);
      // One repeat per frame however late, so a stalled page does not flood the key buffer.
      nextRepeat = Math.max(nextRepeat + repeatEvery, now + repeatEvery / 2);
    }
    polling = connected.length > 0;
    if (polling) {
      Remember();
      requestAnimationFrame(Poll);
    } else {
      StopListening();
    }
  }

  function Remember() {
    if (remembered) return;
    remembered = true;
    try { localStorage.setItem('mira.gamepad', '1'); } catch { /* remembered for this visit */ }
  }

  function StartPolling() {
    if (polling) return;
    polling = true;
    requestAnimationFrame(Poll);
  }

  function Listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('gamepadconnected', StartPolling);
    // A controller the browser knew before: connected while the page was not listening.
    if (Array.from(navigator.getGamepads?.() ?? []).some((pad) => pad)) StartPolling();
  }

  // Removing the listener also ends the browser's polling that reading the controllers started.
  function StopListening() {
    if (!listening || polling || remembered) return;
    listening = false;
    window.removeEventListener('gamepadconnected', StartPolling);
  }

  function Burst() {
    Listen();
    setTimeout(StopListening, burstFor);
  }

  function InUse() {
    clearTimeout(inUseUntil);
    inUseUntil = setTimeout(() => {
      clearInterval(bursts);
      bursts = null;
    }, inUseFor);
    if (bursts !== null) return;
    bursts = setInterval(Burst, burstEvery);
    Burst();
  }

  for (const type of ['keydown', 'pointerdown', 'touchstart']) {
    window.addEventListener(type, (event) => { if (event.isTrusted) InUse(); }, {capture: true, passive: true});
  }
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'visible') InUse(); });
  InUse();
})();
