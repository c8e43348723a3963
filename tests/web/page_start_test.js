'use strict';
// The page before its program has arrived, in a real headless Chromium: the
// window the build drew (web/prerender/) is on the screen with the page and
// its style alone, in the user's language, with the catalogues' words; it
// takes no event and says it is starting to anyone who clicks; and when the
// program has taken it over, nothing on the screen has moved or changed.
// The program's script (vora_gui.js) is held back by the protocol's Fetch
// domain until the case lets it through. Environment: as page_driver.js says.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const driver = require('./page_driver.js');

const { catalogue, until, closePage, click } = driver;

const limit = { timeout: 30000 };

let browser;
let server;
driver.sessionForFile((session) => ({ browser, server } = session));

// The page in a browser whose user prefers `languages`, with its program's
// script held back: once the window is drawn (its pictures loaded), the page,
// and `release()`, which lets the script through and resolves once the page
// is ready, or rejects with the page's first uncaught error.
async function openWithoutProgram(languages) {
  const page = await browser.newPage();
  const { userAgent } = await browser.send('Browser.getVersion');
  await page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: languages });
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  let failed;
  const failure = new Promise((resolve, reject) => { failed = reject; });
  failure.catch(() => {});
  page.on('Runtime.exceptionThrown', ({ exceptionDetails }) => failed(new Error(`in the page: ${
    exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`)));
  // Every layout shift the page sees, from its first paint on.
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.voraShifts = [];
    new PerformanceObserver((list) => { for (const entry of list.getEntries()) voraShifts.push(entry.value); })
      .observe({ type: 'layout-shift', buffered: true });` });
  await page.send('Page.setInterceptFileChooserDialog', { enabled: true });
  page.choosers = 0;
  page.on('Page.fileChooserOpened', () => { page.choosers += 1; });
  const held = new Promise((resolve) => { page.on('Fetch.requestPaused', ({ requestId }) => resolve(requestId)); });
  await page.send('Fetch.enable', { patterns: [{ urlPattern: '*/vora_gui.js', requestStage: 'Request' }] });
  await page.send('Page.navigate', { url: server.url });
  const requestId = await held;
  page.heldScript = requestId;
  await page.evaluate(until("document.getElementById('waiting')"));
  // The hidden previews wait for the program (loading="lazy").
  await page.evaluate(`Promise.all([...document.images].map((image) => image.complete || image.loading === 'lazy' ||
    new Promise((loaded) => { image.addEventListener('load', loaded); image.addEventListener('error', loaded); })))`);
  page.release = async () => {
    await page.send('Fetch.continueRequest', { requestId });
    await Promise.race([page.evaluate(until("document.documentElement.dataset.ready === 'true'")), failure]);
  };
  return page;
}

// What the window shows: for each of its elements (the window, its caption,
// its client area, every control), its box on the screen, whether it is
// shown, and its words (the text, the screen reader's name, the tool tip);
// which selector is checked and which preview is shown.
const shown = `(() => {
  const elements = [document.getElementById('Form1'), document.getElementById('caption'),
    document.getElementById('client'), ...document.querySelectorAll('[data-control]')];
  const of = (element) => {
    const box = element.getBoundingClientRect();
    return { box: [box.left, box.top, box.width, box.height], shown: element.checkVisibility(),
      words: [element.textContent, element.getAttribute('aria-label'), element.alt, element.title] };
  };
  return {
    elements: Object.fromEntries(elements.map((element) => [element.dataset.control || element.id, of(element)])),
    checked: document.querySelector('input[name=brand]:checked').id,
    pictures: [...document.querySelectorAll('img.picture')].filter((image) => !image.hidden).map((image) => image.id),
    drawn: [...document.images].filter((image) => image.loading !== 'lazy')
      .every((image) => image.complete && image.naturalWidth > 0),
  };
})()`;

// The words the window shows in its start state, and what it says to a click.
const words = `(() => ({
  language: [document.documentElement.lang, document.documentElement.dir],
  caption: document.getElementById('caption').textContent,
  open: document.getElementById('BitBtn5').textContent,
  selectors: [...document.querySelectorAll('label.selector')].map((label) => label.textContent),
  names: ['Edit1', 'Panel1', 'SpeedButton1', 'Image4', 'Image5'].map((id) => {
    const element = document.getElementById(id);
    return element.getAttribute('aria-label') || element.alt;
  }),
  tip: document.getElementById('SpeedButton1').title,
  waiting: document.getElementById('waiting').textContent,
}))()`;

// English from the source texts; French and Arabic from their catalogues,
// so that a word written into the page by hand is caught.
const englishWords = new Map(Object.entries({
  WindowCaption: 'Vora_gui v2  By Kemrin7', OpenCaption: 'Open', PathBoxName: 'Firmware image', BrandPanelName: 'Brand',
  ChangeButtonName: 'Change the brand', ChangeButtonTip: "Write the chosen brand's menu design into the firmware image",
  StarsatPreviewName: 'Starsat main menu', BannerName: 'Banner', SamsatCaption: 'Samsat', FTECaption: 'FTE',
  StarsatCaption: 'Starsat', DigiClassCaption: 'DigiClass', StarnetCaption: 'Starnet',
  NotReady: 'The window is still starting. Try again in a moment.',
  CannotStart: 'The window cannot start in this browser. Open this page in a recent Chrome, Edge or Firefox.',
}));
const startCases = [
  { code: 'en', languages: 'en-US,en', words: () => englishWords },
  { code: 'fr', languages: 'fr-CA,fr,en-US', words: () => catalogue('fr') },
  { code: 'ar', languages: 'ar-DZ,ar,fr', words: () => catalogue('ar') },
];

for (const { code, languages, words: wordsOf } of startCases) {
  test(`before the program, in ${code}: the window drawn in the catalogue's words, busy; taken over unchanged`, limit,
    async () => {
      const catalogueWords = wordsOf();
      const page = await openWithoutProgram(languages);
      assert.equal(await page.evaluate("typeof createVoraModule"), 'undefined', 'the program ran');
      assert.deepEqual(await page.evaluate(words), {
        language: [code, code === 'ar' ? 'rtl' : 'ltr'],
        caption: catalogueWords.get('WindowCaption'), open: catalogueWords.get('OpenCaption'),
        selectors: ['Samsat', 'FTE', 'Starsat', 'DigiClass', 'Starnet'].map((brand) => catalogueWords.get(`${brand}Caption`)),
        names: ['PathBoxName', 'BrandPanelName', 'ChangeButtonName', 'StarsatPreviewName', 'BannerName']
          .map((name) => catalogueWords.get(name)),
        tip: catalogueWords.get('ChangeButtonTip'),
        waiting: catalogueWords.get('NotReady'),
      });
      const drawn = await page.evaluate(shown);
      assert.deepEqual([drawn.checked, drawn.pictures, drawn.drawn], ['RadioButton3', ['Image4', 'Image5'], true]);
      assert.equal(drawn.elements.Form1.shown && drawn.elements.BitBtn5.shown && drawn.elements.Image4.shown, true);
      // Busy: a wait cursor, a screen reader told so, the controls out of reach.
      assert.deepEqual(await page.evaluate(`[getComputedStyle(document.getElementById('Form1')).cursor,
        document.getElementById('Form1').getAttribute('aria-busy'), document.getElementById('client').inert,
        document.getElementById('waiting').hidden]`), ['wait', 'true', true, true]);

      // Clicks before the program: nothing checked, nothing opened, then or later; the window says it is starting.
      await click(page, 'RadioButton1');
      await click(page, 'BitBtn5');
      await click(page, 'SpeedButton1');
      assert.deepEqual(await page.evaluate(`[document.querySelector('input[name=brand]:checked').id,
        document.getElementById('waiting').hidden, document.activeElement === document.body]`),
      ['RadioButton3', false, true]);
      // The banner drawn as its first frame, the hidden previews not yet asked for: a first paint that waits for
      // neither the animation nor pictures it does not show.
      const laterPictures = `[document.getElementById('Image5').currentSrc.replace(/^.*\\//, ''),
        ...['Image1', 'Image2', 'Image3', 'Image6'].map((id) => document.getElementById(id).naturalWidth)]`;
      assert.deepEqual(await page.evaluate(laterPictures), ['banner-still.png', 0, 0, 0, 0]);

      await page.release();
      // Taken over: every element where it was, showing what it showed (the banner's animation and the hidden
      // previews come once the program has the window); ready.
      await page.evaluate(driver.picturesCome);
      assert.deepEqual(await page.evaluate(shown), drawn);
      assert.deepEqual(await page.evaluate(laterPictures), ['banner.gif', 200, 200, 200, 200]);
      assert.deepEqual(await page.evaluate(`[document.getElementById('Form1').hasAttribute('aria-busy'),
        document.getElementById('client').inert, Boolean(document.getElementById('waiting')),
        getComputedStyle(document.getElementById('Form1')).cursor, document.activeElement.id,
        Boolean(document.querySelector('dialog.box[open]'))]`), [false, false, false, 'auto', 'BitBtn5', false]);
      assert.equal(page.choosers, 0, 'a click before the program opened the file chooser');
      assert.deepEqual(await page.evaluate('voraShifts'), [], 'the layout shifted');
      await closePage(browser, page);
    });
}

