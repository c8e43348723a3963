'use strict';
// Writes the page's one script (site/vora_gui.js) at build time, so that the
// page loads a single script and starts compiling the program at once:
// 1. the program's WebAssembly as base64 (the page may fetch nothing:
//    connect-src 'none'), decoded and handed to WebAssembly.compile as soon
//    as the script runs, so the compiling goes on while the rest of the
//    script runs; at the top level of the script, so that the browser scans
//    the long text once, while it loads, instead of again inside a function;
// 2. Emscripten's runtime (createVoraModule), which page.js hands that
//    compiled module (Module.instantiateWasm);
// 3. the page's own scripts, in their order, in one strict function scope.
// Usage: node make_page_script.js OUT MODULE_JS MODULE_WASM PAGE_SCRIPT...

const fs = require('node:fs');

const [out, moduleJs, moduleWasm, ...pageScripts] = process.argv.slice(2);
const wasm = fs.readFileSync(moduleWasm);
// Each page script begins with its own 'use strict'; the scope below has one for all.
const strictLine = /^'use strict';\n/;
const page = pageScripts.map((file) => {
  const text = fs.readFileSync(file, 'utf8');
  if (!strictLine.test(text)) throw new Error(`${file} does not begin with 'use strict';`);
  return text.replace(strictLine, '');
});

const script = `// The web edition of vora_gui, made by the build from web/ (make_page_script.js).
performance.mark('script-run'); // the start-up's steps are timed by scripts/bench.sh
// The program (the engine, the window model and the page's view of it) in WebAssembly,
// compiling from here on; base64, as the page fetches nothing.
const voraWasmModule = ((text) => WebAssembly.compile(typeof Uint8Array.fromBase64 === 'function'
  ? Uint8Array.fromBase64(text) : Uint8Array.from(atob(text), (c) => c.charCodeAt(0))))(
  '${wasm.toString('base64')}');
voraWasmModule.then(() => performance.mark('wasm-compiled'), () => {});
${fs.readFileSync(moduleJs, 'utf8')}
(() => {
'use strict';
${page.join('\n')}
})();
`;
fs.writeFileSync(out, script);
