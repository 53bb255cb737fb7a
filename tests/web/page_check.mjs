// The web page in a browser, used as a user would, against the engine's own
// description of the form and the native report tool.
//
//   node page_check.mjs CHECK --site build/web --report brickcalc-report
//        --modules <folder with node_modules> --golden tests/support/form_golden.h
//        [--engine chromium|firefox|webkit]
//
// Each CHECK starts its own server (Debian's nginx with web/nginx.conf, as
// scripts/web.sh serves the page and as it is deployed) and its own browser,
// so the CTest entries run independently of each other. The browser comes
// from a driver (drivers/<engine>.mjs): Chromium (the default, through
// Playwright) runs every check; Firefox ESR and WebKitGTK run those in
// CROSS_ENGINE, through the same Playwright-shaped calls. A browser that is
// not installed makes the check report itself as skipped (exit 77), and so
// does a check whose feature the engine lacks (service workers, for offline).

import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import assert from 'node:assert/strict';

import { startServer, stopServer } from './browser_support.mjs';

const SKIP = 77;

// The checks the other engines run as well; every one runs in Chromium.
const CROSS_ENGINE = ['cases', 'keyboard', 'link', 'offline'];

// Thrown by a check that can not run in this engine, with the reason.
class Skipped extends Error {}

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
const engine = opts.engine ?? 'chromium';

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
// The report tool names a list item by its text where the list is named by
// its key; the page's actions pick by index.
let nativeForm = null;
function itemText(key, index) {
    nativeForm ??= describeNative();
    const control = nativeForm.controls.find((c) => c.key === key);
    return control.items.find((i) => i.index === index).text;
}

function assignmentsOf(actions) {
    return actions.map(([verb, key, value]) => [key,
        verb === 'tick' ? '1' : verb === 'pick' ? itemText(key, value) : String(value)]);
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
                // The description's file, under the name the site serves it
                // by (its content's hash in it).
                const served = picture.file.replace(/\.svg$/, '.') + img.src.split('.').at(-2) + '.svg';
                assert.deepEqual(img, { hidden: false, alt: picture.name, src: served }, `${key} ${item.index}`);
                assert.match(img.src, /\.[0-9a-f]{12}\.svg$/, `${key} ${item.index}`);
                assert.ok(fs.existsSync(path.join(opts.site, img.src)), `${key} ${item.index}: ${img.src} served`);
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
    // (A selection ends before the text's last line feed in Chromium, as the
    // pane's last line is empty; Firefox's and WebKit's hold that line feed.)
    assert.equal(selected, engine === 'chromium' ? defaults.replace(/\n$/, '') : defaults);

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
    if (!await page.evaluate(() => 'serviceWorker' in navigator)) {
        throw new Skipped(`${engine} has no service workers here`);
    }
    await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
    });
    await page.reload();
    await page.waitForSelector('html[data-ready="true"]');
    assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
    // Chromium itself finds nothing that keeps the page from being installed
    // (the other engines have no such question to ask).
    if (engine === 'chromium') {
        const cdp = await context.newCDPSession(page);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        // (A Playwright context is an incognito one, which never installs anything.)
        assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    }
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

// --- A phone at a building site ----------------------------------------------------

const PHONES = [[360, 740], [390, 844]];
const phoneContext = (browser, [width, height]) =>
    browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true });
const calculateText = (description) => description.buttons.find((b) => b.key === 'calculate').text;

// Every group unfolded, so that the form is as long as it gets.
async function unfoldAll(page, description, count = '2') {
    for (const g of description.groups.filter((x) => x.opening)) {
        await typeInto(page, g.opening.count, count);
    }
}

