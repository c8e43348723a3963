'use strict';
// The page in a real headless Chromium, driven as a person would: clicks at
// the controls' places, keys, a file chosen in the browser's file chooser or
// dropped from disk, and in-place conversions through a file handle of the
// origin's private file system (which the browser lets a page write through
// a writable stream without a native picker). Every converted image must be
// byte for byte what `vora_brand convert` writes for the same image and
// brand. Environment: as page_driver.js says.

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const driver = require('./page_driver.js');

const {
  imageSize, catalogue, folder, writeImage, converted, until, closePage, click, press, drop, box, answer, idle, changeTo,
  openThroughChooser,
} = driver;
const brands = [ // the selectors, left to right, and vora_brand's names
  ['RadioButton1', 'samsat'], ['RadioButton2', 'fte'], ['RadioButton3', 'starsat'],
  ['RadioButton4', 'digiclass'], ['RadioButton5', 'starnet'],
];

// A case that waits in vain fails after this, rather than holding the run.
const limit = { timeout: 30000 };

let browser;
let server;
driver.sessionForFile((session) => ({ browser, server } = session));

// ---- The page.

// The picker of a browser with the File System Access API, standing for
// the user's choice: the file of the origin's private file system named by
// window.voraPick.
const pickerFromPrivateFiles = `window.showOpenFilePicker = async () => {
  if (!window.voraPick) throw new DOMException('The user aborted a request.', 'AbortError');
  const root = await navigator.storage.getDirectory();
  return [await root.getFileHandle(window.voraPick)];
};`;
// A browser without it: driver.noPicker.
const { noPicker } = driver;

// `words` with each blank {name} filled from `blanks`.
const filled = (words, blanks) => words.replace(/\{(\w+)\}/g, (blank, name) => blanks[name] ?? blank);

// A path as a right-to-left text shows it: embedded left to right (LRE ... PDF).
const embedded = (path) => `\u202A${path}\u202C`;

// The page (English unless a case asks for other `languages`), its
// downloads into a folder of their own, its requests noted, its console told
// for a failing case, and the file chooser left to the case.
async function openPage({ inPlace, languages }) {
  const page = await driver.openPage(browser, server.url, {
    languages,
    script: inPlace ? pickerFromPrivateFiles : noPicker,
    async prepare(opening) {
      opening.downloads = folder('downloads');
      opening.requests = [];
      await opening.send('Network.enable');
      opening.frameId = (await opening.send('Page.getFrameTree')).frameTree.frame.id;
      opening.on('Runtime.consoleAPICalled', ({ type, args }) => console.error(`the page's console (${type}):`,
        args.map((arg) => arg.value ?? arg.description).join(' ')));
      opening.on('Network.requestWillBeSent', ({ request }) => opening.requests.push(request.url));
      await browser.send('Browser.setDownloadBehavior', {
        behavior: 'allow', downloadPath: opening.downloads, browserContextId: opening.contextId, eventsEnabled: true,
      });
      await opening.send('Page.setInterceptFileChooserDialog', { enabled: true });
    },
  });
  page.requestsAtReady = page.requests.length;
  page.serverRequestsAtReady = server.requests.length;
  return page;
}

// Where each control stands in the window's client area: [left, top, width, height].
const placedControls = ['Edit1', 'BitBtn5', 'Panel1', 'RadioButton1', 'RadioButton5', 'SpeedButton1', 'Image4', 'Image5'];
async function places(page) {
  return page.evaluate(`(() => {
    const client = document.getElementById('client').getBoundingClientRect();
    const of = (id) => { const box = document.getElementById(id).closest('[data-control]').getBoundingClientRect();
      return [box.left - client.left, box.top - client.top, box.width, box.height]; };
    return Object.fromEntries(${JSON.stringify(placedControls)}.map((id) => [id, of(id)]));
  })()`);
}
const englishPlaces = {
  Edit1: [8, 8, 345, 21], BitBtn5: [360, 8, 83, 25], Panel1: [8, 40, 441, 41],
  RadioButton1: [16, 51, 65, 17], RadioButton5: [304, 51, 73, 17], SpeedButton1: [384, 45, 33, 28],
  Image4: [112, 88, 201, 121], Image5: [352, 176, 81, 25],
};

