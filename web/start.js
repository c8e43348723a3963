'use strict';
// Runs as soon as the page's markup is read, before the program (vora_gui.js,
// 0.5 MB) has arrived: puts the window, drawn by the build in each language
// (the page's <template>s, web/prerender/make_prerender.cpp), in place in the
// user's language, so that it is on the screen with the page's style. The
// program, which it then asks for, takes it over when it has started
// (page.js); until then its controls are inert and a click on it says that
// it is still starting.

(() => {
  performance.mark('start-run'); // the start-up's steps are timed by scripts/bench.sh
  const windows = [...document.querySelectorAll('template[data-language]')];
  // The window's rule for the language (window::languageFor, which the
  // program applies to the same list): the first preferred language that it
  // speaks, by the letters its tag begins with ("fr" of "fr-CA"), whatever
  // their case; else English, the first template.
  const preferred = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''];
  const spoken = (tag) => windows.find((template) => template.dataset.language === /^[A-Za-z]*/.exec(tag)[0].toLowerCase());
  const chosen = preferred.map(spoken).find(Boolean) || windows[0];
  document.documentElement.lang = chosen.dataset.language;
  document.documentElement.dir = chosen.dataset.direction;
  document.getElementById('notice').before(chosen.content.cloneNode(true));
  for (const template of windows) template.remove();

  // A file dropped on the page is never opened by the browser, neither
  // before the program has the window nor after (page.js takes drops on it).
  for (const type of ['dragover', 'drop']) document.addEventListener(type, (event) => event.preventDefault());

  const form = document.getElementById('Form1');
  const busy = () => form.getAttribute('aria-busy') === 'true';
  form.addEventListener('click', () => {
    if (busy() && document.getElementById('cannot-start').hidden) document.getElementById('waiting').hidden = false;
  });
  // The program's script not loaded, or failing before it has the window
  // (no WebAssembly, a compile error): the window stays inert, and says so
  // instead of "still starting" for ever.
  const cannotStart = () => {
    if (!busy()) return;
    document.getElementById('waiting').hidden = true;
    document.getElementById('cannot-start').hidden = false;
  };
  // The program's script, asked for once the drawn window has had its first
  // frame: on a slow link it would share the line with the style and the
  // pictures that the first paint waits for, 130 KB against their 30. (A
  // hidden tab has no frames: there, it is asked for a little later.)
  const program = document.createElement('script');
  program.src = 'vora_gui.js';
  program.addEventListener('error', cannotStart);
  let asked = false;
  const askForProgram = () => {
    if (asked) return;
    asked = true;
    document.head.append(program);
  };
  requestAnimationFrame(() => setTimeout(askForProgram, 0));
  setTimeout(askForProgram, 250);
  window.addEventListener('error', cannotStart);
  window.addEventListener('unhandledrejection', cannotStart);

  // A narrow screen (a phone) gets the whole window scaled down to its width.
  const desktop = document.getElementById('desktop');
  const fitToScreen = () => {
    desktop.style.transform = '';
    const scale = Math.min(1, (document.documentElement.clientWidth - 8) / (form.offsetWidth + 32));
    if (scale < 1) desktop.style.transform = `scale(${scale})`;
  };
  fitToScreen();
  window.addEventListener('resize', fitToScreen);
  performance.mark('window-drawn'); // laid out, to be painted
})();
