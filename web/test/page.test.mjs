// Browser tests of the page: headless Chromium on a loopback server of the
// test's own, against the headless render of the same show.
//
// Environment: YULE_SITE (the built site folder), YULE_RENDER (yule-render),
// YULE_DATA (the data folder).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {createRequire} from 'node:module';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';
import {after, before, test} from 'node:test';

import {launch} from './browser.mjs';
import {decodeIndexedPng} from './png.mjs';
import {serve} from './server.mjs';

const site = process.env.YULE_SITE;
const renderProgram = process.env.YULE_RENDER;
const dataDir = process.env.YULE_DATA;
const kDataFiles = ['TREEPIC.IMG', 'EARTH3.IMG', 'medieval.fnt', 'LETTER.TXT',
                    'FINALE.TXT'];
const kLetterKeys = 'letter+1:PgDn letter+2:PgDn letter+2.5:PgUp letter+3:Esc';
const kSecond = 1e9;
// No test may hang the suite: a stuck browser fails it instead.
const kTimeout = {timeout: 120000};

// The instant of refresh k (ns), exactly as the machine computes it.
function refreshInstant(k) {
  return Number(BigInt(k) * 800n * 449n * 1000000000n / 25175000n);
}

// The instant 7 ms after a refresh at or after `ns`: never on a refresh, so
// the frame on screen then is unambiguous.
function midRefresh(ns) {
  let k = Math.floor(ns / refreshInstant(1));
  while (refreshInstant(k) < ns) ++k;
  return {k, ns: refreshInstant(k) + 7e6};
}

let work;
let server;
let browser;
const reference = {frames: [], closingText: '', dir: ''};

// The headless render's frames for the letter keys, and its closing text.
function renderReference() {
  reference.dir = join(work, 'frames');
  reference.closingText = execFileSync(
      renderProgram, ['--keys', kLetterKeys, reference.dir + '/'],
      {cwd: dataDir, encoding: 'utf8'});
  const rows = readFileSync(join(reference.dir, 'frames.tsv'), 'utf8')
                   .trim().split('\n').slice(1);
  reference.frames = rows.map(row => {
    const [refresh, , scene, file] = row.split('\t');
    return {refresh: Number(refresh), scene, file};
  });
}

// What the display showed at refresh k: the last distinct frame up to it.
function referenceFrame(k) {
  let found = null;
  for (const frame of reference.frames) {
    if (frame.refresh > k) break;
    found = frame;
  }
  assert.ok(found, `no rendered frame up to refresh ${k}`);
  return decodeIndexedPng(readFileSync(join(reference.dir, found.file))).rgba;
}

before(async () => {
  assert.ok(site && renderProgram && dataDir,
            'YULE_SITE, YULE_RENDER and YULE_DATA must be set');
  work = mkdtempSync(join(tmpdir(), 'yule-web-test-'));
  renderReference();
  const greeting = join(work, 'greeting');
  mkdirSync(greeting);
  for (const name of kDataFiles) {
    if (name !== 'EARTH3.IMG') copyFileSync(join(dataDir, name), join(greeting, name));
  }
  const longTitle = join(work, 'long-title');
  mkdirSync(longTitle);
  writeFileSync(join(longTitle, 'TITLES.TXT'), 'B'.repeat(40) + '\r\nok\r\n');
  server = await serve({'/': site, '/greeting/': greeting, '/long-title/': longTitle});
  browser = await launch();
}, kTimeout);

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  if (work) rmSync(work, {recursive: true, force: true});
});

// A fresh page on the site; every request it makes is recorded.
async function openPage(query = '') {
  const page = await browser.newPage({viewport: {width: 800, height: 700}});
  const requests = [];
  const errors = [];
  const consoleErrors = [];
  page.on('request', request => requests.push(request.url()));
  page.on('pageerror', error => errors.push(error.message));
  page.on('console', message => {
    if (message.type() === 'error') consoleErrors.push(message.text());
  });
  await page.goto(`${server.origin}/${query}`);
  return {page, requests, errors, consoleErrors};
}

async function waitForState(page, state, timeout = 30000) {
  await page.waitForFunction(s => window.yuleStatus().state === s, state,
                             {timeout});
}

const status = page => page.evaluate(() => window.yuleStatus());
const stepTo = (page, ns) => page.evaluate(t => window.yuleTest.stepTo(t), ns);

async function canvasRgba(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('frame');
    const data = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode(...data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return new Uint8Array(Buffer.from(base64, 'base64'));
}

// Pixels that differ between two RGBA pictures.
function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      ++count;
    }
  }
  return count;
}

async function expectFrameAt(page, ns, what) {
  const at = midRefresh(ns);
  await stepTo(page, at.ns);
  const differing = differingPixels(await canvasRgba(page), referenceFrame(at.k));
  assert.equal(differing, 0, `${what}: refresh ${at.k}, ${differing} pixels differ`);
  return at.ns;
}

