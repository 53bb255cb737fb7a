// The sheet the browser prints, to hand to a supplier: a block of its own,
// shown only by the print style, filled before each print.
//
//   new PrintSheet(page)
//     reportMade(lines, error) --> the inputs as they stand (the groups that
//         apply, from the description: captions, values, units), the lines
//         and the error, kept for the sheet
//     beforeprint / print media --> the sheet: the title, the inputs, the
//         report (or, with nothing calculated, a sentence saying so), the
//         error's text, the date and the page's address
//
// The inputs are taken when the report is made, so that a sheet printed
// after the fields were changed still lists what its report was made from.
// Texts reach the sheet only as textContent.

import { PAGE_TEXTS, fillText } from './page_texts.js';
import { nameWithoutUnit } from './field_kit.js';

function element(tag, className, text) {
    const node = document.createElement(tag);
    if (className) {
        node.className = className;
    }
    if (text !== undefined) {
        node.textContent = text;
    }
    return node;
}

const two = (n) => String(n).padStart(2, '0');

// The local date and time as "18.12.2026 14:05", the same in any locale.
export function stamp(date) {
    return `${two(date.getDate())}.${two(date.getMonth() + 1)}.${date.getFullYear()} ` +
        `${two(date.getHours())}:${two(date.getMinutes())}`;
}

export class PrintSheet {
    constructor(page) {
        this.page = page;
        this.made = null;
        this.calculateText = page.description.buttons.find((b) => b.key === 'calculate')?.text ?? '';
        this.root = element('section', 'print-sheet');
        this.root.id = 'print-sheet';
        document.body.append(this.root);
        window.addEventListener('beforeprint', () => this.fill());
        window.matchMedia('print').addEventListener('change', (event) => {
            if (event.matches) {
                this.fill();
            }
        });
        this.fill();
    }

    // The inputs that apply as the model has the form: a folded group is left out,
    // and so is every control that is switched off (the pieces of a group
    // counted by its total area) or is a tick (its total area says it).
    inputs() {
        const { values, enabled, folded } = this.page.state;
        const groups = [];
        for (const { def: group } of this.page.groups.values()) {
            if (folded[group.key]) {
                continue;
            }
            const rows = [];
            for (const key of group.controls) {
                const { def } = this.page.controls.get(key);
                if (def.kind === 'tick' || !enabled[key]) {
                    continue;
                }
                const shared = group.opening?.total_area === key;
                rows.push({
                    caption: shared ? nameWithoutUnit(def) : def.caption,
                    value: def.kind === 'list' ? def.items[values[key]]?.text ?? '' : values[key],
                    unit: def.unit ?? '',
                });
            }
            groups.push({ title: group.title, rows });
        }
        return groups;
    }

    reportMade(lines, error) {
        this.made = { inputs: this.inputs(), lines: [...lines], error: error ?? null };
        this.fill();
    }

    fill() {
        const texts = PAGE_TEXTS.sheet;
        const parts = [element('h1', 'sheet-title', this.page.description.caption)];
        if (this.made === null) {
            parts.push(element('p', 'sheet-nothing', fillText(texts.nothing, { calculate: this.calculateText })));
        } else {
            parts.push(element('h2', null, texts.inputs), this.table(this.made.inputs));
            parts.push(element('h2', null, this.page.description.pane.title));
            parts.push(element('pre', 'sheet-report', this.made.lines.join('\n')));
            if (this.made.error !== null) {
                parts.push(element('p', 'sheet-error', fillText(texts.error, { message: this.made.error })));
            }
        }
        parts.push(element('p', 'sheet-date', fillText(texts.date, { date: stamp(new Date()) })));
        parts.push(element('p', 'sheet-address', fillText(texts.address, { address: location.href })));
        this.root.replaceChildren(...parts);
    }

    table(groups) {
        const table = element('table', 'sheet-inputs');
        for (const { title, rows } of groups) {
            const body = element('tbody');
            const head = element('tr', 'sheet-group');
            const th = element('th', null, title);
            th.colSpan = 3;
            th.scope = 'colgroup';
            head.append(th);
            body.append(head);
            for (const { caption, value, unit } of rows) {
                const tr = element('tr');
                tr.append(element('td', 'sheet-caption', caption), element('td', 'sheet-value', value),
                    element('td', 'sheet-unit', unit));
                body.append(tr);
            }
            table.append(body);
        }
        return table;
    }
}
