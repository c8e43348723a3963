'use strict';
// The web edition's figures, in a headless Chromium of its own (the page's
// tests' harness, tests/web/):
// - size: the page's files, each compressed as a server would (gzip -9),
//   against 1.5 MB;
// - start-up: from navigation to the window drawn and taking events (the
//   page's "window-ready" mark), against a page of the same design that does
//   nothing but start the same WebAssembly: one page, one script carrying it
//   as base64, compiled and instantiated with imports that do nothing (its
//   "floor-ready" mark); alternated rounds, each in a fresh browser context
//   (nothing cached), medians; target 1.25x; with the page's steps (its
//   marks) and its first contentful paint, for information;
// - a conversion: from the click on Yes to the "Success!!" box, the block
//   written into a 2 MiB file of the origin's private file system and read
//   back, against the browser's own part of that work on the same file in
//   the same page (a writable stream keeping the file's bytes, the block
//   written, the stream closed, the block read back); alternated rounds,
//   medians; target 1.25x; with the engine's share (which writes the user's
//   file through the page's file stream) and what the view does after it
//   (nothing in place), for information.
// Usage: node web_bench.js SITE SCRATCH ROUNDS
// Prints one line per comparison with PASS or MISS; exits 1 on a MISS.

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const crypto = require('node:crypto');
const { Browser } = require('../tests/web/browser.js');
const { serve } = require('../tests/web/server.js');

const [site, scratch, roundsText] = process.argv.slice(2);
const rounds = Number(roundsText || 9);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
let missed = false;
const verdict = (what, measured, floor, unit, target) => {
  const ratio = measured / floor;
  const met = ratio <= target;
  missed ||= !met;
  console.log(`${what.padEnd(44)} ${measured.toFixed(3).padStart(10)} ${unit}  floor ${floor.toFixed(3).padStart(10)} ${unit}  ratio ${ratio.toFixed(2).padStart(5)}x  target <= ${target.toFixed(2)}x  ${met ? 'PASS' : 'MISS'}`);
};

function files(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(path.join(folder, entry.name)) : [path.join(folder, entry.name)]);
}

function sizes() {
  let raw = 0;
  let compressed = 0;
  for (const file of files(site)) {
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    compressed += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  const target = 1.5e6;
  missed ||= compressed > target;
  console.log(`${'Page files, gzip -9 each (raw ' + (raw / 1e6).toFixed(3) + ' MB)'.padEnd(44)} ${(compressed / 1e6).toFixed(3).padStart(10)} MB  target <= 1.5  ${compressed <= target ? 'PASS' : 'MISS'}`);
}

// The floor: a page of the same design that does nothing but start the
// same WebAssembly: one HTML page (with the page's policy) whose one script
// carries the page's WebAssembly as base64, as the page's does, decodes and
// compiles it the same way, instantiates it with imports that do nothing,
// and sets its mark.
function makeFloor(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const script = fs.readFileSync(path.join(site, 'vora_gui.js'), 'utf8');
  const base64 = script.match(/'([A-Za-z0-9+/=]{1000,})'/)[1];
  fs.writeFileSync(path.join(folder, 'floor.js'), `'use strict';
performance.mark('script-run');
const floorModule = ((text) => WebAssembly.compile(typeof Uint8Array.fromBase64 === 'function'
  ? Uint8Array.fromBase64(text) : Uint8Array.from(atob(text), (c) => c.charCodeAt(0))))(
  '${base64}');
floorModule.then((module) => {
  performance.mark('wasm-compiled');
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) (imports[from] ||= {})[name] = () => 0;
  return WebAssembly.instantiate(module, imports);
}).then(() => performance.mark('floor-ready'));
`);
  const policy = fs.readFileSync(path.join(site, 'index.html'), 'utf8').match(/<meta http-equiv="Content-Security-Policy"[^>]*>/)[0];
  fs.writeFileSync(path.join(folder, 'index.html'), `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">${policy}` +
    '<title>floor</title><script src="floor.js" defer></script></head><body></body></html>\n');
  return Buffer.from(base64, 'base64').length;
}

// The time of `mark` from navigation, with every mark of the page and its
// first contentful paint (0 where it has none) by name.
async function timeToMark(browser, url, mark) {
  const page = await browser.newPage();
  await page.send('Page.enable');
  const loaded = new Promise((resolve) => { const stop = page.on('Page.loadEventFired', () => { stop(); resolve(); }); });
  await page.send('Page.navigate', { url });
  await loaded;
  const times = await page.evaluate(`new Promise((resolve, reject) => {
    const look = () => {
      if (!performance.getEntriesByName(${JSON.stringify(mark)}).length) {
        if (performance.now() > 60000) reject(new Error('no mark ${mark}')); else setTimeout(look, 5);
        return;
      }
      // The first paint comes after the mark, if the page paints at all.
      new PerformanceObserver(() => {}).observe({ type: 'paint', buffered: true });
      setTimeout(() => {
        const times = {};
        for (const entry of performance.getEntriesByType('mark')) times[entry.name] = entry.startTime;
        const paint = performance.getEntriesByName('first-contentful-paint')[0];
        times.paint = paint ? paint.startTime : 0;
        // When the page's one big script had arrived.
        const script = performance.getEntriesByType('resource').find((entry) => /(vora_gui|floor)\.js$/.test(entry.name));
        times['script-loaded'] = script ? script.responseEnd : 0;
        resolve(times);
      }, 100);
    };
    look();
  })`);
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.contextId });
  return times;
}

