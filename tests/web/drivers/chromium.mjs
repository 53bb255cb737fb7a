// Debian's chromium, headless, driven by npm's playwright-core: the checks
// get Playwright's own browser, context and pages, which the other engines'
// drivers imitate (scripted_page.mjs), plus what only Chromium has (several
// contexts with their own viewports, emulated media, PDF, CDP).
//
//   find() -> { executablePath } | { skip: reason }
//   start(found, { require }) -> { browser, context, close() }

import { findChromium, launch } from '../browser_support.mjs';

export const name = 'chromium';

export function find() {
    const executablePath = findChromium();
    return executablePath ? { executablePath } : { skip: 'chromium not found on PATH' };
}

export async function start(found, { require }) {
    const { chromium } = require('playwright-core');
    const browser = await launch(chromium, found.executablePath);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    return { browser, context, close: () => browser.close() };
}
