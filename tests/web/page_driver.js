'use strict';
// What the page's test files share: the browser and the site's server for
// one file's cases, images and vora_brand's conversions of them, the
// catalogues' words, and a page driven as a person would (clicks at the
// controls' places, keys, drops, the boxes). Environment: VORA_WEB_SITE (the
// built site), VORA_BRAND and IMAGE_TOOL (the Linux build's),
// VORA_WEB_SCRATCH (this test file's folder), VORA_CATALOGUES (the window's
// catalogues, window/translations/).

const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { before, after } = require('node:test');
const assert = require('node:assert/strict');
const { Browser } = require('./browser.js');
const { serve } = require('./server.js');

const scratch = process.env.VORA_WEB_SCRATCH;
const imageSize = 2097152;
let serial = 0;

// Starts the server, and Chromium unless `chromium` is false, in an empty
// scratch folder; stop() ends both and empties it.
async function startSession({ chromium = true } = {}) {
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const server = await serve(process.env.VORA_WEB_SITE);
  const browser = chromium ? await Browser.start(scratch) : null;
  return {
    server,
    browser,
    async stop() {
      if (browser) await browser.close();
      await server.close();
      fs.rmSync(scratch, { recursive: true, force: true });
    },
  };
}

// One session (a Chromium and the site's server) for a test file's cases:
// started before the first, stopped after the last; \`started\` gets it.
function sessionForFile(started) {
  let session;
  before(async () => {
    session = await startSession();
    started(session);
  });
  after(async () => { if (session) await session.stop(); });
}

function folder(name) {
  const made = path.join(scratch, `${name}-${++serial}`);
  fs.mkdirSync(made, { recursive: true });
  return made;
}

// The Linux build's programs stage what they stage in the scratch folder too.
const inScratch = () => ({ env: { ...process.env, TMPDIR: scratch } });

// Writes the image of `length` bytes made from `seed` by image_tool to `file`; its bytes.
function writeImage(file, seed, length = imageSize) {
  execFileSync(process.env.IMAGE_TOOL, ['make', file, String(length), String(seed)], inScratch());
  return fs.readFileSync(file);
}

// That image in a file named `name`, in a folder of its own: the file's path and its bytes.
function makeImageFile(seed, name = 'receiver.bin', length = imageSize) {
  const file = path.join(folder('image'), name);
  return { file, bytes: writeImage(file, seed, length) };
}

const makeImage = (seed, length = imageSize) => makeImageFile(seed, 'receiver.bin', length).bytes;

// What `vora_brand convert --brand <brand> --output` writes for `image`.
function converted(image, brand) {
  const where = folder('expected');
  fs.writeFileSync(path.join(where, 'in.bin'), image);
  execFileSync(process.env.VORA_BRAND, ['convert', '--brand', brand, '--output', path.join(where, 'out.bin'),
    path.join(where, 'in.bin')], inScratch());
  return fs.readFileSync(path.join(where, 'out.bin'));
}

// Resolves, in the page, when `condition` holds; looked at again on every change of the page.
const until = (condition) => `new Promise((resolve) => {
  const holds = () => { try { return (${condition}); } catch (error) { return false; } };
  if (holds()) return resolve(true);
  const watch = new MutationObserver(() => { if (holds()) { watch.disconnect(); resolve(true); } });
  watch.observe(document, { subtree: true, childList: true, attributes: true });
})`;

// Resolves once every picture of the ready page has come, or failed to come:
// the window asks for some only when the program has it (the banner's
// animation in the place of its first frame, the hidden previews), and an
// image's load changes nothing that until() watches. A picture still left
// for later (loading="lazy") is not waited for.
const picturesCome = `Promise.all([...document.images].map((image) => image.complete || image.loading === 'lazy' ? null :
  new Promise((come) => { image.addEventListener('load', come); image.addEventListener('error', come); })))`;

// The page at `url`, once ready, in a browser whose user prefers `languages`
// (what the page reads as navigator.languages), with `script` run before the
// page's own and `prepare(page)` awaited before it is loaded; the page's
// failures are told on the test's output.
async function openPage(browser, url, { script = '', languages = 'en-US,en', prepare } = {}) {
  const page = await browser.newPage();
  // The protocol's user-agent override is what sets navigator.languages (the
  // locale override sets Intl's locale alone).
  const { userAgent } = await browser.send('Browser.getVersion');
  await page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: languages });
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  page.on('Runtime.exceptionThrown', ({ exceptionDetails }) => console.error('in the page:',
    exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text));
  if (prepare) await prepare(page);
  if (script) await page.send('Page.addScriptToEvaluateOnNewDocument', { source: script });
  const loaded = new Promise((resolve) => { const stop = page.on('Page.loadEventFired', () => { stop(); resolve(); }); });
  await page.send('Page.navigate', { url });
  await loaded;
  await page.evaluate(until("document.documentElement.dataset.ready === 'true'"));
  return page;
}

