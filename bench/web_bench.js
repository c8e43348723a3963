'use strict';
// The web edition's figures, in a headless Chromium of its own (the page's
// tests' harness, tests/web/):
// - size: the page's files, each compressed as a server would (gzip -9),
//   against 1.5 MB;
// - start-up: from navigation to the window drawn and taking events (the
//   page's "window-ready" mark), against an empty page that fetches and
//   instantiates one .wasm of the same size as the page's, and does nothing
//   else (its "floor-ready" mark); alternated rounds, each in a fresh
//   browser context (nothing cached), medians; target 1.5x; with the page's
//   steps (its marks) and its first contentful paint, for information;
// - a conversion: from the click on Yes to the "Success!!" box, the block
//   written into a file of the origin's private file system and read back,
//   against `vora_brand convert` of the same image in place, as a whole
//   process; alternated rounds, medians; target 2x; with the engine's share
//   (which writes the user's file through the page's file stream) and what
//   the view does after it (nothing in place), for information.
// Usage: node web_bench.js SITE VORA_BRAND SCRATCH ROUNDS
// Prints one line per comparison with PASS or MISS; exits 1 on a MISS.

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const { Browser } = require('../tests/web/browser.js');
const { serve } = require('../tests/web/server.js');

const [site, voraBrand, scratch, roundsText] = process.argv.slice(2);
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

// The floor: an empty page that fetches and instantiates a .wasm as large
// as the page's (the page's own, taken out of its script), each import a
// function that does nothing.
function makeFloor(folder) {
  fs.mkdirSync(folder, { recursive: true });
  const script = fs.readFileSync(path.join(site, 'vora_gui.js'), 'utf8');
  const wasm = Buffer.from(script.match(/'([A-Za-z0-9+/=]{1000,})'/)[1], 'base64');
  fs.writeFileSync(path.join(folder, 'floor.wasm'), wasm);
  fs.writeFileSync(path.join(folder, 'floor.js'), `WebAssembly.compileStreaming(fetch('floor.wasm'))
    .then((module) => {
      const imports = {};
      for (const { module: from, name } of WebAssembly.Module.imports(module)) (imports[from] ||= {})[name] = () => 0;
      return WebAssembly.instantiate(module, imports);
    })
    .then(() => performance.mark('floor-ready'));\n`);
  fs.writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html><html><head><meta charset="utf-8"><title>floor</title>' +
    '<script src="floor.js" defer></script></head><body></body></html>\n');
  return wasm.length;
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
  const floorRound = async () => floor.push((await timeToMark(browser, floorServer.url, 'floor-ready'))['floor-ready']);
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
  console.log(`  ${rounds} alternated rounds after a warm-up, medians; the floor's .wasm: ${wasmSize} bytes`);
  verdict('Start-up (navigation to the window ready)', median(page.map((times) => times['window-ready'])), median(floor),
    'ms', 1.5);
  // Where the page's start-up goes: the median of each step.
  const steps = [['navigation to its script running', null, 'script-run'],
    ['the program compiled and started', 'script-run', 'program-ready'],
    ['the window built from the tables', 'program-ready', 'window-built'],
    ['the first state drawn, laid out', 'window-built', 'window-ready']];
  for (const [what, from, to] of steps)
    console.log(`    ${what.padEnd(40)} ${median(page.map((times) => times[to] - (from ? times[from] : 0))).toFixed(1).padStart(7)} ms`);
  console.log(`    for information, its first contentful paint: ${median(page.map((times) => times.paint)).toFixed(1)} ms`);
}

async function conversion(browser) {
  const folder = path.join(scratch, 'conversion');
  fs.mkdirSync(folder, { recursive: true });
  // A recognized 2 MiB image: bytes of no meaning, and the three tags that Open looks for.
  const image = path.join(folder, 'receiver.bin');
  const bytes = crypto.createHash('sha512').update('vora').digest();
  const whole = Buffer.alloc(2097152);
  for (let at = 0; at < whole.length; at += bytes.length) bytes.copy(whole, at);
  for (const [offset, tag] of [[0x20, 'SMT05'], [0x10010, 'maincodeE'], [0x130010, 'Script']]) whole.write(tag, offset, 'latin1');
  const cliRound = (round) => {
    fs.writeFileSync(image, whole);
    const start = process.hrtime.bigint();
    execFileSync(voraBrand, ['convert', '--brand', round % 2 ? 'fte' : 'samsat', image], { env: { ...process.env, TMPDIR: folder } });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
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
    const writable = await (await root.getFileHandle('receiver.bin', { create: true })).createWritable();
    await writable.write(Uint8Array.from(atob(${JSON.stringify(whole.toString('base64'))}), (c) => c.charCodeAt(0)));
    await writable.close();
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
  const cli = [];
  const times = [];
  for (let round = 0; round < rounds; ++round) {
    if (round % 2 === 0) {
      cli.push(cliRound(round));
      times.push(await pageRound(round));
    } else {
      times.push(await pageRound(round));
      cli.push(cliRound(round));
    }
  }
  // For information: the browser's own share, the block written through a
  // writable stream of the same file and the file read back.
  const browserShare = await page.evaluate(`(async () => {
    const handle = await (await navigator.storage.getDirectory()).getFileHandle('receiver.bin');
    const block = new Uint8Array(${65492}).fill(7);
    const times = [];
    for (let round = 0; round < ${rounds}; ++round) {
      const start = performance.now();
      const writable = await handle.createWritable({ keepExistingData: true });
      await writable.write({ type: 'write', position: 0x130000, data: block });
      await writable.close();
      await (await handle.getFile()).arrayBuffer();
      times.push(performance.now() - start);
    }
    return times;
  })()`);
  await browser.send('Target.disposeBrowserContext', { browserContextId: page.contextId });
  await server.close();
  verdict('Conversion in the page (Yes to Success!!)', median(times.map((one) => one.whole)), median(cli), 'ms', 2.0);
  console.log(`  ${rounds} alternated rounds; the floor: vora_brand convert of the same image in place, a whole process`);
  console.log(`    the engine's share (Yes to the delivery: the file written, read back) ${median(times.map((one) => one.engine)).toFixed(1).padStart(7)} ms`);
  console.log(`    the delivery (nothing left to do in place)   ${median(times.map((one) => one.delivery)).toFixed(1).padStart(7)} ms`);
  console.log(`    for information, the browser's write of the block through a writable stream and read-back: ${median(browserShare).toFixed(3)} ms`);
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
