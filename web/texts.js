// The page's own texts, in Japanese as the game is, or in English for every other language;
// MiraText(name) gives one, and the page's language follows the choice.
const miraTexts = {
  ja: {
    title: 'ミラのすうじばこ Ver.2.1',
    help: '← → ブロックを うごかす ・ リターン おとす ・ スペース とめる ・ Esc おわる ・ STOP: Pause か Ctrl+C',
    storage: 'この ブラウザでは データを のこせません。あそべますが、ランキングと ルールは ページを とじると きえます。',
    ended: 'おしまい。 また あそぶ ときは ボタンを おしてね。',
    endedTouch: 'おしまい。 また あそぶ ときは ボタンに さわってね。',
    restart: 'もういちど あそぶ',
    fromFile: 'この ページは ファイルから ひらくと うごきません。ウェブサーバーから ひらいて ください（たとえば scripts/web）。',
    noWasm: 'この ブラウザは WebAssembly を つかえないので、ゲームが うごきません。あたらしい ブラウザで ひらいて ください。',
    cannotStart: 'ゲームの ファイルが ぜんぶ そろって いないので はじめられません（ボタンで よみなおしても、ランキングと ルールは きえません）。',
    afresh: 'よみなおす',
    turn: 'よこに してね',
    controls: 'ゲームの キー',
    left: 'ひだりへ（←キー）', right: 'みぎへ（→キー）', up: 'うえへ（↑キー）', down: 'したへ（↓キー）',
    return: 'おとす（リターンキー）', space: 'とめる（スペースキー）', ok: 'えらぶ（リターンキー）',
    esc: 'おわる（Escキー、ながおし）', stop: 'ストップ（STOPキー、ながおし）',
    returnCaption: 'リターン', spaceCaption: 'スペース',
    typeName: 'キーボードで なまえを うつ', typeCaption: 'キーボード',
    soundOff: 'おとを けす', soundOn: 'おとを だす', fullscreen: 'ぜんがめん', language: 'ことば (Language)',
    recordingDownload: 'この かいの きろくを ダウンロード',
    recordingReport: 'こまった ことが おきました。この きろくを、もんだいの しらせに つけてね:',
    recordingReportLink: 'これまでの きろく',
    rankingRecording: 'N いの ゲーム',
  },
  en: {
    title: "Mira's Numberbox Ver.2.1",
    help: '← → move the block · Return drops it · Space holds it · Esc ends the game · STOP: Pause or Ctrl+C',
    storage: 'This browser does not let the page keep its data: you can play, but the ranking and the rules are lost when the page is closed.',
    ended: 'The game has ended.',
    endedTouch: 'The game has ended. Tap the button to play again.',
    restart: 'Play again',
    fromFile: 'This page does not run when opened from a file: open it from a web server (for example scripts/web).',
    noWasm: 'This browser cannot run WebAssembly, which the game needs: open the page in a current browser.',
    cannotStart: 'The game cannot start because some of its files did not arrive whole (loading them again with the button keeps the ranking and the rules).',
    afresh: 'Load again',
    turn: 'Turn the phone sideways',
    controls: 'Game keys',
    left: 'Move left (←)', right: 'Move right (→)', up: 'Up (↑)', down: 'Down (↓)',
    return: 'Drop (Return)', space: 'Hold (Space)', ok: 'Choose (Return)',
    esc: 'End the game (Esc, hold)', stop: 'STOP (hold)',
    returnCaption: 'Return', spaceCaption: 'Space',
    typeName: 'Type the name on the keyboard', typeCaption: 'Keyboard',
    soundOff: 'Sound off', soundOn: 'Sound on', fullscreen: 'Full screen', language: 'Language (ことば)',
    recordingDownload: 'Download the recording of this run',
    recordingReport: 'Something went wrong. Please attach this recording to the report of the problem:',
    recordingReportLink: 'the recording so far',
    rankingRecording: 'the game in place N',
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
// The page's title and heading in its language (the game's own title bar names it in the game's).
document.title = MiraText('title');
document.querySelector('h1').textContent = MiraText('title');
