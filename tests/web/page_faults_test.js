'use strict';
// The conversion's faults on both of the page's routes, in a real headless
// Chromium (the download route's at the end). In place: the user's file is a
// test double of a File System Access handle (below, in the page, never in
// the product) that can refuse the leave to write, refuse the
// write, fail the close (as a full disk or a quota does), hand back other
// bytes than it holds once written (a lying store), or be changed between
// its opening and the write. For each: the box and the words the desktop
// windows show for the same fault (the engine's), and the file byte for byte
// as it was or wholly converted, never mixed; "Success!!" only when the
// file read back is the converted image.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const driver = require('./page_driver.js');

const limit = { timeout: 30000 };
let session;

// The image as opened, another one, a file that is no image, and the image converted to FTE.
const files = {};

before(async () => {
  session = await driver.startSession();
  files.image = driver.makeImage(71);
  files.other = driver.makeImage(72);
  files.notAnImage = Buffer.alloc(files.image.length, 0x5a);
  files.fte = driver.converted(files.image, 'fte');
});
after(async () => { if (session) await session.stop(); });

// The user's file, `window.voraStore`: its bytes, its time, the faults
// asked for, and how often a writable stream on it was closed and put in
// its place. A writable stream writes into a copy of the file, put in the
// file's place when it is closed, as the browser's own does.
const fileDouble = `(() => {
  const store = window.voraStore = { bytes: new Uint8Array(0), lastModified: 1700000000000, faults: {}, closes: 0,
    commits: 0 };
  const handle = {
    kind: 'file',
    name: 'receiver.bin',
    async queryPermission() { return store.faults.permission ? 'prompt' : 'granted'; },
    async requestPermission() { return store.faults.permission ? 'denied' : 'granted'; },
    async getFile() {
      let bytes = store.bytes;
      if (store.faults.lieAt !== undefined && store.commits > 0) {
        bytes = bytes.slice();
        bytes[store.faults.lieAt] ^= 0xff;
      }
      return new File([bytes], 'receiver.bin', { lastModified: store.lastModified });
    },
    async createWritable(options) {
      let copy = options && options.keepExistingData ? store.bytes.slice() : new Uint8Array(0);
      return {
        async write(change) {
          if (store.faults.write) throw new DOMException('The write was refused.', 'NotReadableError');
          if (change.type === 'truncate') {
            const cut = new Uint8Array(change.size);
            cut.set(copy.subarray(0, Math.min(copy.length, change.size)));
            copy = cut;
            return;
          }
          const end = change.position + change.data.length;
          if (end > copy.length) {
            const longer = new Uint8Array(end);
            longer.set(copy);
            copy = longer;
          }
          copy.set(change.data, change.position);
        },
        async close() {
          store.closes += 1;
          if (store.faults.failingClose === store.closes) throw new DOMException('The quota was exceeded.', 'QuotaExceededError');
          store.bytes = copy;
          store.lastModified += 1000;
          store.commits += 1;
        },
        async abort() {},
      };
    },
  };
  window.showOpenFilePicker = async () => [handle];
})();`;

// The box that is up, once it is: its kind and text, what each row tells.
async function kindAndText(page) {
  const { kind, text } = await driver.box(page);
  return { kind, text };
}

const asBase64 = (bytes) => Buffer.from(bytes).toString('base64');
const fromBase64 = (name) => `Uint8Array.from(atob(${name}), (c) => c.charCodeAt(0))`;

async function storedBytes(page) {
  return Buffer.from(await page.evaluate(`(() => {
    const bytes = window.voraStore.bytes;
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
    return btoa(text);
  })()`), 'base64');
}

// A byte of the brand block that the conversion changes: where the lying store lies.
const changedByte = () => files.image.findIndex((byte, i) => byte !== files.fte[i]);