// The shown hints that overlap a visible field other than their own.
async function coveredFields(page) {
    return page.evaluate(() => {
        const fields = [...document.querySelectorAll('[id^="field-"]')]
            .filter((f) => f.checkVisibility())
            .map((f) => [f.name, (f.closest('.tick') ?? f.closest('.spin') ?? f).getBoundingClientRect()]);
        const found = [];
        for (const hint of document.querySelectorAll('.hint')) {
            if (!hint.checkVisibility()) {
                continue;
            }
            const h = hint.getBoundingClientRect();
            for (const [name, r] of fields) {
                if (`hint-${name}` !== hint.id && h.left < r.right - 0.5 && r.left < h.right - 0.5 &&
                    h.top < r.bottom - 0.5 && r.top < h.bottom - 0.5) {
                    found.push(`${hint.id} over ${name}`);
                }
            }
        }
        return found;
    });
}

// The keyboards a phone brings up, hints that cover no field, and list
// items shown whole.
checks.phone_input = async ({ browser, origin, description }) => {
    for (const viewport of [...PHONES, [1280, 800], [1366, 768]]) {
        const phone = viewport[0] < 860;
        const context = phone ? await phoneContext(browser, viewport)
            : await browser.newContext({ viewport: { width: viewport[0], height: viewport[1] } });
        const page = await openPage(context, `${origin}/`);
        const tag = `${viewport[0]}x${viewport[1]}`;
        const keyboards = await page.evaluate(() => Object.fromEntries([...document.querySelectorAll('[id^="field-"]')]
            .map((f) => [f.name, [f.inputMode, f.enterKeyHint, f.maxLength ?? -1]])));
        for (const def of description.controls) {
            const expected = { edit: ['decimal', 'go'], count: ['numeric', 'go'] }[def.kind] ?? ['', ''];
            // No maximum length: the window's edits take text of any length.
            assert.deepEqual(keyboards[def.key], [...expected, -1], `${tag} ${def.key} keyboard`);
        }
        // At start-up the first field has the focus and shows its hint,
        // which covers nothing: on a phone it stands under its field.
        const first = description.controls[0];
        assert.equal(await page.evaluate(() => document.activeElement.name), first.key);
        assert.equal(await page.locator(`#hint-${first.key}`).isVisible(), true, `${tag} the first hint`);
        assert.deepEqual(await coveredFields(page), [], `${tag} at start-up`);
        await unfoldAll(page, description, '1');
        // The pointer is put aside: resting on a control, it shows that
        // control's hint as a pop-up, as the window's does, which is not the
        // focused field's hint this looks at.
        await page.mouse.move(1, 1);
        for (const def of description.controls.filter((c) => c.hint)) {
            const box = page.locator(field(def.key));
            if (await box.isDisabled()) {
                continue;
            }
            await box.focus();
            assert.equal(await page.locator(`#hint-${def.key}`).isVisible(), true, `${tag} ${def.key} hint on focus`);
            assert.deepEqual(await coveredFields(page), [], `${tag} ${def.key} focused`);
            if (phone) {
                const [hint, own] = await page.evaluate((key) => [document.getElementById(`hint-${key}`),
                    document.getElementById(`field-${key}`)].map((n) => n.getBoundingClientRect().toJSON()), def.key);
                assert.ok(hint.top >= own.bottom - 0.5 && hint.top - own.bottom < 20, `${tag} ${def.key} hint under its field`);
            }
        }
        // The pointer's hint on a wide screen is still the window's pop-up.
        if (!phone) {
            await page.locator('#calculate').focus();
            await page.locator(field('building_length')).hover();
            await page.locator('#hint-building_length').waitFor({ state: 'visible', timeout: 4000 });
            assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('hint-building_length')).position),
                'absolute');
        }
        // Every list item is shown whole in its list: one longer than the
        // list is wide wraps, and the list grows to show every line.
        if (phone) {
            let wrapped = 0;
            for (const def of description.controls.filter((c) => c.kind === 'list')) {
                for (const item of def.items) {
                    await page.locator(field(def.key)).selectOption(String(item.index));
                    const fit = await page.evaluate((key) => {
                        const select = document.getElementById(`field-${key}`);
                        const style = getComputedStyle(select);
                        // The item's text laid out as a paragraph of the list's
                        // font, beside room for the arrow.
                        const probe = document.createElement('div');
                        probe.style.cssText = 'position:absolute;visibility:hidden;white-space:normal';
                        probe.style.font = style.font;
                        const room = select.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 28;
                        probe.style.width = `${room}px`;
                        probe.textContent = select.options[select.selectedIndex].text;
                        document.body.append(probe);
                        const text = probe.getBoundingClientRect().height;
                        const line = parseFloat(getComputedStyle(probe).lineHeight) || probe.getBoundingClientRect().height;
                        probe.textContent = 'x';
                        const one = probe.getBoundingClientRect().height;
                        probe.remove();
                        const inner = select.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
                        return { text, one, line, inner,
                            right: select.getBoundingClientRect().right, screen: document.documentElement.clientWidth };
                    }, def.key);
                    const tag2 = `${tag} ${def.key} "${item.text}"`;
                    assert.ok(fit.right <= fit.screen, `${tag2}: the list within the screen`);
                    if (fit.text > fit.one * 1.5) {
                        wrapped += 1;
                    }
                    // (The browser keeps a few pixels above and below the text of its own.)
                    assert.ok(fit.inner >= fit.text + 8, `${tag2}: ${fit.text} px of text in ${fit.inner} px`);
                }
            }
            if (viewport[0] === 360) {
                assert.ok(wrapped > 0, 'the longest brick item is longer than a line at 360 px');
            }
        }
        assert.deepEqual(page.pageErrors, []);
        await context.close();
    }
};