// The words the window shows and a screen reader reads.
async function shownWords(page) {
  return page.evaluate(`(() => ({
    caption: document.getElementById('caption').textContent,
    open: document.getElementById('BitBtn5').textContent,
    selectors: [...document.querySelectorAll('label.selector')].map((label) => label.textContent),
    names: ['Edit1', 'Panel1', 'SpeedButton1', 'Image4', 'Image5'].map((id) => {
      const element = document.getElementById(id);
      return element.getAttribute('aria-label') || element.alt;
    }),
    tip: document.getElementById('SpeedButton1').title,
  }))()`);
}

async function windowState(page) {
  return page.evaluate(`(() => ({
    path: document.getElementById('Edit1').value,
    panelEnabled: !document.getElementById('Panel1').disabled,
    checked: document.querySelector('input[name=brand]:checked').id,
    previews: [...document.querySelectorAll('img.picture:not(#Image5):not([hidden])')].map((image) => image.id),
    box: Boolean(document.querySelector('dialog.box[open]')),
    notice: document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent,
  }))()`);
}

// A page without in-place writing, with a recognized image `name` (made
// from `seed`) opened through the chooser and its box answered; the page and
// the image's bytes.
async function pageWithImage(name, seed) {
  const file = path.join(folder(name), 'receiver.bin');
  const image = writeImage(file, seed);
  const page = await openPage({ inPlace: false });
  await openThroughChooser(page, file);
  assert.equal((await box(page)).text, 'Firmware vora (ali_3329E)');
  await press(page, 'Enter');
  await idle(page);
  return { page, image };
}

// The next download, once complete: its bytes and the name it was offered under.
function nextDownload(page) {
  return new Promise((resolve) => {
    let begun = null;
    const stopBegin = browser.on('Browser.downloadWillBegin', (event) => {
      if (event.frameId === page.frameId) begun = event;
    });
    const stop = browser.on('Browser.downloadProgress', (event) => {
      if (!begun || event.guid !== begun.guid || event.state !== 'completed') return;
      stop();
      stopBegin();
      resolve({ name: begun.suggestedFilename, bytes: fs.readFileSync(path.join(page.downloads, begun.suggestedFilename)) });
    });
  });
}

// A file of the origin's private file system.
async function putPrivateFile(page, name, bytes) {
  await page.evaluate(`(async () => {
    const root = await navigator.storage.getDirectory();
    const handle = await root.getFileHandle(${JSON.stringify(name)}, { create: true });
    const writable = await handle.createWritable();
    await writable.write(Uint8Array.from(atob(${JSON.stringify(bytes.toString('base64'))}), (c) => c.charCodeAt(0)));
    await writable.close();
  })()`);
}

async function privateFile(page, name) {
  const text = await page.evaluate(`(async () => {
    const root = await navigator.storage.getDirectory();
    const bytes = new Uint8Array(await (await (await root.getFileHandle(${JSON.stringify(name)})).getFile()).arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
    return btoa(text);
  })()`);
  return Buffer.from(text, 'base64');
}

// Opens the private file `name` through Open and answers the recognition box.
async function openPrivate(page, name) {
  await page.evaluate(`window.voraPick = ${JSON.stringify(name)}`);
  await click(page, 'BitBtn5');
  assert.equal((await box(page)).text, 'Firmware vora (ali_3329E)');
  await press(page, 'Enter');
  await idle(page);
}

// A page that writes in place, with the recognized image "receiver.bin"
// (made from `seed`) in its private files and opened; the page and the bytes.
async function pageWithPrivateImage(name, seed) {
  const image = writeImage(path.join(folder(name), 'receiver.bin'), seed);
  const page = await openPage({ inPlace: true });
  await putPrivateFile(page, 'receiver.bin', image);
  await openPrivate(page, 'receiver.bin');
  return { page, image };
}

// ---- The cases.

