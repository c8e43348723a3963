'use strict';
// Nothing leaves the machine, tried against other origins: two servers of
// the test's own, one on another port of the page's loopback address and one
// on another loopback address (127.0.0.2), each noting every request it gets.
// From the page once it is ready, aimed at each: a fetch, a picture, a form
// posted, a beacon, and a fetch from a worker. Each must fail in the browser
// (before any request is made: the page's policy refuses it), and neither
// server's log may hold a request. The servers listen on loopback only and
// are closed when the cases end.

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const driver = require('./page_driver.js');

const limit = { timeout: 30000 };
let session;
const probes = [];

// A server on `host` that answers every request and notes it; reached()
// rejects as soon as a request reaches it.
function probeServer(host) {
  const log = [];
  let tell = () => {};
  const server = http.createServer((request, response) => {
    log.push(`${request.method} ${request.url}`);
    tell();
    response.writeHead(200, { 'Access-Control-Allow-Origin': '*', 'Content-Type': 'text/plain' });
    response.end('answered');
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, host, () => resolve({
      url: `http://${host}:${server.address().port}/`,
      log,
      reached: () => new Promise((resolve, reject) => {
        tell = () => reject(new Error(`http://${host}:${server.address().port}/ was asked: ${log.join(', ')}`));
      }),
      close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
    }));
  });
}

before(async () => {
  session = await driver.startSession();
  probes.push(await probeServer('127.0.0.1'), await probeServer('127.0.0.2'));
});

after(async () => {
  for (const probe of probes) await probe.close();
  if (session) await session.stop();
});

// Run in the page: each way out, aimed at `target`; resolves with how each failed.
const tryEveryWayOut = (target) => `(async (target) => {
  const violations = [];
  const waiting = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    violations.push(event);
    for (const wait of waiting) wait();
  });
  // Resolves with the policy's directive once the browser has refused a request for \`url\`.
  const refused = (url) => new Promise((resolve) => {
    const look = () => {
      const found = violations.find((event) => event.blockedURI.startsWith(url));
      if (found) resolve(found.effectiveDirective);
    };
    waiting.push(look);
    look();
  });
  const ways = {};
  ways.fetch = await fetch(target + 'fetch', { method: 'POST', body: 'bytes', mode: 'no-cors' })
    .then(() => 'sent', (error) => error.name);
  ways.picture = await new Promise((resolve) => {
    const picture = new Image();
    picture.onload = () => resolve('loaded');
    picture.onerror = () => resolve('not loaded');
    picture.src = target + 'picture.png';
  });
  const form = document.createElement('form');
  form.method = 'post';
  form.action = target + 'form';
  form.hidden = true;
  const field = document.createElement('input');
  field.name = 'image';
  field.value = 'bytes';
  form.append(field);
  document.body.append(form);
  const formRefused = refused(target + 'form');
  form.submit();
  ways.form = await formRefused;
  form.remove();
  const beaconRefused = refused(target + 'beacon');
  navigator.sendBeacon(target + 'beacon', 'bytes');
  ways.beacon = await beaconRefused;
  const code = 'fetch(' + JSON.stringify(target + 'worker') + ').then(() => postMessage("sent"), (error) => postMessage(error.name));';
  ways.worker = await new Promise((resolve) => {
    try {
      const worker = new Worker(URL.createObjectURL(new Blob([code], { type: 'text/javascript' })));
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = () => resolve('not started');
    } catch (error) {
      resolve(error.name);
    }
  });
  return ways;
})(${JSON.stringify(target)})`;

test('no way out of the page reaches a server of another origin, and their logs stay empty', limit, async () => {
  // The servers do note a request that reaches them.
  for (const probe of probes) {
    const answer = await fetch(`${probe.url}seen`).then((response) => response.text());
    assert.equal(answer, 'answered');
    assert.deepEqual(probe.log.splice(0), ['GET /seen']);
  }
  const page = await driver.openPage(session.browser, session.server.url);
  const asked = session.server.requests.length;
  for (const probe of probes) {
    // A request that gets out fails the case at once, while the page waits
    // for the policy's refusal that did not come.
    const ways = await Promise.race([page.evaluate(tryEveryWayOut(probe.url)), probe.reached()]);
    assert.deepEqual(ways, {
      fetch: 'TypeError', picture: 'not loaded', form: 'form-action', beacon: 'connect-src', worker: 'not started',
    }, probe.url);
  }
  // The page is still the page (the form took it nowhere).
  assert.equal(await page.evaluate('document.documentElement.dataset.ready'), 'true');
  for (const probe of probes) assert.deepEqual(probe.log, [], `${probe.url} was asked`);
  assert.deepEqual(session.server.requests.slice(asked), [], "the page's own server was asked");
  await driver.closePage(session.browser, page);
});
