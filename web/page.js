'use strict';
// The page: builds the window from the tables the program hands it, hands
// every click and drop to the program's view of the window (web/Unit1.cpp),
// and draws what that view tells it. It holds no rule of the window's: the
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

  // ---- The window, from the tables.

  const fontOf = (faceName) => {
    const face = tables.faces[faceName];
    if (!face) return '';
    // The typeface where it is installed, else its free look-alike or the system's sans-serif face.
    const standIns = face.bold ? '"Comic Neue", cursive' : 'sans-serif';
    return `${face.bold ? 'bold ' : ''}${face.pixelHeight}px "${face.family}", ${standIns}`;
  };
  const place = (element, [left, top, width, height]) => {
    element.style.left = `${left}px`;
    element.style.top = `${top}px`;
    element.style.width = `${width}px`;
    element.style.height = `${height}px`;
  };
  const picture = (name, description) => {
    const image = document.createElement('img');
    image.src = tables.pictures[name];
    // Drawn at 2x as well (NAME@2x): a screen of higher density takes that one.
    const dense = tables.pictures[`${name}@2x`];
    if (dense) image.srcset = `${dense} 2x`;
    image.alt = description;
    image.draggable = false;
    return image;
  };

  const makeControl = (control) => {
    let element;
    switch (control.kind) {
      case 'Panel':
        element = document.createElement('fieldset');
        element.className = 'control panel';
        element.setAttribute('aria-label', control.accessibleName);
        break;
      case 'Selector': {
        element = document.createElement('label');
        element.className = 'control selector';
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = 'brand';
        input.id = control.name;
        input.addEventListener('change', () => {
          if (input.checked) click(control.name);
        });
        element.append(input, document.createTextNode(control.caption));
        break;
      }
      case 'ToolButton': {
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'control toolbutton';
        element.tabIndex = -1;
        element.setAttribute('aria-label', control.accessibleName);
        element.title = control.tip;
        const glyph = picture(control.picture, '');
        [glyph.width, glyph.height] = tables.glyph;
        element.append(glyph);
        element.addEventListener('click', () => click(control.name));
        break;
      }
      case 'PushButton':
      case 'Action':
        element = document.createElement('button');
        element.type = 'button';
        element.className = 'control pushbutton';
        element.textContent = control.caption;
        element.hidden = control.kind === 'Action'; // hidden in the form, as on the desktop
        element.addEventListener('click', () => click(control.name));
        break;
      case 'PathBox':
        element = document.createElement('input');
        element.type = 'text';
        element.className = 'control pathbox';
        element.dir = 'ltr'; // a path reads left to right in any language
        element.readOnly = true;
        element.disabled = true; // a display only: never focused or edited
        element.setAttribute('aria-label', control.accessibleName);
        break;
      case 'Preview':
      case 'Banner':
        element = picture(control.picture, control.accessibleName);
        element.className = 'control picture';
        element.hidden = control.kind === 'Preview';
        break;
      default:
        throw new Error(`no kind of control ${control.kind}`);
    }
    // A selector's id is its radio button's.
    if (control.kind !== 'Selector') element.id = control.name;
    element.dataset.control = control.name;
    element.style.font = fontOf(control.face);
    place(element, control.place);
    return element;
  };

  const buildWindow = () => {
    // The page in the window's language: right to left, the controls stand
    // at their mirrored places (the tables' places) and the texts run so.
    document.documentElement.lang = tables.language;
    document.documentElement.dir = tables.rightToLeft ? 'rtl' : 'ltr';
    document.title = tables.title;
    document.getElementById('caption').textContent = tables.caption;
    const client = document.getElementById('client');
    const [, , width, height] = tables.form;
    client.style.width = `${width}px`;
    client.style.height = `${height}px`;
    client.style.font = fontOf('Form');
    for (const control of tables.controls) {
      const element = makeControl(control);
      controls.set(control.name, element.querySelector('input[type=radio]') || element);
      if (['Panel', 'PathBox', 'PushButton'].includes(control.kind)) theOne.set(control.kind, element);
      (control.inPanel ? theOne.get('Panel') : client).append(element);
    }
    form.hidden = false;
  };

  // A narrow screen (a phone) gets the whole window scaled down to its width.
  const fitToScreen = () => {
    const desktop = document.getElementById('desktop');
    desktop.style.transform = '';
    const scale = Math.min(1, (document.documentElement.clientWidth - 8) / (form.offsetWidth + 32));
    if (scale < 1) desktop.style.transform = `scale(${scale})`;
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
  // Dropped anywhere else, a file is not opened by the browser either.
  for (const type of ['dragover', 'drop']) document.addEventListener(type, (event) => event.preventDefault());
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
    voraWasmModule.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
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
  buildWindow();
  performance.mark('window-built');
  Module.ccall('vora_start', null, [], []);
  controls.get(tables.controls.find((control) => control.focusedAtStart).name).focus();
  fitToScreen();
  window.addEventListener('resize', fitToScreen);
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
