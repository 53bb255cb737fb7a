// The replay, window against module: the window's half (replay_window) plays
// seeded random event sequences on the real window and writes each event with
// the state its widgets then show; here every event goes to the web page's
// module (web/engine.js) from its first display on, and the module's state
// must equal the window's after every event, the first display included.
//
//   node replay_check.mjs --window replay_window --web <wasm tree>/web
//        [--seed S] [--sequences N] [--events E] [--jobs J]
//
// Sequence n has the seed S + n. With --jobs J the sequences are split among
// J window processes, each with a module of its own. Exits 0 with zero
// differences, 1 on any difference (the first ones are printed with their
// seed and event number, and the line that replays that sequence alone).

import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import readline from 'node:readline';
import { pathToFileURL } from 'node:url';

import { differences } from './state_compare.mjs';

function options(argv) {
    const named = { seed: '1', sequences: '10', events: '250', jobs: '1' };
    for (let i = 0; i < argv.length; i += 2) {
        named[argv[i].replace(/^--/, '')] = argv[i + 1];
    }
    return named;
}

const opts = options(process.argv.slice(2));
const { loadEngine } = await import(pathToFileURL(path.join(opts.web, 'engine.js')).href);
const wasmBinary = readFileSync(path.join(opts.web, 'brickcalc.wasm'));

const SHOWN_DIFFERENCES = 10;
const tally = { sequences: 0, events: 0, calculations: 0, reports: 0, errors: 0, differences: 0 };
const kinds = {};
const shown = [];

// Two pictures of a list may be one drawing (the two blocks): the window's
// image box shows the same pixels for both, and its trace names the first.
function samePictures(engine) {
    const { pictures } = JSON.parse(engine.describe());
    const canon = {};
    for (const kind of ['brick', 'wall']) {
        canon[kind] = (index) => pictures[kind].find((p) =>
            p.file === pictures[kind].find((q) => q.index === index)?.file)?.index ?? index;
    }
    return (state) => ({
        ...state,
        pictures: { brick: canon.brick(state.pictures.brick), wall: canon.wall(state.pictures.wall) },
    });
}

async function runJob(firstSeed, sequences) {
    const engine = await loadEngine({ wasmBinary });
    const drawn = samePictures(engine);
    const child = spawn(opts.window, [], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
        env: {
            ...process.env,
            BRICKCALC_REPLAY_SEED: String(firstSeed),
            BRICKCALC_REPLAY_SEQUENCES: String(sequences),
            BRICKCALC_REPLAY_EVENTS: opts.events,
            BRICKCALC_REPLAY_TRACE: 'fd:3',
        },
    });
    let stderr = '';
    child.stderr.on('data', (chunk) => {
        // Qt's notes about the offscreen platform; kept for a failure's report.
        stderr = (stderr + chunk).slice(-4000);
    });
    const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
    let seed = null;
    let number = 0;
    let pane = null;
    let ended = false;
    let differs = false;
    const lines = readline.createInterface({ input: child.stdio[3], crlfDelay: Infinity });
    for await (const text of lines) {
        const line = JSON.parse(text);
        if (line.end) {
            ended = true;
            continue;
        }
        if (line.sequence !== undefined) {
            seed = line.seed;
            number = 0;
            differs = false;
            tally.sequences += 1;
            continue;
        }
        let model;
        let window;
        let event = null;
        if (line.first) {
            window = line.first;
            model = JSON.parse(engine.reset());
        } else {
            ({ event, state: window } = line);
            number += 1;
            tally.events += 1;
            kinds[event.kind] = (kinds[event.kind] ?? 0) + 1;
            model = JSON.parse(engine.apply(JSON.stringify(event)));
            if (event.kind === 'calculate') {
                tally.calculations += 1;
                tally[window.error === null ? 'reports' : 'errors'] += 1;
            }
        }
        if (window.pane) {
            pane = window.pane;
        }
        if (model.event_error) {
            throw new Error(`seed ${seed}, event ${number}: the module refused ${JSON.stringify(event)}: ${model.event_error}`);
        }
        const found = differences(window, pane, drawn(model));
        if (found.length > 0 && !differs) {
            // One report per sequence: what follows a first difference differs too.
            differs = true;
            tally.differences += 1;
            if (shown.length < SHOWN_DIFFERENCES) {
                shown.push(`seed ${seed}, event ${number} ${JSON.stringify(event)}:\n    ${found.slice(0, 8).join('\n    ')}\n` +
                    `    replay: BRICKCALC_REPLAY_SEED=${seed} BRICKCALC_REPLAY_SEQUENCES=1 BRICKCALC_REPLAY_EVENTS=${opts.events}`);
            }
        }
    }
    const { code, signal } = await exited;
    if (code !== 0 || !ended) {
        throw new Error(`the window's replay ended with ${signal ?? code}${ended ? '' : ' before its end'}:\n${stderr}`);
    }
}

const started = Date.now();
const jobs = Math.max(1, Number(opts.jobs));
const total = Number(opts.sequences);
const first = BigInt(opts.seed);
const work = [];
let from = 0;
for (let j = 0; j < jobs; j += 1) {
    const count = Math.floor(total / jobs) + (j < total % jobs ? 1 : 0);
    if (count > 0) {
        work.push(runJob(first + BigInt(from), count));
    }
    from += count;
}
try {
    await Promise.all(work);
} catch (failure) {
    console.error(failure.message ?? failure);
    process.exit(1);
}
const seconds = ((Date.now() - started) / 1000).toFixed(1);
console.log(`replay: ${tally.sequences} sequences, ${tally.events} events (${Object.entries(kinds)
    .map(([k, n]) => `${k} ${n}`).join(', ')}), ${tally.calculations} calculations (${tally.reports} reports, ` +
    `${tally.errors} errors), seeds ${opts.seed}..${first + BigInt(total) - 1n}, ${seconds} s`);
if (tally.sequences !== total) {
    console.error(`only ${tally.sequences} of ${total} sequences came back`);
    process.exit(1);
}
if (tally.differences > 0) {
    console.error(`${tally.differences} sequences differ; the first:\n${shown.join('\n')}`);
    process.exit(1);
}
console.log('replay: zero differences');
