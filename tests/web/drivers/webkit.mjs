// WebKitGTK, the engine of every iPhone browser: Debian's WebKitWebDriver
// (webkit2gtk-driver) starts the MiniBrowser of libwebkit2gtk-4.1-0 with
// --automation on an X server of its own (Xvfb), and is spoken to over W3C
// WebDriver in plain HTTP from node.
//
//   find() -> { driver, minibrowser } | { skip: reason }
//   start(found) -> { context: { newPage() }, close() }
//   each page: ScriptedPage over the WebDriver session, one window each
//
// WebDriver has one current window per session, so each page switches to
// its own before it speaks. WebDriver can not take the network away:
// offline is checked by stopping the server.

import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';

import { freePort } from '../browser_support.mjs';
import { ScriptedPage, WAIT_MS } from './scripted_page.mjs';

export const name = 'webkit';

function executable(file) {
    try {
        fs.accessSync(file, fs.constants.X_OK);
        return true;
    } catch {
        return false;
    }
}

function onPath(program) {
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        if (dir && executable(path.join(dir, program))) {
            return path.join(dir, program);
        }
    }
    return null;
}

function findMiniBrowser() {
    if (process.env.BRICKCALC_MINIBROWSER) {
        return process.env.BRICKCALC_MINIBROWSER;
    }
    try {
        const files = execFileSync('dpkg', ['-L', 'libwebkit2gtk-4.1-0'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
        return files.split('\n').find((f) => f.endsWith('/MiniBrowser') && executable(f)) ?? null;
    } catch {
        return null;
    }
}

export function find() {
    const named = process.env.BRICKCALC_WEBKITWEBDRIVER;
    const driver = named ? (executable(named) ? named : null) : onPath('WebKitWebDriver');
    if (!driver) {
        return { skip: 'WebKitWebDriver (webkit2gtk-driver) not found on PATH' };
    }
    const minibrowser = findMiniBrowser();
    if (!minibrowser) {
        return { skip: 'the MiniBrowser of libwebkit2gtk-4.1-0 not found' };
    }
    if (!onPath('Xvfb')) {
        return { skip: 'Xvfb not found on PATH' };
    }
    return { driver, minibrowser };
}

// Xvfb picks a free display itself and writes its number to the pipe.
async function startXvfb() {
    const child = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    for await (const chunk of child.stdio[3]) {
        text += chunk;
        if (text.includes('\n')) {
            break;
        }
    }
    const display = text.trim();
    if (!/^\d+$/.test(display)) {
        child.kill();
        throw new Error('Xvfb gave no display');
    }
    return { child, display: `:${display}` };
}

async function stop(child) {
    if (child && child.exitCode === null && child.signalCode === null) {
        child.kill();
        await once(child, 'exit');
    }
}

const KEYS = {
    Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017',
    ArrowUp: '\uE013', ArrowDown: '\uE015', ArrowLeft: '\uE012', ArrowRight: '\uE014',
    Home: '\uE011', End: '\uE010', Control: '\uE009', Shift: '\uE008', Alt: '\uE00A',
};

function keyValue(name) {
    if (KEYS[name]) {
        return KEYS[name];
    }
    if ([...name].length === 1) {
        return name.length === 1 && /[A-Z]/.test(name) ? name.toLowerCase() : name;
    }
    throw new Error(`no WebDriver key for ${name}`);
}

// One press, held keys first: 'Control+A' -> Control down, a, Control up.
function keyActions(step) {
    if (step.text !== undefined) {
        return [...step.text].flatMap((c) => [{ type: 'keyDown', value: c }, { type: 'keyUp', value: c }]);
    }
    const parts = step.key.length > 1 ? step.key.split('+') : [step.key];
    const values = parts.map(keyValue);
    return [...values.map((value) => ({ type: 'keyDown', value })),
        ...values.reverse().map((value) => ({ type: 'keyUp', value }))];
}

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

class Session {
    constructor(base) {
        this.base = base;
        this.id = null;
        this.current = null;
    }

    async send(method, route, body) {
        const url = this.id ? `${this.base}/session/${this.id}${route}` : `${this.base}${route}`;
        const response = await fetch(url, {
            method,
            headers: { 'content-type': 'application/json; charset=utf-8' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const answer = await response.json();
        if (!response.ok || answer.value?.error) {
            throw new Error(`WebDriver ${method} ${route}: ${answer.value?.error} ${answer.value?.message}`);
        }
        return answer.value;
    }
}

class WebKitPage extends ScriptedPage {
    constructor(session, handle) {
        super();
        this.session = session;
        this.handle = handle;
    }

    async #send(method, route, body) {
        if (this.session.current !== this.handle) {
            await this.session.send('POST', '/window', { handle: this.handle });
            this.session.current = this.handle;
        }
        return this.session.send(method, route, body);
    }

    _goto(url) {
        return this.#send('POST', '/url', { url });
    }

    _reload() {
        return this.#send('POST', '/refresh', {});
    }

    async _evaluate(source, arg) {
        const answer = await this.#send('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve().then(() => (${source})(arguments[0])).then(
                    (value) => done({ value: value === undefined ? null : value }),
                    (e) => done({ error: String((e && e.stack) || e) }));`,
            args: [arg],
        });
        if (answer.error !== undefined) {
            throw new Error(`in the page: ${answer.error}`);
        }
        return answer.value;
    }

    async _click(selector) {
        const found = await this.#send('POST', '/element', { using: 'css selector', value: selector });
        // WebDriver scrolls an element only until its bottom edge is in view,
        // which on a narrow window puts it under the page's command bar that
        // stays at the foot of the screen; a user looks at what they press,
        // so it is brought to the middle first.
        await this.#send('POST', '/execute/sync', {
            script: 'arguments[0].scrollIntoView({ block: "center", inline: "nearest" });',
            args: [found],
        });
        await this.#send('POST', `/element/${found[ELEMENT]}/click`, {});
    }

    async _keys(steps) {
        const actions = steps.flatMap(keyActions);
        await this.#send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
        await this.#send('DELETE', '/actions');
    }

    async _close() {
        await this.#send('DELETE', '/window');
        this.session.current = null;
    }
}

export async function start(found) {
    const xvfb = await startXvfb();
    const port = await freePort();
    const env = { ...process.env, DISPLAY: xvfb.display };
    // Without a GPU the DMA-BUF renderer has nothing to share buffers with.
    env.WEBKIT_DISABLE_DMABUF_RENDERER = '1';
    if (process.getuid?.() === 0) {
        // bubblewrap's sandbox does not start for root (as Chromium's does not).
        env.WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS = '1';
    }
    const driver = spawn(found.driver, [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: 'ignore' });
    const session = new Session(`http://127.0.0.1:${port}`);
    try {
        for (let i = 0; ; i += 1) {
            try {
                const status = await session.send('GET', '/status');
                if (status.ready) {
                    break;
                }
            } catch (failure) {
                if (i > 200) {
                    throw failure;
                }
            }
            await new Promise((resolve) => setTimeout(resolve, 50));
        }
        const created = await session.send('POST', '/session', {
            capabilities: {
                alwaysMatch: {
                    pageLoadStrategy: 'normal',
                    'webkitgtk:browserOptions': { binary: found.minibrowser, args: ['--automation'] },
                },
            },
        });
        session.id = created.sessionId;
        await session.send('POST', '/timeouts', { script: WAIT_MS * 2, pageLoad: WAIT_MS * 2, implicit: 0 });
        session.current = await session.send('GET', '/window');
        await session.send('POST', '/window/rect', { width: 1280, height: 800 });
    } catch (failure) {
        await stop(driver);
        await stop(xvfb.child);
        throw failure;
    }
    let first = session.current;
    const pages = [];
    const context = {
        async newPage() {
            let handle = first;
            first = null;
            if (!handle) {
                // A new window is opened from the current one; when a page
                // has closed that, another open one stands in.
                if (session.current === null) {
                    const [open] = await session.send('GET', '/window/handles');
                    await session.send('POST', '/window', { handle: open });
                    session.current = open;
                }
                handle = (await session.send('POST', '/window/new', { type: 'tab' })).handle;
            }
            const page = new WebKitPage(session, handle);
            pages.push(page);
            return page;
        },
    };
    return {
        context,
        async close() {
            try {
                await session.send('DELETE', '');
            } catch {
                // the browser has gone already
            }
            await stop(driver);
            await stop(xvfb.child);
        },
    };
}
