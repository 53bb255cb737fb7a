// The web page in headless Chromium, used as a user would, against the
// engine's own description of the form and the native report tool.
//
//   node page_check.mjs CHECK --site build/web --report brickcalc-report
//        --modules <folder with node_modules> --golden tests/support/form_golden.h
//
// Each CHECK starts its own static server (python3 -m http.server, as
// scripts/web.sh serves the page) and its own browser, so the CTest entries
// run independently of each other. Chromium is found on PATH (or in
// BRICKCALC_CHROMIUM); without it the check reports itself as skipped
// (exit 77).

import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

import { findChromium, launch, startServer, stopServer } from './browser_support.mjs';

const SKIP = 77;

function options(argv) {
    const [check, ...rest] = argv;
    const named = {};
    for (let i = 0; i < rest.length; i += 2) {
        named[rest[i].replace(/^--/, '')] = rest[i + 1];
    }
    return { check, ...named };
}

const opts = options(process.argv.slice(2));
const require = createRequire(path.join(path.resolve(opts.modules), 'package.json'));
const { chromium } = require('playwright-core');

// --- The native tool: the report the window would show ------------------------

function nativeReport(assignments) {
    const args = ['--json', ...assignments.map(([key, text]) => `${key}=${text}`)];
    let out;
    try {
        out = execFileSync(opts.report, args, { encoding: 'utf8' });
    } catch (failure) {
        out = failure.stdout;  // exit 1: an arithmetic error, its lines in the object
    }
    const answer = JSON.parse(out);
    assert.equal(answer.argument_error, undefined, `native tool refused ${args.join(' ')}`);
    return { lines: answer.lines, error: answer.error, paneEmptied: answer.pane_emptied !== false };
}

function describeNative() {
    return JSON.parse(execFileSync(opts.report, ['--describe'], { encoding: 'utf8' }));
}

// --- Driving the page as a user ----------------------------------------------------

async function load(page, url) {
    await page.goto(url);
    await page.waitForSelector('html[data-ready="true"]');
}

async function openPage(context, url) {
    const page = await context.newPage();
    await page.addInitScript(() => {
        window.cspViolations = [];
        document.addEventListener('securitypolicyviolation', (e) => {
            window.cspViolations.push(`${e.violatedDirective} ${e.blockedURI}`);
        });
    });
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.pageErrors = errors;
    await load(page, url);
    return page;
}

const field = (key) => `#field-${key}`;

async function typeInto(page, key, text) {
    const box = page.locator(field(key));
    await box.click();
    await box.press('Control+A');  // the typed text replaces the selection
    await box.pressSequentially(text);
}

// Performs the case's actions: typing, picking and ticking.
async function perform(page, actions) {
    for (const [verb, key, value] of actions) {
        if (verb === 'type') {
            await typeInto(page, key, value);
        } else if (verb === 'paste') {
            await page.locator(field(key)).fill(value);
        } else if (verb === 'pick') {
            await page.locator(field(key)).selectOption(String(value));
        } else if (verb === 'tick') {
            await page.locator(field(key)).check();
        }
    }
}

// What the native tool is given for the same actions: the typed texts, the
// list items (whose presets it applies), the ticks.
function assignmentsOf(actions) {
    return actions.map(([verb, key, value]) => [key, verb === 'tick' ? '1' : String(value)]);
}

async function paneLines(page) {
    return page.evaluate(() => document.getElementById('pane').textContent);
}

async function dialogState(page) {
    return page.evaluate(() => ({
        open: document.getElementById('error-box').open,
        text: document.getElementById('error-text').textContent,
        focus: document.activeElement?.id ?? null,
    }));
}

// --- The checks ------------------------------------------------------------------------

const checks = {};

