'use strict';
// Lighthouse's view of the page as a phone gets it: its mobile profile (a
// simulated slow 4G link, a processor four times slower; Lighthouse's
// default), the page served gzip-compressed as a static host serves it, in
// Debian's Chromium (CHROME_PATH). Lighthouse's figures move from run to run,
// so it runs several times and each figure is the median of the runs:
// Performance (target >= 99), the largest contentful paint (<= 1.2 s),
// Accessibility, Best Practices and SEO (100 each). A missed target lists
// the audits that failed, with the runs they failed in.
// Usage: node lighthouse.js SITE LIGHTHOUSE_MODULES SCRATCH RUNS
//   LIGHTHOUSE_MODULES: the node_modules folder where `npm ci` installed
//   bench/lighthouse/package-lock.json. SCRATCH is emptied first; each
//   run's report stays there (report-N.json) to be looked into.
// Prints one line per figure with PASS or MISS; exits 1 on a MISS.

const fs = require('node:fs');
const path = require('node:path');
const { execFile } = require('node:child_process');
const { serve } = require('../tests/web/server.js');

const [site, modules, scratch, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// One run of Lighthouse's command line on `url`: its report.
function lighthouse(url, run) {
  const home = path.join(scratch, 'home');
  const report = path.join(scratch, `report-${run}.json`);
  fs.mkdirSync(home, { recursive: true });
  // The browser's profile goes to TMPDIR (chrome-launcher's), its home
  // under the scratch folder too; as root, Chromium runs only unsandboxed.
  const flags = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', ...(process.getuid() === 0 ? ['--no-sandbox'] : [])];
  const args = [path.join(modules, 'lighthouse', 'cli', 'index.js'), url, '--quiet', '--output=json',
    `--output-path=${report}`, `--chrome-flags=${flags.join(' ')}`,
    '--only-categories=performance,accessibility,best-practices,seo'];
  return new Promise((resolve, reject) => {
    execFile(process.execPath, args, {
      env: { ...process.env, CHROME_PATH: process.env.CHROME_PATH || '/usr/bin/chromium', TMPDIR: scratch, HOME: home,
        XDG_CONFIG_HOME: path.join(home, '.config'), XDG_CACHE_HOME: path.join(home, '.cache') },
      maxBuffer: 64 << 20,
    }, (error, stdout, stderr) => {
      if (error) reject(new Error(`lighthouse failed (${error.code}): ${stderr.slice(-2000)}`));
      else resolve(JSON.parse(fs.readFileSync(report, 'utf8')));
    });
  });
}

async function main() {
  fs.rmSync(scratch, { recursive: true, force: true });
  fs.mkdirSync(scratch, { recursive: true });
  const server = await serve(site, { gzip: true });
  const reports = [];
  try {
    // One after the other: two at once would share the two processors.
    for (let run = 1; run <= runs; ++run) reports.push(await lighthouse(server.url, run));
  } finally {
    await server.close();
  }
  const { lighthouseVersion, environment } = reports[0];
  console.log(`  Lighthouse ${lighthouseVersion}, ${environment.hostUserAgent.match(/Chrome\/[\d.]+/)}, mobile profile `
    + `(simulated slow 4G, 4x CPU slowdown), the page served gzip-compressed; medians of ${runs} runs`);
  // Lighthouse 12.2 predates this Chromium's traces: a few of its
  // diagnostics fail on them. Said, not hidden, with whether one counts in
  // a score.
  const weighted = new Set(Object.values(reports[0].categories)
    .flatMap((category) => category.auditRefs.filter((ref) => ref.weight > 0).map((ref) => ref.id)));
  const broken = [...new Set(reports.flatMap((report) => Object.values(report.audits)
    .filter((audit) => audit.scoreDisplayMode === 'error')
    .map((audit) => `${audit.id}${weighted.has(audit.id) ? ' (counts in a score)' : ''}`)))];
  if (broken.length) console.log(`  audits Lighthouse could not run here: ${broken.join(', ')}`);

  // The audits of `category` that failed, each with the runs it failed in.
  const failed = (category, only = () => true) => {
    const seen = new Map();
    for (const report of reports) {
      for (const { id, weight } of report.categories[category].auditRefs) {
        const audit = report.audits[id];
        if (weight === 0 && category !== 'performance' || !only(audit)) continue;
        if (audit.score === null || audit.score >= 1 || audit.scoreDisplayMode === 'informative') continue;
        const entry = seen.get(id) || { audit, runs: 0, values: [] };
        entry.runs += 1;
        if (audit.displayValue) entry.values.push(audit.displayValue);
        if (audit.explanation) entry.values.push(audit.explanation);
        seen.set(id, entry);
      }
    }
    for (const [id, { audit, runs: times, values }] of seen) {
      const value = values.length ? ` (${[...new Set(values)].join('; ')})` : '';
      console.log(`    failed: ${id}: ${audit.title}${value}, in ${times} of ${runs} runs`);
      for (const item of (audit.details && audit.details.items || []).slice(0, 5)) {
        const node = item.node || (item.items && item.items[0] && item.items[0].node);
        if (node) console.log(`      ${node.selector || ''} ${node.snippet || ''}`);
      }
    }
  };

  let missed = false;
  const line = (what, value, shown, unit, target, met) => {
    missed ||= !met;
    console.log(`${what.padEnd(44)} ${shown(value).padStart(10)} ${unit.padEnd(2)}  target ${target}  ${met ? 'PASS' : 'MISS'}`);
    return met;
  };
  const score = (category) => median(reports.map((report) => Math.round(report.categories[category].score * 100)));
  const goals = [['performance', 'Performance', 99], ['accessibility', 'Accessibility', 100],
    ['best-practices', 'Best Practices', 100], ['seo', 'SEO', 100]];
  for (const [id, name, goal] of goals) {
    const value = score(id);
    const met = line(`Lighthouse ${name} (mobile)`, value, String, '', `>= ${goal}`, value >= goal);
    if (id === 'performance') {
      const lcp = median(reports.map((report) => report.audits['largest-contentful-paint'].numericValue)) / 1000;
      const lcpMet = line('Lighthouse largest contentful paint (mobile)', lcp, (s) => s.toFixed(2), 's', '<= 1.2', lcp <= 1.2);
      if (!met || !lcpMet) {
        for (const metric of ['first-contentful-paint', 'speed-index', 'total-blocking-time', 'cumulative-layout-shift']) {
          const values = reports.map((report) => report.audits[metric].numericValue);
          console.log(`    ${reports[0].audits[metric].title}: median ${median(values).toFixed(metric === 'cumulative-layout-shift' ? 3 : 0)}`
            + `${metric === 'cumulative-layout-shift' ? '' : ' ms'}`);
        }
        const element = reports.map((report) => report.audits['largest-contentful-paint-element'].details)
          .find((details) => details && details.items && details.items[0]);
        if (element) {
          const node = element.items[0].items[0].node;
          console.log(`    the largest paint: ${node.selector} ${node.snippet}`);
        }
      }
      if (!met || !lcpMet) failed(id, (audit) => audit.id !== 'largest-contentful-paint-element');
    } else if (!met) {
      failed(id);
    }
  }
  process.exitCode = missed ? 1 : 0;
}

main().catch((error) => {
  console.error(error);
  process.exitCode = 2;
});