// Each fault, what is done to the file after it was opened (before the
// write), the box, and the file after it (of `files`).
const rows = [
  { fault: 'none', faults: {}, kind: 'information', text: 'Success!!', after: 'fte' },
  { fault: 'the leave to write refused', faults: { permission: true }, kind: 'error',
    text: 'Cannot write to "receiver.bin". The browser was not allowed to write to it. Nothing was written.', after: 'image' },
  { fault: 'the write refused', faults: { write: true }, kind: 'error',
    text: 'Stream write error. NotReadableError: The write was refused.', after: 'image' },
  { fault: 'the close failing (a full disk, a quota)', faults: { failingClose: 1 }, kind: 'error',
    text: 'Stream write error. QuotaExceededError: The quota was exceeded.', after: 'image' },
  { fault: 'a lying store: other bytes read back, put back', faults: { lieAt: 'changed' }, kind: 'error',
    text: 'The block read back from "receiver.bin" differs from the one written.', after: 'image' },
  { fault: 'a lying store whose put-back fails too', faults: { lieAt: 'changed', failingClose: 2 }, kind: 'error',
    text: 'The block read back from "receiver.bin" differs from the one written. The image could not be put back as it '
      + 'was and may be damaged: do not flash it.', after: 'fte' },
  { fault: 'another image put in its place since it was opened', faults: {}, replacement: 'other', newTime: true,
    kind: 'error',
    text: 'Cannot write to "receiver.bin". It was changed since it was opened. Nothing was written; open the image again.',
    after: 'other' },
  { fault: 'changed since it was opened, with the same time and length, into no image', faults: {},
    replacement: 'notAnImage', newTime: false, kind: 'error',
    text: 'Cannot write to "receiver.bin". It is no longer the firmware image that was opened: it was changed or '
      + 'replaced since. Nothing was written; open the image again.', after: 'notAnImage' },
];

for (const row of rows) {
  test(`in place, ${row.fault}: "${row.text}"`, limit, async () => {
    const page = await driver.openPage(session.browser, session.server.url, { script: fileDouble });
    await page.evaluate(`(() => { const bytes = ${JSON.stringify(asBase64(files.image))};
      window.voraStore.bytes = ${fromBase64('bytes')}; })()`);
    await driver.click(page, 'BitBtn5');
    assert.equal((await driver.box(page)).text, 'Firmware vora (ali_3329E)');
    await driver.press(page, 'Enter');
    await driver.idle(page);
    if (row.replacement) {
      await page.evaluate(`(() => { const bytes = ${JSON.stringify(asBase64(files[row.replacement]))};
        window.voraStore.bytes = ${fromBase64('bytes')};
        if (${row.newTime}) window.voraStore.lastModified += 1000; })()`);
    }
    const faults = { ...row.faults };
    if (faults.lieAt) faults.lieAt = changedByte();
    await page.evaluate(`window.voraStore.faults = ${JSON.stringify(faults)}`);
    await driver.changeTo(page, 'RadioButton2');
    assert.deepEqual(await kindAndText(page), { kind: row.kind, text: row.text });
    await driver.press(page, 'Enter');
    await driver.idle(page);
    const bytes = await storedBytes(page);
    const told = { image: 'as it was', fte: 'wholly converted', other: 'the file put in its place',
      notAnImage: 'the file put in its place' };
    assert.ok(bytes.equals(files[row.after]), `the file is not ${told[row.after]}`);
    await driver.closePage(session.browser, page);
  });
}

// ---- The download route (a browser without File System Access): the
// engine writes the converted image as a new file in the page's memory, a
// converted copy, which the page offers as the download and then removes;
// the page's copy of the image as opened stays as it was. Faults are made
// in the program's in-memory file system (reached through the module object
// that the page hands Emscripten's factory) and in the browser's call that
// offers a download. The downloads are recorded as the page offers them (the
// link clicked, the Blob behind it), so that a failure shows that none was.