// Whether "Расчитать" can be pressed where it stands (not under anything,
// wholly on the screen), and where the report's first line is.
async function reach(page) {
    return page.evaluate(() => {
        const button = document.getElementById('calculate');
        const b = button.getBoundingClientRect();
        const hit = document.elementFromPoint(b.left + b.width / 2, b.top + b.height / 2);
        const pane = document.getElementById('pane');
        const walker = document.createTreeWalker(pane, NodeFilter.SHOW_TEXT);
        const text = walker.nextNode();
        let line = null;
        if (text) {
            const range = document.createRange();
            range.setStart(text, 0);
            range.setEnd(text, 1);
            const r = range.getClientRects()[0];
            const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
            line = { top: r.top, bottom: r.bottom, seen: r.top >= 0 && r.bottom <= innerHeight && pane.contains(at) };
        }
        return {
            button: b.top >= 0 && b.bottom <= innerHeight && button.contains(hit),
            center: [b.left + b.width / 2, b.top + b.height / 2],
            line,
            scroll: [scrollY, document.documentElement.scrollHeight - innerHeight],
        };
    });
}

// "Расчитать" in reach wherever the form is scrolled, on short and narrow
// screens, and after a calculation the report's first line in view.
checks.phone_reach = async ({ browser, origin, description }) => {
    for (const viewport of [[1280, 800], [1366, 768], ...PHONES]) {
        const phone = viewport[0] < 860;
        const context = phone ? await phoneContext(browser, viewport)
            : await browser.newContext({ viewport: { width: viewport[0], height: viewport[1] } });
        const page = await openPage(context, `${origin}/`);
        const tag = `${viewport[0]}x${viewport[1]}`;
        await unfoldAll(page, description);
        const counts = description.groups.filter((g) => g.opening).map((g) => [g.opening.count, '2']);
        const expected = nativeReport(counts).lines.join('\n');
        const [, most] = (await reach(page)).scroll;
        assert.ok(most > 0, `${tag}: the form is taller than the screen`);
        for (const share of [0, 0.5, 1]) {
            await page.evaluate((y) => window.scrollTo(0, y), Math.round(most * share));
            const state = await reach(page);
            assert.equal(state.button, true, `${tag}: "Расчитать" in reach scrolled to ${share}`);
            // Pressed where it stands, without scrolling to it.
            await page.mouse.click(...state.center);
            assert.equal(await paneLines(page), expected, `${tag}: the report`);
            const after = await reach(page);
            assert.equal(after.line?.seen, true, `${tag}: the first line in view after pressing at ${share}: ${JSON.stringify(after)}`);
            assert.equal(after.button, true, `${tag}: "Расчитать" still in reach`);
            await page.evaluate(() => { document.getElementById('pane').textContent = ''; });
        }
        // Enter in a field far down the form.
        await typeInto(page, 'door_count', '2');
        await page.keyboard.press('Enter');
        assert.equal(await paneLines(page), expected);
        assert.equal((await reach(page)).line?.seen, true, `${tag}: the first line in view after Enter`);
        assert.deepEqual(page.pageErrors, []);
        await context.close();
    }
};