async function startup(browser) {
  const floorFolder = path.join(scratch, 'floor');
  const wasmSize = makeFloor(floorFolder);
  const pageServer = await serve(site);
  const floorServer = await serve(floorFolder);
  const page = [];
  const floor = [];
  await timeToMark(browser, pageServer.url, 'window-ready'); // warm-up of each
  await timeToMark(browser, floorServer.url, 'floor-ready');
  const pageRound = async () => page.push(await timeToMark(browser, pageServer.url, 'window-ready'));
  const floorRound = async () => floor.push(await timeToMark(browser, floorServer.url, 'floor-ready'));
  for (let round = 0; round < rounds; ++round) {
    if (round % 2 === 0) {
      await pageRound();
      await floorRound();
    } else {
      await floorRound();
      await pageRound();
    }
  }
  await pageServer.close();
  await floorServer.close();
  console.log(`  ${rounds} alternated rounds after a warm-up, each in a fresh browser context, medians; the floor: one page, one script with the same WebAssembly (${wasmSize} bytes) as base64, compiled and instantiated`);
  verdict('Start-up (navigation to the window ready)', median(page.map((times) => times['window-ready'])),
    median(floor.map((times) => times['floor-ready'])), 'ms', 1.25);
  // Where each start-up goes: the median of each step, the page's beside the floor's.
  const steps = [['the script loaded (the page, its style, its script)', null, 'script-loaded'],
    ['the script parsed, running', 'script-loaded', 'script-run'],
    ['the WebAssembly decoded and compiled', 'script-run', 'wasm-compiled'],
    ['  instantiated', 'wasm-compiled', 'wasm-instantiated', 'floor-ready'],
    ['the runtime started (constructors, files)', 'wasm-instantiated', 'program-ready'],
    ['the tables read', 'program-ready', 'tables-read'],
    ['the drawn window taken over', 'tables-read', 'window-built'],
    ['the first state shown, focus, ready', 'window-built', 'window-ready']];
  const step = (runs, from, to) => median(runs.map((times) => times[to] - (from ? times[from] : 0)));
  console.log(`    ${'step (medians)'.padEnd(52)} ${'page'.padStart(7)}    ${'floor'.padStart(7)}`);
  for (const [what, from, to, floorTo] of steps) {
    const floorStep = from === null || floor[0][floorTo || to] !== undefined ? step(floor, from, floorTo || to).toFixed(1) : '';
    console.log(`    ${what.padEnd(52)} ${step(page, from, to).toFixed(1).padStart(7)} ms ${floorStep.padStart(7)}${floorStep ? ' ms' : ''}`);
  }
  if (page[0]['window-drawn'] !== undefined) console.log(`    for information, start.js ran ${median(page.map((times) => times['start-run'])).toFixed(1)} ms after navigation and drew the window (the template put in place, laid out) in ${step(page, 'start-run', 'window-drawn').toFixed(1)} ms`);
  console.log(`    for information, its first contentful paint: ${median(page.map((times) => times.paint)).toFixed(1)} ms`);
}

