// The page interface every engine's driver offers, in the shape of the part
// of Playwright's API that the cross-engine checks use, so that a check is
// written once: Chromium's driver hands out Playwright's own objects, and the
// other engines' drivers build this class on a handful of primitives.
//
//   check --> page.goto / waitForSelector / locator(css).click|press|...
//             / keyboard.press / evaluate / waitForFunction / reload / url
//             / pageErrors
//         --> ScriptedPage (locators, fill, selectOption, check, polling)
//         --> primitives of one engine (puppeteer over WebDriver BiDi, or
//             W3C WebDriver over HTTP):
//               _goto(url) _reload() _evaluate(source, arg)
//               _click(css) _keys([{ key } | { text }]) _close()
//
// _evaluate calls the function whose source it is given with one JSON
// argument in the page, waits for its promise and gives back its JSON value;
// the source is compiled by the protocol, never by the page (whose policy
// forbids eval). Key names are Playwright's ('Enter', 'Control+A',
// 'ArrowUp'); a text is typed as key presses into the focused element.
// url() is the page's address as of the last call into it (every
// evaluate brings it back), as the protocols ask for it asynchronously.
//
// What a page can not say by itself through these protocols (its uncaught
// errors) is gathered by a listener put into each document after it loads;
// an error thrown before that listener exists is not seen here, but such an
// error keeps the page from reaching data-ready, which every check waits for.

const ERROR_HOOK = `() => {
    if (window.__brickcalcErrors) { return; }
    window.__brickcalcErrors = [];
    window.addEventListener('error', (e) => window.__brickcalcErrors.push(String(e.message)));
    window.addEventListener('unhandledrejection', (e) => window.__brickcalcErrors.push(String(e.reason?.message ?? e.reason)));
}`;

export const WAIT_MS = 30000;

function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

class Locator {
    constructor(page, selector) {
        this.page = page;
        this.selector = selector;
    }

    // The function is sent as source (never compiled in the page, whose
    // policy forbids that), with the element found by the selector.
    async #element(fn, arg) {
        return this.page._call(`([selector, value]) => {
            const element = document.querySelector(selector);
            if (!element) {
                throw new Error('no element ' + selector);
            }
            return (${fn.toString()})(element, value);
        }`, [this.selector, arg ?? null]);
    }

    async click() {
        await this.page.waitForSelector(this.selector);
        await this.page._click(this.selector);
    }

    async focus() {
        await this.#element((element) => element.focus());
    }

    async press(key) {
        await this.focus();
        await this.page.keyboard.press(key);
    }

    async pressSequentially(text) {
        await this.focus();
        await this.page._keys([{ text }]);
    }

    // As Playwright's fill: the whole text replaced at once, as a paste does,
    // through the editing pipeline so that the page sees its input events
    // (and may rewrite the text, as a count field does).
    async fill(text) {
        await this.#element((element, value) => {
            element.focus();
            element.select();
            if (value === '') {
                document.execCommand('delete');
            } else {
                document.execCommand('insertText', false, value);
            }
        }, text);
    }

    // As Playwright's selectOption: by value or by label, with the events a
    // user's choice fires.
    async selectOption(choice) {
        await this.#element((element, value) => {
            const option = [...element.options].find((o) => o.value === value)
                ?? [...element.options].find((o) => o.label === value);
            if (!option) {
                throw new Error(`no option ${value}`);
            }
            element.focus();
            option.selected = true;
            element.dispatchEvent(new Event('input', { bubbles: true }));
            element.dispatchEvent(new Event('change', { bubbles: true }));
        }, choice);
    }

    async #tickTo(wanted) {
        if (await this.#element((element) => element.checked) !== wanted) {
            await this.click();
        }
        if (await this.#element((element) => element.checked) !== wanted) {
            throw new Error(`${this.selector} did not become ${wanted ? 'ticked' : 'unticked'}`);
        }
    }

    check() {
        return this.#tickTo(true);
    }

    uncheck() {
        return this.#tickTo(false);
    }

    inputValue() {
        return this.#element((element) => element.value);
    }

    textContent() {
        return this.#element((element) => element.textContent);
    }

    getAttribute(name) {
        return this.#element((element, value) => element.getAttribute(value), name);
    }
}

export class ScriptedPage {
    constructor() {
        this.pageErrors = [];
        this.initScripts = [];
        this.errorListeners = [];
        this.keyboard = { press: (key) => this._keys([{ key }]) };
    }

    on(event, listener) {
        if (event !== 'pageerror') {
            throw new Error(`the ${event} event is Chromium's only`);
        }
        this.errorListeners.push(listener);
    }

    // Run once each document has loaded (see above for what that misses).
    async addInitScript(fn) {
        this.initScripts.push(fn.toString());
    }

    async #prepare() {
        await this._evaluate(ERROR_HOOK, null);
        this.href = await this._evaluate('() => location.href', null);
        for (const source of this.initScripts) {
            await this._evaluate(source, null);
        }
    }

    async goto(url) {
        await this._goto(url);
        await this.#prepare();
    }

    async reload() {
        await this._reload();
        await this.#prepare();
    }

    url() {
        return this.href;
    }

    locator(selector) {
        return new Locator(this, selector);
    }

    // The function's source and its one argument (JSON) are sent to the page;
    // the errors the page has gathered since come back with the answer.
    evaluate(fn, arg) {
        if (typeof fn !== 'function') {
            throw new Error('a script given as text is evaluated in Chromium only');
        }
        return this._call(fn.toString(), arg);
    }

    async _call(source, arg) {
        const wrapped = `async (arg) => {
            const value = await (${source})(arg);
            const errors = window.__brickcalcErrors ? window.__brickcalcErrors.splice(0) : [];
            return { value: value === undefined ? null : value, errors, href: location.href };
        }`;
        const answer = await this._evaluate(wrapped, arg === undefined ? null : arg);
        this.href = answer.href;
        for (const message of answer.errors) {
            this.pageErrors.push(message);
            for (const listener of this.errorListeners) {
                listener(new Error(message));
            }
        }
        return answer.value;
    }

    async waitForSelector(selector, { timeout = WAIT_MS } = {}) {
        const end = Date.now() + timeout;
        for (;;) {
            if (await this.evaluate((css) => document.querySelector(css) !== null, selector)) {
                return;
            }
            if (Date.now() > end) {
                throw new Error(`waiting for ${selector}: not there after ${timeout} ms`);
            }
            await sleep(50);
        }
    }

    // Waits until `predicate(arg)`, run in the page, is truthy; its value.
    async waitForFunction(predicate, arg, { timeout = WAIT_MS } = {}) {
        const end = Date.now() + timeout;
        for (;;) {
            const value = await this.evaluate(predicate, arg);
            if (value) {
                return value;
            }
            if (Date.now() > end) {
                throw new Error(`waiting for ${predicate}: not true after ${timeout} ms`);
            }
            await sleep(50);
        }
    }

    async waitForTimeout(ms) {
        await sleep(ms);
    }

    close() {
        return this._close();
    }
}
