// The page's own texts, in Japanese as the game is, or in English for every other language;
// MiraText(name) gives one, and the page's language follows the choice.
const miraTexts = {
  ja: {
    help: '← → ブロックを うごかす ・ リターン おとす ・ スペース とめる ・ Esc おわる ・ STOP: Pause か Ctrl+C',
    storage: 'この ブラウザでは データを のこせません。あそべますが、ランキングと ルールは ページを とじると きえます。',
    ended: 'おしまい。 また あそぶ ときは ボタンを おしてね。',
    restart: 'もう いちど あそぶ',
    fromFile: 'この ページは ファイルから ひらくと うごきません。ウェブサーバーから ひらいて ください（たとえば scripts/web）。',
    noWasm: 'この ブラウザは WebAssembly を つかえないので、ゲームが うごきません。あたらしい ブラウザで ひらいて ください。',
    turn: 'よこに してね',
    controls: 'ゲームの キー',
    left: 'ひだりへ（←キー）', right: 'みぎへ（→キー）', return: 'おとす（リターンキー）', space: 'とめる（スペースキー）',
    esc: 'おわる（Escキー）', stop: 'ストップ（STOPキー）',
    soundOff: 'おとを けす', soundOn: 'おとを だす', fullscreen: 'ぜんがめん', language: 'ことば (Language)',
  },
  en: {
    help: '← → move the block · Return drops it · Space holds it · Esc ends the game · STOP: Pause or Ctrl+C',
    storage: 'This browser does not let the page keep its data: you can play, but the ranking and the rules are lost when the page is closed.',
    ended: 'The game has ended.',
    restart: 'Play again',
    fromFile: 'This page does not run when opened from a file: open it from a web server (for example scripts/web).',
    noWasm: 'This browser cannot run WebAssembly, which the game needs: open the page in a current browser.',
    turn: 'Turn the phone sideways',
    controls: 'Game keys',
    left: 'Move left (←)', right: 'Move right (→)', return: 'Drop (Return)', space: 'Hold (Space)',
    esc: 'End the game (Esc)', stop: 'STOP',
    soundOff: 'Sound off', soundOn: 'Sound on', fullscreen: 'Full screen', language: 'Language (ことば)',
  },
};
// The language the player chose from the page's list, else the first of the browser's languages
// the game speaks (miraLanguages, web/languages.js: pt-BR finds pt, zh-Hans, zh-CN and zh-SG
// Simplified Chinese), else English.
const miraLanguage = (() => {
  const codes = miraLanguages.map((language) => language.code);
  let chosen = null;
  try { chosen = localStorage.getItem('mira.language'); } catch { /* no storage: the browser's */ }
  if (codes.includes(chosen)) return chosen;
  for (const tag of navigator.languages || [navigator.language || 'ja']) {
    const parts = tag.split('-');
    const simplified = parts.length === 1 || parts.some((part) => ['Hans', 'CN', 'SG', 'MY'].includes(part));
    const tried = parts[0] === 'zh' ? [parts.join('_'), simplified ? 'zh_CN' : null] : [parts.join('_'), parts[0]];
    const found = tried.find((code) => codes.includes(code));
    if (found) return found;
  }
  return 'en';
})();
document.documentElement.lang = miraLanguage.replace('_', '-');

function MiraText(name) { return (miraTexts[miraLanguage] || miraTexts.en)[name]; }
