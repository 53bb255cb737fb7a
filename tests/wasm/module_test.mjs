// The web page's module through web/engine.js, under node: what the page
// gets from describe() and estimate() is what this machine's report tool
// prints for --describe and --json-lines, byte for byte, and readCount()
// reads a count box's text as the engine's rule does, whatever the text
// holds.
//
// BRICKCALC_WASM_WEB is the WebAssembly tree's web/ folder (engine.js,
// brickcalc.js, brickcalc.wasm), BRICKCALC_REPORT_TOOL this build's tool,
// BRICKCALC_SOURCE_DIR the source tree (for the control sets).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { pathToFileURL } from 'node:url';

const web = process.env.BRICKCALC_WASM_WEB;
const tool = process.env.BRICKCALC_REPORT_TOOL;
const source = process.env.BRICKCALC_SOURCE_DIR;
const env = { ...process.env, LC_ALL: 'C.UTF-8', LANG: 'C.UTF-8' };

// The module is built for the browser, which fetches its bytes; here they
// are handed over.
const { loadEngine } = await import(pathToFileURL(path.join(web, 'engine.js')).href);
const engine = await loadEngine({ wasmBinary: readFileSync(path.join(web, 'brickcalc.wasm')) });

function runTool(args, input = '') {
    try {
        return execFileSync(tool, args, { input, env, encoding: 'utf8' });
    } catch (e) {
        // Arithmetic errors and bad lines end with status 1 or 2 and still
        // answer every line.
        if (e.status === 1 || e.status === 2) {
            return e.stdout;
        }
        throw e;
    }
}

// Every control set of tests/cross as one JSON line: a list or a tick by
// its number, every other value as its text.
function controlSetLines() {
    const lines = [];
    for (const line of readFileSync(path.join(source, 'tests/cross/control_sets.txt'), 'utf8').split('\n')) {
        if (line === '' || line.startsWith('#')) {
            continue;
        }
        const object = {};
        for (const assignment of line.split('\t').slice(1)) {
            const equals = assignment.indexOf('=');
            const name = assignment.slice(0, equals);
            const text = assignment.slice(equals + 1);
            const numbered = /^(ComboBox|CheckBox)_/.test(name) && /^[0-9]+$/.test(text);
            object[name] = numbered ? Number(text) : text;
        }
        lines.push(JSON.stringify(object));
    }
    return lines;
}

test('describe() is the text --describe prints', () => {
    assert.equal(engine.describe() + '\n', runTool(['--describe']));
    JSON.parse(engine.describe());
});

