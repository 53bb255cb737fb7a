// Two builds of the page's module against each other: seeded random event
// sequences (texts, picks, ticks, steps, leaves, calculations, links, events
// that are refused) handed to both, every answer compared byte for byte as
// the module writes it into its memory. For a change to how the model's
// state is written, which must not change a byte of it.
//
//   node bench/model_state_compare.mjs OLD_WEB_DIR NEW_WEB_DIR [SEQUENCES] [SEED]
//
// Exits 1 at the first difference, showing both answers.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [oldWeb, newWeb, sequencesText = '3000', seedText = '1'] = process.argv.slice(2);
const sequences = Number(sequencesText);

async function load(web) {
    const { default: create } = await import(pathToFileURL(path.resolve(web, 'brickcalc.js')).href);
    const module = await create({ wasmBinary: readFileSync(path.resolve(web, 'brickcalc.wasm')) });
    const bytes = (pointer) => {
        const heap = module.HEAPU8;
        let end = pointer;
        while (heap[end] !== 0) {
            ++end;
        }
        return Buffer.from(heap.subarray(pointer, end));
    };
    const withText = (entry, text) => {
        const size = module.lengthBytesUTF8(text);
        const pointer = module._malloc(size + 1);
        try {
            module.stringToUTF8(text, pointer, size + 1);
            return bytes(entry(pointer, size));
        } finally {
            module._free(pointer);
        }
    };
    return {
        state: () => bytes(module._brickcalc_state()),
        reset: () => bytes(module._brickcalc_reset()),
        apply: (json) => withText(module._brickcalc_apply, json),
        openLink: (json) => withText(module._brickcalc_open_link, json),
    };
}

const before = await load(oldWeb);
const after = await load(newWeb);

// xorshift32: the same sequences on every machine.
let seed = Number(seedText) >>> 0 || 1;
const next = () => {
    seed ^= seed << 13;
    seed >>>= 0;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    seed >>>= 0;
    return seed;
};
const below = (n) => next() % n;
const pick = (xs) => xs[below(xs.length)];

const first = JSON.parse(before.reset().toString('utf8'));
const keys = Object.keys(first.values);
const groups = Object.keys(first.folded);
const pieces = ['0', '1', '2', '3', '5', '9', '10', '12', '0,5', '2,75', '.', ',', '-', '+', 'e', 'E3',
    ' ', '  ', '999999999', '1e308', 'abc', 'кирпич', 'Ё', '"', '\\', '/', '\n', '\t', '\r', '\b', '\f',
    '\u0001', '\u001f', '\u007f', '\u0080', '\u00a0', '\u2028', '€', '😀', '\ufffd', '\uffff', '<>&',
    '{}', '[]', 'null', 'true', '0x10', '١٢'];
const text = () => {
    let out = '';
    const n = below(5);
    for (let i = 0; i < n; ++i) {
        out += pick(pieces);
    }
    return below(40) === 0 ? out.repeat(30) : out;
};
const event = () => {
    const key = below(30) === 0 ? pick([...groups, 'no_such_key', '']) : pick(keys);
    switch (below(9)) {
        case 0: return { kind: 'calculate' };
        case 1: case 2: return { kind: 'text', key, text: text() };
        case 3: return { kind: 'pick', key, item: below(12) - 1 };
        case 4: return { kind: 'tick', key, ticked: below(2) === 1 };
        case 5: return { kind: 'step', key, by: pick([1, -1, 2, 0]) };
        case 6: return { kind: 'leave', key };
        case 7: return { kind: pick(['calculate', 'text', 'handle', 'pick', 'x']), key, text: text(), item: '1' };
        default: return { kind: 'calculate' };
    }
};

let answers = 0;
const same = (what, a, b) => {
    ++answers;
    if (!a.equals(b)) {
        console.error(`differ after ${what}\nold: ${a.toString('utf8')}\nnew: ${b.toString('utf8')}`);
        process.exit(1);
    }
};
same('reset', before.reset(), after.reset());
for (let s = 0; s < sequences; ++s) {
    if (below(4) === 0) {
        const pairs = [];
        const n = below(6);
        for (let i = 0; i < n; ++i) {
            pairs.push(below(15) === 0 ? [pick(keys)] : [pick([...keys, 'Edit_FrontWidth', 'nope']), text()]);
        }
        const link = below(20) === 0 ? text() : JSON.stringify(pairs);
        same(`openLink ${link}`, before.openLink(link), after.openLink(link));
    } else {
        same('reset', before.reset(), after.reset());
    }
    const n = 1 + below(25);
    for (let i = 0; i < n; ++i) {
        const e = below(50) === 0 ? text() : JSON.stringify(event());
        same(`apply ${e}`, before.apply(e), after.apply(e));
    }
    same('state', before.state(), after.state());
}
console.log(`${sequences} sequences, ${answers} answers, all byte for byte the same`);