// Every text on the page is the description's, and nothing else is shown.
checks.texts = async ({ context, origin, description }) => {
    const page = await openPage(context, `${origin}/`);
    const shown = await page.evaluate(() => {
        const result = { controls: {} };
        for (const input of document.querySelectorAll('[id^="field-"]')) {
            const key = input.name;
            const cells = [...document.querySelectorAll(`.cell[data-key="${key}"]`)];
            const text = (cls) => cells.find((c) => c.classList.contains(cls))?.textContent ?? null;
            result.controls[key] = {
                caption: text('caption') ?? text('tick'),
                unit: text('unit'),
                hint: text('hint'),
                label: input.getAttribute('aria-label'),
                described: input.getAttribute('aria-describedby'),
                value: input.type === 'checkbox' ? input.checked
                    : input.tagName === 'SELECT' ? input.selectedIndex : input.value,
                items: input.tagName === 'SELECT' ? [...input.options].map((o) => o.textContent) : null,
            };
        }
        result.order = [...document.querySelectorAll('[id^="field-"]')].map((i) => i.name);
        result.legends = [...document.querySelectorAll('legend')].map((l) => l.textContent);
        result.title = document.title;
        result.heading = document.getElementById('caption').textContent;
        result.buttons = [...document.querySelectorAll('#commands button')].map((b) => [b.id, b.textContent]);
        result.paneTitle = document.getElementById('pane-title').textContent;
        result.site = [document.getElementById('site').textContent, document.getElementById('site').getAttribute('href')];
        result.errorTitle = document.getElementById('error-title').textContent;
        result.pictures = [...document.querySelectorAll('.picture img')].map((i) => i.alt);
        // Every visible text node of the page.
        const texts = [];
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
            if (n.textContent.trim() && n.parentElement.checkVisibility()) {
                texts.push(n.textContent);
            }
        }
        result.visible = texts;
        return result;
    });
    assert.equal(shown.title, description.caption);
    assert.equal(shown.heading, description.caption);
    assert.deepEqual(shown.legends, description.groups.map((g) => g.title));
    assert.deepEqual(shown.buttons, description.buttons.map((b) => [b.key, b.text]));
    assert.equal(shown.paneTitle, description.pane.title);
    assert.equal(shown.errorTitle, description.title);
    assert.deepEqual(shown.site, [description.site.text, description.site.address]);
    assert.deepEqual(shown.order, description.controls.map((c) => c.key), 'DOM order is the Tab order');
    const totalAreas = new Set(description.groups.filter((g) => g.opening).map((g) => g.opening.total_area));
    for (const def of description.controls) {
        const got = shown.controls[def.key];
        assert.ok(got, def.key);
        if (!totalAreas.has(def.key)) {
            assert.equal(got.caption, def.caption, `${def.key} caption`);
        }
        assert.equal(got.unit, def.unit ?? null, `${def.key} unit`);
        assert.equal(got.hint, def.hint ?? null, `${def.key} hint`);
        assert.equal(got.described, def.hint ? `hint-${def.key}` : null, `${def.key} aria-describedby`);
        const accessible = got.label ?? got.caption;
        assert.equal(accessible, def.name_for_screen_reader, `${def.key} accessible name`);
        assert.deepEqual(got.value, def.value, `${def.key} first value`);
        if (def.items) {
            assert.deepEqual(got.items, def.items.map((i) => i.text), `${def.key} items`);
        }
    }
    const brick = description.controls.find((c) => c.key === 'brick_size').value;
    const wall = description.controls.find((c) => c.key === 'wall_thickness').value;
    assert.deepEqual(shown.pictures, [
        description.pictures.brick[description.pictures.brick_for_item[brick]].name,
        description.pictures.wall[description.pictures.wall_for_item[wall]].name,
    ]);
    // Nothing else is shown: every visible text is one of the description's
    // (the shown hint of the focused field included).
    const known = new Set([description.caption, description.site.text, description.pane.title,
        ...description.groups.map((g) => g.title), ...description.buttons.map((b) => b.text)]);
    for (const def of description.controls) {
        for (const t of [def.caption, def.unit, def.hint, ...(def.items ?? []).map((i) => i.text)]) {
            if (t) {
                known.add(t);
            }
        }
    }
    for (const text of shown.visible) {
        assert.ok(known.has(text), `a text not from the description: ${JSON.stringify(text)}`);
    }

    // Presets and pictures: each list item writes its texts, as described.
    for (const def of description.controls.filter((c) => c.presets)) {
        const group = description.groups.find((g) => g.key === def.group);
        if (group.opening) {
            await typeInto(page, group.opening.count, '1');
        }
        for (const preset of def.presets) {
            await page.locator(field(def.key)).selectOption(String(preset.index));
            for (const { key, text } of preset.texts) {
                assert.equal(await page.locator(field(key)).inputValue(), text, `${def.key} ${preset.index} ${key}`);
            }
        }
        // Item 0 leaves the texts as they are.
        const before = await page.evaluate(() => [...document.querySelectorAll('input[type=text]')].map((i) => i.value));
        await page.locator(field(def.key)).selectOption('0');
        const after = await page.evaluate(() => [...document.querySelectorAll('input[type=text]')].map((i) => i.value));
        assert.deepEqual(after, before, `${def.key} item 0 writes nothing`);
    }
    for (const [kind, key] of [['brick', 'brick_size'], ['wall', 'wall_thickness']]) {
        const def = description.controls.find((c) => c.key === key);
        for (const item of def.items) {
            await page.locator(field(key)).selectOption(String(item.index));
            const img = await page.evaluate((k) => {
                const node = document.querySelector(`.picture.${k} img`);
                return { hidden: node.hidden, alt: node.alt, src: node.getAttribute('src') };
            }, kind);
            const index = description.pictures[`${kind}_for_item`][item.index];
            const picture = description.pictures[kind].find((p) => p.index === index);
            if (picture) {
                assert.deepEqual(img, { hidden: false, alt: picture.name, src: picture.file }, `${key} ${item.index}`);
            } else {
                assert.equal(img.hidden, true, `${key} ${item.index} shows no picture`);
            }
        }
    }
    // A hint shows while the pointer rests on its control, and on focus.
    const hinted = description.controls.find((c) => c.hint && c.key !== description.controls[0].key);
    const hint = page.locator(`#hint-${hinted.key}`);
    await page.locator(field(hinted.key)).hover();
    await hint.waitFor({ state: 'visible', timeout: 4000 });
    await page.mouse.move(0, 0);
    assert.equal(await hint.isVisible(), false, 'the hint goes with the pointer');
    await page.locator(field(hinted.key)).focus();
    assert.equal(await hint.isVisible(), true, 'hint on focus');
    await page.keyboard.press('Escape');
    assert.equal(await hint.isVisible(), false, 'Escape puts the hint away');
    assert.deepEqual(page.pageErrors, []);
};