async function conversion(browser) {
  // A recognized 2 MiB image: bytes of no meaning, and the three tags that Open looks for.
  const bytes = crypto.createHash('sha512').update('vora').digest();
  const whole = Buffer.alloc(2097152);
  for (let at = 0; at < whole.length; at += bytes.length) bytes.copy(whole, at);
  for (const [offset, tag] of [[0x20, 'SMT05'], [0x10010, 'maincodeE'], [0x130010, 'Script']]) whole.write(tag, offset, 'latin1');
  const server = await serve(site);
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `window.showOpenFilePicker = async () =>
    [await (await navigator.storage.getDirectory()).getFileHandle('receiver.bin')];` });
  const loaded = new Promise((resolve) => { const stop = page.on('Page.loadEventFired', () => { stop(); resolve(); }); });
  await page.send('Page.navigate', { url: server.url });
  await loaded;
  // The page driven from inside: the same clicks a person makes.
  await page.evaluate(`(async () => {
    window.until = (test) => new Promise((resolve) => { const look = () => { const found = test(); if (found) resolve(found); else setTimeout(look, 1); }; look(); });
    window.boxButton = () => document.querySelector('dialog.box[open] .buttons button');
    await until(() => document.documentElement.dataset.ready === 'true');
    const root = await navigator.storage.getDirectory();
    // The image, and a copy of it for the floor (whose writes would make the
    // page refuse its image as changed since it was opened).
    const bytes = Uint8Array.from(atob(${JSON.stringify(whole.toString('base64'))}), (c) => c.charCodeAt(0));
    for (const name of ['receiver.bin', 'floor.bin']) {
      const writable = await (await root.getFileHandle(name, { create: true })).createWritable();
      await writable.write(bytes);
      await writable.close();
    }
    document.querySelector('button.pushbutton:not([hidden])').click(); // Open
    (await until(boxButton)).click();
    await until(() => !document.getElementById('Form1').inert);
  })()`);
  // One conversion, timed from Yes to the success box, with the engine's
  // share (Yes to the delivery: the file written, synced and read back) and
  // the delivery's.
  const pageRound = (round) => page.evaluate(`(async () => {
    document.querySelectorAll('label.selector input')[${round % 2}].click(); // the first or the second brand
    await until(() => !document.getElementById('Form1').inert);
    document.querySelector('button.toolbutton').click(); // the floppy-disk button
    const yes = await until(boxButton);
    performance.clearMarks();
    const start = performance.now();
    yes.click();
    await until(() => { const box = document.querySelector('dialog.box[open] .text'); return box && box.textContent === 'Success!!'; });
    const whole = performance.now() - start;
    const mark = (name) => performance.getEntriesByName(name)[0].startTime;
    const times = { whole, engine: mark('delivery-start') - start, delivery: mark('delivery-end') - mark('delivery-start') };
    boxButton().click();
    await until(() => !document.getElementById('Form1').inert);
    return times;
  })()`);
  // The floor: the browser's own part of the same work on a file of the same
  // bytes beside the image, a writable stream that keeps the file's bytes,
  // the one block written at its place, the stream closed (the file
  // committed), the block read back; nothing else.
  const floorRound = (round) => page.evaluate(`(async () => {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle('floor.bin');
    const block = new Uint8Array(${65492}).fill(${round});
    const start = performance.now();
    const writable = await handle.createWritable({ keepExistingData: true });
    await writable.write({ type: 'write', position: 0x130000, data: block });
    await writable.close();
    const back = new Uint8Array(await (await handle.getFile()).slice(0x130000, 0x130000 + ${65492}).arrayBuffer());
    const time = performance.now() - start;
    if (back[0] !== ${round} || back.length !== ${65492}) throw new Error('the block read back differs');
    return time;
  })()`);
  const floor = [];
  const times = [];
  for (let round = 0; round < rounds; ++round) {
    if (round % 2 === 0) {
      floor.push(await floorRound(round));
      times.push(await pageRound(round));
    } else {
      times.push(await pageRound(round));
      floor.push(await floorRound(round));
    }
  }
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.contextId });
  await server.close();
  verdict('Conversion in the page (Yes to Success!!)', median(times.map((one) => one.whole)), median(floor), 'ms', 1.25);
  console.log(`  ${rounds} alternated rounds; the floor: the browser's own write of the block into a 2 MiB file of the same bytes beside the image (a writable stream keeping its bytes, closed) and the block read back`);
  console.log(`    the engine's share (Yes to the delivery: the file written, read back) ${median(times.map((one) => one.engine)).toFixed(1).padStart(7)} ms`);
  console.log(`    the delivery (nothing left to do in place)   ${median(times.map((one) => one.delivery)).toFixed(1).padStart(7)} ms`);
}

(async () => {
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  sizes();
  const browser = await Browser.start(scratch);
  try {
    await startup(browser);
    await conversion(browser);
  } finally {
    await browser.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  process.exit(missed ? 1 : 0);
})();
