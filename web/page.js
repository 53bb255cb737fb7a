// The page: the window's form in the browser, drawn from the engine's form
// model (the WebAssembly module's state and events).
//
//   engine.js (describe, reset, apply, openLink, readCount)
//     describe() --buildForm (form.js)--> the controls, their captions and items
//     reset() --> the first display's state --draw--> the controls' values,
//       enabled boxes, folded groups, pictures, the pane
//     user events (a text, an item, a tick, a count's step or leaving,
//       "Расчитать" / Enter) --apply()--> the model's new state --draw-->
//       the controls, the pane, the error box; a calculation also writes the
//       URL fragment (a link for the same estimate)
//     URL fragment --openLink()--> the state the link's values make from the
//       first display, and notices of what it could not take --> one estimate
//
// The model decides every preset, folding, enabled box, picture, count and
// line; the page keeps only drawing, focus, hints, the arrows' timing and its
// own additions (the link, its notice, the announcement). Values from the
// fragment or typed by the user reach the document only as a field's value
// or an element's textContent.

import { buildForm } from './form.js';
import { FieldKit, drawLines } from './field_kit.js';
import { PrintSheet } from './print_sheet.js';
import { PAGE_TEXTS } from './page_texts.js';

// As the window's hint timing: shown after the pointer rests, gone later.
const HINT_SHOW_MS = 250;
const HINT_HIDE_MS = 5000;
// A held count arrow: the first extra step, then one every interval.
const STEP_DELAY_MS = 400;
const STEP_REPEAT_MS = 100;

const $ = (id) => document.getElementById(id);

// What web/assemble.py wrote into the page: its build, and the names the
// pictures the description names are served under (their content's hash in
// them).
const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.content ?? '';
const BUILD = meta('brickcalc-build');
const SERVED = (() => {
    try {
        return JSON.parse(meta('brickcalc-pictures'));
    } catch {
        return {};
    }
})();
const servedName = (file) => SERVED[file] ?? file;

class Page {
    constructor(engine, description) {
        this.engine = engine;
        this.description = description;
        const built = buildForm($('form'), description);
        this.controls = built.controls;
        this.groups = built.groups;
        this.pictures = built.pictures;
        this.lines = [];
        this.hintTimers = new Map();
        this.fillTexts();
        this.bind();
        this.kit = new FieldKit(this);
        this.sheet = new PrintSheet(this);
        this.draw(JSON.parse(engine.reset()));
    }

    // --- Texts that are not controls ---------------------------------------------

    fillTexts() {
        const d = this.description;
        document.title = d.caption;
        $('caption').textContent = d.caption;
        for (const button of d.buttons) {
            const node = $(button.key);
            if (node) {
                node.textContent = button.text;
            }
        }
        $('pane-title').textContent = d.pane.title;
        $('error-title').textContent = d.title;
        const site = $('site');
        site.textContent = d.site.text;
        site.href = d.site.address;
    }

    input(key) {
        return this.controls.get(key)?.input;
    }

    // --- The model -----------------------------------------------------------------

    // Hands one event to the model and draws the state it answers with.
    apply(event) {
        const state = JSON.parse(this.engine.apply(JSON.stringify(event)));
        if (state.event_error) {
            throw new Error(`brickcalc: ${state.event_error}`);
        }
        this.draw(state);
        return state;
    }

    // --- Drawing the state -----------------------------------------------------------

    draw(state) {
        this.state = state;
        for (const [key, { def, input, cells }] of this.controls) {
            const value = state.values[key];
            if (def.kind === 'list') {
                if (input.selectedIndex !== value) {
                    input.selectedIndex = value;
                }
            } else if (def.kind === 'tick') {
                if (input.checked !== value) {
                    input.checked = value;
                }
            } else if (input.value !== value) {
                // Only a text the model changed is written: the caret stays put.
                input.value = value;
            }
            if (def.kind === 'count') {
                const now = String(this.engine.readCount(value));
                if (input.getAttribute('aria-valuenow') !== now) {
                    input.setAttribute('aria-valuenow', now);
                }
            }
            // Only what changed is written: each write costs the browser a
            // new style for the form.
            const enabled = state.enabled[key];
            if (input.disabled === enabled) {
                input.disabled = !enabled;
            }
            for (const cell of cells) {
                cell.classList.toggle('disabled', !enabled);
            }
        }
        for (const group of this.openings()) {
            const folded = state.folded[group.def.key];
            group.fieldset.classList.toggle('folded', folded);
            for (const key of group.def.controls) {
                if (key !== group.def.opening.count) {
                    for (const cell of this.controls.get(key).cells) {
                        cell.classList.toggle('beyond', folded);
                    }
                }
            }
        }
        this.showPicture(this.pictures.brick, 'brick', state.pictures.brick);
        this.showPicture(this.pictures.wall, 'wall', state.pictures.wall);
        if (state.lines.length !== this.lines.length || state.lines.some((l, i) => l !== this.lines[i])) {
            this.showLines(state.lines);
        }
    }