// The optional groups fold, unfold and switch to a total area as the window's.
checks.groups = async ({ context, origin, description }) => {
    const page = await openPage(context, `${origin}/`);
    const state = (group) => page.evaluate((g) => {
        const o = g.opening;
        const enabled = (key) => !document.getElementById(`field-${key}`).disabled;
        const visible = (key) => document.getElementById(`field-${key}`).checkVisibility();
        return {
            count: enabled(o.count),
            pieces: o.pieces.map(enabled),
            tick: enabled(o.by_total_area),
            total: enabled(o.total_area),
            shown: g.controls.filter((k) => k !== o.count).map(visible),
        };
    }, group);
    for (const group of description.groups.filter((g) => g.opening)) {
        const o = group.opening;
        const n = o.pieces.length;
        const rest = group.controls.length - 1;
        const folded = { count: true, pieces: Array(n).fill(false), tick: false, total: false, shown: Array(rest).fill(false) };
        const pieces = { count: true, pieces: Array(n).fill(true), tick: true, total: false, shown: Array(rest).fill(true) };
        const total = { count: false, pieces: Array(n).fill(false), tick: true, total: true, shown: Array(rest).fill(true) };
        assert.deepEqual(await state(group), folded, `${group.key} starts folded`);
        await typeInto(page, o.count, '3');
        assert.deepEqual(await state(group), pieces, `${group.key} 3 unfolds`);
        await page.locator(field(o.pieces.at(-1))).fill('2.5');
        await typeInto(page, o.count, '5');
        assert.deepEqual(await state(group), pieces, `${group.key} 5 stays unfolded`);
        await page.locator(field(o.by_total_area)).check();
        assert.deepEqual(await state(group), total, `${group.key} ticked`);
        await page.locator(field(o.by_total_area)).uncheck();
        assert.deepEqual(await state(group), pieces, `${group.key} unticked`);
        assert.equal(await page.locator(field(o.count)).inputValue(), '5');
        // Deleting the whole text shows "0" at once and folds.
        await page.locator(field(o.count)).click();
        await page.locator(field(o.count)).press('Control+A');
        await page.locator(field(o.count)).press('Backspace');
        assert.equal(await page.locator(field(o.count)).inputValue(), '0');
        assert.deepEqual(await state(group), folded, `${group.key} emptied folds`);
        // The arrow keys step, within the range.
        await page.locator(field(o.count)).press('ArrowUp');
        assert.equal(await page.locator(field(o.count)).inputValue(), '1');
        assert.deepEqual(await state(group), pieces, `${group.key} arrow up unfolds`);
        assert.equal(await page.locator(field(o.pieces.at(-1))).inputValue(), '2.5', 'texts survive folding');
        await page.locator(field(o.count)).press('ArrowDown');
        await page.locator(field(o.count)).press('ArrowDown');
        assert.equal(await page.locator(field(o.count)).inputValue(), '0');
        // A typed value out of range is brought into it when the focus leaves.
        await typeInto(page, o.count, '12345');
        await page.locator(field(o.count)).press('Tab');
        assert.equal(await page.locator(field(o.count)).inputValue(), '9999');
        await typeInto(page, o.count, '0');
    }
    // The arrows beside a count step it, once a click.
    const first = description.groups.find((g) => g.opening);
    const spin = page.locator(`#group-${first.key} .spin`);
    await spin.locator('.step.up').click();
    await spin.locator('.step.up').click();
    await spin.locator('.step.down').click();
    assert.equal(await page.locator(field(first.opening.count)).inputValue(), '1');
    assert.deepEqual((await state(first)).pieces, first.opening.pieces.map(() => true), 'an arrow unfolds');
    await spin.locator('.step.down').click();
    await spin.locator('.step.down').click();
    assert.equal(await page.locator(field(first.opening.count)).inputValue(), '0');
    // A whole number that reads 0 keeps its text; any other text that reads 0 shows "0".
    const count = field(description.groups.find((g) => g.opening).opening.count);
    for (const [text, shown] of [['00', '00'], ['-0', '-0'], ['$0', '$0'], ['0x', '0'], ['7a', '0'], ['-', '0'],
        ['$1F', '$1F'], ['', '0'], [' ', '0'], ['$', '0'], ['2147483648', '0'], ['$100000000', '0']]) {
        await page.locator(count).fill(text);
        assert.equal(await page.locator(count).inputValue(), shown, `count text ${text}`);
    }
    assert.deepEqual(page.pageErrors, []);
};

