// The page: the window's form in the browser, on the engine's WebAssembly module.
//
//   engine.js (describe, estimate, readCount, isWholeCount)
//     describe() --buildForm (form.js)--> the controls, their first-display values
//     user events --> presets, pictures, folding and enabling (as the window's handlers)
//     "Расчитать" / Enter --> the controls' values by key --estimate()--> the pane's
//       lines, the error box, the URL fragment (a link for the same estimate)
//     URL fragment --> the controls' texts --> one estimate
//
// The engine decides every digit and every text: nothing here parses or
// formats a number but a count's step, which the engine's count rule reads.
// Values from the fragment or typed by the user reach the document only as a
// field's value or an element's textContent.

import { buildForm } from './form.js';
import { FieldKit, drawLines } from './field_kit.js';
import { PrintSheet } from './print_sheet.js';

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
        this.startUp();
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

    // --- Reading and writing controls --------------------------------------------

    input(key) {
        return this.controls.get(key)?.input;
    }

    // The count rule of the window's spin boxes: a text that is not a whole
    // number reads 0 and the box then shows "0"; a whole number that reads 0
    // ("00", "-0", "$0") keeps its text. Both verdicts are the engine's.
    readCount(key) {
        const box = this.input(key);
        const text = box.value;
        const value = this.engine.readCount(text);
        if (!this.engine.isWholeCount(text) && text !== '0') {
            box.value = '0';
        }
        box.setAttribute('aria-valuenow', String(value));
        return value;
    }

    valuesByKey() {
        const values = {};
        for (const [key, { def, input }] of this.controls) {
            if (def.kind === 'list') {
                values[key] = input.selectedIndex;
            } else if (def.kind === 'tick') {
                values[key] = input.checked;
            } else {
                values[key] = input.value;
            }
        }
        return values;
    }

    // --- Presets and pictures ----------------------------------------------------

    pickList(key) {
        const { def, input } = this.controls.get(key);
        const preset = def.presets?.find((p) => p.index === input.selectedIndex);
        for (const { key: target, text } of preset?.texts ?? []) {
            this.input(target).value = text;
        }
        this.showPictures();
    }

    // The description gives, for each list item, the picture it shows (null
    // for none), and each picture's name and artwork file.
    showPicture(img, kind, item) {
        const pictures = this.description.pictures;
        const index = pictures[`${kind}_for_item`][item] ?? null;
        const picture = pictures[kind].find((p) => p.index === index);
        img.hidden = !picture;
        if (picture) {
            img.src = servedName(picture.file);
            img.alt = picture.name;
        } else {
            img.removeAttribute('src');
            img.alt = '';
        }
    }

    showPictures() {
        this.showPicture(this.pictures.brick, 'brick', this.input('brick_size').selectedIndex);
        this.showPicture(this.pictures.wall, 'wall', this.input('wall_thickness').selectedIndex);
    }

    // --- The optional groups: folded, per piece or total area ----------------------

    setEnabled(key, enabled) {
        const { input, cells } = this.controls.get(key);
        input.disabled = !enabled;
        for (const cell of cells) {
            cell.classList.toggle('disabled', !enabled);
        }
    }

    countChanged(group) {
        const opening = group.def.opening;
        const folded = this.readCount(opening.count) === 0;
        group.fieldset.classList.toggle('folded', folded);
        for (const key of group.def.controls) {
            if (key === opening.count) {
                continue;
            }
            for (const cell of this.controls.get(key).cells) {
                cell.classList.toggle('beyond', folded);
            }
        }
        for (const key of [...opening.pieces, opening.by_total_area]) {
            this.setEnabled(key, !folded);
        }
    }

    tickChanged(group) {
        const opening = group.def.opening;
        const ticked = this.input(opening.by_total_area).checked;
        this.setEnabled(opening.total_area, ticked);
        for (const key of [opening.count, ...opening.pieces]) {
            this.setEnabled(key, !ticked);
        }
    }

    openings() {
        return [...this.groups.values()].filter((g) => g.def.opening);
    }

    groupOf(key) {
        return this.openings().find((g) => {
            const o = g.def.opening;
            return o.count === key || o.by_total_area === key;
        });
    }

    // As the window's start-up: ticks, pictures, then counts.
    startUp() {
        for (const group of this.openings()) {
            this.tickChanged(group);
        }
        this.showPictures();
        for (const group of this.openings()) {
            this.countChanged(group);
        }
    }

    // --- Count boxes: typing, arrows, leaving ------------------------------------

    step(key, by) {
        const { def, input } = this.controls.get(key);
        if (input.disabled) {
            return;
        }
        const next = Math.min(def.maximum, Math.max(def.minimum, this.readCount(key) + by));
        if (input.value !== String(next)) {
            input.value = String(next);
            this.countChanged(this.groupOf(key));
        }
    }

    clampOnLeave(key) {
        const { def, input } = this.controls.get(key);
        const value = this.readCount(key);
        const clamped = Math.min(def.maximum, Math.max(def.minimum, value));
        if (clamped !== value) {
            input.value = String(clamped);
        }
        this.countChanged(this.groupOf(key));
    }

    bindSteps(key, cells) {
        for (const arrow of cells.flatMap((c) => [...c.querySelectorAll('.step')])) {
            const by = Number(arrow.dataset.step);
            let timer = 0;
            const stop = () => clearTimeout(timer);
            arrow.addEventListener('pointerdown', (event) => {
                event.preventDefault();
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
                input.addEventListener('change', () => this.pickList(key));
            } else if (def.kind === 'tick') {
                input.addEventListener('change', () => this.tickChanged(this.groupOf(key)));
            } else if (def.kind === 'count') {
                input.addEventListener('input', () => this.countChanged(this.groupOf(key)));
                input.addEventListener('blur', () => this.clampOnLeave(key));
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

    calculate() {
        const values = this.valuesByKey();
        // A request longer than the engine reads gets the page's own
        // message, and the report on screen stays.
        const refused = this.kit.refuse(values);
        if (refused) {
            this.showError(refused);
            return null;
        }
        const answer = JSON.parse(this.engine.estimate(JSON.stringify(values)));
        const error = answer.argument_error ?? answer.error ?? null;
        // A failure before the engine emptied the pane (the perimeter itself)
        // leaves the previous report, as in the window.
        if (!(error && answer.pane_emptied === false)) {
            this.showLines(answer.lines ?? []);
            this.sheet.reportMade(this.lines, error);
            this.kit.reportMade(values);
        }
        this.writeLink(values);
        if (error) {
            this.showError(error);
        } else {
            this.announce();
        }
        return answer;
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
            box.showModal();
            $('error-ok').focus();
        }
    }

    // --- A link for an estimate: the controls by key in the URL fragment ------------

    writeLink(values) {
        const params = new URLSearchParams();
        for (const [key, value] of Object.entries(values)) {
            params.set(key, typeof value === 'boolean' ? (value ? '1' : '0') : String(value));
        }
        history.replaceState(null, '', `#${params.toString()}`);
    }

    // A list named in the link writes its preset first, as picking it would;
    // the texts the link names then stand over it (as the report tool reads
    // the same assignments).
    fillFromLink(params) {
        const known = [...params].filter(([key]) => this.controls.has(key));
        const lists = known.filter(([key]) => this.controls.get(key).def.kind === 'list');
        for (const [key, text] of lists) {
            const { def, input } = this.controls.get(key);
            const byIndex = /^\d+$/.test(text) ? Number(text) : -1;
            const item = def.items.find((i) => i.index === byIndex) ??
                def.items.find((i) => i.text === text);
            if (item) {
                input.selectedIndex = item.index;
                this.pickList(key);
            }
        }
        for (const [key, text] of known) {
            const { def, input } = this.controls.get(key);
            if (def.kind === 'tick') {
                input.checked = text === '1' || text === 'true';
            } else if (def.kind !== 'list') {
                input.value = text;
            }
        }
        return known.length > 0;
    }

    // Opening a link fills the form as a user would have left it (the counts
    // fold their groups, a tick only where its group is unfolded) and
    // shows its report.
    openLink() {
        const text = location.hash.slice(1);
        if (!text) {
            return false;
        }
        if (!this.fillFromLink(new URLSearchParams(text))) {
            return false;
        }
        // The window's own road to such a state: start-up (ticks, then
        // counts), then the tick, which only an unfolded group offers.
        for (const group of this.openings()) {
            const o = group.def.opening;
            const tick = this.input(o.by_total_area);
            const ticked = tick.checked && this.readCount(o.count) !== 0;
            tick.checked = false;
            this.tickChanged(group);
            this.countChanged(group);
            tick.checked = ticked;
            if (ticked) {
                this.tickChanged(group);
            }
        }
        this.showPictures();
        this.calculate();
        return true;
    }
}

// What the page says when the engine cannot run: what happened, and what the
// user can do. (Without scripts, index.html's <noscript> says it.)
const FAILURE_NO_WASM = 'Этот браузер не выполняет WebAssembly, а без него калькулятор не может считать. ' +
    'Откройте страницу в современном браузере (Chrome, Firefox, Safari, Edge) или обновите этот.';
const FAILURE_LOAD = 'Не удалось загрузить модуль расчёта, поэтому калькулятор не может считать. ' +
    'Проверьте подключение к интернету и обновите страницу; если это не поможет, сообщите владельцу сайта.';
const UPDATE_TEXT = 'Доступна новая версия.';
const UPDATE_BUTTON = 'Обновить';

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
    text.textContent = UPDATE_TEXT;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = UPDATE_BUTTON;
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
        if (worker && BUILD && (await buildOf(worker)) !== BUILD) {
            offerUpdate();
        }
    };
    workers.addEventListener('controllerchange', check);
    const registration = await workers.register('sw.js');
    await check();
    // A page left open for days looks for a new build when it is shown again.
    document.addEventListener('visibilitychange', () => {
        if (document.visibilityState === 'visible') {
            registration.update().catch(() => {});
        }
    });
}

async function main() {
    if (typeof WebAssembly !== 'object') {
        showFailure(FAILURE_NO_WASM);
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
        showFailure(FAILURE_LOAD);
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
