// Browser tests of the page: headless Chromium on a loopback server of the
// test's own, against the headless render of the same show.
//
// Environment: YULE_SITE (the built site folder), YULE_RENDER (yule-render),
// YULE_DATA (the data folder).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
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
  page.on('request', request => requests.push(request.url()));
  page.on('pageerror', error => errors.push(error.message));
  await page.goto(`${server.origin}/${query}`);
  return {page, requests, errors};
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

// The screen canvas: its size, and how many of its blocks (each frame pixel
// enlarged by whole factors) differ from the frame at their centres.
function screenAgainstFrame(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('screen');
    const frame = document.getElementById('frame').getContext('2d')
                      .getImageData(0, 0, 320, 200).data;
    const shown = screen.getContext('2d')
                      .getImageData(0, 0, screen.width, screen.height).data;
    const across = screen.width / 320;
    const down = screen.height / 200;
    let differing = 0;
    for (let y = 0; y < 200; ++y) {
      for (let x = 0; x < 320; ++x) {
        const sx = Math.floor((x + 0.5) * across);
        const sy = Math.floor((y + 0.5) * down);
        const a = 4 * (y * 320 + x);
        const b = 4 * (sy * screen.width + sx);
        if (frame[a] !== shown[b] || frame[a + 1] !== shown[b + 1] ||
            frame[a + 2] !== shown[b + 2]) {
          ++differing;
        }
      }
    }
    return {width: screen.width, height: screen.height, differing};
  });
}

// The text screen on the page against the render's finale.png: the 720x400
// picture pixel for pixel, and the screen canvas, enlarged by whole factors,
// at the centre of each of its blocks.
async function expectTextScreen(page, finalePng) {
  const expected = decodeIndexedPng(readFileSync(finalePng)).rgba;
  const shown = await page.evaluate(() => {
    const text = document.getElementById('text-frame').getContext('2d')
                     .getImageData(0, 0, 720, 400).data;
    const screen = document.getElementById('screen');
    const enlarged = screen.getContext('2d')
                         .getImageData(0, 0, screen.width, screen.height).data;
    const across = screen.width / 720;
    const down = screen.height / 400;
    let blocks = 0;
    for (let y = 0; y < 400; ++y) {
      for (let x = 0; x < 720; ++x) {
        const a = 4 * (y * 720 + x);
        const b = 4 * (Math.floor((y + 0.5) * down) * screen.width +
                       Math.floor((x + 0.5) * across));
        if (text[a] !== enlarged[b] || text[a + 1] !== enlarged[b + 1] ||
            text[a + 2] !== enlarged[b + 2]) {
          ++blocks;
        }
      }
    }
    let bytes = '';
    for (let i = 0; i < text.length; i += 0x8000) {
      bytes += String.fromCharCode(...text.subarray(i, i + 0x8000));
    }
    return {rgba: btoa(bytes), blocks, whole: Number.isInteger(across) &&
                                                Number.isInteger(down)};
  });
  const rgba = new Uint8Array(Buffer.from(shown.rgba, 'base64'));
  assert.equal(differingPixels(rgba, expected), 0, 'the text screen');
  assert.equal(shown.blocks, 0, 'the screen canvas shows the text screen');
  assert.ok(shown.whole);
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
  // An 800x600 box shows the frame enlarged 3 across and 3 down, the whole
  // factors that cover it, sharp: the browser only shrinks that.
  assert.deepEqual(await screenAgainstFrame(page),
                   {width: 960, height: 600, differing: 0});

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

test('a data folder without EARTH3.IMG takes it from the site and says so', kTimeout, async () => {
  const {page, requests} = await openPage('?test&data=greeting/');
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
  await page.click('#screen');
  assert.ok(!(await page.isVisible('#card')));
  await stepTo(page, 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(), ['End', 'Pause', 'Fullscreen']);
  // End is a quit key: the show ends after the tree, through its closing text.
  await page.click('#end');
  const ended = await stepTo(page, 30 * kSecond);
  assert.equal(ended.state, 'text');
  assert.deepEqual(ended.scenes.map(s => s.name), ['tree']);
  await page.keyboard.press('Enter');
  await waitForState(page, 'ended');
  await page.click('#again');
  const letter = await stepUntilScene(page, 'letter');
  await stepTo(page, letter + 0.5 * kSecond);
  assert.deepEqual(await visibleButtons(),
                   ['PgUp', 'PgDn', 'Go on', 'Pause', 'Fullscreen']);
  await page.close();
});

test('on a phone nothing is wider than the screen and the closing text fits', kTimeout, async () => {
  for (const [width, height] of [[320, 568], [390, 844]]) {
    const page = await browser.newPage({viewport: {width, height}});
    await page.goto(`${server.origin}/?test`);
    await waitForState(page, 'ready');
    const widest = () => page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(await widest() <= width, `${width}: ${await widest()} px at the start`);
    await page.click('#screen');
    await stepTo(page, 1 * kSecond);
    await page.keyboard.press('Alt+X');
    const done = await stepTo(page, 30 * kSecond);
    assert.equal(done.state, 'text');
    assert.ok(await widest() <= width, `${width}: ${await widest()} px on the text screen`);
    await page.keyboard.press('Enter');
    await waitForState(page, 'ended');
    assert.ok(await widest() <= width, `${width}: ${await widest()} px at the end`);
    const text = await page.evaluate(() => {
      const pre = document.getElementById('closing-text');
      const box = pre.getBoundingClientRect();
      return {top: box.top, wide: pre.scrollWidth, room: pre.clientWidth};
    });
    assert.ok(text.top >= 0 && text.top < height / 4, `${width}: first line at ${text.top}`);
    assert.ok(text.wide <= text.room, `${width}: ${text.wide} px in ${text.room}`);
    const small = await page.$$eval('#controls button', buttons =>
        buttons.filter(b => b.offsetParent !== null)
            .map(b => b.getBoundingClientRect())
            .filter(r => r.width < 44 || r.height < 44).length);
    assert.equal(small, 0, `${width}: buttons under 44 px`);
    await page.close();
  }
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
  await page.keyboard.press('Escape');
  await stepUntilScene(page, 'box');
  assert.equal(await spoken(), '');
  await page.close();
});
