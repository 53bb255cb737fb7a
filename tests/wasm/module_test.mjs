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
