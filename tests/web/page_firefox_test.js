'use strict';
// The page in Debian's Firefox ESR, headless, driven over WebDriver BiDi by
// puppeteer-core (pinned in package.json; it downloads no browser): a browser
// without the File System Access API, so every converted image is a
// download. The start state, an image opened through Open and the browser's
// file picker, a drop, each brand downloaded with the bytes vora_brand
// convert writes, No and Cancel, a name with spaces and letters beyond
// ASCII, and the page in French and in Arabic. Environment as for
// page_test.js, with FIREFOX (the browser) and VORA_NODE_MODULES (where
// puppeteer-core is installed).

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const driver = require('./page_driver.js');
const puppeteer = require(path.join(process.env.VORA_NODE_MODULES, 'puppeteer-core'));

const limit = { timeout: 60000 };
const brands = [ // the selectors, left to right, and vora_brand's names
  ['RadioButton1', 'samsat'], ['RadioButton2', 'fte'], ['RadioButton3', 'starsat'],
  ['RadioButton4', 'digiclass'], ['RadioButton5', 'starnet'],
];
const downloadNotice = (name) => `This browser cannot write into "${name}": the converted image is downloaded under the same name.`;

let session;
const browsers = new Map(); // languages -> { browser, downloads }

before(async () => { session = await driver.startSession({ chromium: false }); });
after(async () => {
  for (const { browser } of browsers.values()) await browser.close();
  if (session) await session.stop();
});

// Firefox whose user prefers `languages`, with its profile and its downloads
// folder in the scratch folder; one per set of languages.
async function firefox(languages) {
  if (!browsers.has(languages)) {
    const downloads = driver.folder('downloads');
    const browser = await puppeteer.launch({
      browser: 'firefox', protocol: 'webDriverBiDi', executablePath: process.env.FIREFOX, headless: true,
      userDataDir: driver.folder('firefox-profile'),
      extraPrefsFirefox: {
        'intl.accept_languages': languages,
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.download.start_downloads_in_tmp_dir': false,
      },
    });
    browsers.set(languages, { browser, downloads });
  }
  return browsers.get(languages);
}

async function openPage(languages = 'en-US,en') {
  const { browser, downloads } = await firefox(languages);
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.error('in the page:', error.message));
  // Headless Firefox dismisses its file picker at once, with a "cancel"
  // event on the file input, before the driver hands the picker its file
  // (its "change" event follows): that "cancel" is the harness's, not the
  // user's, and does not reach the page.
  // And every download the page offers is noted (the link it clicks).
  await page.evaluateOnNewDocument(() => {
    window.voraDownloads = [];
    const click = HTMLAnchorElement.prototype.click;
    HTMLAnchorElement.prototype.click = function clicked() {
      if (this.download) window.voraDownloads.push(this.download);
      return click.call(this);
    };
    document.addEventListener('cancel', (event) => {
      if (event.target instanceof HTMLInputElement && event.target.type === 'file') event.stopImmediatePropagation();
    }, true);
  });
  await page.goto(session.server.url);
  await page.waitForFunction("document.documentElement.dataset.ready === 'true'");
  page.downloads = downloads;
  return page;
}

async function click(page, id) {
  const [x, y] = await page.evaluate((which) => {
    const box = document.getElementById(which).getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, id);
  await page.mouse.click(x, y);
}

async function box(page) {
  await page.waitForFunction("document.querySelector('dialog.box[open]')");
  return page.evaluate(() => {
    const shown = document.querySelector('dialog.box[open]');
    return { kind: shown.className.replace('box ', ''), text: shown.querySelector('.text').firstChild.textContent,
      note: shown.querySelector('.note') ? shown.querySelector('.note').textContent : '',
      buttons: [...shown.querySelectorAll('.buttons button')].map((button) => button.textContent) };
  });
}

async function answer(page, label) {
  await page.evaluate((which) => {
    [...document.querySelectorAll('dialog.box[open] .buttons button')].find((b) => b.textContent === which)
      .setAttribute('id', 'answer');
  }, label);
  await click(page, 'answer');
}

async function idle(page) {
  await page.waitForFunction("!document.getElementById('Form1').inert");
}

async function windowState(page) {
  return page.evaluate(() => ({
    path: document.getElementById('Edit1').value,
    panelEnabled: !document.getElementById('Panel1').disabled,
    checked: document.querySelector('input[name=brand]:checked').id,
    box: Boolean(document.querySelector('dialog.box[open]')),
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
  }));
}

// Opens `file` through the Open button and the browser's file picker.
async function openThroughPicker(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), click(page, 'BitBtn5')]);
  await chooser.accept([file]);
}

// Drops the file `file` onto the window, as a browser without file handles hands a drop to the page.
async function drop(page, file) {
  await page.evaluate((name, base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([bytes], name, { type: 'application/octet-stream' }));
    const target = document.getElementById('Image5');
    for (const type of ['dragenter', 'dragover', 'drop'])
      target.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
  }, path.basename(file), fs.readFileSync(file).toString('base64'));
}

// Resolves with the bytes of the download `name` once Firefox has finished
// it (the file there and no partial file beside it), and removes it.
function downloaded(page, name) {
  const file = path.join(page.downloads, name);
  return new Promise((resolve) => {
    const look = () => {
      const names = fs.readdirSync(page.downloads);
      if (!names.includes(name) || names.some((other) => other.endsWith('.part'))) return;
      const bytes = fs.readFileSync(file);
      if (bytes.length === 0) return;
      watcher.close();
      fs.rmSync(file);
      resolve(bytes);
    };
    const watcher = fs.watch(page.downloads, look);
    look();
  });
}