test('estimate() answers each line as --json-lines does, without its number', () => {
    const lines = [
        ...controlSetLines(),
        // Bad lines, the way the batch reports them.
        '{',
        '[]',
        '{"no_such_control": "1"}',
        '{"window_count": 2, "window_size": "нет такого"}',
        '{"building_length": "1e5000"}',
        // Keys, texts and a division by zero.
        '{"building_length": "10,5", "window_count": "2", "windows_by_total_area": true}',
        '{"brick_length": "0", "brick_size": 0}',
        '{"building_length": "Длина"}',
        '{"' + 'x'.repeat(70000) + '": 1}',
    ];
    const answers = runTool(['--json-lines'], lines.join('\n') + '\n').split('\n');
    assert.equal(answers.pop(), '');
    assert.equal(answers.length, lines.length);
    lines.forEach((line, i) => {
        const expected = answers[i].replace(/^\{"line":[0-9]+,/, '{');
        assert.notEqual(expected, answers[i], `line ${i + 1} carries its number`);
        assert.equal(engine.estimate(line), expected, line.slice(0, 200));
    });
    // The same line twice gives the same answer: nothing is left over from a
    // previous call.
    assert.equal(engine.estimate(lines[1]), answers[1].replace(/^\{"line":[0-9]+,/, '{'));
});

test('readCount() and isWholeCount() read the text given, all of it, by the count rule', () => {
    // [text, value, whole]
    const cases = [
        ['0', 0, true], ['00', 0, true], ['-0', 0, true], ['$0', 0, true],
        ['7', 7, true], ['  12', 12, true], ['+3', 3, true], ['-5', -5, true],
        ['2147483647', 2147483647, true], ['2147483648', 0, false],
        ['-2147483648', -2147483648, true],
        ['$FF', 255, true], ['0x10', 16, true], ['X1f', 31, true], ['$FFFFFFFF', -1, true],
        ['$100000000', 0, false],
        ['', 0, false], [' ', 0, false], ['-', 0, false], ['$', 0, false], ['0x', 0, false],
        ['1.5', 0, false], ['1,5', 0, false], ['12 ', 0, false], ['12a', 0, false],
        ['два', 0, false],
        // Beyond ASCII, and a NUL that a C string would stop at.
        ['１２', 0, false], ['1\u00002', 0, false], ['\u00001', 0, false],
    ];
    for (const [text, value, whole] of cases) {
        assert.equal(engine.readCount(text), value, JSON.stringify(text));
        assert.equal(engine.isWholeCount(text), whole, JSON.stringify(text));
    }
});

// --- The form model: state(), reset(), apply(), openLink() -----------------------

const description = JSON.parse(engine.describe());
const defOf = (key) => description.controls.find((c) => c.key === key);
const apply = (event) => JSON.parse(engine.apply(JSON.stringify(event)));
const nativeLines = (assignments) => JSON.parse(runTool(['--json', ...assignments])).lines;

test('reset() is the first display the description gives, and state() keeps it', () => {
    const first = JSON.parse(engine.reset());
    assert.deepEqual(JSON.parse(engine.state()), first);
    for (const def of description.controls) {
        assert.deepEqual(first.values[def.key], def.value, def.key);
    }
    const openings = description.groups.filter((g) => g.opening);
    assert.deepEqual(first.folded, Object.fromEntries(openings.map((g) => [g.key, true])));
    for (const { opening } of openings) {
        assert.equal(first.enabled[opening.count], true);
        for (const key of [...opening.pieces, opening.by_total_area, opening.total_area]) {
            assert.equal(first.enabled[key], false, key);
        }
    }
    assert.deepEqual(first.lines, []);
    assert.equal(first.error, null);
    // The pictures of the first items, by the description's own table.
    const brick = defOf('brick_size').value;
    assert.equal(first.pictures.brick, description.pictures.brick_for_item[brick]);
});

test('apply() runs each event as the window handles it', () => {
    engine.reset();
    // A preset writes its texts; a count's junk reads 0 and shows "0"; a
    // step stays in the range; leaving brings a typed count into it.
    const brick = defOf('brick_size');
    const preset = brick.presets.find((p) => p.texts.length > 0);
    let state = apply({ kind: 'pick', key: 'brick_size', item: preset.index });
    for (const { key, text } of preset.texts) {
        assert.equal(state.values[key], text, key);
    }
    for (const [text, shown, folded] of [['7a', '0', true], ['00', '00', true], ['$1F', '$1F', false],
        ['', '0', true], ['12345', '12345', false], ['-3', '-3', false]]) {
        state = apply({ kind: 'text', key: 'window_count', text });
        assert.equal(state.values.window_count, shown, text);
        assert.equal(state.folded.windows, folded, text);
    }
    state = apply({ kind: 'leave', key: 'window_count' });
    assert.equal(state.values.window_count, '0');
    state = apply({ kind: 'step', key: 'window_count', by: -1 });
    assert.equal(state.values.window_count, '0');
    state = apply({ kind: 'text', key: 'window_count', text: '12345' });
    state = apply({ kind: 'step', key: 'window_count', by: 1 });
    assert.equal(state.values.window_count, '9999');
    // A tick switches its group to the total area.
    state = apply({ kind: 'tick', key: 'windows_by_total_area', ticked: true });
    assert.equal(state.enabled.windows_total_area, true);
    assert.equal(state.enabled.window_count, false);
    // The report is the report tool's for the same controls, its error the box's text.
    state = apply({ kind: 'text', key: 'windows_total_area', text: '6,5' });
    state = apply({ kind: 'calculate' });
    assert.deepEqual(state.lines, nativeLines([`ComboBox_Brick=${preset.index}`, 'window_count=9999',
        'windows_by_total_area=1', 'windows_total_area=6,5']));
    assert.equal(state.error, null);
    state = apply({ kind: 'text', key: 'brick_length', text: '0' });
    assert.deepEqual(state.lines, nativeLines([`ComboBox_Brick=${preset.index}`, 'window_count=9999',
        'windows_by_total_area=1', 'windows_total_area=6,5']), 'the pane stays until a calculation');
    state = apply({ kind: 'calculate' });
    assert.equal(state.error, 'Floating point division by zero.');
    assert.ok(state.lines.length > 0);
    assert.equal(apply({ kind: 'text', key: 'brick_length', text: '250' }).error, null, 'an error lasts one event');
    // A long text is a text like any other: no line limit of the batch.
    state = apply({ kind: 'text', key: 'building_length', text: `7${' '.repeat(70000)}` });
    assert.equal(apply({ kind: 'calculate' }).error, null);
});

test('apply() refuses what is no event of this form and leaves the state alone', () => {
    engine.reset();
    apply({ kind: 'text', key: 'building_length', text: '9' });
    const before = engine.state();
    for (const event of [
        '{', '[]', '{"kind": "text"}', '{"kind": "jump", "key": "building_length"}',
        { kind: 'text', key: 'building_lenght', text: '1' },
        { kind: 'text', key: 'brick_size', text: '1' },
        { kind: 'text', key: 'building_length', text: 5 },
        { kind: 'pick', key: 'brick_size', item: defOf('brick_size').items.length },
        { kind: 'pick', key: 'brick_size', item: -1 },
        { kind: 'pick', key: 'building_length', item: 0 },
        { kind: 'tick', key: 'doors_by_total_area', ticked: 1 },
        { kind: 'step', key: 'door_count', by: 2 },
        { kind: 'step', key: 'building_length', by: 1 },
        { kind: 'leave', key: 'door_size' },
    ]) {
        const text = typeof event === 'string' ? event : JSON.stringify(event);
        const answer = JSON.parse(engine.apply(text));
        assert.equal(typeof answer.event_error, 'string', text);
        assert.equal(engine.state(), before, text);
    }
    // An objectName names its control as the key does.
    assert.equal(apply({ kind: 'text', key: 'Edit_b', text: '11' }).values.building_length, '11');
});

test('openLink() sets the controls from the first display and names what it cannot take', () => {
    const link = (pairs) => JSON.parse(engine.openLink(JSON.stringify(pairs)));
    // [pairs, values expected, notices expected]
    const wall = defOf('wall_thickness');
    const cases = [
        [[['building_lenght', '20'], ['corner_height', '4']], { corner_height: '4', building_length: '7' },
            ['Ссылка: неизвестный параметр «building_lenght»']],
        [[['wall_thickness', '2']], { wall_thickness: wall.items.findIndex((i) => i.text === '2') }, []],
        [[['ComboBox_WallThickness', '2']], { wall_thickness: 2 }, []],
        [[['wall_thickness', '3 кирп.']], {}, ['Ссылка: в списке «Толщина стен, кирп.» нет пункта «3 кирп.»']],
        [[['brick_size', '99']], {}, ['Ссылка: в списке «Размеры кирпича» нет пункта «99»']],
        [[['mesh_every_rows', '-1']], {}, ['Ссылка: в списке «Кладочная сетка» нет пункта «-1»']],
        [[['window_count', '2'], ['windows_by_total_area', 'yes']], { window_count: '2', windows_by_total_area: false },
            ['Ссылка: значение «yes» не подходит для «Ввести общую площадь окон»']],
        [[['windows_by_total_area', '1']], { windows_by_total_area: false },
            ['Ссылка: «Ввести общую площадь окон» сейчас недоступно, значение «1» не применено']],
        [[['door_count', 'два']], { door_count: '0' }, ['Ссылка: значение «два» не подходит для «Количество дверей, шт»']],
        [[['Edit_b', '20']], { building_length: '20' }, []],
        [[['window_count', '3'], ['windows_by_total_area', 'true'], ['windows_total_area', '6.5']],
            { window_count: '3', windows_by_total_area: true, windows_total_area: '6.5' }, []],
        // A list's preset first, the texts given over it, whatever the order.
        [[['brick_length', '240'], ['brick_size', defOf('brick_size').items[2].text]],
            { brick_size: 2, brick_length: '240' }, []],
    ];
    for (const [pairs, values, notices] of cases) {
        const answer = link(pairs);
        assert.deepEqual(answer.notices, notices, JSON.stringify(pairs));
        for (const [key, value] of Object.entries(values)) {
            assert.deepEqual(answer.state.values[key], value, `${JSON.stringify(pairs)} ${key}`);
        }
        assert.deepEqual(answer.state.lines, [], 'a link makes no report itself');
    }
    // The same link from another estimate gives the same state.
    engine.reset();
    apply({ kind: 'text', key: 'building_width', text: '23' });
    const pairs = [['building_length', '12']];
    const fromOther = link(pairs);
    engine.reset();
    assert.deepEqual(link(pairs), fromOther);
    assert.equal(fromOther.state.values.building_width, defOf('building_width').value);
    // Every key and every objectName, with the value the first display shows.
    for (const def of description.controls) {
        const value = def.kind === 'list' ? def.items[def.value].text : def.kind === 'tick' ? '0' : def.value;
        for (const name of [def.key, def.name]) {
            const answer = link([[name, value]]);
            assert.deepEqual(answer.notices, [], `${name}=${value}`);
            assert.equal(answer.named, 1);
        }
    }
    assert.deepEqual(link('no array').notices, ['Ссылка не прочитана']);
});

test('openLink() takes a list item by index where no item has the text, as earlier links wrote it', () => {
    const link = (pairs) => JSON.parse(engine.openLink(JSON.stringify(pairs)));
    const door = defOf('door_size');
    assert.ok(!door.items.some((i) => i.text === '2'));
    const answer = link([['door_count', '1'], ['door_size', '2']]);
    assert.deepEqual(answer.notices, []);
    assert.equal(answer.state.values.door_size, 2);
    // The preset of item 2 is written, as picking it writes it.
    for (const { key, text } of door.presets.find((p) => p.index === 2).texts) {
        assert.equal(answer.state.values[key], text, key);
    }
    assert.deepEqual(link([['door_size', String(door.items.length)]]).notices,
        [`Ссылка: в списке «Размеры дверей» нет пункта «${door.items.length}»`]);
});
