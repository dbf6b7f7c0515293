// Headless Chromium for the tests: Debian's own, loopback only, a fresh
// profile each time.
import {chromium} from 'playwright-core';

const kArgs = [
  // Only loopback is reached: no proxy answers, no name resolves.
  '--proxy-server=127.0.0.1:9',
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export async function launch() {
  const args = [...kArgs];
  // Chromium refuses its sandbox to root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({
    executablePath: process.env.YULE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
}