// A table of cases, typed, picked and ticked, against the native tool.
const CASES = [
    ['defaults', []],
    ...[1, 2, 3, 4, 5, 6, 0].map((i) => [`brick preset ${i}`, [['pick', 'brick_size', i]]]),
    ['custom brick', [['pick', 'brick_size', 0], ['type', 'brick_length', '240'], ['type', 'brick_width', '115'],
        ['type', 'brick_height', '71'], ['type', 'brick_weight', '3,3'], ['type', 'brick_price', '17.5']]],
    ...[1, 2, 3, 4].map((i) => [`wall ${i}`, [['pick', 'wall_thickness', i]]]),
    ...[0, 1, 3, 4].map((i) => [`mortar ${i}`, [['pick', 'mortar_thickness', i]]]),
    ...[0, 1, 2, 3, 4].map((i) => [`mesh ${i}`, [['pick', 'mesh_every_rows', i]]]),
    ['gables', [['type', 'gable_count', '2'], ['type', 'gable_width', '3'], ['type', 'gable_height', '2']]],
    ...[1, 2, 3, 4, 5, 6].map((i) => [`windows preset ${i}`, [['type', 'window_count', '4'], ['pick', 'window_size', i]]]),
    ...[1, 2, 3].map((i) => [`doors preset ${i}`, [['type', 'door_count', '1'], ['pick', 'door_size', i]]]),
    ['openings example', [['type', 'gable_count', '2'], ['type', 'gable_width', '3'], ['type', 'gable_height', '2'],
        ['type', 'window_count', '4'], ['pick', 'window_size', 1], ['type', 'door_count', '1'], ['pick', 'door_size', 3]]],
    ['total areas', [['type', 'gable_count', '2'], ['tick', 'gables_by_total_area'], ['type', 'gables_total_area', '7,25'],
        ['type', 'window_count', '3'], ['tick', 'windows_by_total_area'], ['type', 'windows_total_area', '6.5'],
        ['type', 'door_count', '2'], ['tick', 'doors_by_total_area'], ['type', 'doors_total_area', '3.3']]],
    ['hex count', [['paste', 'window_count', '$A'], ['type', 'window_width', '1'], ['type', 'window_height', '1']]],
    ['huge numbers', [['type', 'building_length', '1e15'], ['type', 'building_width', '2.5e14'], ['type', 'corner_height', '1e5']]],
    ['tiny numbers', [['type', 'building_length', '1e-300'], ['type', 'building_width', '1e-300'], ['type', 'corner_height', '1e-10']]],
    ['decimal commas', [['type', 'building_length', '12,75'], ['type', 'building_width', '9,3'], ['type', 'corner_height', '2,8']]],
    ['not a number', [['type', 'building_length', 'семь'], ['type', 'corner_height', ' 3']]],
    ['division by zero', [['type', 'brick_length', '0']]],
    ['invalid operation', [['type', 'building_length', '0'], ['type', 'building_width', '0']]],
    ['overflow', [['type', 'building_length', '1e308'], ['type', 'building_width', '1e308']]],
    ['infinite input', [['type', 'building_length', '1e400']]],
    ['wall area overflow', [['type', 'corner_height', '1e306'], ['type', 'building_length', '1e3']]],
];

checks.cases = async ({ context, origin }) => {
    const page = await openPage(context, `${origin}/`);
    for (const [name, actions] of CASES) {
        await load(page, `${origin}/`);
        await perform(page, actions);
        await page.locator('#calculate').click();
        const expected = nativeReport(assignmentsOf(actions));
        assert.equal(await paneLines(page), expected.lines.join('\n'), `${name}: the pane`);
        const box = await dialogState(page);
        assert.equal(box.open, expected.error !== null, `${name}: the error box`);
        if (expected.error !== null) {
            assert.equal(box.text, expected.error, `${name}: the message`);
            await page.locator('#error-ok').click();
        }
    }
    // The perimeter itself overflowing leaves the previous report, as the
    // window's pane, which is emptied only after the perimeter; an error met
    // after that leaves only the lines before it.
    await load(page, `${origin}/`);
    await page.locator('#calculate').click();
    const before = await paneLines(page);
    assert.equal(before, nativeReport([]).lines.join('\n'));
    const perimeter = [['type', 'building_length', '1e308'], ['type', 'building_width', '1e308']];
    const later = [['type', 'building_length', '1e400'], ['type', 'building_width', '7']];
    for (const [actions, pane] of [[perimeter, before], [later, ''], [perimeter, '']]) {
        await perform(page, actions);
        await page.locator('#calculate').click();
        const expected = nativeReport(assignmentsOf(actions));
        assert.equal(expected.paneEmptied, actions !== perimeter);
        assert.equal(await paneLines(page), pane, `${actions[0][2]}: the pane`);
        assert.equal((await dialogState(page)).text, expected.error);
        await page.locator('#error-ok').click();
    }
    assert.deepEqual(page.pageErrors, []);
};