test('the start state: the window, its controls at their places, nothing open', limit, async () => {
  const page = await openPage({ inPlace: false });
  assert.equal(await page.evaluate('document.title'), 'Vora_gui v2');
  assert.equal(await page.evaluate("document.getElementById('caption').textContent"), 'Vora_gui v2  By Kemrin7');
  assert.deepEqual(await windowState(page),
    { path: '', panelEnabled: false, checked: 'RadioButton3', previews: ['Image4'], box: false, notice: '' });
  assert.deepEqual(await page.evaluate('[document.documentElement.lang, document.documentElement.dir]'), ['en', 'ltr']);
  // Where each control stands in the window's client area, and what it shows.
  assert.deepEqual(await places(page), englishPlaces);
  assert.deepEqual(await shownWords(page), {
    caption: 'Vora_gui v2  By Kemrin7', open: 'Open', selectors: ['Samsat', 'FTE', 'Starsat', 'DigiClass', 'Starnet'],
    names: ['Firmware image', 'Brand', 'Change the brand', 'Starsat main menu', 'Banner'],
    tip: "Write the chosen brand's menu design into the firmware image",
  });
  await page.evaluate(driver.picturesCome);
  assert.deepEqual(await page.evaluate(`(() => ({
    focused: document.activeElement.id,
    pictures: [...document.images].every((image) => image.complete && image.naturalWidth > 0),
    actions: ['BitBtn1', 'BitBtn2', 'BitBtn3', 'BitBtn4', 'BitBtn6'].every((id) => document.getElementById(id).hidden),
  }))()`), { focused: 'BitBtn5', pictures: true, actions: true });
  // The panel is disabled: a click on a selector or the change button does nothing.
  await click(page, 'RadioButton1');
  await click(page, 'SpeedButton1');
  assert.deepEqual(await windowState(page),
    { path: '', panelEnabled: false, checked: 'RadioButton3', previews: ['Image4'], box: false, notice: '' });
  await closePage(browser, page);
});

// Each picture of the window as the screen's density takes it: at a device
// scale factor of 2 the file drawn at 2x, at 1 the 1x; either taking the 1x's
// size on the page (a 2x file's natural width is its pixels' over 2).
test('each picture at the density of the screen', limit, async () => {
  const pictures = { // the control, its picture at 1x and that picture's width
    Image1: ['digiclass.jpg', 200], Image2: ['fte.jpg', 200], Image3: ['samsat.jpg', 200],
    Image4: ['starsat.jpg', 200], Image5: ['banner.gif', 79], Image6: ['starnet.jpg', 200],
    SpeedButton1: ['floppy.png', 28],
  };
  for (const scale of [1, 2]) {
    const page = await driver.openPage(browser, server.url, {
      async prepare(opening) {
        await opening.send('Emulation.setDeviceMetricsOverride',
          { width: 0, height: 0, deviceScaleFactor: scale, mobile: false });
      },
    });
    const images = "[...document.querySelectorAll('img.picture, #SpeedButton1 img')]";
    await page.evaluate(driver.picturesCome);
    const shown = await page.evaluate(`Object.fromEntries(${images}.map((image) =>
      [image.id || image.parentElement.id, [image.currentSrc.replace(/^.*\\//, ''), image.naturalWidth]]))`);
    const expected = Object.fromEntries(Object.entries(pictures).map(([id, [file, width]]) =>
      [id, [scale === 1 ? file : file.replace('.', '@2x.'), width]]));
    assert.deepEqual(shown, expected, `at a device scale factor of ${scale}`);
    await closePage(browser, page);
  }
});

test('a recognized image: the box, the panel, the path, the notice of the download', limit, async () => {
  const where = folder('recognized');
  writeImage(path.join(where, 'receiver.bin'), 11);
  const page = await openPage({ inPlace: false });
  await openThroughChooser(page, path.join(where, 'receiver.bin'));
  assert.deepEqual(await box(page), { kind: 'information', caption: 'Information', text: 'Firmware vora (ali_3329E)',
    note: '', buttons: ['OK'], focused: 'OK' });
  await press(page, 'Enter');
  await idle(page);
  assert.deepEqual(await windowState(page), { path: 'receiver.bin', panelEnabled: true, checked: 'RadioButton3',
    previews: ['Image4'], box: false,
    notice: 'This browser cannot write into "receiver.bin": the converted image is downloaded under the same name.' });
  // Choosing a brand shows its preview alone.
  await click(page, 'RadioButton4');
  await idle(page);
  assert.deepEqual((await windowState(page)).previews, ['Image1']);
  // The confirmation says it again.
  await click(page, 'SpeedButton1');
  assert.equal((await box(page)).note,
    'This browser cannot write into "receiver.bin": the converted image is downloaded under the same name.');
  await press(page, 'Escape');
  await idle(page);
  await closePage(browser, page);
});