// The screen canvas against its source canvas (`#frame` or `#text-frame`),
// as the window's sharp look scales: each screen pixel is the source pixel
// under it where its nearest source pixels across and down agree, and
// otherwise a blend within theirs. Also the share of pixels off the
// source's colours, and the colours in all.
function screenSharpness(page, sourceId) {
  return page.evaluate(id => {
    const source = document.getElementById(id);
    const sw = source.width;
    const sh = source.height;
    const from = source.getContext('2d').getImageData(0, 0, sw, sh).data;
    const screen = document.getElementById('screen');
    const width = screen.width;
    const height = screen.height;
    const shown = screen.getContext('2d').getImageData(0, 0, width, height).data;
    const key = (data, i) => (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    const palette = new Set();
    for (let i = 0; i < from.length; i += 4) palette.add(key(from, i));
    const colours = new Set();
    const near = (at, scale, size) => [Math.floor(at * scale - 0.5), Math.floor(at * scale + 0.5)]
        .map(v => Math.min(size - 1, Math.max(0, v)));
    let wrong = 0;
    let offPalette = 0;
    for (let y = 0; y < height; ++y) {
      const rows = near(y + 0.5, sh / height, sh);
      for (let x = 0; x < width; ++x) {
        const columns = near(x + 0.5, sw / width, sw);
        const b = 4 * (y * width + x);
        const colour = key(shown, b);
        colours.add(colour);
        if (!palette.has(colour)) ++offPalette;
        for (let c = 0; c < 3; ++c) {
          let low = 255;
          let high = 0;
          for (const r of rows) {
            for (const q of columns) {
              const v = from[4 * (r * sw + q) + c];
              low = Math.min(low, v);
              high = Math.max(high, v);
            }
          }
          if (shown[b + c] < low || shown[b + c] > high) {
            ++wrong;
            break;
          }
        }
      }
    }
    const box = screen.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return {width, height, wrong, palette: palette.size, colours: colours.size,
            offPalette: offPalette / (width * height),
            unscaled: Math.abs(box.width * ratio - width) < 0.01 &&
                Math.abs(box.height * ratio - height) < 0.01};
  }, sourceId);
}

// The screen shows its source sharp, unscaled by the browser.
async function expectSharp(page, sourceId) {
  const sharp = await screenSharpness(page, sourceId);
  assert.ok(sharp.unscaled, `${sharp.width}x${sharp.height} stretched`);
  assert.equal(sharp.wrong, 0, `${sourceId}: pixels beyond a one-pixel blend`);
  return sharp;
}

// The text screen on the page against the render's finale.png: the 720x400
// picture pixel for pixel, and the screen canvas showing it sharp.
async function expectTextScreen(page, finalePng) {
  const expected = decodeIndexedPng(readFileSync(finalePng)).rgba;
  const rgba = await page.evaluate(() => {
    const text = document.getElementById('text-frame').getContext('2d')
                     .getImageData(0, 0, 720, 400).data;
    let bytes = '';
    for (let i = 0; i < text.length; i += 0x8000) {
      bytes += String.fromCharCode(...text.subarray(i, i + 0x8000));
    }
    return btoa(bytes);
  });
  assert.equal(differingPixels(new Uint8Array(Buffer.from(rgba, 'base64')), expected), 0,
               'the text screen');
  await expectSharp(page, 'text-frame');
}

// Steps on until `scene` has started; its start instant (ns).
async function stepUntilScene(page, scene) {
  for (let i = 0; i < 400; ++i) {
    const s = await status(page);
    const found = s.scenes.find(entry => entry.name === scene);
    if (found) return found.ns;
    await stepTo(page, s.emulatedNs + 0.25 * kSecond);
  }
  throw new Error(`scene ${scene} never started`);
}

function assertOnlyLoopback(requests) {
  for (const url of requests) {
    assert.ok(url.startsWith(server.origin + '/') || url.startsWith('data:'),
              `a request left the server: ${url}`);
  }
}

test('the canvas at an instant is the headless frame of that instant', kTimeout, async () => {
  const {page, requests, errors} = await openPage('?test');
  await waitForState(page, 'ready');
  await page.click('#screen');
  for (const scene of ['tree', 'outline', 'pen', 'banner']) {
    const start = await stepUntilScene(page, scene);
    await expectFrameAt(page, start + 0.4 * kSecond, scene);
    await expectFrameAt(page, start + 1.2 * kSecond, scene);
  }
  await expectSharp(page, 'frame');

  // The letter pages with PgDn (a key, then the on-screen button), back with
  // the PgUp button, and is left with Esc, at the instants of the render's
  // key script.
  const letter = await stepUntilScene(page, 'letter');
  await expectFrameAt(page, letter + 0.5 * kSecond, 'letter, first page');
  await stepTo(page, letter + 1 * kSecond);
  await page.keyboard.press('PageDown');
  await expectFrameAt(page, letter + 1.5 * kSecond, 'letter after PgDn');
  await stepTo(page, letter + 2 * kSecond);
  await page.click('#controls button[data-key="PageDown"]');
  await expectFrameAt(page, letter + 2.25 * kSecond, 'letter after the PgDn button');
  await stepTo(page, letter + 2.5 * kSecond);
  await page.click('#controls button[data-key="PageUp"]');
  await expectFrameAt(page, letter + 2.75 * kSecond, 'letter after the PgUp button');
  await stepTo(page, letter + 3 * kSecond);
  await page.keyboard.press('Escape');

  const box = await stepUntilScene(page, 'box');
  assert.ok(box < letter + 4 * kSecond, 'Esc left the letter');
  await expectFrameAt(page, box + 1 * kSecond, 'box');
  await expectFrameAt(page, box + 2.5 * kSecond, 'box');

  const done = await stepTo(page, box + 60 * kSecond);
  // The show ends on its text screen; a tap goes on to the page's text.
  assert.equal(done.state, 'text');
  assert.equal(done.exitCode, 0);
  await expectTextScreen(page, join(reference.dir, 'finale.png'));
  assert.ok(!(await page.isVisible('#closing-text')));
  await page.click('#screen');
  await waitForState(page, 'ended');
  assert.equal(await page.textContent('#closing-text'), reference.closingText);
  assert.deepEqual(errors, []);
  assertOnlyLoopback(requests);
  await page.close();
});

test('Alt-X ends the show and the closing text appears; it plays again', kTimeout, async () => {
  const {page, requests, errors} = await openPage();
  await waitForState(page, 'ready');
  assert.equal(await page.textContent('#prompt'), 'Click, tap or press a key to start.');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  assert.equal(await page.textContent('#prompt'), '');
  await page.keyboard.press('Alt+x');
  // The text screen for 5 s, then the page's own text.
  await waitForState(page, 'text', 10000);
  assert.ok(!(await page.isVisible('#closing-text')));
  await waitForState(page, 'ended', 10000);
  const s = await status(page);
  assert.equal(s.exitCode, 0);
  assert.deepEqual(s.scenes.map(scene => scene.name), ['tree']);
  assert.ok(await page.isVisible('#closing-text'));
  assert.equal(await page.textContent('#closing-text'), reference.closingText);
  assert.ok(!(await page.isVisible('#error')));

  await page.click('#again');
  await waitForState(page, 'playing');
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  assert.ok(!(await page.isVisible('#closing-text')));
  await page.keyboard.press('Control+q');
  await waitForState(page, 'ended', 10000);
  assert.deepEqual(errors, []);
  assertOnlyLoopback(requests);
  await page.close();
});

test('a data folder without EARTH3.IMG takes it from the site, said with ?debug', kTimeout, async () => {
  const plain = await openPage('?data=greeting/');
  await waitForState(plain.page, 'ready');
  assert.equal(await plain.page.textContent('#notes'), '');
  await plain.page.close();
  const {page, requests} = await openPage('?test&debug&data=greeting/');
  await waitForState(page, 'ready');
  assert.equal(await page.textContent('#notes'),
               'Yours: TREEPIC.IMG, medieval.fnt, LETTER.TXT, FINALE.TXT. ' +
                   'The show\'s own: EARTH3.IMG.');
  await page.click('#screen');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 1 * kSecond);
  await page.click('#controls button[data-key="Escape"]');
  const done = await stepTo(page, letter + 60 * kSecond);
  assert.equal(done.state, 'text');
  await page.keyboard.press('Space');
  await waitForState(page, 'ended');
  assert.equal((await status(page)).exitCode, 0);
  assert.ok(requests.some(url => url.endsWith('/greeting/EARTH3.IMG')));
  assert.ok(requests.some(url => url.endsWith('/data/EARTH3.IMG')));
  assertOnlyLoopback(requests);
  await page.close();
});

