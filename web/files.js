'use strict';
// The user's files and the program's copies of them. The program (the
// engine, in WebAssembly) works on files in Emscripten's in-memory file
// system: each file the user opens or drops is copied there under its own
// name (the path the window model gets and the path box shows), with what
// is needed to write the converted image back to it:
// - a file handle (File System Access API, Chromium-based browsers): the
//   program opens the user's file itself through the calls below (its file
//   streams, platform/FileStreamBrowser.cpp) and converts it in place;
// - no handle (other browsers): the program writes the converted image as a
//   new file of its own, a converted copy in the folder of copies, which the
//   page offers as a download under the file's name and then removes; the
//   copy of the file as it was opened stays as it was.
// No byte of any file leaves the machine.

const Files = {
  FS: null,
  tables: null,
  // name -> { handle (or null), lastModified, size (the file's time and
  // length when it was opened, or last written by the program) }
  opened: new Map(),
  lastHandle: null,
  lastDownload: null,
  // The folder of the converted copies to download: each under the image's name.
  convertedFolder: '/converted',

  init(FS, tables) {
    this.FS = FS;
    this.tables = tables;
    // The copies' folder is the program's working folder: a copy's path is its name.
    FS.mkdir('/images');
    FS.chdir('/images');
    FS.mkdir(this.convertedFolder);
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
    this.opened.set(name, { handle, lastModified: file.lastModified, size: file.size });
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

  // Where the program writes the converted image of `name`: '' for the
  // file the user granted, in place; else the path of the new file that is
  // to hold its converted copy.
  convertedCopyPath(name) {
    return this.handleOf(name) ? '' : `${this.convertedFolder}/${name}`;
  },

  // Hands the converted image at `path` on to the user: '' when done, else
  // "download\n<reason>" (Unit1.cpp words it). A file the user granted was
  // written in place by the program already (platform/FileStreamBrowser.cpp);
  // a converted copy is offered as a download under the image's name, then
  // removed from memory.
  async deliver(path) {
    const folder = `${this.convertedFolder}/`;
    if (!path.startsWith(folder)) return '';
    try {
      return this.download(path.slice(folder.length), this.FS.readFile(path));
    } finally {
      try {
        this.FS.unlink(path);
      } catch (error) {
        // Gone already: nothing to free.
      }
    }
  },

  // ---- The user's file that a handle grants, as the program's file stream
  // (platform/FileStreamBrowser.cpp decides; these are the browser's calls).
  // A stream writes through one writable stream at a time, which the browser
  // puts in the file's place when it is closed. Each asking of the browser is
  // a round trip to its file system, so a stream keeps the file as the
  // browser last gave it (a snapshot, which the browser refuses to read once
  // the file has changed on its storage), and asks again only once its own
  // writes are in the file's place.
  streams: new Map(), // number -> { name, handle, file, writable, size (the file's length with what is written) }
  lastStream: 0,

  // The handle of the file the user granted under `name`, or null.
  handleOf(name) {
    const entry = this.opened.get(name);
    return entry && entry.handle ? entry.handle : null;
  },

  // Opens a stream on the file `name`; with `write`, after the user's leave to
  // write ('granted', else the browser's answer). Resolves with the stream, the
  // file's time and length now, and those it had when it was opened.
  async openStream(name, write) {
    const entry = this.opened.get(name);
    const handle = entry.handle;
    if (write) {
      let permission = await handle.queryPermission({ mode: 'readwrite' });
      if (permission !== 'granted') permission = await handle.requestPermission({ mode: 'readwrite' });
      if (permission !== 'granted') return { permission };
    }
    const file = await handle.getFile();
    this.streams.set(++this.lastStream, { name, handle, file, writable: null, size: file.size });
    return { permission: 'granted', stream: this.lastStream, lastModified: file.lastModified, size: file.size,
      openedModified: entry.lastModified, openedSize: entry.size };
  },

  // The file of `stream`: its time and length from now on count as those it
  // was opened with.
  settle(stream, lastModified, size) {
    const entry = this.opened.get(this.streams.get(stream).name);
    entry.lastModified = lastModified;
    entry.size = size;
  },

  streamSize(stream) {
    const open = this.streams.get(stream);
    return open.writable ? open.size : open.file.size;
  },

  // The file's bytes at `position`, as the browser has the file in its place
  // (what a writable stream not yet closed holds is not in it).
  async streamRead(stream, position, count) {
    const { file } = this.streams.get(stream);
    return new Uint8Array(await file.slice(position, position + count).arrayBuffer());
  },

  async writable(stream) {
    const open = this.streams.get(stream);
    if (!open.writable) {
      open.writable = await open.handle.createWritable({ keepExistingData: true });
      open.size = open.file.size;
    }
    return open;
  },

  // A write or truncation that fails leaves the writable stream unusable:
  // it is aborted, and the file stays as it was.
  async streamChange(stream, change, size) {
    const open = await this.writable(stream);
    try {
      await open.writable.write(change);
    } catch (error) {
      const failed = open.writable;
      open.writable = null;
      await failed.abort().catch(() => {});
      throw error;
    }
    open.size = size(open.size);
  },

  streamWrite(stream, position, bytes) {
    return this.streamChange(stream, { type: 'write', position, data: bytes },
      (size) => Math.max(size, position + bytes.length));
  },

  streamTruncate(stream, length) {
    return this.streamChange(stream, { type: 'truncate', size: length }, () => length);
  },

  // Closes the writable stream, if any: the browser puts what was written in
  // the file's place, which the stream reads from then on. Resolves with the
  // file's time and length then.
  async streamSync(stream) {
    const open = this.streams.get(stream);
    if (open.writable) {
      const writable = open.writable;
      open.writable = null;
      await writable.close();
      open.file = await open.handle.getFile();
    }
    return { lastModified: open.file.lastModified, size: open.file.size };
  },

  // Forgets the stream; what it wrote and did not close is thrown away.
  streamRelease(stream) {
    const open = this.streams.get(stream);
    this.streams.delete(stream);
    if (open && open.writable) open.writable.abort().catch(() => {});
  },

  // The converted image offered as a download under the file's name.
  download(name, converted) {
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
    return '';
  },
};
