// The list the page's language button opens: every language the game speaks (miraLanguages, made
// from po/), each named in its own language. A choice is remembered and the page starts again in
// it, as the program takes its language when it starts.
function MiraLanguageList(button) {
  const list = document.createElement('ul');
  list.id = 'languages';
  list.setAttribute('role', 'menu');
  list.hidden = true;
  Object.assign(list.style, {
    position: 'fixed', top: '50%', left: '50%', transform: 'translate(-50%, -50%)', zIndex: 10,
    margin: 0, padding: '8px', listStyle: 'none', background: '#202020', border: '2px solid #a0a0a0',
    borderRadius: '8px', maxHeight: '90vh', overflowY: 'auto',
  });
  for (const language of miraLanguages) {
    const choice = document.createElement('button');
    choice.type = 'button';
    choice.setAttribute('role', 'menuitem');
    choice.lang = language.code.replace('_', '-');
    choice.dataset.code = language.code;
    choice.textContent = language.name;
    if (language.code === miraLanguage) choice.setAttribute('aria-current', 'true');
    Object.assign(choice.style, {
      display: 'block', width: '100%', minHeight: '44px', padding: '0 24px', font: 'inherit',
      fontSize: '20px', color: '#ffffff', background: 'none', border: 'none', cursor: 'pointer',
      fontWeight: language.code === miraLanguage ? 'bold' : 'normal',
    });
    choice.addEventListener('click', () => {
      try { localStorage.setItem('mira.language', language.code); } catch { return; }
      location.reload();
    });
    const item = document.createElement('li');
    item.append(choice);
    list.append(item);
  }
  document.body.append(list);
  button.setAttribute('aria-haspopup', 'menu');
  button.setAttribute('aria-expanded', 'false');
  const Show = (shown) => {
    list.hidden = !shown;
    button.setAttribute('aria-expanded', String(shown));
  };
  button.addEventListener('click', (event) => {
    event.stopPropagation();
    Show(list.hidden);
  });
  // A click elsewhere closes it.
  document.addEventListener('click', (event) => { if (!list.contains(event.target)) Show(false); });
  // Esc closes it and goes no further: the game takes keys on the document before any listener
  // there, and in a game Esc ends it. The window's capture comes first.
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape' || list.hidden) return;
    event.stopImmediatePropagation();
    event.preventDefault();
    Show(false);
  }, true);
}