// Enter in any field calculates; the error box returns the focus.
checks.keyboard = async ({ context, origin, description }) => {
    const page = await openPage(context, `${origin}/`);
    const defaults = nativeReport([]).lines.join('\n');
    assert.equal(await paneLines(page), '', 'the pane is empty until the first calculation');
    // The focus starts in the first control of the Tab order.
    assert.equal(await page.evaluate(() => document.activeElement.name), description.controls[0].key);
    for (const key of ['building_width', 'brick_size', 'mesh_every_rows', 'gable_count']) {
        await page.evaluate(() => { document.getElementById('pane').textContent = ''; });
        await page.locator(field(key)).focus();
        await page.keyboard.press('Enter');
        assert.equal(await paneLines(page), defaults, `Enter in ${key}`);
        assert.equal(await page.evaluate(() => document.activeElement.name), key, 'the focus stays');
    }
    // A count typed out of range and confirmed with Enter is used as typed.
    await typeInto(page, 'gable_count', '12345');
    await page.keyboard.press('Enter');
    assert.equal(await paneLines(page), nativeReport([['gable_count', '12345']]).lines.join('\n'));
    await typeInto(page, 'gable_count', '0');

    // The error: the lines before it stay, the box says it, the focus comes back.
    await typeInto(page, 'brick_length', '0');
    await page.keyboard.press('Enter');
    const expected = nativeReport([['brick_length', '0']]);
    let box = await dialogState(page);
    assert.deepEqual(box, { open: true, text: expected.error, focus: 'error-ok' });
    assert.equal(await paneLines(page), expected.lines.join('\n'));
    await page.keyboard.press('Enter');
    box = await dialogState(page);
    assert.equal(box.open, false);
    assert.equal(await page.evaluate(() => document.activeElement.name), 'brick_length');
    // The page stays usable: a valid estimate fills the pane anew.
    await typeInto(page, 'brick_length', '250');
    await page.locator('#calculate').click();
    assert.equal(await paneLines(page), defaults);
    // Escape closes the box too, the focus back on the button pressed.
    await typeInto(page, 'building_length', '0');
    await typeInto(page, 'building_width', '0');
    await page.locator('#calculate').focus();
    await page.keyboard.press('Enter');
    assert.equal((await dialogState(page)).open, true);
    await page.keyboard.press('Escape');
    assert.equal((await dialogState(page)).open, false);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'calculate');

    // The pane's text is selectable and copyable as it stands.
    await load(page, `${origin}/`);
    await page.locator('#calculate').click();
    const selected = await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('pane'));
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        return getSelection().toString();
    });
    // (A selection ends before the text's last line feed, as the pane's last line is empty.)
    assert.equal(selected, defaults.replace(/\n$/, ''));

    // Tab order: the window's, from the first display.
    const golden = fs.readFileSync(opts.golden, 'utf8');
    const block = /kTabOrder\[\] = \{([^}]*)\}/.exec(golden)[1];
    const windowOrder = [...block.matchAll(/"([^"]+)"/g)].map((m) => m[1]);
    await load(page, `${origin}/`);
    const names = new Map([
        ...description.controls.map((c) => [`field-${c.key}`, c.name]),
        ...description.buttons.map((b) => [b.key, b.name]),
        ['pane', description.pane.name],
    ]);
    const visited = [];
    for (let i = 0; i < windowOrder.length; i += 1) {
        const id = await page.evaluate(() => document.activeElement.id);
        visited.push(names.get(id) ?? id);
        await page.keyboard.press('Tab');
    }
    assert.deepEqual(visited, windowOrder);
    // The site link, which the window's Tab passes by, comes last on the page.
    assert.equal(await page.evaluate(() => document.activeElement.id), 'site');
    assert.deepEqual(page.pageErrors, []);
};

// A phone: one column, no horizontal scrolling, touch targets of 44 px.
checks.phone = async ({ browser, origin, description }) => {
    for (const [width, height] of [[390, 844], [360, 740], [480, 900]]) {
        const context = await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
        const page = await openPage(context, `${origin}/`);
        for (const g of description.groups.filter((x) => x.opening)) {
            await typeInto(page, g.opening.count, '2');
        }
        await page.locator('#calculate').click();
        const measured = await page.evaluate(() => {
            const out = { scroll: document.documentElement.scrollWidth, client: document.documentElement.clientWidth, small: [], order: [] };
            const targets = document.querySelectorAll('input, select, button, a, .step, .tick');
            for (const t of targets) {
                if (!t.checkVisibility() || t.closest('dialog')) {
                    continue;
                }
                // A check box is pressed through its whole caption line.
                const target = t.matches('input[type=checkbox]') ? t.closest('.tick') : t;
                const r = target.getBoundingClientRect();
                if (r.width < 44 || r.height < 44) {
                    out.small.push(`${t.id || t.className} ${r.width}x${r.height}`);
                }
            }
            let last = -Infinity;
            for (const input of document.querySelectorAll('[id^="field-"]')) {
                if (input.checkVisibility()) {
                    const top = input.getBoundingClientRect().top + window.scrollY;
                    out.order.push(top > last ? true : `${input.name} ${top} after ${last}`);
                    last = top;
                }
            }
            return out;
        });
        assert.ok(measured.scroll <= measured.client, `${width}: no horizontal scroll (${measured.scroll} > ${measured.client})`);
        assert.deepEqual(measured.small, [], `${width}: targets under 44 px`);
        assert.deepEqual(measured.order.filter((o) => o !== true), [], `${width}: one column, top to bottom in Tab order`);
        await context.close();
    }
    // A wide screen: the groups at the left, the pane at the right.
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    const page = await openPage(context, `${origin}/`);
    const boxes = await page.evaluate(() => ({
        form: document.getElementById('form').getBoundingClientRect().toJSON(),
        pane: document.getElementById('pane').getBoundingClientRect().toJSON(),
    }));
    assert.ok(boxes.pane.left >= boxes.form.right, 'the pane is right of the column');
    assert.ok(boxes.pane.top <= boxes.form.top + 5, 'side by side');
    await context.close();
};

