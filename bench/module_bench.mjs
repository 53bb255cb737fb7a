// One estimate through the web page's module (web/engine.js) under node:
// the median over 20 batches of the time one estimate() call takes.
//
//   node bench/module_bench.mjs WEB_DIR LINE [CALLS_PER_BATCH]
//
// WEB_DIR is the WebAssembly tree's web/ folder, LINE one --json-lines input.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [web, line, perBatch = '2000'] = process.argv.slice(2);
const { loadEngine } = await import(pathToFileURL(path.resolve(web, 'engine.js')).href);
const engine = await loadEngine({ wasmBinary: readFileSync(path.resolve(web, 'brickcalc.wasm')) });
const calls = Number(perBatch);
for (let i = 0; i < calls; ++i) {
    engine.estimate(line);  // warm-up: the engine's code compiled by the optimising tier
}
const batches = [];
for (let b = 0; b < 20; ++b) {
    const start = process.hrtime.bigint();
    for (let i = 0; i < calls; ++i) {
        engine.estimate(line);
    }
    batches.push(Number(process.hrtime.bigint() - start) / calls / 1000);
}
batches.sort((a, b) => a - b);
console.log(`estimate(): median ${((batches[9] + batches[10]) / 2).toFixed(2)} µs per call ` +
    `(${calls} calls x 20 batches; fastest ${batches[0].toFixed(2)}, slowest ${batches[19].toFixed(2)})`);