// A page file of yule-render's, opened from disk as a double click opens it.
async function openPageFile(dataFolder, name) {
  const file = join(work, name);
  execFileSync(renderProgram, ['--quiet', '--data', dataFolder, file]);
  const page = await browser.newPage({viewport: {width: 800, height: 700}});
  const requests = [];
  const errors = [];
  page.on('request', request => requests.push(request.url()));
  page.on('pageerror', error => errors.push(error.message));
  const url = pathToFileURL(file).href;
  await page.goto(url + '?test');
  const others = () => requests.filter(
      r => !r.startsWith(url) && !r.startsWith('data:'));
  return {page, errors, others};
}

test('a page file plays from disk, the headless frames, fetching nothing', kTimeout, async () => {
  const {page, errors, others} = await openPageFile(dataDir, 'card.html');
  // Small enough to send, and the same bytes from run to run.
  const bytes = readFileSync(join(work, 'card.html'));
  assert.ok(bytes.length < 1 << 20, `${bytes.length} bytes`);
  assert.ok(gzipSync(bytes, {level: 9}).length < 400 << 10, 'gzip\'d');
  execFileSync(renderProgram, ['--quiet', '--data', dataDir, join(work, 'again.html')]);
  assert.ok(bytes.equals(readFileSync(join(work, 'again.html'))), 'the same bytes');
  await waitForState(page, 'ready');
  await page.click('#screen');
  for (const scene of ['tree', 'banner']) {
    const start = await stepUntilScene(page, scene);
    await expectFrameAt(page, start + 0.4 * kSecond, scene);
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(others(), []);
  await page.close();
});

test('a greeting that would stop is no page file, and the page shows the error', kTimeout, async () => {
  // yule-render plays it first and writes nothing.
  const file = join(work, 'own.html');
  assert.throws(
      () => execFileSync(renderProgram, ['--quiet', '--data', join(work, 'greeting'), file],
                         {stdio: 'pipe', encoding: 'utf8'}),
      error => error.status === 2 && /^Runtime error 2: EARTH3\.IMG/m.test(error.stderr));
  assert.ok(!existsSync(file));
  // One that reaches the page stops as the render does.
  const {page} = await openPage('?test&data=long-title/');
  await waitForState(page, 'ready');
  await page.click('#screen');
  await waitForState(page, 'text');
  assert.equal((await status(page)).exitCode, 201);
  assert.match(await page.textContent('#error'), /^Runtime error 201: TITLES\.TXT/);
  await page.close();
});

// A text-mode font drawn from a pattern, unlike the ROM font in every glyph.
function patternFont() {
  const font = new Uint8Array(4096);
  for (let i = 0; i < font.length; ++i) {
    font[i] = ((i >> 4) * 5 + (i & 15) * 37 ^ 0xA5) & 0xFF;
  }
  return font;
}

// The render's text screen for the shipped files with these two of yours.
function renderedTextScreen(finale, font) {
  const folder = join(work, 'font-greeting');
  mkdirSync(folder);
  for (const name of kDataFiles) copyFileSync(join(dataDir, name), join(folder, name));
  writeFileSync(join(folder, 'FINALE.TXT'), Buffer.from(finale));
  writeFileSync(join(folder, 'FINALE.FNT'), font);
  execFileSync(renderProgram, ['--quiet', '--keys', 'tree+1:Esc', '--data', folder,
                               join(folder, 'frames') + '/']);
  return join(folder, 'frames', 'finale.png');
}

test('files dropped onto the page make a personal greeting', kTimeout, async () => {
  const {page} = await openPage();
  await waitForState(page, 'ready');
  // Code page 437: a double frame corner, e acute, and a block.
  const finale = [0xC9, 0xCD, 0xBB, 0x0D, 0x0A, 0x48, 0x82, 0x6C, 0x6C, 0x6F,
                  0x20, 0xDB, 0x0D, 0x0A, 0x1A, 0x58];
  const font = patternFont();
  await page.evaluate(([bytes, glyphs]) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], 'finale.txt'));
    transfer.items.add(new File([new Uint8Array(glyphs)], 'finale.fnt'));
    transfer.items.add(new File(['x'], 'notes.doc'));
    document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer,
                                                  bubbles: true, cancelable: true}));
  }, [finale, Array.from(font)]);
  await page.waitForFunction(() => document.getElementById('notes').textContent !== '');
  assert.match(await page.textContent('#notes'),
               /Your FINALE\.TXT, FINALE\.FNT will be shown\..*Not used: notes\.doc/);
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  await page.keyboard.press('Alt+x');
  await waitForState(page, 'text', 10000);
  // Drawn with the dropped font, as the render draws it.
  await expectTextScreen(page, renderedTextScreen(finale, font));
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  assert.equal(await page.textContent('#closing-text'), '╔═╗\nHéllo █\n');
  await page.close();
});