    // The description gives each picture's name and artwork file by index.
    showPicture(img, kind, index) {
        const picture = this.description.pictures[kind].find((p) => p.index === index);
        img.hidden = !picture;
        if (picture) {
            const file = servedName(picture.file);
            if (img.getAttribute('src') !== file) {
                img.src = file;
            }
            // Two items may share a drawing but not a name.
            if (img.alt !== picture.name) {
                img.alt = picture.name;
            }
        } else if (img.hasAttribute('src')) {
            img.removeAttribute('src');
            img.alt = '';
        }
    }

    openings() {
        return [...this.groups.values()].filter((g) => g.def.opening);
    }

    // --- Count boxes: typing, arrows, leaving ------------------------------------

    step(key, by) {
        if (!this.input(key).disabled) {
            this.apply({ kind: 'step', key, by });
        }
    }

    bindSteps(key, cells) {
        for (const arrow of cells.flatMap((c) => [...c.querySelectorAll('.step')])) {
            const by = Number(arrow.dataset.step);
            let timer = 0;
            const stop = () => clearTimeout(timer);
            arrow.addEventListener('pointerdown', (event) => {
                event.preventDefault();
                // As a spin box's arrow, pressing it puts the keyboard into the box.
                const input = this.input(key);
                if (!input.disabled && document.activeElement !== input) {
                    input.focus();
                }
                const repeat = () => {
                    this.step(key, by);
                    timer = setTimeout(repeat, STEP_REPEAT_MS);
                };
                timer = setTimeout(repeat, STEP_DELAY_MS);
            });
            arrow.addEventListener('pointerup', () => {
                // The click's own step comes on release, as the window's arrows.
                if (timer) {
                    stop();
                }
                this.step(key, by);
            });
            arrow.addEventListener('pointerleave', stop);
            arrow.addEventListener('pointercancel', stop);
        }
    }

    // --- Hints ----------------------------------------------------------------

    hintOf(key) {
        return this.controls.get(key).cells.find((c) => c.classList.contains('hint'));
    }

    showHint(key, hideAfter) {
        const hint = this.hintOf(key);
        if (!hint) {
            return;
        }
        const { input } = this.controls.get(key);
        const anchor = input.closest('.tick') ?? input;
        const grid = hint.parentElement.getBoundingClientRect();
        const box = anchor.getBoundingClientRect();
        hint.style.top = `${box.bottom - grid.top + 4}px`;
        hint.style.left = `${Math.max(0, box.left - grid.left)}px`;
        hint.hidden = false;
        clearTimeout(this.hintTimers.get(key));
        if (hideAfter) {
            this.hintTimers.set(key, setTimeout(() => this.hideHint(key), hideAfter));
        }
    }

    hideHint(key) {
        clearTimeout(this.hintTimers.get(key));
        const hint = this.hintOf(key);
        if (hint) {
            hint.hidden = true;
        }
    }

    bindHint(key, input) {
        const target = input.closest('.tick') ?? input.closest('.spin') ?? input;
        let rest = 0;
        target.addEventListener('mouseenter', () => {
            rest = setTimeout(() => this.showHint(key, HINT_HIDE_MS), HINT_SHOW_MS);
        });
        target.addEventListener('mouseleave', () => {
            clearTimeout(rest);
            if (document.activeElement !== input) {
                this.hideHint(key);
            }
        });
        input.addEventListener('focus', () => this.showHint(key, 0));
        input.addEventListener('blur', () => this.hideHint(key));
    }

    // --- Events ---------------------------------------------------------------

