'use strict';
// The page checked by axe-core (pinned in package.json) against WCAG 2.2's
// A and AA rules and axe's best practices, in English, French and Arabic:
// the window as it starts, and with each of its boxes up (the information
// box of a recognized image, the confirmation with its note of the
// download, the error box of a file over 2 MiB), since the boxes are part
// of the page. The page's policy runs no script of another's, so axe is
// evaluated through the DevTools protocol (Runtime.evaluate of its source)
// rather than loaded by a script element. Each violation fails the case
// with its rule, the elements and axe's help. Environment: as
// page_driver.js says, and VORA_NODE_MODULES (where axe-core is installed).

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const driver = require('./page_driver.js');

const { imageSize, folder, writeImage, closePage, press, box, idle, click, openThroughChooser } = driver;

const axeSource = fs.readFileSync(path.join(process.env.VORA_NODE_MODULES, 'axe-core', 'axe.min.js'), 'utf8');
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const limit = { timeout: 60000 };

let browser;
let server;
driver.sessionForFile((session) => ({ browser, server } = session));

// axe's violations on the page as it is now, each as a line: the rule, its
// help, and each element with what is wrong with it.
async function violations(page) {
  if (!await page.evaluate("typeof window.axe === 'object'")) {
    await page.evaluate(`${axeSource}\n;true`);
    // A tag this axe does not know would select no rule, and pass in silence.
    assert.deepEqual(await page.evaluate(`${JSON.stringify(tags)}.filter((tag) => axe.getRules([tag]).length === 0)`), [],
      'tags for which axe has no rule');
  }
  return page.evaluate(`axe.run(document, { runOnly: { type: 'tag', values: ${JSON.stringify(tags)} },
      resultTypes: ['violations'] })
    .then(({ violations }) => violations.map((violation) => [
      \`\${violation.id} (\${violation.impact}): \${violation.help}\`,
      ...violation.nodes.map((node) => \`  \${node.target.join(' ')}: \${node.failureSummary.replace(/\\n/g, ' ')}\`),
    ].join('\\n')))`);
}

// Each state's violations, gathered: the case fails once, listing them all.
async function check(page, where, found) {
  for (const violation of await violations(page)) found.push(`in ${where}: ${violation}`);
}

const languages = [['English', 'en-US,en'], ['French', 'fr-FR,fr'], ['Arabic', 'ar-DZ,ar']];
for (const [language, accepted] of languages) {
  test(`no violation in ${language}: the window, the information, confirmation and error boxes`, limit, async () => {
    const where = folder(`axe-${language}`);
    writeImage(path.join(where, 'receiver.bin'), 31);
    writeImage(path.join(where, 'big.bin'), 32, imageSize + 1);
    // The download route, whose notice and confirmation note are words of
    // the page's too; the browser's file chooser answered by the test.
    const page = await driver.openPage(browser, server.url, {
      languages: accepted, script: driver.noPicker,
      prepare: (opening) => opening.send('Page.setInterceptFileChooserDialog', { enabled: true }),
    });
    const found = [];
    await check(page, 'the window at start', found);

    await openThroughChooser(page, path.join(where, 'big.bin'));
    assert.equal((await box(page)).kind, 'error');
    await check(page, 'the error box', found);
    await press(page, 'Enter');
    await idle(page);

    await openThroughChooser(page, path.join(where, 'receiver.bin'));
    assert.equal((await box(page)).kind, 'information');
    await check(page, 'the information box', found);
    await press(page, 'Enter');
    await idle(page);
    await check(page, 'the window with an image open and its notice', found);

    await click(page, 'SpeedButton1');
    assert.equal((await box(page)).kind, 'confirm');
    await check(page, 'the confirmation box', found);
    await press(page, 'Escape');
    await idle(page);
    await closePage(browser, page);
    if (found.length) assert.fail(`axe found ${found.length} violation(s) in ${language}:\n${found.join('\n')}`);
  });
}
