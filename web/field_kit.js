// What the page needs on a phone at a building site, beside page.js's
// window behaviour:
//
//   drawLines(pane, lines) --> the report's lines in the pane, each value and
//       its unit kept on one line (the pane's text stays the lines exactly)
//   new FieldKit(page)
//     focus in a field --> its hint in the flow of the form (never over
//       another field); the pointer's hint stays the window's pop-up
//     a list's item on a narrow screen --> the list as tall as the item's
//       wrapped lines (never cut)
//     refuse(values) --> the page's message for an estimate longer than one
//       line of the report tool's batch (page.js then keeps the report), or
//       null
//     reportMade(values) --> the values the report was made from; every later
//       change of the fields is compared with them, and the note "Данные
//       изменены" shows while they differ; the report's first line is
//       brought into view
//
// The page's own texts come from page_texts.js.

import { PAGE_TEXTS, fillText } from './page_texts.js';

// An estimate the page makes is one the report tool can make again from the
// same values: their JSON object (what the page's link holds too) fits the
// tool's --json-lines line of at most this many UTF-8 bytes. The fields
// themselves, as the window's edits, take text of any length.
export const REQUEST_LIMIT = 65536;

// A value and its unit at the end of a report line: "30 м", "0.556 кг/см2",
// "0.25х0.12х0.065 м" (the last word, after a word that holds a digit).
const VALUE_AND_UNIT = /(?<=^|\s)\S*\d\S* \S+$/u;

// The pane's text is the lines joined by line feeds, node for node: the pair
// is only wrapped in an element that the style keeps whole, so that what is
// selected and copied is the engine's text itself.
export function drawLines(pane, lines) {
    const parts = [];
    lines.forEach((line, index) => {
        if (index > 0) {
            parts.push('\n');
        }
        const pair = VALUE_AND_UNIT.exec(line);
        if (!pair) {
            parts.push(line);
            return;
        }
        if (pair.index > 0) {
            parts.push(line.slice(0, pair.index));
        }
        const span = document.createElement('span');
        span.className = 'value-unit';
        span.textContent = pair[0];
        parts.push(span);
    });
    pane.replaceChildren(...parts);
}

const utf8 = new TextEncoder();
const bytesOf = (text) => utf8.encode(text).length;

export class FieldKit {
    constructor(page) {
        this.page = page;
        this.form = document.getElementById('form');
        this.pane = document.getElementById('pane');
        this.madeFrom = null;
        this.calculateText = page.description.buttons.find((b) => b.key === 'calculate')?.text ?? '';

        // The note stands above the report, read out when it appears.
        this.note = document.createElement('p');
        this.note.id = 'stale-note';
        this.note.className = 'stale-note';
        this.note.setAttribute('role', 'status');
        this.pane.before(this.note);

        // Any change of a field, by typing, picking, ticking, the arrows or
        // a count brought into range on leaving; page.js's own handlers on
        // the field run first, so the values are compared as they end up.
        const later = () => queueMicrotask(() => this.compare());
        for (const type of ['input', 'change', 'focusout', 'pointerup', 'keyup']) {
            this.form.addEventListener(type, later);
        }
        window.addEventListener('hashchange', later);

        // A list's item wraps on a narrow screen; the list is made as tall
        // as the item's lines.
        this.narrow = window.matchMedia('(max-width: 859.98px)');
        this.measure = document.createElement('span');
        this.measure.className = 'list-measure';
        this.measure.setAttribute('aria-hidden', 'true');
        document.body.append(this.measure);
        this.form.addEventListener('change', (event) => {
            if (event.target.tagName === 'SELECT') {
                this.fitList(event.target);
            }
        });
        window.addEventListener('hashchange', () => this.fitLists());
        new ResizeObserver(() => this.fitLists()).observe(this.form);

        // A press that takes the focus from a field leaves its hint where it
        // stands until the press is over: the rows after it move up only
        // then, so that the press lands on what was under the pointer.
        this.pressed = false;
        this.kept = null;
        document.addEventListener('pointerdown', () => { this.pressed = true; }, true);
        for (const type of ['pointerup', 'pointercancel']) {
            document.addEventListener(type, () => {
                this.pressed = false;
                setTimeout(() => this.releaseHint(), 0);
            }, true);
        }
        this.form.addEventListener('focusin', (event) => this.inlineHint(event.target, true));
        this.form.addEventListener('focusout', (event) => {
            if (this.pressed && this.hintOf(event.target)) {
                this.releaseHint();
                this.kept = this.hintOf(event.target);
                this.kept.hidden = false;
                return;
            }
            this.inlineHint(event.target, false);
        });
        if (this.form.contains(document.activeElement)) {
            this.inlineHint(document.activeElement, true);
        }
    }

    // --- Hints ------------------------------------------------------------------

    // A hint shown for the focus stands in the form's flow: on a phone right
    // under its field, on a wide screen at the foot of its group, so that it
    // pushes the rows after it instead of covering one.
    hintOf(input) {
        const key = input?.name;
        const control = key ? this.page.controls.get(key) : null;
        return control?.cells.find((c) => c.classList.contains('hint')) ?? null;
    }

