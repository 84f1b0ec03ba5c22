// The page's own texts, in Japanese as the game is, or in English where the browser's language is
// not Japanese; MiraText(name) gives one, and the page's language follows the choice.
const miraTexts = {
  ja: {
    help: '← → ブロックを うごかす ・ リターン おとす ・ スペース とめる ・ Esc おわる ・ STOP: Pause か Ctrl+C',
    storage: 'この ブラウザでは データを のこせません。あそべますが、ランキングと ルールは ページを とじると きえます。',
    ended: 'おしまい。 また あそぶ ときは ボタンを おしてね。',
    restart: 'もう いちど あそぶ',
    fromFile: 'この ページは ファイルから ひらくと うごきません。ウェブサーバーから ひらいて ください（たとえば scripts/web）。',
    noWasm: 'この ブラウザは WebAssembly を つかえないので、ゲームが うごきません。あたらしい ブラウザで ひらいて ください。',
    cannotStart: 'ゲームの ファイルが ぜんぶ そろって いないので はじめられません（ボタンで よみなおしても、ランキングと ルールは きえません）。',
    afresh: 'よみなおす',
    turn: 'よこに してね',
    controls: 'ゲームの キー',
    left: 'ひだりへ（←キー）', right: 'みぎへ（→キー）', return: 'おとす（リターンキー）', space: 'とめる（スペースキー）',
    esc: 'おわる（Escキー）', stop: 'ストップ（STOPキー）',
    soundOff: 'おとを けす', soundOn: 'おとを だす', fullscreen: 'ぜんがめん', language: 'English',
  },
  en: {
    help: '← → move the block · Return drops it · Space holds it · Esc ends the game · STOP: Pause or Ctrl+C',
    storage: 'This browser does not let the page keep its data: you can play, but the ranking and the rules are lost when the page is closed.',
    ended: 'The game has ended.',
    restart: 'Play again',
    fromFile: 'This page does not run when opened from a file: open it from a web server (for example scripts/web).',
    noWasm: 'This browser cannot run WebAssembly, which the game needs: open the page in a current browser.',
    cannotStart: 'The game cannot start because some of its files did not arrive whole (loading them again with the button keeps the ranking and the rules).',
    afresh: 'Load again',
    turn: 'Turn the phone sideways',
    controls: 'Game keys',
    left: 'Move left (←)', right: 'Move right (→)', return: 'Drop (Return)', space: 'Hold (Space)',
    esc: 'End the game (Esc)', stop: 'STOP',
    soundOff: 'Sound off', soundOn: 'Sound on', fullscreen: 'Full screen', language: '日本語 (Japanese)',
  },
};
// The language the player chose with the page's language button, else the browser's.
const miraLanguage = (() => {
  let chosen = null;
  try { chosen = localStorage.getItem('mira.language'); } catch { /* no storage: the browser's */ }
  if (chosen === 'ja' || chosen === 'en') return chosen;
  return /^ja\b/i.test(navigator.language || 'ja') ? 'ja' : 'en';
})();
document.documentElement.lang = miraLanguage;

function MiraText(name) { return miraTexts[miraLanguage][name]; }
