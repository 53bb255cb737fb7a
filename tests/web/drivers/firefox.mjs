// Firefox ESR (Debian's firefox-esr), headless, driven by npm's
// puppeteer-core over WebDriver BiDi.
//
//   find() -> { executablePath } | { skip: reason }
//   start(found, { require }) -> { context: { newPage() }, close() }
//   each page: ScriptedPage over one puppeteer page
//
// Puppeteer's own page is not handed to the checks: its API differs from
// Playwright's in the very calls they make (key names, select, fill), so it
// is reduced to the primitives ScriptedPage builds the common interface on.

import fs from 'node:fs';
import path from 'node:path';

import { ScriptedPage, WAIT_MS } from './scripted_page.mjs';

export const name = 'firefox';

export function find() {
    const candidates = process.env.BRICKCALC_FIREFOX ? [process.env.BRICKCALC_FIREFOX]
        : (process.env.PATH ?? '').split(path.delimiter).filter(Boolean)
            .flatMap((dir) => ['firefox-esr', 'firefox'].map((program) => path.join(dir, program)));
    for (const candidate of candidates) {
        try {
            fs.accessSync(candidate, fs.constants.X_OK);
            return { executablePath: candidate };
        } catch {
            // not here
        }
    }
    return { skip: 'firefox-esr not found on PATH' };
}

class FirefoxPage extends ScriptedPage {
    constructor(page) {
        super();
        this.page = page;
    }

    async _goto(url) {
        await this.page.goto(url, { waitUntil: 'load', timeout: WAIT_MS * 2 });
    }

    async _reload() {
        await this.page.reload({ waitUntil: 'load', timeout: WAIT_MS * 2 });
    }

    // A text is evaluated as an expression: the function called with its
    // argument written out as JSON.
    _evaluate(source, arg) {
        return this.page.evaluate(`(${source})(${JSON.stringify(arg)})`);
    }

    _click(selector) {
        return this.page.click(selector);
    }

    async _keys(steps) {
        const keyboard = this.page.keyboard;
        for (const step of steps) {
            if (step.text !== undefined) {
                await keyboard.type(step.text);
                continue;
            }
            const parts = step.key.length > 1 ? step.key.split('+') : [step.key];
            // Puppeteer names a letter key by its character.
            const keys = parts.map((k) => (/^[A-Z]$/.test(k) ? k.toLowerCase() : k));
            const last = keys.pop();
            for (const held of keys) {
                await keyboard.down(held);
            }
            await keyboard.press(last);
            for (const held of keys.reverse()) {
                await keyboard.up(held);
            }
        }
    }

    _close() {
        return this.page.close();
    }
}

export async function start(found, { require }) {
    const puppeteer = require('puppeteer-core');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: found.executablePath,
        headless: true,
        timeout: WAIT_MS * 2,
        protocolTimeout: WAIT_MS * 4,
        // This machine's closed network: nothing fetched behind the page's back.
        extraPrefsFirefox: {
            'app.update.enabled': false,
            'browser.safebrowsing.malware.enabled': false,
            'browser.safebrowsing.phishing.enabled': false,
            'network.captive-portal-service.enabled': false,
            'network.connectivity-service.enabled': false,
        },
    });
    const context = {
        async newPage() {
            const page = await browser.newPage();
            await page.setViewport({ width: 1280, height: 800 });
            return new FirefoxPage(page);
        },
    };
    return {
        context,
        close: () => browser.close(),
    };
}