test('the site asks only for the files its data folder lists, quietly', kTimeout, async () => {
  const {page, requests, errors, consoleErrors} = await openPage();
  await waitForState(page, 'ready');
  assert.deepEqual(consoleErrors, []);
  assert.deepEqual(errors, []);
  assert.ok(!requests.some(url => /TITLES\.TXT|FINALE\.FNT/.test(url)), requests.join(' '));
  await page.close();
});

test('a data folder that holds none of the show\'s files is an error', kTimeout, async () => {
  const {page} = await openPage('?data=nothere/');
  await waitForState(page, 'failed');
  assert.equal(await page.textContent('#prompt'),
               'No file of the show in /nothere/: TREEPIC.IMG, EARTH3.IMG, medieval.fnt, ' +
                   'LETTER.TXT, FINALE.TXT, FINALE.FNT, TITLES.TXT.');
  await page.close();
});

test('a data folder on another server is refused, unasked', kTimeout, async () => {
  const {page, requests} = await openPage('?data=http://example.org/yule/');
  await page.waitForFunction(() => window.yuleStatus().state === 'failed');
  assert.equal(await page.textContent('#prompt'),
               'The data folder must be on this server: ?data=FOLDER/');
  assertOnlyLoopback(requests);
  await page.close();
});

test('a tap cuts the scene short; a double click toggles fullscreen', kTimeout, async () => {
  const {page} = await openPage();
  await waitForState(page, 'ready');
  await page.click('#screen');
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  assert.equal((await status(page)).scenes.length, 1, 'the starting click is no tap');
  await page.click('#screen');
  await page.waitForFunction(() => window.yuleStatus().scene === 'outline',
                             null, {timeout: 5000});
  const outline = (await status(page)).scenes.find(s => s.name === 'outline');
  const natural = reference.frames.find(f => f.scene === 'outline').refresh;
  assert.ok(outline.ns < refreshInstant(natural) - 0.5 * kSecond,
            `outline at ${outline.ns} ns, without a tap at refresh ${natural}`);

  await page.dblclick('#screen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.keyboard.press('Alt+Enter');
  await page.waitForFunction(() => document.fullscreenElement === null);
  assert.equal((await status(page)).state, 'playing');
  await page.close();
});

test('a hidden page pauses and picks up in step', kTimeout, async () => {
  const {page} = await openPage();
  await waitForState(page, 'ready');
  await page.click('#screen');
  await page.waitForTimeout(500);
  // Headless pages are never hidden: the page is told it is.
  const setHidden = hidden => page.evaluate(h => {
    Object.defineProperty(document, 'hidden', {get: () => h, configurable: true});
    Object.defineProperty(document, 'visibilityState',
                          {get: () => (h ? 'hidden' : 'visible'), configurable: true});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(200);
  const paused = await status(page);
  await page.waitForTimeout(1500);
  assert.equal((await status(page)).emulatedNs, paused.emulatedNs, 'paused');
  await setHidden(false);
  await page.waitForFunction(ns => window.yuleStatus().emulatedNs > ns + 300e6,
                             paused.emulatedNs, {timeout: 30000});
  await page.close();
});

test('the Pause button holds the show and Resume goes on', kTimeout, async () => {
  const {page} = await openPage();
  await waitForState(page, 'ready');
  await page.click('#screen');
  await page.waitForFunction(() => window.yuleStatus().paints > 0);
  await page.click('#pause');
  assert.equal(await page.getAttribute('#pause', 'aria-pressed'), 'true');
  await page.waitForTimeout(200);
  const paused = await status(page);
  await page.waitForTimeout(1000);
  assert.equal((await status(page)).emulatedNs, paused.emulatedNs, 'paused');
  await page.click('#pause');
  assert.equal(await page.textContent('#pause'), 'Pause');
  await page.waitForFunction(ns => window.yuleStatus().emulatedNs > ns + 300e6,
                             paused.emulatedNs, {timeout: 30000});
  await page.close();
});

test('a title card before the click; the buttons say what they do', kTimeout, async () => {
  const {page} = await openPage('?test');
  await waitForState(page, 'ready');
  assert.ok(await page.isVisible('#card h1'));
  assert.equal(await page.textContent('#prompt'), 'Click, tap or press a key to start.');
  for (const property of ['og:title', 'og:description', 'og:image']) {
    assert.ok(await page.getAttribute(`meta[property="${property}"]`, 'content'));
  }
  const visibleButtons = () => page.$$eval('#controls button',
      buttons => buttons.filter(b => b.offsetParent !== null).map(b => b.textContent));
  // End and Pause cannot act before the start: only Fullscreen is there.
  assert.deepEqual(await visibleButtons(), ['Fullscreen']);
  await page.click('#screen');
  // Out of sight, still the page's heading.
  assert.ok(await page.$eval('#card', card => card.getBoundingClientRect().width <= 1));
  await stepTo(page, 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(), ['End', 'Pause', 'Fullscreen']);
  // End is a quit key: the show ends after the tree, through its closing text.
  await page.click('#end');
  const ended = await stepTo(page, 30 * kSecond);
  assert.equal(ended.state, 'text');
  assert.deepEqual(ended.scenes.map(s => s.name), ['tree']);
  assert.deepEqual(await visibleButtons(), ['Fullscreen']);
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  assert.deepEqual(await visibleButtons(), ['Fullscreen']);
  await page.click('#again');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(),
                   ['PgUp', 'PgDn', 'Go on', 'Pause', 'Fullscreen']);
  await page.close();
});

// The smallest font of the text shown on the page (CSS px), and what has it.
function smallestText(page) {
  return page.evaluate(() => {
    let smallest = {size: Infinity, what: ''};
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!node.textContent.trim() || !element.checkVisibility() ||
          element.closest('.spoken')) {
        continue;
      }
      const size = parseFloat(getComputedStyle(element).fontSize);
      if (size < smallest.size) smallest = {size, what: node.textContent.slice(0, 20)};
    }
    return smallest;
  });
}