test('an unrecognized file is passed over in silence; one over 2 MiB is refused by its length', limit, async () => {
  const where = folder('refused');
  fs.writeFileSync(path.join(where, 'other.bin'), Buffer.alloc(4096, 7));
  writeImage(path.join(where, 'big.bin'), 12, imageSize + 1);
  const page = await openPage({ inPlace: false });
  await openThroughChooser(page, path.join(where, 'other.bin'));
  await idle(page);
  assert.deepEqual(await windowState(page),
    { path: '', panelEnabled: false, checked: 'RadioButton3', previews: ['Image4'], box: false, notice: '' });
  await openThroughChooser(page, path.join(where, 'big.bin'));
  assert.deepEqual(await box(page), { kind: 'error', caption: 'Vora_gui v2',
    text: 'Cannot open file "big.bin". It is 2097153 bytes long, more than the 2 MiB (2097152 bytes) of a firmware image.',
    note: '', buttons: ['OK'], focused: 'OK' });
  await press(page, 'Escape');
  await idle(page);
  assert.deepEqual(await windowState(page),
    { path: '', panelEnabled: false, checked: 'RadioButton3', previews: ['Image4'], box: false, notice: '' });
  await closePage(browser, page);
});

test('each brand, downloaded: the bytes vora_brand convert writes', limit, async () => {
  const { page, image } = await pageWithImage('download', 21);
  for (const [selector, brand] of brands) {
    const download = nextDownload(page);
    await changeTo(page, selector, { clickYes: true });
    assert.equal((await box(page)).text, 'Success!!');
    const { name, bytes } = await download;
    await press(page, 'Enter');
    await idle(page);
    assert.equal(name, 'receiver.bin');
    assert.ok(bytes.equals(converted(image, brand)), `${brand}: the downloaded image differs from vora_brand's`);
    fs.rmSync(path.join(page.downloads, name));
  }
  await closePage(browser, page);
});

test('each brand, in place through a file handle: the bytes vora_brand convert writes', limit, async () => {
  const { page, image } = await pageWithPrivateImage('in-place', 31);
  assert.equal((await windowState(page)).notice, '');
  for (const [selector, brand] of brands) {
    await changeTo(page, selector, { clickYes: true });
    assert.equal((await box(page)).text, 'Success!!');
    await press(page, 'Enter');
    await idle(page);
    assert.ok((await privateFile(page, 'receiver.bin')).equals(converted(image, brand)),
      `${brand}: the file differs from vora_brand's`);
  }
  await closePage(browser, page);
});

test('No, Esc and Cancel write nothing', limit, async () => {
  const { page, image } = await pageWithPrivateImage('declined', 41);
  for (const how of ['No', 'Escape', 'Cancel']) {
    await click(page, 'RadioButton1');
    await idle(page);
    await click(page, 'SpeedButton1');
    assert.deepEqual(await box(page), { kind: 'confirm', caption: 'Confirm', text: 'Do You Want To Change?', note: '',
      buttons: ['Yes', 'No', 'Cancel'], focused: 'Yes' });
    if (how === 'Escape') await press(page, 'Escape');
    else await answer(page, how);
    await idle(page);
    assert.equal((await windowState(page)).box, false, `${how}: a box is up`);
    assert.ok((await privateFile(page, 'receiver.bin')).equals(image), `${how}: the file changed`);
  }
  await closePage(browser, page);
});

