'use strict';
// The page: takes over the window that the build drew (web/prerender/,
// start.js), hands every click and drop to the program's view of the window
// (web/Unit1.cpp), and draws what that view tells it. It holds no rule of the window's: the
// program decides what each event does.

(async () => {
  // The page's calls on the user's files, for the program's file streams
  // (platform/FileStreamBrowser.cpp).
  const Module = { page: null, files: Files };
  const controls = new Map(); // name -> element
  // The panel, the path box and the Open button, each the one control of its
  // kind: found by kind, so that the control table keeps their names.
  const theOne = new Map();
  let tables;
  let state = null;
  // One call into the program at a time: while one runs (a box may be up,
  // waiting for the user), the window takes no other event, as a desktop
  // window does while its handler runs.
  let busy = false;

  const call = async (name, types, args) => {
    const result = await Module.ccall(name, types ? 'number' : null, types || [], args || [], { async: true });
    return result;
  };
  const takeString = (pointer) => {
    const text = Module.UTF8ToString(pointer);
    Module._free(pointer);
    return text;
  };

  const form = document.getElementById('Form1');
  const run = async (work) => {
    if (busy) return;
    busy = true;
    form.inert = true;
    try {
      await work();
    } finally {
      busy = false;
      form.inert = false;
      Files.forgetAllBut(takeString(Module.ccall('vora_recognized_path', 'number', [], [])));
    }
  };
  const click = (name) => run(() => call('vora_click', ['string'], [name]));

  // ---- The window: drawn by the build (web/prerender/), put in place by
  // start.js; the page takes its controls over and hands their events on.

  const adoptWindow = () => {
    // start.js picked the language by the program's rule: the tables' words
    // are the ones drawn.
    if (document.documentElement.lang !== tables.language)
      throw new Error(`the window was drawn in ${document.documentElement.lang}, the program speaks ${tables.language}`);
    for (const control of tables.controls) {
      const element = form.querySelector(`[data-control="${control.name}"]`);
      // A selector's events are its radio button's.
      const input = element.querySelector('input[type=radio]');
      controls.set(control.name, input || element);
      if (['Panel', 'PathBox', 'PushButton'].includes(control.kind)) theOne.set(control.kind, element);
      if (control.kind === 'Selector') {
        input.addEventListener('change', () => {
          if (input.checked) click(control.name);
        });
      } else if (['ToolButton', 'PushButton', 'Action'].includes(control.kind)) {
        element.addEventListener('click', () => click(control.name));
      }
    }
  };

  // The window takes events from here on.
  const takeOver = () => {
    document.getElementById('client').inert = false;
    form.removeAttribute('aria-busy');
    document.getElementById('waiting').remove();
    document.getElementById('cannot-start').remove();
    // The pictures the drawn window left for later: the banner's animation
    // in the place of its first frame (shown until the animation has come),
    // and the hidden previews, asked for now.
    for (const image of form.querySelectorAll('img[data-src]')) {
      if (image.dataset.srcset) image.srcset = image.dataset.srcset;
      image.src = image.dataset.src;
      delete image.dataset.src;
      delete image.dataset.srcset;
    }
    for (const image of form.querySelectorAll('img[loading=lazy]')) image.loading = 'eager';
  };

  // ---- What the program's view asks of the page.

  const notice = document.getElementById('notice');
  Module.page = {
    showState(next) {
      theOne.get('PathBox').value = next.path;
      theOne.get('Panel').disabled = !next.panelEnabled;
      controls.get(next.checked).checked = true;
      for (const control of tables.controls)
        if (control.kind === 'Preview') controls.get(control.name).hidden = control.name !== next.preview;
      // Said before the user confirms: where the converted image will go.
      notice.hidden = !(next.path && Files.downloads(next.path));
      if (!notice.hidden) notice.textContent = next.downloadNotice;
      state = next;
    },
    async chooseFile() {
      let picked;
      try {
        picked = await Files.pick();
      } catch (error) {
        return `E\n${Files.reason(error)}`;
      }
      if (!picked) return 'C';
      try {
        return `P${await Files.copy(picked.file, picked.handle)}`;
      } catch (error) {
        return `E${picked.file.name}\n${Files.reason(error)}`;
      }
    },
    inform(text) {
      return Dialogs.show('information', tables.boxes.information, text, [tables.texts.ok], 0, '');
    },
    confirm(text) {
      const note = state && state.path && Files.downloads(state.path) ? state.downloadNotice : '';
      return Dialogs.show('confirm', tables.boxes.confirm, text,
        [tables.texts.yes, tables.texts.no, tables.texts.cancel], 2, note);
    },
    showError(text) {
      return Dialogs.show('error', tables.boxes.error, text, [tables.texts.ok], 0, '');
    },
    // Where the program writes the converted image of the file `path`.
    convertedCopyPath(path) {
      return Files.convertedCopyPath(path);
    },
    // The converted copy offered as a download (a file the user granted
    // was written by the program itself). (Marked for the conversion
    // benchmark: the engine's part ends where the delivery starts.)
    deliver(path) {
      performance.mark('delivery-start');
      return Files.deliver(path).catch((error) => `download\n${Files.reason(error)}`)
        .finally(() => performance.mark('delivery-end'));
    },
  };

  // ---- Drops: the program's drop rule decides; the page copies the one
  // file it takes.

  const describe = (transfer) => {
    const items = [];
    for (const item of transfer.items) {
      if (item.kind !== 'file') {
        items.push({ kind: 'o', name: '' });
        continue;
      }
      const entry = item.webkitGetAsEntry ? item.webkitGetAsEntry() : null;
      const file = item.getAsFile();
      // Asked for while the drop lasts; the items are gone after it.
      const handle = item.getAsFileSystemHandle ? item.getAsFileSystemHandle().catch(() => null) : null;
      const folder = Boolean(entry && entry.isDirectory);
      items.push({ kind: folder ? 'd' : 'f', name: file ? file.name : entry ? entry.name : '', file, handle });
    }
    return items;
  };
  const dropped = async (items) => {
    const described = items.map((item) => item.kind + item.name).join('/');
    // A dropped folder is a folder among the copies while the rule looks at it.
    const folders = items.filter((item) => item.kind === 'd' && !Module.FS.analyzePath(item.name).exists);
    for (const folder of folders) Module.FS.mkdir(folder.name);
    try {
      const name = takeString(Module.ccall('vora_droppable', 'number', ['string'], [described]));
      if (!name) return;
      const item = items.find((candidate) => candidate.name === name && candidate.kind === 'f');
      const handle = item.handle ? await item.handle : null;
      try {
        await Files.copy(item.file, handle && handle.kind === 'file' ? handle : null);
      } catch (error) {
        await call('vora_copy_failed', ['string', 'string'], [item.name, Files.reason(error)]);
        return;
      }
      await call('vora_drop', ['string'], [described]);
    } finally {
      for (const folder of folders) Module.FS.rmdir(folder.name);
    }
  };
  form.addEventListener('dragover', (event) => {
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  });
  form.addEventListener('drop', (event) => {
    event.preventDefault();
    if (busy) return;
    const items = describe(event.dataTransfer);
    run(() => dropped(items));
  });

  // ---- Start: the program, its tables, the window, then the offline copy.

  // The program, from the WebAssembly that began compiling when the script
  // was loaded (web/make_page_script.js).
  let compileFailed;
  const failure = new Promise((resolve, reject) => { compileFailed = reject; });
  Module.instantiateWasm = (imports, receive) => {
    voraWasmModule.then((module) => WebAssembly.instantiate(module, imports).then((instance) => {
      performance.mark('wasm-instantiated');
      receive(instance, module);
    }))
      .catch(compileFailed);
    return {}; // the exports come later, through receive
  };
  await Promise.race([createVoraModule(Module), failure]);
  performance.mark('program-ready');
  // The window speaks the first of the user's languages that it speaks.
  const languages = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ''])
    .join(',');
  tables = JSON.parse(takeString(Module.ccall('vora_tables', 'number', ['string'], [languages])));
  Files.init(Module.FS, tables);
  performance.mark('tables-read');
  adoptWindow();
  performance.mark('window-built');
  Module.ccall('vora_start', null, [], []);
  takeOver();
  controls.get(tables.controls.find((control) => control.focusedAtStart).name).focus();
  // The window drawn and taking events (what the start-up benchmark times);
  // "ready" below also waits for the offline copy.
  performance.mark('window-ready');
  if ('serviceWorker' in navigator && window.isSecureContext) {
    try {
      await navigator.serviceWorker.register('sw.js');
      await navigator.serviceWorker.ready;
    } catch (error) {
      // Served where a service worker may not run: it works, just not offline.
    }
  }
  document.documentElement.dataset.ready = 'true';
})();