    bind() {
        const form = $('form');
        for (const [key, { def, input, cells }] of this.controls) {
            if (def.kind === 'list') {
                input.addEventListener('change', () => this.apply({ kind: 'pick', key, item: input.selectedIndex }));
            } else if (def.kind === 'tick') {
                input.addEventListener('change', () => this.apply({ kind: 'tick', key, ticked: input.checked }));
            } else if (def.kind === 'edit') {
                input.addEventListener('input', () => this.apply({ kind: 'text', key, text: input.value }));
            } else if (def.kind === 'count') {
                input.addEventListener('input', () => this.apply({ kind: 'text', key, text: input.value }));
                // The error box taking the keyboard, or another window, is no
                // leaving: the box keeps its text, as the window's does.
                input.addEventListener('blur', () => {
                    if (!this.showingError && document.hasFocus()) {
                        this.apply({ kind: 'leave', key });
                    }
                });
                input.addEventListener('keydown', (event) => {
                    if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
                        event.preventDefault();
                        this.step(key, event.key === 'ArrowUp' ? 1 : -1);
                    }
                });
                this.bindSteps(key, cells);
            }
            if (def.kind === 'edit' || def.kind === 'count') {
                // Entering a field with the keyboard selects its whole text.
                input.addEventListener('keyup', (event) => {
                    if (event.key === 'Tab') {
                        input.select();
                    }
                });
            }
            this.bindHint(key, input);
        }
        // Enter in any field calculates; Escape puts a shown hint away.
        form.addEventListener('keydown', (event) => {
            if (event.key === 'Enter' && !event.isComposing) {
                event.preventDefault();
                this.calculate();
            } else if (event.key === 'Escape' && event.target.name) {
                this.hideHint(event.target.name);
            }
        });
        form.addEventListener('submit', (event) => {
            event.preventDefault();
            this.calculate();
        });
        $('print').addEventListener('click', () => window.print());
        $('error-box').addEventListener('close', () => {
            const back = this.focusBeforeError;
            this.focusBeforeError = null;
            if (back && back.isConnected) {
                back.focus();
            }
        });
        window.addEventListener('hashchange', () => this.openLink());
    }

    // --- Calculate ------------------------------------------------------------

    // What the fields hold, by key (the model's values, which every input
    // event keeps in step with them): what the long-text guard measures and
    // what the stale note compares with the report's.
    valuesByKey() {
        return { ...this.state.values };
    }

    calculate() {
        const values = this.valuesByKey();
        // Values longer than the report tool's batch line get the page's own
        // message, and the report on screen stays.
        const refused = this.kit.refuse(values);
        if (refused) {
            this.showError(refused);
            return null;
        }
        const state = this.apply({ kind: 'calculate' });
        // A calculation writes the pane anew, as the window's does, even
        // with the same lines.
        this.showLines(state.lines);
        // A failure before the pane was emptied (the perimeter itself) leaves
        // the previous report, which these inputs did not make.
        if (state.pane_cleared) {
            this.sheet.reportMade(this.lines, state.error);
            this.kit.reportMade(values);
        }
        this.writeLink(state);
        if (state.error !== null) {
            this.showError(state.error);
        } else {
            this.announce();
        }
        return state;
    }

    showLines(lines) {
        this.lines = lines;
        drawLines($('pane'), lines);
        if (!this.drawn) {
            // The frame that draws the first report, for the page's timing.
            this.drawn = true;
            requestAnimationFrame(() => performance.mark('brickcalc-first-report'));
        }
    }

    announce() {
        const region = $('announce');
        region.replaceChildren();
        for (const text of [this.description.pane.title, this.lines[0] ?? '']) {
            const part = document.createElement('span');
            part.textContent = text;
            region.append(part, ' ');
        }
    }

    showError(message) {
        const box = $('error-box');
        $('error-text').textContent = message;
        if (!box.open) {
            this.focusBeforeError = document.activeElement;
            this.showingError = true;
            try {
                box.showModal();
                $('error-ok').focus();
            } finally {
                this.showingError = false;
            }
        }
    }

    // --- A link for an estimate: the controls by key in the URL fragment ------------

    // Every control: a list by its item's text, a tick as 1 or 0.
    writeLink(state) {
        const params = new URLSearchParams();
        for (const [key, { def }] of this.controls) {
            const value = state.values[key];
            if (def.kind === 'list') {
                params.set(key, def.items.find((i) => i.index === value)?.text ?? String(value));
            } else if (def.kind === 'tick') {
                params.set(key, value ? '1' : '0');
            } else {
                params.set(key, value);
            }
        }
        history.replaceState(null, '', `#${params.toString()}`);
    }

    // What a link could not take, named above the form; hidden when it took
    // everything. The texts are the engine's.
    showNotices(notices) {
        let box = $('link-notice');
        if (!box) {
            if (notices.length === 0) {
                return;
            }
            box = document.createElement('div');
            box.id = 'link-notice';
            box.className = 'notice';
            box.setAttribute('role', 'alert');
            $('form').before(box);
        }
        box.replaceChildren(...notices.map((text) => {
            const line = document.createElement('p');
            line.textContent = text;
            return line;
        }));
        box.hidden = notices.length === 0;
    }

    // Opening a link sets every control from the first display, as the
    // model's events, so the same link gives the same form in any tab. A
    // value it could not take is named, and then no report is made: it would
    // stand on a value the user did not give.
    openLink() {
        const text = location.hash.slice(1);
        if (!text) {
            return false;
        }
        const answer = JSON.parse(this.engine.openLink(JSON.stringify([...new URLSearchParams(text)])));
        this.draw(answer.state);
        this.showNotices(answer.notices);
        if (answer.notices.length > 0) {
            return true;
        }
        if (answer.named === 0) {
            return false;
        }
        this.calculate();
        return true;
    }
}