// The text screen's rows on the page (CSS px): 25 of them.
const textRow = page => page.evaluate(
    () => document.getElementById('screen').getBoundingClientRect().height / 25);

test('on a phone every text is 12 px or more and nothing is wider than the screen', kTimeout, async () => {
  for (const [width, height] of [[320, 568], [360, 640], [390, 844]]) {
    const page = await browser.newPage({viewport: {width, height}});
    await page.goto(`${server.origin}/?test`);
    await waitForState(page, 'ready');
    const widest = () => page.evaluate(() => document.documentElement.scrollWidth);
    const readable = async when => {
      const smallest = await smallestText(page);
      assert.ok(smallest.size >= 12, `${width} ${when}: ${smallest.size} px "${smallest.what}"`);
      assert.ok(await widest() <= width, `${width} ${when}: ${await widest()} px wide`);
    };
    await readable('at the start');
    await page.click('#screen');
    await stepTo(page, 1 * kSecond);
    await page.keyboard.press('Alt+X');
    const done = await stepTo(page, 30 * kSecond);
    assert.equal(done.state, 'text');
    assert.ok(await textRow(page) >= 12, `${width}: text screen rows ${await textRow(page)} px`);
    await readable('on the text screen');
    await expectSharp(page, 'text-frame');
    await page.keyboard.press('Enter');
    await waitForState(page, 'ended');
    await readable('at the end');
    const top = await page.evaluate(
        () => document.getElementById('closing-text').getBoundingClientRect().top);
    assert.ok(top >= 0 && top < height / 4, `${width}: first line at ${top}`);
    const small = await page.$$eval('button', buttons =>
        buttons.filter(b => b.checkVisibility())
            .map(b => b.getBoundingClientRect())
            .filter(r => r.width < 44 || r.height < 44).length);
    assert.equal(small, 0, `${width}: buttons under 44 px`);
    // Turned to landscape, "Play again" is still on screen.
    await page.setViewportSize({width: height, height: width});
    const again = await page.evaluate(
        () => document.getElementById('again').getBoundingClientRect().toJSON());
    assert.ok(again.top >= 0 && again.bottom <= width && again.left >= 0 &&
              again.right <= height, `${width} turned: Play again at ${JSON.stringify(again)}`);
    await page.close();
  }
});

