// One estimate through the page's form model against one through today's
// estimate(), side by side in one run under node (the module through
// web/engine.js): each round times one estimate() of a --json-lines line and
// one apply() of "calculate" on a model state holding the same controls,
// each with the page's JSON.parse of the answer; the medians of the rounds.
//
//   node bench/model_bench.mjs WEB_DIR [ROUNDS]
//
// The controls are the 39-line example (two gables, four windows, one door).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [web, roundsText = '3000'] = process.argv.slice(2);
const { loadEngine } = await import(pathToFileURL(path.resolve(web, 'engine.js')).href);
const engine = await loadEngine({ wasmBinary: readFileSync(path.resolve(web, 'brickcalc.wasm')) });
const rounds = Number(roundsText);

const line = '{"CSpinEdit_FrontCount":"2","Edit_FrontWidth":"3","Edit_FrontLong":"2",' +
    '"CSpinEdit_WindowCount":"4","ComboBox_Window":1,"CSpinEdit_DoorCount":"1","ComboBox_Door":3}';
engine.reset();
for (const event of [
    { kind: 'text', key: 'gable_count', text: '2' }, { kind: 'text', key: 'gable_width', text: '3' },
    { kind: 'text', key: 'gable_height', text: '2' }, { kind: 'text', key: 'window_count', text: '4' },
    { kind: 'pick', key: 'window_size', item: 1 }, { kind: 'text', key: 'door_count', text: '1' },
    { kind: 'pick', key: 'door_size', item: 3 },
]) {
    engine.apply(JSON.stringify(event));
}
const calculate = JSON.stringify({ kind: 'calculate' });
const viaModel = JSON.parse(engine.apply(calculate)).lines;
const viaEstimate = JSON.parse(engine.estimate(line)).lines;
if (JSON.stringify(viaModel) !== JSON.stringify(viaEstimate) || viaModel.length !== 39) {
    throw new Error('the two roads give different reports');
}

const time = (call) => {
    const start = process.hrtime.bigint();
    JSON.parse(call());
    return Number(process.hrtime.bigint() - start) / 1000;
};
for (let i = 0; i < rounds; ++i) {
    // warm-up: both roads compiled by the optimising tier
    time(() => engine.estimate(line));
    time(() => engine.apply(calculate));
}
const model = [];
const estimate = [];
for (let i = 0; i < rounds; ++i) {
    // Alternating which goes first, so neither always follows the other.
    if (i % 2 === 0) {
        estimate.push(time(() => engine.estimate(line)));
        model.push(time(() => engine.apply(calculate)));
    } else {
        model.push(time(() => engine.apply(calculate)));
        estimate.push(time(() => engine.estimate(line)));
    }
}
const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const m = median(model);
const e = median(estimate);
console.log(`one estimate, median of ${rounds}: estimate() ${e.toFixed(1)} µs, ` +
    `apply(calculate) ${m.toFixed(1)} µs, ratio ${(m / e).toFixed(3)}`);