// The language picked before the program (start.js) is the program's own
// (window::languageFor): the page stops with an error where they differ.
test('the language picked before the program is the one the program speaks', limit, async () => {
  const cases = [
    ['fr-CA,en', 'fr'], ['de-DE,ar-EG,fr', 'ar'], ['EN-GB,fr', 'en'], ['pt-BR,es', 'en'], ['FR', 'fr'], ['ar', 'ar'],
  ];
  for (const [languages, code] of cases) {
    const page = await openWithoutProgram(languages);
    assert.equal(await page.evaluate('document.documentElement.lang'), code, languages);
    await page.release();
    assert.equal(await page.evaluate('document.documentElement.lang'), code, languages);
    await closePage(browser, page);
  }
});

// The program never taking the window: its script not loaded, or its
// WebAssembly not compiling (as in a browser without it). The window stays
// out of reach and says that it cannot start, not that it is still starting.
test('a program that cannot start leaves the window inert and says why it waits no longer', limit, async () => {
  const script = fs.readFileSync(path.join(process.env.VORA_WEB_SITE, 'vora_gui.js'), 'utf8');
  const broken = script.replace(/'[A-Za-z0-9+/=]{1000,}'/, "'AAAA'");
  assert.notEqual(broken, script, 'no WebAssembly found in the script');
  const ways = [
    ['its script not loaded', 'en-US', () => englishWords,
      (page) => page.send('Fetch.failRequest', { requestId: page.heldScript, errorReason: 'ConnectionRefused' })],
    ['its WebAssembly not compiling', 'fr-FR', () => catalogue('fr'),
      (page) => page.send('Fetch.fulfillRequest', { requestId: page.heldScript, responseCode: 200,
        responseHeaders: [{ name: 'Content-Type', value: 'text/javascript; charset=utf-8' }],
        body: Buffer.from(broken).toString('base64') })],
  ];
  for (const [way, languages, wordsOf, fail] of ways) {
    const page = await openWithoutProgram(languages);
    await fail(page);
    await page.evaluate(until("!document.getElementById('cannot-start').hidden"));
    await click(page, 'RadioButton1');
    assert.deepEqual(await page.evaluate(`[document.getElementById('cannot-start').textContent,
      document.getElementById('waiting').hidden, document.getElementById('Form1').getAttribute('aria-busy'),
      document.getElementById('client').inert, document.querySelector('input[name=brand]:checked').id]`),
    [wordsOf().get('CannotStart'), true, 'true', true, 'RadioButton3'], way);
    await closePage(browser, page);
  }
});