// A link for an estimate: the fragment fills the form and shows the report.
checks.link = async ({ context, origin }) => {
    const page = await openPage(context, `${origin}/`);
    const actions = [['type', 'building_length', '12,5'], ['pick', 'brick_size', 3], ['type', 'window_count', '3'],
        ['pick', 'window_size', 4], ['type', 'door_count', '1'], ['tick', 'doors_by_total_area'],
        ['type', 'doors_total_area', '2.4'], ['pick', 'mesh_every_rows', 2]];
    await perform(page, actions);
    await page.locator('#calculate').click();
    const expected = nativeReport(assignmentsOf(actions)).lines.join('\n');
    assert.equal(await paneLines(page), expected);
    const link = page.url();
    assert.match(link, /#.*building_length=12%2C5/);
    const values = () => page.evaluate(() => [...document.querySelectorAll('[id^="field-"]')].map(
        (i) => [i.name, i.type === 'checkbox' ? i.checked : i.value, i.disabled]));
    const before = await values();

    const second = await openPage(context, link);
    assert.equal(await paneLines(second), expected, 'the link shows its report');
    assert.deepEqual(await second.evaluate(() => [...document.querySelectorAll('[id^="field-"]')].map(
        (i) => [i.name, i.type === 'checkbox' ? i.checked : i.value, i.disabled])), before, 'the link fills the form');

    // A value from the fragment is only text in a field, never markup.
    const markup = '<img src=x onerror="window.owned=1"><b>7</b>';
    const third = await openPage(context, `${origin}/#building_length=${encodeURIComponent(markup)}`);
    assert.equal(await third.locator(field('building_length')).inputValue(), markup);
    assert.equal(await third.evaluate(() => window.owned ?? null), null);
    assert.equal(await third.evaluate(() => document.querySelectorAll('b, img:not(.picture img)').length), 0);
    assert.equal(await paneLines(third), nativeReport([['building_length', markup]]).lines.join('\n'));

    // A link sets every control from the first display: the same link gives
    // the same report in a tab that holds another estimate.
    const notice = (p) => p.evaluate(() => {
        const box = document.getElementById('link-notice');
        return box && !box.hidden && box.checkVisibility()
            ? { role: box.getAttribute('role'), lines: [...box.querySelectorAll('p')].map((l) => l.textContent) }
            : null;
    });
    const fourth = await openPage(context, `${origin}/`);
    await perform(fourth, [['type', 'building_width', '23'], ['type', 'window_count', '2']]);
    await fourth.locator('#calculate').click();
    const other = await paneLines(fourth);
    await fourth.evaluate(() => { location.hash = '#corner_height=4'; });
    await fourth.waitForFunction((before) => document.getElementById('pane').textContent !== before, other);
    assert.equal(await paneLines(fourth), nativeReport([['corner_height', '4']]).lines.join('\n'), 'from another estimate');
    assert.equal(await fourth.locator(field('building_width')).inputValue(), '8');
    // Old names, list items by their text (an index under an old name).
    const wall = describeNative().controls.find((c) => c.key === 'wall_thickness');
    const two = wall.items.find((i) => i.text === '2').index;
    for (const [hash, expected] of [
        ['Edit_b=20', [['building_length', '20']]],
        [`wall_thickness=2&ComboBox_Masonrymesh=2`, [['ComboBox_WallThickness', String(two)], ['ComboBox_Masonrymesh', '2']]],
        [`ComboBox_WallThickness=2&door_count=1&doors_by_total_area=1&doors_total_area=2.4`,
            [['ComboBox_WallThickness', '2'], ['door_count', '1'], ['doors_by_total_area', '1'], ['doors_total_area', '2.4']]],
    ]) {
        const tab = await openPage(context, `${origin}/#${hash}`);
        assert.equal(await paneLines(tab), nativeReport(expected).lines.join('\n'), hash);
        assert.equal(await notice(tab), null, `${hash}: no notice`);
        await tab.close();
    }
    // What a link cannot take is named, and no report is made.
    for (const [hash, lines] of [
        ['building_lenght=20&corner_height=4', ['Ссылка: неизвестный параметр «building_lenght»']],
        ['wall_thickness=3%20кирп.&brick_size=99&mesh_every_rows=-1', [
            'Ссылка: в списке «Толщина стен, кирп.» нет пункта «3 кирп.»',
            'Ссылка: в списке «Размеры кирпича» нет пункта «99»',
            'Ссылка: в списке «Кладочная сетка» нет пункта «-1»']],
        ['window_count=2&windows_by_total_area=yes', ['Ссылка: значение «yes» не подходит для «Ввести общую площадь окон»']],
    ]) {
        const tab = await openPage(context, `${origin}/#${hash}`);
        assert.deepEqual(await notice(tab), { role: 'alert', lines }, hash);
        assert.equal(await paneLines(tab), '', `${hash}: no report`);
        // The next link that is whole puts the notice away and calculates.
        await tab.evaluate(() => { location.hash = '#corner_height=5'; });
        await tab.waitForFunction(() => document.getElementById('pane').textContent !== '');
        assert.equal(await notice(tab), null, `${hash}: the notice goes`);
        assert.equal(await paneLines(tab), nativeReport([['corner_height', '5']]).lines.join('\n'));
        assert.deepEqual(tab.pageErrors, [], hash);
        await tab.close();
    }
    assert.deepEqual([...page.pageErrors, ...second.pageErrors, ...third.pageErrors, ...fourth.pageErrors], []);
};

// After one visit the page opens and calculates with the server gone.
checks.offline = async ({ context, origin, server }) => {
    const page = await openPage(context, `${origin}/`);
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    // Chromium itself finds nothing that keeps the page from being installed.
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    // (A Playwright context is an incognito one, which never installs anything.)
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    await stopServer(server);
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    await typeInto(page, 'building_length', '9');
    await page.keyboard.press('Enter');
    assert.equal(await paneLines(page), nativeReport([['building_length', '9']]).lines.join('\n'));
    // A new tab, offline, straight from a link.
    const other = await openPage(context, `${origin}/#corner_height=4`);
    assert.equal(await paneLines(other), nativeReport([['corner_height', '4']]).lines.join('\n'));
    // The manifest names the application and its icon, for installation.
    const manifest = JSON.parse(fs.readFileSync(path.join(opts.site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, describeNative().title);
    assert.ok(manifest.icons.some((i) => i.sizes === '512x512' && fs.existsSync(path.join(opts.site, i.src))));
};

// Same origin only, and the policy holds.
checks.security = async ({ context, origin }) => {
    const requests = [];
    context.on('request', (r) => requests.push(r.url()));
    const page = await openPage(context, `${origin}/#window_count=2&window_size=5`);
    await perform(page, [['pick', 'brick_size', 2], ['pick', 'wall_thickness', 3], ['type', 'door_count', '1']]);
    await page.locator('#calculate').click();
    await page.locator(field('building_width')).hover();
    await page.waitForTimeout(400);
    for (const url of requests) {
        assert.equal(new URL(url).origin, origin, `a request to another origin: ${url}`);
    }
    const meta = await page.evaluate(() => document.querySelector('meta[http-equiv="Content-Security-Policy"]').content);
    assert.equal(meta, "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'");
    assert.deepEqual(await page.evaluate(() => window.cspViolations), []);
    // No inline script nor style attribute in the served markup.
    const html = fs.readFileSync(path.join(opts.site, 'index.html'), 'utf8');
    assert.doesNotMatch(html, /<script(?![^>]*\bsrc=)[^>]*>/);
    assert.doesNotMatch(html, /\sstyle=|\son[a-z]+=/);
    assert.deepEqual(page.pageErrors, []);
};

// Print gives the report lines only.
checks.print = async ({ context, origin }) => {
    const page = await openPage(context, `${origin}/#door_count=1&door_size=2`);
    const expected = nativeReport([['door_count', '1'], ['door_size', '2']]).lines;
    await page.emulateMedia({ media: 'print' });
    const visible = await page.evaluate(() => [...document.body.querySelectorAll('*')]
        .filter((e) => e.checkVisibility() && e.getBoundingClientRect().width > 0 && !e.contains(document.getElementById('pane')))
        .map((e) => e.id || e.tagName));
    assert.deepEqual(visible, []);
    const pdf = path.join(os.tmpdir(), `brickcalc-print-${process.pid}.pdf`);
    await page.pdf({ path: pdf });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    fs.rmSync(pdf);
    const printed = text.split('\n').map((l) => l.trim()).filter(Boolean);
    assert.deepEqual(printed, expected.filter(Boolean));
};

// axe-core finds nothing, in the states a user meets.
checks.axe = async ({ browser, origin }) => {
    const source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    for (const viewport of [{ width: 1280, height: 800 }, { width: 390, height: 844 }]) {
        const context = await browser.newContext({ viewport });
        const page = await openPage(context, `${origin}/`);
        const run = async (what) => {
            await page.evaluate(source);
            const result = await page.evaluate(() => window.axe.run(document));
            const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
            assert.deepEqual(found, [], `${viewport.width} ${what}`);
        };
        await run('first display');
        await perform(page, [['type', 'gable_count', '1'], ['type', 'window_count', '2'], ['type', 'door_count', '1'],
            ['tick', 'doors_by_total_area']]);
        await page.locator('#calculate').click();
        await run('unfolded, with a report');
        await typeInto(page, 'brick_length', '0');
        await page.keyboard.press('Enter');
        await run('the error box');
        await context.close();
    }
};

// The replay: the window's own event sequences (tests/replay), played on the
// page through its controls' DOM events, the page's state read back from the
// document after every event and compared with the state the window's
// widgets showed after the same event.
const REPLAY_SEQUENCES = Number(process.env.BRICKCALC_PAGE_REPLAY_SEQUENCES ?? 100);
const REPLAY_EVENTS = 250;

// Runs in the page: plays one sequence and returns the state after the first
// display and after every event.
async function playInPage({ events, description }) {
    const $ = (id) => document.getElementById(id);
    const field = (key) => $(`field-${key}`);
    const pictureIndex = (kind) => {
        const img = document.querySelector(`.picture.${kind} img`);
        if (img.hidden) {
            return -1;
        }
        return description.pictures[kind].find((p) => p.file === img.getAttribute('src'))?.index ?? -2;
    };
    const read = (error) => {
        const state = { values: {}, enabled: {}, folded: {}, pictures: {}, lines: [], error };
        for (const def of description.controls) {
            const input = field(def.key);
            state.values[def.key] = def.kind === 'list' ? input.selectedIndex
                : def.kind === 'tick' ? input.checked : input.value;
            state.enabled[def.key] = !input.disabled;
        }
        for (const group of description.groups.filter((g) => g.opening)) {
            state.folded[group.key] = $(`group-${group.key}`).classList.contains('folded');
        }
        state.pictures = { brick: pictureIndex('brick'), wall: pictureIndex('wall') };
        const text = $('pane').textContent;
        state.lines = text === '' ? [] : text.split('\n');
        return state;
    };
    const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
    const states = [read(null)];
    let n = 0;
    for (const event of events) {
        n += 1;
        const input = event.key ? field(event.key) : null;
        if (input && document.activeElement !== input) {
            input.focus();
        }
        switch (event.kind) {
            case 'text':
                input.value = event.text;
                input.dispatchEvent(new Event('input', { bubbles: true }));
                break;
            case 'pick':
                input.selectedIndex = event.item;
                input.dispatchEvent(new Event('change', { bubbles: true }));
                break;
            case 'tick':
                if (input.checked !== event.ticked) {
                    input.click();
                }
                break;
            case 'step':
                if (n % 2 === 0) {
                    // The arrow beside the box: a click, its step on release.
                    const arrow = input.closest('.spin').querySelector(event.by > 0 ? '.step.up' : '.step.down');
                    arrow.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true }));
                    arrow.dispatchEvent(new PointerEvent('pointerup', { bubbles: true, cancelable: true }));
                } else {
                    input.dispatchEvent(new KeyboardEvent('keydown',
                        { key: event.by > 0 ? 'ArrowUp' : 'ArrowDown', bubbles: true, cancelable: true }));
                }
                break;
            case 'leave':
                // The keyboard goes to the pane, as a click there takes it.
                $('pane').focus();
                break;
            case 'calculate': {
                const at = document.activeElement;
                if (at && $('form').contains(at)) {
                    at.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
                } else {
                    $('calculate').click();
                }
                break;
            }
            default:
                throw new Error(`no such event ${event.kind}`);
        }
        const box = $('error-box');
        let error = null;
        if (box.open) {
            error = $('error-text').textContent;
            $('error-ok').click();
            await settle();
        }
        states.push(read(error));
    }
    return states;
}