// What the page says when the engine cannot run is the page's own text
// (page_texts.js); without scripts, index.html's <noscript> says it.
function showFailure(text) {
    const box = $('failure');
    box.textContent = text;
    box.hidden = false;
    $('window').hidden = true;
    document.documentElement.dataset.ready = 'failed';
}

// A newer build has taken over from the one this page came from (sw.js):
// the page stays as it is, whole, until the user asks for the new one.
function offerUpdate() {
    if ($('update')) {
        return;
    }
    const bar = document.createElement('div');
    bar.id = 'update';
    bar.className = 'update';
    bar.setAttribute('role', 'status');
    const text = document.createElement('span');
    text.textContent = PAGE_TEXTS.update;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = PAGE_TEXTS.updateButton;
    button.addEventListener('click', () => location.reload());
    bar.append(text, button);
    document.body.append(bar);
}

// Which build the worker answering this page serves (null if it does not say
// within a second).
function buildOf(worker) {
    return new Promise((resolve) => {
        const channel = new MessageChannel();
        const timer = setTimeout(() => resolve(null), 1000);
        channel.port1.onmessage = (event) => {
            clearTimeout(timer);
            resolve(event.data);
        };
        worker.postMessage('build', [channel.port2]);
    });
}

async function watchForUpdates() {
    const workers = navigator.serviceWorker;
    const check = async () => {
        const worker = workers.controller;
        const build = worker && BUILD ? await buildOf(worker) : null;
        // A worker too busy to say is no news of a newer build.
        if (build !== null && build !== BUILD) {
            offerUpdate();
        }
    };
    workers.addEventListener('controllerchange', check);
    const registration = await workers.register('sw.js');
    await check();
    // The browser's own look at sw.js after a navigation may come late or be
    // left out; the page asks once itself (one revalidation of sw.js).
    registration.update().catch(() => {});
    // A page left open for days looks for a new build when it is shown again.
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') {
            registration.update().catch(() => {});
        }
    });
}

async function main() {
    if (typeof WebAssembly !== 'object') {
        showFailure(PAGE_TEXTS.noWebAssembly);
        return;
    }
    let engine;
    try {
        // Imported here, not at the top, so that a module that fails to load
        // is told of as a failed load.
        const { loadEngine } = await import('./engine.js');
        engine = await loadEngine();
    } catch (failure) {
        console.error(failure);
        showFailure(PAGE_TEXTS.loadFailed);
        return;
    }
    const description = JSON.parse(engine.describe());
    const page = new Page(engine, description);
    window.brickcalcPage = page;
    if (!page.openLink()) {
        const first = page.input(description.controls[0].key);
        first.focus();
        first.select?.();
    }
    document.documentElement.dataset.ready = 'true';
    // The offline cache is filled once the page has what it needs, so that
    // it does not compete with the first report.
    if ('serviceWorker' in navigator) {
        watchForUpdates().catch(() => {});
    }
}

main();