async function closePage(browser, page) {
  await browser.send('Target.closeTarget', { targetId: page.targetId });
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.contextId });
}

async function centerOf(page, id) {
  return page.evaluate(`(() => {
    const box = document.getElementById(${JSON.stringify(id)}).getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  })()`);
}

async function click(page, id) {
  const [x, y] = await centerOf(page, id);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
}

async function press(page, key) {
  const keys = { Enter: [13, '\r'], Escape: [27, ''] };
  const [code, text] = keys[key];
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code: key, windowsVirtualKeyCode: code, text });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code: key, windowsVirtualKeyCode: code });
}

// The box that is up, once it is: its kind, caption, text and buttons.
async function box(page) {
  await page.evaluate(until("document.querySelector('dialog.box[open]')"));
  return page.evaluate(`(() => {
    const box = document.querySelector('dialog.box[open]');
    return { kind: box.className.replace('box ', ''), caption: box.querySelector('.caption').textContent,
      text: box.querySelector('.text').firstChild.textContent,
      note: box.querySelector('.note') ? box.querySelector('.note').textContent : '',
      buttons: [...box.querySelectorAll('.buttons button')].map((button) => button.textContent),
      focused: document.activeElement.textContent };
  })()`);
}

// Answers the box that is up by clicking its button `label`.
async function answer(page, label) {
  await page.evaluate(`(() => {
    const button = [...document.querySelectorAll('dialog.box[open] .buttons button')].find((b) => b.textContent === ${JSON.stringify(label)});
    button.setAttribute('id', 'answer');
  })()`);
  await click(page, 'answer');
}

// Drops these files (and folders) from disk onto the window.
async function drop(page, files) {
  const [x, y] = await centerOf(page, 'Image5');
  const data = { items: [], files, dragOperationsMask: 1 };
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await page.send('Input.dispatchDragEvent', { type, x, y, data });
}

// Waits for the window to take events again: the program's call has ended.
async function idle(page) {
  await page.evaluate(until("!document.getElementById('Form1').inert"));
}

// A script that makes the page a browser's without the File System Access
// API (no picker, no handles of dropped files): the page picks through a file
// input and downloads. (A dropped file's handle would make the browser ask
// the user's leave to write, which no one can give here.)
const noPicker = 'window.showOpenFilePicker = undefined; DataTransferItem.prototype.getAsFileSystemHandle = undefined;';

// Opens `file` through the Open button and the browser's file chooser (the
// page opened with the chooser intercepted: Page.setInterceptFileChooserDialog).
async function openThroughChooser(page, file) {
  const chooser = new Promise((resolve) => { const stop = page.on('Page.fileChooserOpened', (event) => { stop(); resolve(event); }); });
  await click(page, 'BitBtn5');
  const { backendNodeId } = await chooser;
  await page.send('DOM.setFileInputFiles', { files: [file], backendNodeId });
}

// Chooses `selector`, clicks the change button and answers Yes: by Enter (Yes
// has the focus) or, with `clickYes`, by clicking it.
async function changeTo(page, selector, { clickYes = false } = {}) {
  await click(page, selector);
  await idle(page);
  await click(page, 'SpeedButton1');
  const question = await box(page);
  assert.deepEqual([question.caption, question.text], ['Confirm', 'Do You Want To Change?']);
  if (clickYes) await answer(page, 'Yes');
  else await press(page, 'Enter');
}

// The words of a catalogue (window/translations/CODE.po), by the text's
// name: what the page must show in that language.
function catalogue(code) {
  const words = new Map();
  const unquoted = (line) => JSON.parse(line.slice(line.indexOf('"')));
  let context = null;
  let field = null;
  for (const line of fs.readFileSync(path.join(process.env.VORA_CATALOGUES, `${code}.po`), 'utf8').split('\n')) {
    if (line.startsWith('msgctxt ')) [context, field] = [unquoted(line), 'context'];
    else if (line.startsWith('msgstr ')) {
      field = 'msgstr';
      if (context !== null) words.set(context, unquoted(line));
    } else if (line.startsWith('"') && field === 'msgstr' && context !== null) words.set(context, words.get(context) + unquoted(line));
    else if (!line.startsWith('"')) field = line.startsWith('msgid ') ? 'msgid' : null;
  }
  return words;
}

module.exports = {
  imageSize, catalogue, startSession, sessionForFile, folder, writeImage, makeImage, makeImageFile, converted, until, picturesCome,
  openPage, closePage,
  click, press, drop, box, answer, idle, changeTo, noPicker, openThroughChooser,
};