test('a file changed since it was opened is refused and left as it is', limit, async () => {
  const where = folder('replaced');
  const image = writeImage(path.join(where, 'a.bin'), 51);
  const other = writeImage(path.join(where, 'b.bin'), 52);
  const page = await openPage({ inPlace: true });
  await putPrivateFile(page, 'receiver.bin', image);
  await openPrivate(page, 'receiver.bin');
  await putPrivateFile(page, 'receiver.bin', other);
  await changeTo(page, 'RadioButton2', { clickYes: true });
  const refusal = await box(page);
  assert.deepEqual([refusal.kind, refusal.caption, refusal.text], ['error', 'Vora_gui v2',
    'Cannot write to "receiver.bin". It was changed since it was opened. Nothing was written; open the image again.']);
  await press(page, 'Enter');
  await idle(page);
  assert.ok((await privateFile(page, 'receiver.bin')).equals(other), 'the replaced file was written');
  // The stream opened meanwhile was aborted: no copy of the file is left beside it.
  assert.deepEqual(await page.evaluate(`(async () => {
    const names = [];
    for await (const name of (await navigator.storage.getDirectory()).keys()) names.push(name);
    return names;
  })()`), ['receiver.bin']);
  await closePage(browser, page);
});

test('a drop of one file opens it; two files or a folder are refused', limit, async () => {
  const where = folder('drop');
  writeImage(path.join(where, 'one.bin'), 61);
  writeImage(path.join(where, 'two.bin'), 62);
  fs.mkdirSync(path.join(where, 'folder.bin'));
  const page = await openPage({ inPlace: false });
  for (const files of [['one.bin', 'two.bin'], ['folder.bin']]) {
    await drop(page, files.map((name) => path.join(where, name)));
    await idle(page);
    assert.deepEqual(await windowState(page),
      { path: '', panelEnabled: false, checked: 'RadioButton3', previews: ['Image4'], box: false, notice: '' },
      `${files} was taken`);
  }
  await drop(page, [path.join(where, 'one.bin')]);
  assert.equal((await box(page)).text, 'Firmware vora (ali_3329E)');
  await press(page, 'Enter');
  await idle(page);
  const state = await windowState(page);
  assert.deepEqual([state.path, state.panelEnabled], ['one.bin', true]);
  await closePage(browser, page);
});

test('a name with spaces and letters beyond ASCII, converted', limit, async () => {
  const name = 'Récepteur ٢ — image.bin';
  const where = folder('unicode');
  const image = writeImage(path.join(where, name), 71);
  const page = await openPage({ inPlace: false });
  await drop(page, [path.join(where, name)]);
  await box(page);
  await press(page, 'Enter');
  await idle(page);
  assert.equal((await windowState(page)).path, name);
  const download = nextDownload(page);
  await changeTo(page, 'RadioButton5', { clickYes: true });
  assert.equal((await box(page)).text, 'Success!!');
  const { name: offered, bytes } = await download;
  await press(page, 'Enter');
  assert.equal(offered, name);
  assert.ok(bytes.equals(converted(image, 'starnet')));
  await closePage(browser, page);
});