// No picker and no handles of dropped files; the program's module object as
// window.voraModule (its FS, and its files: the page's Files); each download
// offered recorded in window.voraDownloads as { name, blob }, and not taken.
const noFileAccess = `(() => {
  let factory;
  Object.defineProperty(window, 'createVoraModule', {
    configurable: true,
    get: () => (module) => { window.voraModule = module; return factory(module); },
    set: (made) => { factory = made; },
  });
  window.showOpenFilePicker = undefined;
  DataTransferItem.prototype.getAsFileSystemHandle = undefined;
  const blobs = new Map();
  window.voraDownloads = [];
  window.voraRefuseDownload = false;
  const createObjectURL = URL.createObjectURL.bind(URL);
  URL.createObjectURL = (blob) => {
    if (window.voraRefuseDownload) throw new DOMException('The download was blocked.', 'SecurityError');
    const url = createObjectURL(blob);
    blobs.set(url, blob);
    return url;
  };
  HTMLAnchorElement.prototype.click = function click() {
    if (this.download) window.voraDownloads.push({ name: this.download, blob: blobs.get(this.href) });
  };
})();`;

// What the page's memory holds: the image as opened, and the folder of copies.
async function memory(page) {
  const [opened, copies] = await page.evaluate(`(() => [
    btoa(Array.from(voraModule.FS.readFile('receiver.bin'), (byte) => String.fromCharCode(byte)).join('')),
    voraModule.FS.readdir(voraModule.files.convertedFolder).filter((name) => name !== '.' && name !== '..'),
  ])()`);
  return { opened: Buffer.from(opened, 'base64'), copies };
}

async function downloads(page) {
  const offered = await page.evaluate(`Promise.all(window.voraDownloads.map(async ({ name, blob }) => {
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (let i = 0; i < bytes.length; i += 32768) text += String.fromCharCode(...bytes.subarray(i, i + 32768));
    return { name, bytes: btoa(text) };
  }))`);
  return offered.map(({ name, bytes }) => ({ name, bytes: Buffer.from(bytes, 'base64') }));
}

// Each fault, made in the page before the conversion, and the box.
const downloadRows = [
  { fault: 'none', make: '', kind: 'information', text: 'Success!!' },
  { fault: 'the folder of copies refusing a new file', make: 'voraModule.FS.chmod(voraModule.files.convertedFolder, 0o555)',
    kind: 'error', text: 'Cannot create file "/converted/receiver.bin". Permission denied.' },
  { fault: 'a folder where the copy goes', make: "void voraModule.FS.mkdir(voraModule.files.convertedFolder + '/receiver.bin')",
    kind: 'error', text: 'Cannot create file "/converted/receiver.bin". It is not a regular file.', leaves: ['receiver.bin'] },
  { fault: 'the block not staged, once the copy holds the image', make: "voraModule.FS.chmod('/tmp', 0o555)",
    kind: 'error', text: 'Cannot create file "/tmp/vora_gui-XXXXXX". Permission denied.' },
  { fault: 'the browser refusing the download', make: 'window.voraRefuseDownload = true', kind: 'error',
    text: 'The converted image "receiver.bin" could not be offered as a download. SecurityError: The download was '
      + 'blocked.' },
];

for (const row of downloadRows) {
  test(`downloaded, ${row.fault}: "${row.text}"`, limit, async () => {
    const { file, bytes: image } = driver.makeImageFile(73);
    const page = await driver.openPage(session.browser, session.server.url, { script: noFileAccess });
    await driver.drop(page, [file]);
    assert.equal((await driver.box(page)).text, 'Firmware vora (ali_3329E)');
    await driver.press(page, 'Enter');
    await driver.idle(page);
    if (row.make) await page.evaluate(row.make);
    await driver.changeTo(page, 'RadioButton2');
    assert.deepEqual(await kindAndText(page), { kind: row.kind, text: row.text });
    await driver.press(page, 'Enter');
    await driver.idle(page);
    const offered = await downloads(page);
    if (row.kind === 'information') {
      assert.deepEqual(offered.map(({ name }) => name), ['receiver.bin']);
      assert.ok(offered[0].bytes.equals(driver.converted(image, 'fte')), 'the download differs from vora_brand\'s');
    } else {
      assert.deepEqual(offered, [], 'a download was offered for a failed conversion');
    }
    const { opened, copies } = await memory(page);
    assert.ok(opened.equals(image), 'the image as opened was changed in the page\'s memory');
    assert.deepEqual(copies, row.leaves || [], 'the page\'s memory keeps a converted copy or a part of one');
    await driver.closePage(session.browser, page);
  });
}