test('the text screen and the letter are sharp at 1280x800', kTimeout, async () => {
  const page = await browser.newPage({viewport: {width: 1280, height: 800}});
  await page.goto(`${server.origin}/?test`);
  await waitForState(page, 'ready');
  await page.click('#screen');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  const frame = await expectSharp(page, 'frame');
  await page.keyboard.press('Escape');
  const done = await stepTo(page, letter + 70 * kSecond);
  assert.equal(done.state, 'text');
  const text = await expectSharp(page, 'text-frame');
  // The blend at block edges is a small share of the screen.
  for (const [what, sharp] of [['letter', frame], ['text screen', text]]) {
    assert.ok(sharp.offPalette <= 0.06,
              `${what}: ${sharp.colours} colours from ${sharp.palette}, ` +
              `${(100 * sharp.offPalette).toFixed(1)} % off them`);
  }
  await page.close();
});

test('fullscreen is the picture alone once the viewer leaves it be', kTimeout, async () => {
  const {page} = await openPage();
  await waitForState(page, 'ready');
  await page.click('#screen');
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.waitForFunction(
      () => getComputedStyle(document.getElementById('controls')).opacity === '0',
      null, {timeout: 30000});
  await page.mouse.move(10, 10);
  await page.waitForFunction(
      () => getComputedStyle(document.getElementById('controls')).opacity === '1',
      null, {timeout: 30000});
  await page.close();
});

test('a screen reader reads the letter page by page', kTimeout, async () => {
  const {page} = await openPage('?test');
  await waitForState(page, 'ready');
  assert.equal(await page.getAttribute('#letter-text', 'aria-live'), 'polite');
  await page.click('#screen');
  // The shipped letter's lines, ASCII where these pages are.
  const lines = readFileSync(join(dataDir, 'LETTER.TXT'), 'latin1')
                    .split('\x1a')[0].split('\r\n');
  const spoken = () => page.textContent('#letter-text');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  assert.equal(await spoken(), lines.slice(0, 15).map(l => l + '\n').join(''));
  await stepTo(page, letter + 1 * kSecond);
  await page.keyboard.press('PageDown');
  await stepTo(page, letter + 1.5 * kSecond);
  assert.equal(await spoken(), lines.slice(14, 29).map(l => l + '\n').join(''));
  // A move by one line reads only the line that came in.
  await page.keyboard.press('ArrowDown');
  await stepTo(page, letter + 2 * kSecond);
  assert.equal(await spoken(), lines[29] + '\n');
  await page.keyboard.press('ArrowUp');
  await stepTo(page, letter + 2.5 * kSecond);
  assert.equal(await spoken(), lines[14] + '\n');
  await page.keyboard.press('Escape');
  await stepUntilScene(page, 'box');
  assert.equal(await spoken(), '');
  await page.close();
});

