'use strict';
// A headless Chromium of the test's own, driven through the DevTools
// protocol over a pipe (--remote-debugging-pipe: no port, nothing but this
// process can talk to it), with its profile, home and downloads in the
// test's scratch folder. Nothing is downloaded: the browser is Debian's.

const { spawn } = require('node:child_process');
const path = require('node:path');
const fs = require('node:fs');

class Browser {
  // Starts the browser; `scratch` is the folder everything it writes goes to.
  static async start(scratch) {
    const profile = path.join(scratch, 'profile');
    const home = path.join(scratch, 'home');
    fs.mkdirSync(profile, { recursive: true });
    fs.mkdirSync(home, { recursive: true });
    const executable = process.env.CHROMIUM || '/usr/bin/chromium';
    const child = spawn(executable, [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check',
      '--disable-features=Translate,MediaRouter,OptimizationHints', '--password-store=basic', '--use-mock-keychain',
      `--user-data-dir=${profile}`, '--remote-debugging-pipe', 'about:blank',
    ], {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
        XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local/share'),
        TMPDIR: scratch },
    });
    const browser = new Browser(child);
    child.stderr.on('data', (chunk) => { browser.log += chunk; });
    return browser;
  }

  constructor(child) {
    this.child = child;
    this.log = '';
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        this.receive(message);
      }
    });
    // The browser gone, every command still waiting fails.
    child.on('exit', (code) => {
      for (const { reject } of this.pending.values()) reject(new Error(`the browser exited (${code}): ${this.log.slice(-2000)}`));
      this.pending.clear();
    });
    child.stdio[3].on('error', () => {});
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (!waiting) return;
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    for (const listener of [...this.listeners]) listener(message);
  }

  // A protocol command, to the browser or to an attached page (sessionId).
  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(`${JSON.stringify(message)}\0`);
    });
  }

  // Calls `listener(params, sessionId)` for each event `method`; returns the way to stop.
  on(method, listener) {
    const wrapped = (message) => { if (message.method === method) listener(message.params, message.sessionId); };
    this.listeners.push(wrapped);
    return () => { this.listeners = this.listeners.filter((other) => other !== wrapped); };
  }

  // The next event `method` for which `accept(params, sessionId)` holds.
  next(method, accept = () => true) {
    return new Promise((resolve) => {
      const stop = this.on(method, (params, sessionId) => {
        if (!accept(params, sessionId)) return;
        stop();
        resolve(params);
      });
    });
  }

  // A new page in a browser context of its own (its own storage, service
  // workers and downloads), attached.
  async newPage() {
    const { browserContextId } = await this.send('Target.createBrowserContext');
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId, browserContextId, targetId);
  }

  async close() {
    try {
      await this.send('Browser.close');
    } catch (error) {
      // Gone already.
    }
    await this.exited;
  }
}

class Page {
  constructor(browser, sessionId, contextId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.contextId = contextId;
    this.targetId = targetId;
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  on(method, listener) {
    return this.browser.on(method, (params, sessionId) => { if (sessionId === this.sessionId) listener(params); });
  }

  // The value of `expression` in the page, awaited if it is a promise.
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true, userGesture: true,
    });
    if (exceptionDetails) {
      const text = exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text;
      throw new Error(`in the page: ${text}`);
    }
    return result.value;
  }
}

module.exports = { Browser, Page };