// The page in the user's language: the first of navigator.languages that the
// window speaks. French left to right; Arabic right to left, the window
// mirrored (each control's place mirrored within its parent), paths left to
// right inside the text. Every word from the language's catalogue.
const inLanguages = [
  { code: 'fr', languages: 'fr-CA,fr,en-US', seed: 91 },
  { code: 'ar', languages: 'ar-DZ,ar,fr', seed: 92 },
];
for (const { code, languages, seed } of inLanguages) {
  test(`the page in ${code} (${languages}): its words, its places, an error and a conversion`, limit, async () => {
    const words = catalogue(code);
    const rightToLeft = code === 'ar';
    const shownPath = (name) => (rightToLeft ? embedded(name) : name);
    const sentence = (text) => (text.charCodeAt(text.length - 1) > 46 ? `${text}.` : text);
    const where = folder(`language-${code}`);
    const image = writeImage(path.join(where, 'receiver.bin'), seed);
    writeImage(path.join(where, 'big.bin'), seed, imageSize + 1);
    const page = await openPage({ inPlace: false, languages });
    assert.deepEqual(await page.evaluate('[document.documentElement.lang, document.documentElement.dir, document.title]'),
      [code, rightToLeft ? 'rtl' : 'ltr', 'Vora_gui v2']);
    assert.deepEqual(await shownWords(page), {
      caption: words.get('WindowCaption'), open: words.get('OpenCaption'),
      selectors: ['Samsat', 'FTE', 'Starsat', 'DigiClass', 'Starnet'].map((brand) => words.get(`${brand}Caption`)),
      names: ['PathBoxName', 'BrandPanelName', 'ChangeButtonName', 'StarsatPreviewName', 'BannerName'].map((name) => words.get(name)),
      tip: words.get('ChangeButtonTip'),
    });
    // Right to left, each control stands as far from its parent's right edge
    // as it stands from the left one in English: the Open button left of the
    // path box, Samsat at the right end. The pictures and the change button's
    // glyph are drawn as they are (no transform, scale or rotation on them or
    // on any box around them turns them over), the path box reads left to right.
    const width = await page.evaluate("document.getElementById('client').getBoundingClientRect().width");
    const placed = await places(page);
    assert.deepEqual(placed, rightToLeft
      ? Object.fromEntries(Object.entries(englishPlaces).map(([id, [left, top, w, h]]) => [id, [width - left - w, top, w, h]]))
      : englishPlaces);
    assert.equal(placed.BitBtn5[0] + placed.BitBtn5[2] < placed.Edit1[0], rightToLeft);
    assert.equal(placed.RadioButton1[0] > placed.RadioButton5[0], rightToLeft);
    const drawn = ['Edit1', 'Image1', 'Image2', 'Image3', 'Image4', 'Image5', 'Image6', 'SpeedButton1 img'];
    assert.deepEqual(await page.evaluate(`(() => {
      // Whether the element is drawn turned over: the sign of the
      // determinant of every transform, scale and rotate from it up to the page.
      const turnedOver = (element) => {
        let matrix = new DOMMatrix();
        for (let box = element; box; box = box.parentElement) {
          const style = getComputedStyle(box);
          const own = new DOMMatrix();
          if (style.scale !== 'none') {
            const [x, y = x, z = 1] = style.scale.split(' ').map(Number);
            own.scaleSelf(x, y, z);
          }
          if (style.rotate !== 'none') {
            const parts = style.rotate.split(' ');
            const angle = parseFloat(parts.pop());
            const axis = { x: [1, 0, 0], y: [0, 1, 0], z: [0, 0, 1] }[parts[0]] ?? (parts.length ? parts.map(Number) : [0, 0, 1]);
            own.rotateAxisAngleSelf(...axis, angle);
          }
          if (style.transform !== 'none') own.multiplySelf(new DOMMatrix(style.transform));
          matrix = own.multiply(matrix);
        }
        return matrix.a * matrix.d - matrix.b * matrix.c < 0;
      };
      return ${JSON.stringify(drawn)}.map((selector) => {
        const element = document.querySelector('#' + selector);
        return [selector, getComputedStyle(element).direction, turnedOver(element) ? 'turned over' : 'as it is'];
      });
    })()`), drawn.map((selector) => [selector, selector === 'Edit1' || !rightToLeft ? 'ltr' : 'rtl', 'as it is']));

    // An error, worded in the language, the path as it is.
    await openThroughChooser(page, path.join(where, 'big.bin'));
    const reason = filled(words.get('ImageTooLong'), { length: '2097153', mebibytes: '2', capacity: '2097152' });
    assert.deepEqual(await box(page), { kind: 'error', caption: 'Vora_gui v2',
      text: sentence(filled(words.get('CannotOpenFile'), { path: shownPath('big.bin'), reason })),
      note: '', buttons: [words.get('OkButton')], focused: words.get('OkButton') });
    await press(page, 'Enter');
    await idle(page);

    // A conversion, end to end: the boxes right to left where the language is.
    await openThroughChooser(page, path.join(where, 'receiver.bin'));
    assert.deepEqual(await box(page), { kind: 'information', caption: words.get('InformationCaption'),
      text: words.get('RecognizedMessage'), note: '', buttons: [words.get('OkButton')], focused: words.get('OkButton') });
    await press(page, 'Enter');
    await idle(page);
    const notice = filled(words.get('DownloadNotice'), { path: shownPath('receiver.bin') });
    assert.deepEqual(await windowState(page), { path: 'receiver.bin', panelEnabled: true, checked: 'RadioButton3',
      previews: ['Image4'], box: false, notice });
    await click(page, 'RadioButton2');
    await idle(page);
    await click(page, 'SpeedButton1');
    const yes = words.get('YesButton');
    assert.deepEqual(await box(page), { kind: 'confirm', caption: words.get('ConfirmCaption'),
      text: words.get('ConfirmQuestion'), note: notice,
      buttons: ['YesButton', 'NoButton', 'CancelButton'].map((name) => words.get(name)), focused: yes });
    assert.deepEqual(await page.evaluate(`(() => {
      const buttons = [...document.querySelectorAll('dialog.box[open] .buttons button')];
      return [getComputedStyle(buttons[0].closest('dialog')).direction,
        buttons[0].getBoundingClientRect().left > buttons[2].getBoundingClientRect().left];
    })()`), [rightToLeft ? 'rtl' : 'ltr', rightToLeft]);
    const download = nextDownload(page);
    await answer(page, yes);
    assert.deepEqual(await box(page), { kind: 'information', caption: words.get('InformationCaption'),
      text: words.get('SuccessMessage'), note: '', buttons: [words.get('OkButton')], focused: words.get('OkButton') });
    const { name, bytes } = await download;
    await press(page, 'Enter');
    await idle(page);
    assert.equal(name, 'receiver.bin');
    assert.ok(bytes.equals(converted(image, 'fte')), 'the downloaded image differs from vora_brand\'s');
    await closePage(browser, page);
  });
}