// A German greeting: its titles, its letter in code page 437.
function germanGreeting() {
  const folder = join(work, 'gruss');
  mkdirSync(folder, {recursive: true});
  for (const name of kDataFiles) copyFileSync(join(dataDir, name), join(folder, name));
  writeFileSync(join(folder, 'TITLES.TXT'), 'Frohe Festtage!\r\nFrohe Weihnachten!\r\n');
  writeFileSync(join(folder, 'LETTER.TXT'), Buffer.from(
      'Liebe Freunde,\r\n\r\nwir w\x81nschen euch frohe\r\nWeihnachten und ein gutes\r\n' +
      'neues Jahr.\r\n\x1a', 'latin1'));
  return folder;
}

test('a German greeting\'s page opens on its titles and its still, in German', kTimeout, async () => {
  const folder = germanGreeting();
  const {page, errors} = await openPageFile(folder, 'gruss.html');
  const bytes = readFileSync(join(work, 'gruss.html'));
  execFileSync(renderProgram, ['--quiet', '--data', folder, join(work, 'gruss2.html')]);
  assert.ok(bytes.equals(readFileSync(join(work, 'gruss2.html'))), 'the same bytes');
  await waitForState(page, 'ready');
  assert.equal(await page.title(), 'Frohe Festtage!');
  assert.equal(await page.getAttribute('html', 'lang'), 'de');
  assert.equal(await page.textContent('#card h1'), 'Frohe Festtage!');
  assert.equal(await page.textContent('#card-greeting'), 'Frohe Weihnachten!');
  assert.equal(await page.getAttribute('meta[property="og:title"]', 'content'),
               'Frohe Festtage!');
  assert.equal(await page.getAttribute('meta[property="og:description"]', 'content'),
               'Frohe Weihnachten!');
  assert.equal(await page.$('meta[property="og:image"]'), null);
  assert.equal(await page.textContent('#prompt'),
               'Klicken, tippen oder eine Taste drücken zum Start.');
  // The still: the opening picture and the banner side by side, 320x240
  // each with 8 black columns between, under the title.
  const still = await page.$eval('#still', image => {
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const gap = context.getImageData(320, 0, 8, canvas.height).data;
    const colours = new Set();
    const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
    for (let i = 0; i < rgba.length; i += 4) {
      colours.add((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
    }
    const box = image.getBoundingClientRect();
    const title = document.getElementById('card-title').getBoundingClientRect();
    return {width: canvas.width, height: canvas.height,
            gapLit: gap.some((value, i) => i % 4 !== 3 && value !== 0),
            colours: colours.size, below: box.top >= title.bottom,
            shown: box.width > 0};
  });
  assert.deepEqual(still, {width: 648, height: 240, gapLit: false,
                           colours: still.colours, below: true, shown: true});
  assert.ok(still.colours > 16, `${still.colours} colours`);
  const visibleButtons = () => page.$$eval('#controls button',
      buttons => buttons.filter(b => b.offsetParent !== null).map(b => b.textContent));
  await page.click('#screen');
  await stepTo(page, 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(), ['Ende', 'Pause', 'Vollbild']);
  await page.click('#pause');
  // Pause keeps its word and says its state as pressed.
  assert.equal(await page.textContent('#pause'), 'Pause');
  assert.equal(await page.getAttribute('#pause', 'aria-pressed'), 'true');
  await page.click('#pause');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(),
                   ['Seite zurück', 'Seite vor', 'Weiter', 'Pause', 'Vollbild']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('without JavaScript a page is its card: titles, still, letter, closing text', kTimeout, async () => {
  const folder = germanGreeting();
  const file = join(work, 'ohne.html');
  execFileSync(renderProgram, ['--quiet', '--data', folder, file]);
  const context = await browser.newContext({javaScriptEnabled: false});
  const page = await context.newPage();
  await page.goto(pathToFileURL(file).href);
  assert.ok(!(await page.isVisible('#app')));
  assert.equal(await page.textContent('noscript h1'), 'Frohe Festtage!');
  assert.equal(await page.textContent('noscript p'), 'Frohe Weihnachten!');
  assert.ok(await page.$eval('#still-card', image => image.complete &&
                                                     image.naturalWidth === 648));
  const texts = await page.$$eval('noscript pre', pres => pres.map(p => p.textContent));
  assert.equal(texts[0], 'Liebe Freunde,\n\nwir wünschen euch frohe\nWeihnachten und ein gutes\nneues Jahr.');
  const finale = readFileSync(join(dataDir, 'FINALE.TXT'));
  assert.ok(texts[1].length > 0 && finale.length > 0);
  assert.equal(texts[1].split('\n').length,
               finale.toString('latin1').replace(/(\r\n)+$/, '').split('\r\n').length);
  await context.close();
});

test('every page carries the licences of its fonts', kTimeout, async () => {
  const page = readFileSync(join(work, 'gruss.html'), 'utf8');
  const comment = page.slice(page.indexOf('<!--') + 4, page.indexOf('-->'));
  for (const licence of ['OFL-blankenburg.txt', 'OFL-unifont.txt']) {
    const text = readFileSync(join(dataDir, licence), 'utf8');
    assert.ok(comment.includes(text), licence);
  }
  assert.ok(page.indexOf('<!--') < page.indexOf('<html'));
});

test('a screen reader hears the titles as they appear, a greeting\'s own', kTimeout, async () => {
  const heard = async titles => {
    const {page} = await openPage('?test');
    await waitForState(page, 'ready');
    if (titles) {
      await page.evaluate(bytes => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], 'TITLES.TXT'));
        document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer,
                                                      bubbles: true, cancelable: true}));
      }, Array.from(titles));
      await page.waitForFunction(() => document.getElementById('notes').textContent !== '');
    }
    await page.click('#screen');
    const said = [];
    for (const scene of ['banner', 'letter', 'greeting']) {
      await stepTo(page, (await stepUntilScene(page, scene)) + 0.1 * kSecond);
      said.push(await page.textContent('#title-text'));
      if (scene === 'letter') await page.keyboard.press('Escape');
    }
    await page.close();
    return said;
  };
  assert.deepEqual(await heard(null), ['Christmas Greetz!', '', 'Merry Christmas!']);
  // Code page 437: "Frohe Fé", a line of spaces (the show's own), then end.
  const own = Buffer.from([0x46, 0x72, 0x6F, 0x68, 0x65, 0x20, 0x46, 0x82, 0x20,
                           0x0D, 0x0A, 0x20, 0x20, 0x0D, 0x0A]);
  assert.deepEqual(await heard(own), ['Frohe Fé', '', 'Merry Christmas!']);
});

