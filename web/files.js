'use strict';
// The user's files and the program's copies of them. The program (the
// engine, in WebAssembly) works on files in Emscripten's in-memory file
// system: each file the user opens or drops is copied there under its own
// name (the path the window model gets and the path box shows), with what
// is needed to write the converted image back to it:
// - a file handle (File System Access API, Chromium-based browsers): the
//   converted block is written into the user's file in place, and the file
//   is read back and compared before the conversion is told a success;
// - no handle (other browsers): the converted image is downloaded under the
//   file's name.
// No byte of any file leaves the machine.

const Files = {
  FS: null,
  tables: null,
  // name -> { handle (or null), lastModified, size, original (the bytes as
  // opened, or null for a file longer than any image) }
  opened: new Map(),
  lastHandle: null,
  lastDownload: null,

  init(FS, tables) {
    this.FS = FS;
    this.tables = tables;
    // The copies' folder is the program's working folder: a copy's path is its name.
    FS.mkdir('/images');
    FS.chdir('/images');
  },

  // The reason a browser gives for a failure, as one line.
  reason(error) {
    if (error && error.name && error.message) return `${error.name}: ${error.message}`;
    return String(error);
  },

  // Whether the page can write into a file it opens (else it downloads).
  writesInPlace() {
    return typeof window.showOpenFilePicker === 'function';
  },

  // The file picker, limited to the firmware images; resolves with
  // { file, handle } or null when cancelled.
  async pick() {
    const pattern = this.tables.filter.pattern.replace(/^\*/, ''); // "*.bin" -> ".bin"
    if (this.writesInPlace()) {
      const options = {
        multiple: false,
        types: [{ description: this.tables.filter.name, accept: { 'application/octet-stream': [pattern] } }],
      };
      // The picker opens where the file chosen last is.
      if (this.lastHandle) options.startIn = this.lastHandle;
      let handles;
      try {
        handles = await window.showOpenFilePicker(options);
      } catch (error) {
        if (error.name === 'AbortError') return null;
        throw error;
      }
      return { file: await handles[0].getFile(), handle: handles[0] };
    }
    const input = document.getElementById('picker');
    input.accept = pattern;
    input.value = '';
    return new Promise((resolve) => {
      const done = () => {
        input.removeEventListener('change', done);
        input.removeEventListener('cancel', done);
        resolve(input.files.length === 1 ? { file: input.files[0], handle: null } : null);
      };
      input.addEventListener('change', done);
      input.addEventListener('cancel', done);
      input.click();
    });
  },

  // Copies `file` into the program's file system under its name; resolves
  // with that name. A file longer than any image is not read: its copy has
  // its length and no bytes, and the program refuses it by its length.
  async copy(file, handle) {
    const name = file.name;
    const original = file.size <= this.tables.imageCapacity ? new Uint8Array(await file.arrayBuffer()) : null;
    if (this.FS.analyzePath(name).exists && this.FS.isDir(this.FS.stat(name).mode)) this.FS.rmdir(name);
    this.FS.writeFile(name, original || new Uint8Array(0));
    if (!original) this.FS.truncate(name, file.size);
    this.opened.set(name, { handle, lastModified: file.lastModified, size: file.size, original });
    if (handle) this.lastHandle = handle;
    return name;
  },

  // Removes the copies of the files that are not `keep` (the recognized image).
  forgetAllBut(keep) {
    for (const name of [...this.opened.keys()]) {
      if (name === keep) continue;
      this.opened.delete(name);
      try {
        this.FS.unlink(name);
      } catch (error) {
        // Replaced by a folder of a drop, or gone: nothing to free.
      }
    }
  },

  // Whether the converted image of `name` will be downloaded rather than
  // written into the user's file.
  downloads(name) {
    const entry = this.opened.get(name);
    return Boolean(entry) && !entry.handle;
  },

  same(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    // Four bytes at a time where both are aligned, then the rest.
    let i = 0;
    if (a.byteOffset % 4 === 0 && b.byteOffset % 4 === 0) {
      const words = Math.floor(a.length / 4);
      const wa = new Uint32Array(a.buffer, a.byteOffset, words);
      const wb = new Uint32Array(b.buffer, b.byteOffset, words);
      for (; i < words; ++i) if (wa[i] !== wb[i]) return false;
      i = words * 4;
    }
    for (; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  },

  async bytesOf(handle) {
    return new Uint8Array(await (await handle.getFile()).arrayBuffer());
  },

  // Hands the converted image of `name` on to the user's file: '' when done,
  // else "<failure>\n<reason>" (failures: not-allowed, changed, write,
  // put-back, damaged, download; Unit1.cpp words them).
  async deliver(name) {
    const entry = this.opened.get(name);
    const converted = this.FS.readFile(name);
    if (!entry || !entry.handle) return this.download(name, converted, entry);
    const handle = entry.handle;
    try {
      let permission = await handle.queryPermission({ mode: 'readwrite' });
      if (permission !== 'granted') permission = await handle.requestPermission({ mode: 'readwrite' });
      if (permission !== 'granted') return 'not-allowed\n';
    } catch (error) {
      return `not-allowed\n${this.reason(error)}`;
    }
    // The block alone, through a writable stream: the browser writes into a
    // copy of the file and puts it in the file's place when the stream is
    // closed, so a failure before that leaves the file as it was. While the
    // browser makes that copy, the file is read and checked: only the file
    // as it was opened is written; one changed or replaced since (its time,
    // its length or any byte) is left as it is, its stream aborted unclosed.
    const [offset, size] = this.tables.slot;
    const opening = handle.createWritable({ keepExistingData: true })
      .then((writable) => ({ writable }), (error) => ({ error }));
    const changed = await this.changedSinceOpened(handle, entry);
    const { writable, error: openFailure } = await opening;
    if (openFailure) return changed || `write\n${this.reason(openFailure)}`;
    if (changed) {
      await writable.abort().catch(() => {});
      return changed;
    }
    try {
      await writable.write({ type: 'write', position: offset, data: converted.subarray(offset, offset + size) });
    } catch (error) {
      await writable.abort().catch(() => {});
      return `write\n${this.reason(error)}`;
    }
    let closeFailure = '';
    try {
      await writable.close();
    } catch (error) {
      closeFailure = this.reason(error);
    }
    let after = null;
    let file = null;
    try {
      file = await handle.getFile();
      after = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      closeFailure = closeFailure || this.reason(error);
    }
    if (this.same(after, converted)) {
      // The file as read back is the one the next conversion starts from.
      this.opened.set(name, { handle, lastModified: file.lastModified, size: file.size, original: after });
      return '';
    }
    if (this.same(after, entry.original)) return `write\n${closeFailure}`;
    return this.putBack(handle, entry, closeFailure);
  },

  // '' when the file of `handle` is as it was opened (`entry`), else
  // "changed\n<reason>".
  async changedSinceOpened(handle, entry) {
    try {
      const file = await handle.getFile();
      if (file.lastModified !== entry.lastModified || file.size !== entry.size) return 'changed\n';
      return this.same(new Uint8Array(await file.arrayBuffer()), entry.original) ? '' : 'changed\n';
    } catch (error) {
      return `changed\n${this.reason(error)}`;
    }
  },

  // The file read back is neither the image as opened nor the converted one:
  // the slot's earlier bytes and the earlier length are put back.
  async putBack(handle, entry, reason) {
    const [offset, size] = this.tables.slot;
    try {
      const writable = await handle.createWritable({ keepExistingData: true });
      await writable.write({ type: 'write', position: offset, data: entry.original.subarray(offset, offset + size) });
      await writable.truncate(entry.size);
      await writable.close();
      if (this.same(await this.bytesOf(handle), entry.original)) return `put-back\n${reason}`;
    } catch (error) {
      return `damaged\n${this.reason(error)}`;
    }
    return `damaged\n${reason}`;
  },

  // The converted image offered as a download under the file's name.
  download(name, converted, entry) {
    try {
      if (this.lastDownload) URL.revokeObjectURL(this.lastDownload);
      this.lastDownload = URL.createObjectURL(new Blob([converted], { type: 'application/octet-stream' }));
      const link = document.createElement('a');
      link.href = this.lastDownload;
      link.download = name;
      link.click();
    } catch (error) {
      return `download\n${this.reason(error)}`;
    }
    // The next conversion starts from the converted image.
    if (entry) entry.original = converted;
    return '';
  },
};