    inlineHint(input, focused) {
        const hint = this.hintOf(input);
        if (hint === this.kept) {
            this.kept = null;
        }
        hint?.classList.toggle('inline', focused);
    }

    // The hint kept through a press goes once the press is over, unless its
    // field has the focus again.
    releaseHint() {
        const hint = this.kept;
        this.kept = null;
        if (hint && !(hint.parentElement && document.activeElement?.getAttribute('aria-describedby') === hint.id)) {
            // The report in view stays where it is on the screen when the
            // rows above it move up (a press on "Расчитать" has just brought
            // it there).
            const result = document.getElementById('result');
            const before = result.getBoundingClientRect().top;
            hint.hidden = true;
            hint.classList.remove('inline');
            const after = result.getBoundingClientRect().top;
            if (after !== before && before >= 0 && before < innerHeight) {
                window.scrollBy({ top: after - before, behavior: 'instant' });
            }
        }
    }

    // --- Lists --------------------------------------------------------------------

    fitLists() {
        for (const select of this.form.querySelectorAll('select')) {
            this.fitList(select);
        }
    }

    fitList(select) {
        const item = select.options[select.selectedIndex];
        if (!this.narrow.matches || !item || !select.checkVisibility()) {
            select.style.height = '';
            return;
        }
        const style = getComputedStyle(select);
        const m = this.measure;
        m.style.font = style.font;
        // The item's text beside the list's arrow and the browser's own
        // inner padding (about a line's height; more is taken to be safe).
        const arrow = 2 * parseFloat(style.fontSize);
        m.style.width = `${Math.max(1, select.clientWidth - parseFloat(style.paddingLeft) -
            parseFloat(style.paddingRight) - arrow)}px`;
        m.textContent = item.text;
        const text = m.getBoundingClientRect().height;
        m.textContent = '';
        const one = parseFloat(style.fontSize) * 1.5;
        const height = text > one ? text + parseFloat(style.paddingTop) + parseFloat(style.paddingBottom) +
            parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth) + 12 : 0;
        select.style.height = height ? `${Math.ceil(height)}px` : '';
    }

    // --- Long text ----------------------------------------------------------------

    // The page's message when the values would not fit that line, naming the
    // field with the longest text; null when they fit.
    refuse(values) {
        if (bytesOf(JSON.stringify(values)) <= REQUEST_LIMIT) {
            return null;
        }
        let longest = null;
        let most = -1;
        for (const [key, value] of Object.entries(values)) {
            if (typeof value !== 'string') {
                continue;
            }
            const size = bytesOf(JSON.stringify(value));
            if (size > most) {
                most = size;
                longest = key;
            }
        }
        const def = this.page.controls.get(longest)?.def;
        const name = def ? nameWithoutUnit(def) : longest;
        return fillText(PAGE_TEXTS.tooLong,
            { field: name, limit: REQUEST_LIMIT, calculate: this.calculateText });
    }

    // --- The report and the inputs it was made from ------------------------------------

    reportMade(values) {
        this.fitLists();
        this.madeFrom = JSON.stringify(values);
        this.compare();
        this.bringReportIntoView();
    }

    isStale() {
        return this.madeFrom !== null && this.madeFrom !== JSON.stringify(this.page.valuesByKey());
    }

    compare() {
        const stale = this.isStale();
        const text = stale ? fillText(PAGE_TEXTS.stale, { calculate: this.calculateText }) : '';
        if (this.note.textContent !== text) {
            this.note.textContent = text;
        }
        this.pane.classList.toggle('stale', stale);
        if (stale) {
            this.pane.setAttribute('aria-describedby', this.note.id);
        } else {
            this.pane.removeAttribute('aria-describedby');
        }
    }

    // After a calculation the report's first line is in view and not under
    // the command bar, which on a phone is held at the top of the screen
    // once the report is scrolled to (it stands before the report there).
    bringReportIntoView() {
        const result = document.getElementById('result');
        const commands = document.getElementById('commands');
        const box = result.getBoundingClientRect();
        const pane = this.pane.getBoundingClientRect();
        const bar = commands.getBoundingClientRect();
        const style = getComputedStyle(this.pane);
        const line = parseFloat(style.lineHeight) || parseFloat(style.fontSize) * 1.3;
        const head = { left: pane.left, right: pane.right, top: box.top,
            bottom: pane.top + parseFloat(style.paddingTop) + line };
        const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        if (head.top >= 0 && head.bottom <= innerHeight && !overlaps(head, bar)) {
            return;
        }
        const barAbove = (commands.compareDocumentPosition(result) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0 &&
            bar.left < box.right && box.left < bar.right;
        window.scrollBy({ top: box.top - (barAbove ? bar.height : 0) - 4, behavior: 'instant' });
    }
}

// The control's accessible name without its unit ("Ввести общую площадь
// окон, м2" --> "Ввести общую площадь окон"), as a message names a field.
export function nameWithoutUnit(def) {
    const name = def.name_for_screen_reader ?? def.caption;
    const suffix = def.unit ? `, ${def.unit}` : '';
    return suffix && name.endsWith(suffix) ? name.slice(0, -suffix.length) : name;
}