checks.replay = async ({ context, origin, description }) => {
    const { spawn } = await import('node:child_process');
    const readline = await import('node:readline');
    const { differences } = await import(new URL('../replay/state_compare.mjs', import.meta.url).href);
    const window = spawn(opts['replay-window'], [], {
        stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
        env: {
            ...process.env, QT_QPA_PLATFORM: 'offscreen', LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8',
            BRICKCALC_REPLAY_SEED: '31000', BRICKCALC_REPLAY_SEQUENCES: String(REPLAY_SEQUENCES),
            BRICKCALC_REPLAY_EVENTS: String(REPLAY_EVENTS), BRICKCALC_REPLAY_TRACE: 'fd:3',
        },
    });
    const page = await openPage(context, `${origin}/`);
    let sequence = null;
    let played = 0;
    let events = 0;
    const run = async () => {
        await load(page, `${origin}/`);
        const states = await page.evaluate(playInPage, { events: sequence.lines.map((l) => l.event), description });
        let pane = null;
        const windowStates = [sequence.first, ...sequence.lines.map((l) => l.state)];
        windowStates.forEach((state, i) => {
            if (state.pane) {
                pane = state.pane;
            }
            const found = differences(state, pane, states[i]);
            assert.deepEqual(found, [], `seed ${sequence.seed}, event ${i} ${JSON.stringify(sequence.lines[i - 1]?.event ?? null)}`);
        });
        played += 1;
        events += sequence.lines.length;
    };
    for await (const text of readline.createInterface({ input: window.stdio[3], crlfDelay: Infinity })) {
        const line = JSON.parse(text);
        if (line.sequence !== undefined || line.end) {
            if (sequence) {
                await run();
            }
            sequence = line.end ? null : { seed: line.seed, lines: [] };
        } else if (line.first) {
            sequence.first = line.first;
        } else {
            sequence.lines.push(line);
        }
    }
    assert.equal(played, REPLAY_SEQUENCES, 'every sequence came back from the window');
    console.log(`replay: ${played} sequences, ${events} events in the page, zero differences`);
    assert.deepEqual(page.pageErrors, []);
};

async function main() {
    const check = checks[opts.check];
    if (!check) {
        console.error(`unknown check ${opts.check}; one of ${Object.keys(checks).join(', ')}`);
        return 2;
    }
    const executablePath = findChromium();
    if (!executablePath) {
        console.log('chromium not found on PATH: skipped');
        return SKIP;
    }
    const description = describeNative();
    // --origin tests a page someone else serves (the files must be those of --site).
    const server = opts.origin ? { origin: opts.origin, child: { exitCode: 0 } } : await startServer(opts.site);
    const browser = await launch(chromium, executablePath);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        await check({ browser, context, origin: server.origin, server, description });
        console.log(`${opts.check}: passed`);
        return 0;
    } finally {
        await browser.close();
        await stopServer(server);
    }
}

main().then((code) => process.exit(code), (failure) => {
    console.error(failure);
    process.exit(1);
});