// A value and its unit are never parted by a line break, and the text
// selected in the pane is the engine's lines exactly.
checks.report_lines = async ({ browser, origin, description }) => {
    const cases = [[], [['building_length', '123456789,5'], ['brick_price', '17.25']],
        [['building_length', '1e9'], ['building_width', '2.5e8'], ['corner_height', '12,75'], ['brick_weight', '3.6125']]];
    for (const viewport of [[320, 640], ...PHONES, [1280, 800]]) {
        const phone = viewport[0] < 860;
        const context = phone ? await phoneContext(browser, viewport)
            : await browser.newContext({ viewport: { width: viewport[0], height: viewport[1] } });
        const page = await openPage(context, `${origin}/`);
        for (const assignments of cases) {
            const tag = `${viewport[0]} ${JSON.stringify(assignments)}`;
            await load(page, `${origin}/`);
            await unfoldAll(page, description);
            for (const [key, text] of assignments) {
                await page.locator(field(key)).fill(text);
            }
            await page.locator('#calculate').click();
            const counts = description.groups.filter((g) => g.opening).map((g) => [g.opening.count, '2']);
            const lines = nativeReport([...counts, ...assignments]).lines;
            assert.equal(await paneLines(page), lines.join('\n'), `${tag}: the pane's text`);
            assert.equal((await dialogState(page)).open, false, `${tag}: no error`);
            const measured = await page.evaluate(() => {
                const pane = document.getElementById('pane');
                const out = { parted: [], wrapped: 0, pairs: 0 };
                const tops = (node, from, to) => {
                    const range = document.createRange();
                    range.setStart(node, from);
                    range.setEnd(node, to);
                    return [...range.getClientRects()].map((r) => Math.round(r.top));
                };
                // Visual lines beyond the report's lines: some line wrapped.
                const all = document.createRange();
                all.selectNodeContents(pane);
                const visual = new Set([...all.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
                out.wrapped = visual.size - pane.textContent.split('\n').filter(Boolean).length;
                for (const span of pane.querySelectorAll('.value-unit')) {
                    out.pairs += 1;
                    const text = span.firstChild;
                    const space = text.data.lastIndexOf(' ');
                    // The pair fits the pane: its number's end and its unit on one line.
                    if (span.getBoundingClientRect().width < pane.clientWidth - 20) {
                        const before = tops(text, space - 1, space);
                        const after = tops(text, space + 1, space + 2);
                        if (before[0] !== after[0]) {
                            out.parted.push(text.data);
                        }
                        const unit = new Set(tops(text, space + 1, text.length));
                        if (unit.size > 1) {
                            out.parted.push(text.data);
                        }
                    }
                }
                const range = document.createRange();
                range.selectNodeContents(pane);
                getSelection().removeAllRanges();
                getSelection().addRange(range);
                out.selected = getSelection().toString();
                return out;
            });
            assert.deepEqual(measured.parted, [], `${tag}: a value parted from its unit`);
            assert.ok(measured.pairs >= lines.filter((l) => /\d/.test(l)).length - 1, `${tag}: the pairs drawn`);
            if (viewport[0] === 320) {
                assert.ok(measured.wrapped > 0, `${tag}: some lines are wider than the pane`);
            }
            // (A selection ends before the text's last line feed, as the pane's last line is empty.)
            assert.equal(measured.selected, lines.join('\n').replace(/\n$/, ''), `${tag}: the text selected`);
        }
        assert.deepEqual(page.pageErrors, []);
        await context.close();
    }
};

// A report made from other inputs than those in the fields says so, until
// the fields hold its inputs again or the next calculation.
checks.stale = async ({ browser, origin, description }) => {
    const note = `Данные изменены — нажмите «${calculateText(description)}»`;
    for (const viewport of [[1280, 800], [390, 844]]) {
        const context = viewport[0] < 860 ? await phoneContext(browser, viewport)
            : await browser.newContext({ viewport: { width: viewport[0], height: viewport[1] } });
        const page = await openPage(context, `${origin}/`);
        const tag = `${viewport[0]}`;
        const state = () => page.evaluate(() => {
            const n = document.getElementById('stale-note');
            return { shown: n.checkVisibility() ? n.textContent : null, role: n.getAttribute('role'),
                described: document.getElementById('pane').getAttribute('aria-describedby') };
        });
        const fresh = { shown: null, role: 'status', described: null };
        const stale = { shown: note, role: 'status', described: 'stale-note' };
        assert.deepEqual(await state(), fresh, `${tag}: nothing to mark before the first report`);
        await typeInto(page, 'building_length', '9');
        assert.deepEqual(await state(), fresh, `${tag}: no report, no mark`);
        await page.locator('#calculate').click();
        assert.deepEqual(await state(), fresh, `${tag}: a new report`);
        const changes = [
            ['typed', async () => typeInto(page, 'building_width', '8,5'), async () => typeInto(page, 'building_width', '8')],
            ['picked', async () => page.locator(field('brick_size')).selectOption('3'),
                async () => page.locator(field('brick_size')).selectOption('1')],
            ['an arrow', async () => page.locator('#group-gables .step.up').click(),
                async () => page.locator('#group-gables .step.down').click()],
            ['an arrow key', async () => page.locator(field('door_count')).press('ArrowUp'),
                async () => page.locator(field('door_count')).press('ArrowDown')],
        ];
        for (const [what, change, undo] of changes) {
            await change();
            assert.deepEqual(await state(), stale, `${tag}: ${what}`);
            assert.equal(await page.locator('#stale-note').isVisible(), true);
            await undo();
            assert.deepEqual(await state(), fresh, `${tag}: ${what} and back`);
        }
        await typeInto(page, 'window_count', '1');
        await page.locator(field('windows_by_total_area')).check();
        assert.deepEqual(await state(), stale, `${tag}: ticked`);
        await page.keyboard.press('Enter');
        assert.deepEqual(await state(), fresh, `${tag}: Enter calculates anew`);
        // An error after the pane was emptied: its lines are of these inputs.
        await typeInto(page, 'brick_length', '0');
        await page.keyboard.press('Enter');
        await page.locator('#error-ok').click();
        assert.deepEqual(await state(), fresh, `${tag}: the lines before an error`);
        // An error before it (the perimeter itself): the old report stays, marked.
        await typeInto(page, 'brick_length', '250');
        await page.keyboard.press('Enter');
        const kept = await paneLines(page);
        await typeInto(page, 'building_length', '1e308');
        await typeInto(page, 'building_width', '1e308');
        await page.keyboard.press('Enter');
        await page.locator('#error-ok').click();
        assert.equal(await paneLines(page), kept);
        assert.deepEqual(await state(), stale, `${tag}: the report kept after an error`);
        // A link opened in the tab makes its own report.
        await load(page, `${origin}/`);
        await page.locator('#calculate').click();
        await typeInto(page, 'building_length', '9');
        assert.deepEqual(await state(), stale);
        await page.goto(`${origin}/#building_length=12`);
        const linked = nativeReport([['building_length', '12']]).lines.join('\n');
        await page.waitForFunction((text) => document.getElementById('pane').textContent === text, linked);
        assert.deepEqual(await state(), fresh, `${tag}: a link's report`);
        assert.deepEqual(page.pageErrors, []);
        await context.close();
    }
};

// The fields take text of any length, as the window's; a request longer
// than the engine reads gets the page's own message, and the report stays.
checks.long_text = async ({ context, origin, description }) => {
    const page = await openPage(context, `${origin}/`);
    await page.locator('#calculate').click();
    const defaults = await paneLines(page);
    assert.equal(defaults, nativeReport([]).lines.join('\n'));
    const long = `7${' '.repeat(70000)}`;
    await page.locator(field('building_length')).fill(long);
    assert.equal((await page.locator(field('building_length')).inputValue()).length, long.length, 'the text whole');
    await page.locator('#calculate').click();
    const refusal = (name) => `Слишком длинный текст в поле «${name}». Все поля вместе вмещают не больше 65536 байт ` +
        `текста (UTF-8). Сократите текст и нажмите «${calculateText(description)}»; прежний результат сохранен.`;
    let box = await dialogState(page);
    assert.deepEqual(box, { open: true, text: refusal('Длина строения'), focus: 'error-ok' });
    await page.keyboard.press('Enter');
    assert.equal(await paneLines(page), defaults, 'the report stays');
    assert.equal(await page.locator('#stale-note').isVisible(), true, 'and is marked');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'calculate');

    // The request the engine is given: every control's value by key.
    const requestBytes = () => page.evaluate(() => {
        const values = {};
        for (const f of document.querySelectorAll('[id^="field-"]')) {
            values[f.name] = f.tagName === 'SELECT' ? f.selectedIndex : f.type === 'checkbox' ? f.checked : f.value;
        }
        return new TextEncoder().encode(JSON.stringify(values)).length;
    });
    // Just at the limit, the engine answers; one byte over, the page does.
    await load(page, `${origin}/`);
    const room = 65536 - await requestBytes();
    for (const [key, text, over] of [['building_length', `7${' '.repeat(room)}`, false],
        ['brick_weight', `3.6${' '.repeat(room)}`, false],
        ['building_length', `7${' '.repeat(room + 1)}`, true],
        // Two bytes a letter: the limit is of the text's bytes, not its letters.
        ['corner_height', `3${'я'.repeat(Math.ceil((room + 1) / 2))}`, true]]) {
        await load(page, `${origin}/`);
        await page.locator('#calculate').click();
        const before = await paneLines(page);
        await page.locator(field(key)).fill(text);
        await page.locator('#calculate').click();
        const tag = `${key} ${text.length}`;
        if (over) {
            const def = description.controls.find((c) => c.key === key);
            assert.equal((await dialogState(page)).text, refusal(def.caption), tag);
            await page.locator('#error-ok').click();
            assert.equal(await paneLines(page), before, `${tag}: the report stays`);
        } else {
            assert.equal(await requestBytes(), 65536);
            assert.equal((await dialogState(page)).open, false, tag);
            assert.equal(await paneLines(page), nativeReport([[key, text]]).lines.join('\n'), tag);
        }
    }
    // A link of 100 KB: the same message, never the engine's English one.
    const third = await openPage(context, `${origin}/#building_length=7${'%20'.repeat(100000)}`);
    box = await dialogState(third);
    assert.equal(box.open, true);
    assert.equal(box.text, refusal('Длина строения'));
    assert.deepEqual([...page.pageErrors, ...third.pageErrors], []);
};

// --- The print sheet -------------------------------------------------------------------

const MM = 72 / 25.4;

// The sheet as Chromium prints it: its text lines and the box of its words
// (in points, from the page's top left).
async function printed(page) {
    const pdf = path.join(os.tmpdir(), `brickcalc-print-${process.pid}.pdf`);
    await page.emulateMedia({ media: 'print' });
    await page.pdf({ path: pdf, preferCSSPageSize: true });
    await page.emulateMedia({ media: 'screen' });
    const text = execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    const boxes = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8' });
    fs.rmSync(pdf);
    const size = /<page width="([\d.]+)" height="([\d.]+)"/.exec(boxes);
    const words = [...boxes.matchAll(/xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)"/g)]
        .map((m) => m.slice(1).map(Number));
    return {
        lines: text.split('\n').map((l) => l.trim()).filter(Boolean),
        page: [Number(size[1]), Number(size[2])],
        ink: [Math.min(...words.map((w) => w[0])), Math.min(...words.map((w) => w[1])),
            Math.max(...words.map((w) => w[2])), Math.max(...words.map((w) => w[3]))],
    };
}

const escape = (text) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

// The sheet to hand to a supplier: margins, the title, the inputs that
// apply, the report, the error, the date and the address.
checks.print = async ({ browser, origin, description }) => {
    // The date is the browser's local time, written the same in any locale.
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, locale: 'en-US',
        timezoneId: 'Asia/Novosibirsk' });
    const sheetDate = (text) => `Дата: ${text}`;
    const page = await context.newPage();
    await page.clock.setFixedTime(new Date('2026-12-18T09:05:00Z'));
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await load(page, `${origin}/`);

    // Nothing calculated: the sheet says so.
    // (Long texts wrap on the sheet: compared as one text.)
    let sheet = await printed(page);
    assert.equal(sheet.lines.join(' '), [description.caption,
        `Расчет еще не выполнен: результатов нет. Нажмите «${calculateText(description)}» и распечатайте лист снова.`,
        sheetDate('18.12.2026 16:05'), `Адрес страницы: ${origin}/`].join(' '));

    // A report: A4 with its margins (20 mm at the left for a binder).
    await load(page, `${origin}/#door_count=1&door_size=2`);
    const expected = nativeReport([['door_count', '1'], ['door_size', itemText('door_size', 2)]]).lines.filter(Boolean);
    const link = page.url();
    // Printed later than calculated: the sheet carries the time of printing.
    await page.clock.setFixedTime(new Date('2026-12-18T10:30:00Z'));
    await page.emulateMedia({ media: 'print' });
    const visible = await page.evaluate(() => [...document.body.querySelectorAll('*')]
        .filter((e) => e.checkVisibility() && e.getBoundingClientRect().width > 0 && !e.closest('#print-sheet'))
        .map((e) => e.id || e.tagName));
    assert.deepEqual(visible, [], 'nothing of the screen is printed');
    sheet = await printed(page);
    assert.ok(Math.abs(sheet.page[0] - 210 * MM) < 1 && Math.abs(sheet.page[1] - 297 * MM) < 1, `A4: ${sheet.page}`);
    const [left, top, right, bottom] = sheet.ink;
    // (Chromium rounds the page's size to its own units: a point of slack.)
    assert.ok(left >= 20 * MM - 1 && top >= 15 * MM - 1 && right <= sheet.page[0] - 15 * MM + 1 &&
        bottom <= sheet.page[1] - 15 * MM + 1, `the margins: ink at ${sheet.ink} on ${sheet.page}`);
    assert.ok(sheet.lines.join(' ').startsWith(`${description.caption} Исходные данные `), 'the title');
    const lines = sheet.lines.slice(sheet.lines.indexOf('Исходные данные') - 1);
    // The inputs: the groups that apply, each row its caption, value and unit.
    const door = description.controls.find((c) => c.key === 'door_size').items[2].text;
    const table = [
        description.groups.find((g) => g.key === 'perimeter').title,
        ['Длина строения', '7', 'м'], ['Ширина строения', '8', 'м'], ['Высота конструкции по углам', '3', 'м'],
        description.groups.find((g) => g.key === 'brick').title,
    ];
    for (const [i, row] of table.entries()) {
        const pattern = typeof row === 'string' ? `^${escape(row)}$` : `^${row.map(escape).join('\\s+')}$`;
        assert.match(lines[2 + i], new RegExp(pattern), `input row ${i}`);
    }
    const doors = description.groups.find((g) => g.key === 'doors');
    const at = lines.indexOf(doors.title);
    assert.ok(at > 0, 'the doors group is listed');
    const preset = new Map(description.controls.find((c) => c.key === 'door_size').presets
        .find((p) => p.index === 2).texts.map((t) => [t.key, t.text]));
    assert.deepEqual(lines.slice(at + 1, at + 5).map((l) => l.split(/\s{2,}/)),
        [['Количество дверей', '1', 'шт'], ['Размеры', door], ['Ширина двери', preset.get('door_width'), 'м'],
            ['Высота двери', preset.get('door_height'), 'м']]);
    for (const g of description.groups.filter((x) => x.opening && x.key !== 'doors')) {
        assert.equal(lines.indexOf(g.title), -1, `the folded group ${g.key} is not listed`);
    }
    const report = lines.indexOf('Результат расчета');
    assert.deepEqual(lines.slice(report + 1, report + 1 + expected.length), expected, 'the report');
    assert.equal(lines[report + 1 + expected.length], sheetDate('18.12.2026 17:30'));
    const address = lines.slice(report + 2 + expected.length).join('').replace(/\s/g, '');
    assert.equal(address, `Адрес страницы: ${link}`.replace(/\s/g, ''), 'the address, the estimate\'s link');

    // Fields changed after the report: the sheet lists the report's inputs.
    await typeInto(page, 'building_length', '9');
    sheet = await printed(page);
    assert.match(sheet.lines[sheet.lines.indexOf('Исходные данные') + 2], /^Длина строения\s+7\s+м$/);

    // Total areas: the area is listed, the pieces it stands for are not.
    await load(page, `${origin}/`);
    await perform(page, [['type', 'window_count', '3'], ['tick', 'windows_by_total_area'],
        ['type', 'windows_total_area', '6,5']]);
    await page.locator('#calculate').click();
    sheet = await printed(page);
    const windows = description.groups.find((g) => g.key === 'windows');
    const w = sheet.lines.indexOf(windows.title);
    assert.match(sheet.lines[w + 1], /^Ввести общую площадь окон\s+6,5\s+м2$/);
    assert.equal(sheet.lines[w + 2], 'Результат расчета', 'nothing else of the windows, no folded doors');

    // After an error: the lines so far and the error's text.
    await load(page, `${origin}/`);
    await typeInto(page, 'brick_length', '0');
    await page.keyboard.press('Enter');
    const failed = nativeReport([['brick_length', '0']]);
    sheet = await printed(page);
    const r = sheet.lines.indexOf('Результат расчета');
    const so = failed.lines.filter(Boolean);
    assert.deepEqual(sheet.lines.slice(r + 1, r + 1 + so.length), so);
    assert.equal(sheet.lines[r + 1 + so.length], `Расчет прерван ошибкой: ${failed.error}`);
    assert.deepEqual(errors, []);
    await context.close();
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
        // The page serves each drawing under its content-hashed name.
        const served = JSON.parse(document.querySelector('meta[name="brickcalc-pictures"]')?.content ?? '{}');
        const src = img.getAttribute('src');
        return description.pictures[kind].find((p) => (served[p.file] ?? p.file) === src)?.index ?? -2;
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
    if (!['chromium', 'firefox', 'webkit'].includes(engine)) {
        console.error(`unknown engine ${engine}`);
        return 2;
    }
    if (engine !== 'chromium' && !CROSS_ENGINE.includes(opts.check)) {
        console.error(`${opts.check} runs in chromium only; in ${engine}: ${CROSS_ENGINE.join(', ')}`);
        return 2;
    }
    const driver = await import(`./drivers/${engine}.mjs`);
    const found = driver.find();
    if (found.skip) {
        console.log(`${found.skip}: skipped`);
        return SKIP;
    }
    const description = describeNative();
    // --origin tests a page someone else serves (the files must be those of --site).
    const server = opts.origin ? { origin: opts.origin, child: { exitCode: 0 } } : await startServer(opts.site);
    let session;
    try {
        session = await driver.start(found, { require });
        const { browser, context } = session;
        await check({ browser, context, origin: server.origin, server, description });
        console.log(`${opts.check} in ${engine}: passed`);
        return 0;
    } catch (failure) {
        if (failure instanceof Skipped) {
            console.log(`${failure.message}: skipped`);
            return SKIP;
        }
        throw failure;
    } finally {
        await session?.close();
        await stopServer(server);
    }
}

main().then((code) => process.exit(code), (failure) => {
    console.error(failure);
    process.exit(1);
});