test('the page\'s own failures in the language: a file changed since it was opened, in Arabic', limit, async () => {
  const words = catalogue('ar');
  const where = folder('replaced-ar');
  const image = writeImage(path.join(where, 'a.bin'), 93);
  const other = writeImage(path.join(where, 'b.bin'), 94);
  const page = await openPage({ inPlace: true, languages: 'ar' });
  await putPrivateFile(page, 'receiver.bin', image);
  await page.evaluate("window.voraPick = 'receiver.bin'");
  await click(page, 'BitBtn5');
  assert.equal((await box(page)).text, words.get('RecognizedMessage'));
  await press(page, 'Enter');
  await idle(page);
  await putPrivateFile(page, 'receiver.bin', other);
  await click(page, 'SpeedButton1');
  await box(page);
  await answer(page, words.get('YesButton'));
  const refusal = await box(page);
  assert.deepEqual([refusal.kind, refusal.text],
    ['error', `${filled(words.get('ChangedSinceOpened'), { path: embedded('receiver.bin') })}.`]);
  await press(page, 'Enter');
  await idle(page);
  assert.ok((await privateFile(page, 'receiver.bin')).equals(other), 'the replaced file was written');
  await closePage(browser, page);
});

test('no request after the page is ready, and none it could make; it works offline', limit, async () => {
  // A whole conversion, downloaded.
  const { page, image } = await pageWithImage('network', 81);
  const download = nextDownload(page);
  await changeTo(page, 'RadioButton1', { clickYes: true });
  await box(page);
  assert.ok((await download).bytes.equals(converted(image, 'samsat')));
  await press(page, 'Enter');
  await idle(page);
  const after = page.requests.slice(page.requestsAtReady).filter((url) => !/^(blob|data):/.test(url));
  assert.deepEqual(after, [], 'the page made requests after it was ready');
  assert.deepEqual(server.requests.slice(page.serverRequestsAtReady), [], 'the server was asked after the page was ready');
  // The page's policy forbids any fetch.
  assert.equal(await page.evaluate("fetch('./index.html').then(() => 'fetched', (error) => error.name)"), 'TypeError');
  // Installable, and offline once loaded: reloaded with the server asked for nothing.
  // (A browser context of the test's own is a private one, where nothing installs.)
  const { installabilityErrors } = await page.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors.filter(({ errorId }) => errorId !== 'in-incognito'), []);
  const asked = server.requests.length;
  const loaded = new Promise((resolve) => { const stop = page.on('Page.loadEventFired', () => { stop(); resolve(); }); });
  await page.send('Page.reload');
  await loaded;
  await page.evaluate(until("document.documentElement.dataset.ready === 'true'"));
  assert.equal(server.requests.length, asked, 'the reload asked the server');
  assert.equal((await windowState(page)).checked, 'RadioButton3');
  await closePage(browser, page);
});
