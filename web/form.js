// Builds the form's controls from the engine's description of the window.
//
//   describe() JSON --buildForm--> one <fieldset> per group, its rows placed on
//   the window's grid --> a Map key -> {def, input, rows} for page.js
//
// Every caption, unit, hint, list item and first-display value comes from the
// description; this file holds no text of the form. The DOM order of the
// controls is the window's Tab order (the description's `controls`), so Tab
// and the phone's single column follow it; on a wide screen each row is put
// back on the line the window shows it on (the group's `controls`, top to
// bottom) through the grid, which does not change the Tab order.

function element(tag, className) {
    const node = document.createElement(tag);
    if (className) {
        node.className = className;
    }
    return node;
}

// The hint: shown on hover and on focus by page.js, always the control's
// accessible description.
function hintFor(def) {
    if (!def.hint) {
        return null;
    }
    const hint = element('div', 'hint');
    hint.id = `hint-${def.key}`;
    hint.setAttribute('role', 'tooltip');
    hint.textContent = def.hint;
    hint.hidden = true;
    return hint;
}

function inputFor(def) {
    switch (def.kind) {
        case 'list': {
            const select = element('select');
            for (const item of def.items) {
                const option = element('option');
                option.value = String(item.index);
                option.textContent = item.text;
                select.append(option);
            }
            select.selectedIndex = def.value;
            return select;
        }
        case 'tick': {
            const box = element('input');
            box.type = 'checkbox';
            box.checked = def.value === true;
            return box;
        }
        default: {
            const edit = element('input');
            edit.type = 'text';
            edit.value = def.value;
            edit.autocomplete = 'off';
            edit.spellcheck = false;
            // A phone's keyboard for numbers: digits and a decimal separator
            // for the sizes, digits for the counts. Enter calculates.
            edit.inputMode = def.kind === 'count' ? 'numeric' : 'decimal';
            edit.enterKeyHint = 'go';
            if (def.kind === 'count') {
                edit.setAttribute('role', 'spinbutton');
                edit.setAttribute('aria-valuemin', String(def.minimum));
                edit.setAttribute('aria-valuemax', String(def.maximum));
            }
            return edit;
        }
    }
}

// One control's row: the caption, the input (a count with its arrows) and
// the unit. A tick carries its caption itself, as a check box does.
function rowFor(def, shared) {
    const input = inputFor(def);
    input.id = `field-${def.key}`;
    input.name = def.key;
    input.dataset.name = def.name;
    const cells = [];
    if (def.kind === 'tick') {
        const label = element('label', 'tick');
        label.append(input);
        const caption = element('span');
        caption.textContent = def.caption;
        label.append(caption);
        cells.push(label);
    } else {
        // A total-area edit stands on its box's line, whose caption it shares.
        if (!shared) {
            const caption = element('label', 'caption');
            caption.htmlFor = input.id;
            caption.textContent = def.caption;
            cells.push(caption);
        }
        if (def.kind === 'count') {
            const spin = element('span', 'spin');
            const up = element('span', 'step up');
            const down = element('span', 'step down');
            up.setAttribute('aria-hidden', 'true');
            down.setAttribute('aria-hidden', 'true');
            up.dataset.step = '1';
            down.dataset.step = '-1';
            spin.append(input, up, down);
            cells.push(spin);
        } else {
            cells.push(input);
        }
        if (def.unit !== null && def.unit !== undefined) {
            const unit = element('span', 'unit');
            unit.textContent = def.unit;
            unit.setAttribute('aria-hidden', 'true');
            cells.push(unit);
        } else if (def.kind === 'list') {
            input.classList.add(def.presets ? 'sizes' : 'wide');
        }
    }
    if (def.name_for_screen_reader && def.name_for_screen_reader !== def.caption) {
        input.setAttribute('aria-label', def.name_for_screen_reader);
    }
    const hint = hintFor(def);
    if (hint) {
        input.setAttribute('aria-describedby', hint.id);
        cells.push(hint);
    }
    return { input, cells };
}

// The line of the window each control stands on within its group: the
// group's own top-to-bottom order, with a total-area edit on the line of the
// box that switches it on.
function linesOf(group) {
    const lines = new Map();
    let line = 0;
    for (const key of group.controls) {
        if (group.opening && key === group.opening.total_area) {
            lines.set(key, lines.get(group.opening.by_total_area));
            continue;
        }
        line += 1;
        lines.set(key, line);
    }
    return lines;
}

function pictureBox(kind) {
    const box = element('div', `picture ${kind}`);
    const img = element('img');
    img.width = 114;
    img.height = 114;
    img.decoding = 'async';
    img.hidden = true;
    box.append(img);
    return { box, img };
}

// Returns the controls by key, the groups by key and the two picture boxes.
export function buildForm(form, description) {
    const defs = new Map(description.controls.map((def) => [def.key, def]));
    const groups = new Map();
    const fieldsets = new Map();
    const lineOf = new Map();
    const shared = new Set();
    for (const group of description.groups) {
        const fieldset = element('fieldset', `group group-${group.key}`);
        fieldset.id = `group-${group.key}`;
        const legend = element('legend');
        legend.textContent = group.title;
        fieldset.append(legend);
        const grid = element('div', 'grid');
        fieldset.append(grid);
        form.append(fieldset);
        fieldsets.set(group.key, grid);
        groups.set(group.key, { def: group, fieldset });
        if (group.opening) {
            shared.add(group.opening.total_area);
        }
        for (const [key, line] of linesOf(group)) {
            lineOf.set(key, line);
        }
    }

    const controls = new Map();
    for (const def of description.controls) {
        const grid = fieldsets.get(def.group);
        const { input, cells } = rowFor(def, shared.has(def.key));
        const line = lineOf.get(def.key);
        for (const cell of cells) {
            cell.classList.add('cell');
            if (line !== undefined && !cell.classList.contains('hint')) {
                cell.style.gridRow = String(line);
            }
            cell.dataset.key = def.key;
            grid.append(cell);
        }
        controls.set(def.key, { def, input, cells });
    }

    // The brick group shows its two pictures at the right, as the window does.
    const brick = fieldsets.get('brick');
    const pictures = {};
    for (const kind of ['brick', 'wall']) {
        const { box, img } = pictureBox(kind);
        brick.append(box);
        pictures[kind] = img;
    }
    return { controls, groups, pictures, defs };
}