// The focused element: a button's text, or its tag.
const focused = page => page.evaluate(
    () => document.activeElement.textContent || document.activeElement.tagName);

test('Tab moves between the buttons, never to the show; P pauses', kTimeout, async () => {
  const {page} = await openPage('?test');
  await waitForState(page, 'ready');
  // Before the start only Fullscreen can act; Enter on it is its own press.
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'Fullscreen');
  const fullscreen = shown => page.waitForFunction(
      on => (document.fullscreenElement !== null) === on &&
          document.getElementById('fullscreen').getAttribute('aria-pressed') === String(on),
      shown);
  await page.keyboard.press('Enter');
  await fullscreen(true);
  assert.equal((await status(page)).state, 'ready');
  await page.keyboard.press(' ');
  await fullscreen(false);
  assert.equal((await status(page)).state, 'ready');
  await page.click('#screen');
  await stepTo(page, 0.5 * kSecond);
  const order = [];
  for (const key of ['Tab', 'Tab', 'Tab', 'Shift+Tab', 'Shift+Tab']) {
    await page.keyboard.press(key);
    order.push(await focused(page));
  }
  assert.deepEqual(order, ['End', 'Pause', 'Fullscreen', 'Pause', 'End']);
  await page.keyboard.press('Tab');
  const pressed = () => page.getAttribute('#pause', 'aria-pressed');
  await page.keyboard.press('Enter');
  assert.equal(await pressed(), 'true');
  await page.keyboard.press(' ');
  assert.equal(await pressed(), 'false');
  for (const [key, now] of [['p', 'true'], ['P', 'false'], ['Pause', 'true'], ['Pause', 'false']]) {
    await page.keyboard.press(key);
    assert.equal(await pressed(), now, key);
  }
  // None of these keys reached the show: the tree is still up.
  const outline = reference.frames.find(f => f.scene === 'outline').refresh;
  const s = await stepTo(page, refreshInstant(outline) - 0.5 * kSecond);
  assert.deepEqual(s.scenes.map(scene => scene.name), ['tree']);
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(page), 'End');
  await page.keyboard.press('Enter');
  const ended = await stepTo(page, 30 * kSecond);
  assert.equal(ended.state, 'text');
  assert.deepEqual(ended.scenes.map(scene => scene.name), ['tree']);
  await page.close();
});

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'),
                               'utf8');

// axe-core's violations on the page as it is, one line each.
async function accessibilityViolations(page) {
  await page.addScriptTag({content: axeSource});
  const violations = await page.evaluate(async () => (await window.axe.run()).violations);
  return violations.map(v => `${v.id}: ${v.nodes.map(n => n.target.join(' ')).join(', ')}`);
}

test('axe-core finds nothing on the card, in play, in the letter and at the end', kTimeout, async () => {
  const page = await browser.newPage({viewport: {width: 800, height: 700}, bypassCSP: true});
  await page.goto(`${server.origin}/?test`);
  await waitForState(page, 'ready');
  assert.deepEqual(await accessibilityViolations(page), [], 'the card');
  await page.click('#screen');
  await stepTo(page, 1 * kSecond);
  assert.deepEqual(await accessibilityViolations(page), [], 'in play');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  assert.deepEqual(await accessibilityViolations(page), [], 'the letter');
  await page.keyboard.press('Escape');
  await stepTo(page, letter + 70 * kSecond);
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  assert.deepEqual(await accessibilityViolations(page), [], 'the closing screen');
  await page.close();
});
