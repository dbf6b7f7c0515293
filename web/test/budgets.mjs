// Measures the browser build's budgets in headless Chromium (a report, not
// a test): the site's size gzip'd, the first frame after the start click,
// main-thread time per second of show, and how the emulated clock keeps
// time with real time. Prints its figures and writes them to budgets.txt
// beside this script, which the README's table of budgets is checked
// against.
//
// Usage: node budgets.mjs SITE_DIR
import {readdirSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

import {launch} from './browser.mjs';
import {serve} from './server.mjs';

const kRefreshMs = 800 * 449 / 25175;

function files(dir) {
  return readdirSync(dir).flatMap(name => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function siteSize(site) {
  let raw = 0;
  let gzipped = 0;
  for (const path of files(site)) {
    const bytes = readFileSync(path);
    raw += bytes.length;
    gzipped += gzipSync(bytes, {level: 9}).length;
  }
  return {raw, gzipped};
}

// CPU seconds of a thread (utime + stime), as the window's benchmark counts.
function cpuSeconds(pid, tid) {
  const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const ticksPerSecond = 100;
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

// The page's renderer process: its main thread runs the page and the module.
function rendererPid() {
  const pids = readdirSync('/proc').filter(name => /^[0-9]+$/.test(name));
  const renderers = pids.filter(pid => {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      return command.includes('--type=renderer') && !command.includes('--extension-process');
    } catch {
      return false;
    }
  });
  return renderers.map(Number).sort((a, b) => b - a)[0];
}

// All threads of a process.
function processCpuSeconds(pid) {
  return readdirSync(`/proc/${pid}/task`).reduce((sum, tid) => sum + cpuSeconds(pid, tid), 0);
}

// One showing: the first frame after the click, and main-thread time and
// the clock over `seconds` of the scene that is on from `fromSeconds`.
async function measure(browser, origin, fromSeconds, seconds) {
  const page = await browser.newPage({viewport: {width: 1024, height: 800}});
  await page.goto(origin + '/');
  const pid = rendererPid();
  await page.waitForFunction(() => window.yuleStatus().state === 'ready');
  await page.mouse.click(500, 350);
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  const first = (await page.evaluate(() => window.yuleStatus())).firstPaintMs;
  await page.waitForTimeout(fromSeconds * 1000);
  const main0 = cpuSeconds(pid, pid);
  const all0 = processCpuSeconds(pid);
  const wall0 = Date.now();
  // Sampled at random moments: how far the sleeping clock is ahead of real
  // time, and how late it last woke.
  let worstAheadMs = 0;
  let worstLateMs = 0;
  while (Date.now() - wall0 < seconds * 1000) {
    await page.waitForTimeout(97);
    const s = await page.evaluate(() => window.yuleStatus());
    worstAheadMs = Math.max(worstAheadMs, s.emulatedNs / 1e6 - s.realMs);
    worstLateMs = Math.max(worstLateMs, s.wakeLagMs);
  }
  const main = cpuSeconds(pid, pid) - main0;
  const all = processCpuSeconds(pid) - all0;
  const wall = (Date.now() - wall0) / 1000;
  const end = await page.evaluate(() => window.yuleStatus());
  await page.close();
  return {first, share: main / wall, processShare: all / wall, worstAheadMs, worstLateMs,
          driftMs: end.emulatedNs / 1e6 - end.realMs, realS: end.realMs / 1000};
}

const site = process.argv[2];
const size = siteSize(site);
const server = await serve({'/': site});
const browser = await launch();
const opening = await measure(browser, server.origin, 0, 10);
const letter = await measure(browser, server.origin, 24, 10);
await browser.close();
await server.close();

const percent = x => (100 * x).toFixed(1) + ' %';
const report = [
  `site: ${(size.raw / 1024).toFixed(0)} KB, ` +
      `${(size.gzipped / 1024).toFixed(0)} KB gzip'd (budget 512 KB)`,
  `first frame after the click: ${opening.first.toFixed(0)} ms (budget 1000 ms)`,
  `main thread, the first 10 s: ${percent(opening.share)}; ` +
      `the letter, 10 s: ${percent(letter.share)} (the renderer's ` +
      `threads together: ${percent(opening.processShare)}, ` +
      `${percent(letter.processShare)})`,
  `clock after ${opening.realS.toFixed(1)} s: emulated minus real ` +
      `${opening.driftMs.toFixed(1)} ms; asleep, at most ` +
      `${opening.worstAheadMs.toFixed(1)} ms ahead; woken at most ` +
      `${opening.worstLateMs.toFixed(1)} ms late (one refresh: ${kRefreshMs.toFixed(1)} ms)`,
].join('\n') + '\n';
process.stdout.write(report);
writeFileSync(join(dirname(fileURLToPath(import.meta.url)), 'budgets.txt'), report);