// A page with the image made from `seed` opened through the picker, its
// recognition box up: the page, the image's bytes and the box.
async function pageWithImage(seed, languages = undefined) {
  const { file, bytes } = driver.makeImageFile(seed);
  const page = await openPage(languages);
  await openThroughPicker(page, file);
  return { page, image: bytes, recognition: await box(page) };
}

test('Firefox: the start state, an image opened through Open and the picker, with the notice of the download', limit, async () => {
  const { page, recognition } = await pageWithImage(101);
  assert.deepEqual(recognition, { kind: 'information', text: 'Firmware vora (ali_3329E)', note: '', buttons: ['OK'] });
  await page.keyboard.press('Enter');
  await idle(page);
  assert.deepEqual(await windowState(page), { path: 'receiver.bin', panelEnabled: true, checked: 'RadioButton3',
    box: false, notice: downloadNotice('receiver.bin') });
  await page.close();
  const fresh = await openPage();
  assert.deepEqual(await fresh.evaluate(() => [document.title, document.getElementById('caption').textContent,
    document.documentElement.lang, document.documentElement.dir, typeof window.showOpenFilePicker]),
  ['Vora_gui v2', 'Vora_gui v2  By Kemrin7', 'en', 'ltr', 'undefined']);
  assert.deepEqual(await windowState(fresh),
    { path: '', panelEnabled: false, checked: 'RadioButton3', box: false, notice: '' });
  // The panel is disabled: a click on a selector or the change button does nothing.
  await click(fresh, 'RadioButton1');
  await click(fresh, 'SpeedButton1');
  assert.deepEqual(await windowState(fresh),
    { path: '', panelEnabled: false, checked: 'RadioButton3', box: false, notice: '' });
  await fresh.close();
});

test('Firefox: each brand, downloaded: the bytes vora_brand convert writes', limit, async () => {
  const { page, image, recognition } = await pageWithImage(102);
  assert.equal(recognition.text, 'Firmware vora (ali_3329E)');
  await page.keyboard.press('Enter');
  await idle(page);
  for (const [selector, brand] of brands) {
    await click(page, selector);
    await idle(page);
    await click(page, 'SpeedButton1');
    assert.equal((await box(page)).note, downloadNotice('receiver.bin'));
    const bytes = downloaded(page, 'receiver.bin');
    await answer(page, 'Yes');
    assert.equal((await box(page)).text, 'Success!!');
    // Clicked: a download may take the keyboard's focus from the page.
    await answer(page, 'OK');
    await idle(page);
    assert.ok((await bytes).equals(driver.converted(image, brand)), `${brand}: the download differs from vora_brand's`);
  }
  await page.close();
});

test('Firefox: No and Cancel download nothing', limit, async () => {
  const { page, recognition } = await pageWithImage(103);
  assert.equal(recognition.text, 'Firmware vora (ali_3329E)');
  await page.keyboard.press('Enter');
  await idle(page);
  for (const how of ['No', 'Cancel']) {
    await click(page, 'SpeedButton1');
    await box(page);
    await answer(page, how);
    await idle(page);
    assert.equal((await windowState(page)).box, false, `${how}: a box is up`);
  }
  // The converted image was never handed to the browser.
  assert.deepEqual(await page.evaluate(() => window.voraDownloads), []);
  assert.deepEqual(fs.readdirSync(page.downloads), []);
  await page.close();
});

test('Firefox: a drop of a file named with spaces and letters beyond ASCII, converted and downloaded under its name', limit, async () => {
  const name = 'Récepteur ٢ — image.bin';
  const { file, bytes: image } = driver.makeImageFile(104, name);
  const page = await openPage();
  await drop(page, file);
  assert.equal((await box(page)).text, 'Firmware vora (ali_3329E)');
  await page.keyboard.press('Enter');
  await idle(page);
  assert.equal((await windowState(page)).path, name);
  await click(page, 'RadioButton5');
  await idle(page);
  await click(page, 'SpeedButton1');
  await box(page);
  const bytes = downloaded(page, name);
  await answer(page, 'Yes');
  assert.equal((await box(page)).text, 'Success!!');
  await answer(page, 'OK');
  assert.ok((await bytes).equals(driver.converted(image, 'starnet')));
  await page.close();
});

for (const [code, languages, seed] of [['fr', 'fr-CA,fr,en-US', 105], ['ar', 'ar-DZ,ar,fr', 106]]) {
  test(`Firefox: the page in ${code} (${languages}): its words and a conversion downloaded`, limit, async () => {
    const words = driver.catalogue(code);
    const shown = (name) => (code === 'ar' ? `\u202A${name}\u202C` : name);
    const { page, image, recognition } = await pageWithImage(seed, languages);
    assert.deepEqual(await page.evaluate(() => [document.documentElement.lang, document.documentElement.dir]),
      [code, code === 'ar' ? 'rtl' : 'ltr']);
    assert.equal(recognition.text, words.get('RecognizedMessage'));
    await page.keyboard.press('Enter');
    await idle(page);
    assert.deepEqual(await page.evaluate(() => [document.getElementById('caption').textContent,
      document.getElementById('BitBtn5').textContent]), [words.get('WindowCaption'), words.get('OpenCaption')]);
    assert.equal((await windowState(page)).notice, words.get('DownloadNotice').replace('{path}', shown('receiver.bin')));
    await click(page, 'SpeedButton1');
    const question = await box(page);
    assert.deepEqual([question.text, question.buttons], [words.get('ConfirmQuestion'),
      [words.get('YesButton'), words.get('NoButton'), words.get('CancelButton')]]);
    const bytes = downloaded(page, 'receiver.bin');
    await answer(page, words.get('YesButton'));
    assert.equal((await box(page)).text, words.get('SuccessMessage'));
    await answer(page, words.get('OkButton'));
    assert.ok((await bytes).equals(driver.converted(image, 'starsat')));
    await page.close();
  });
}
