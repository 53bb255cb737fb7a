// The web page's figures, headless Chromium on this machine, local server:
//
//   node bench/web_figures.mjs --site build/web --modules build/web-test
//        --native <brickcalc-report of an MPFR build> [--runs 20] [--estimates 2000]
//
// 1. bytes of a first visit on the wire: every response the page takes as
//    the page's server (web/nginx.conf) sends it, bodies (brotli where the
//    file has one) and headers; then a repeat visit in the same browser
//    profile, service worker and all: what still goes over the wire;
// 2. navigation to the first report drawn: a link for the default estimate
//    opened in a fresh browser context (no cache, no service worker), from
//    navigation start to the frame that draws the report (median of --runs);
// 3. one estimate in the page (engine.estimate in a loop) against the
//    native tool's --json-lines on the same input, in turns, in one run.

import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';

import { findChromium, launch, startServer, stopServer } from '../tests/web/browser_support.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
    (i % 2 === 0 ? [...pairs, [a.replace(/^--/, ''), all[i + 1]]] : pairs), []));
const runs = Number(args.runs ?? 20);
const estimates = Number(args.estimates ?? 2000);
const require = createRequire(path.join(path.resolve(args.modules), 'package.json'));
const { chromium } = require('playwright-core');

const median = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const executablePath = findChromium();
const server = await startServer(args.site);
const origin = server.origin;
const browser = await launch(chromium, executablePath);

try {
    // 1. First visit, then a repeat visit in the same profile.
    {
        const context = await browser.newContext();
        const visit = async (page) => {
            const responses = [];
            page.on('requestfinished', (r) => responses.push(r));
            await page.goto(`${origin}/`);
            await page.waitForSelector('html[data-ready="true"]');
            await page.waitForLoadState('networkidle');
            await page.waitForTimeout(500);
            const rows = [];
            let wire = 0;
            for (const r of responses) {
                const sizes = await r.sizes();
                const response = await r.response();
                // Answered by the service worker: nothing went over the wire.
                const fromWorker = response?.fromServiceWorker() ?? false;
                const bytes = fromWorker ? 0 : sizes.responseBodySize + sizes.responseHeadersSize;
                wire += bytes;
                rows.push(`  ${new URL(r.url()).pathname}: ${fromWorker ? 'service worker' : `${response?.status()} ` +
                    `${(await response?.headerValue('content-encoding')) ?? 'identity'}, ${bytes} B`}`);
            }
            return { wire, rows, count: responses.length };
        };
        const first = await context.newPage();
        const one = await visit(first);
        console.log(`first visit: ${one.count} requests, ${one.wire} B on the wire (${(one.wire / 1024).toFixed(1)} KiB)`);
        console.log(one.rows.join('\n'));
        await first.evaluate(() => navigator.serviceWorker.ready);
        await first.close();
        const again = await context.newPage();
        const two = await visit(again);
        console.log(`repeat visit: ${two.count} requests, ${two.wire} B on the wire`);
        console.log(two.rows.join('\n'));
        await context.close();
    }

    // 2. Navigation to the first report drawn.
    {
        const times = [];
        for (let i = 0; i < runs; i += 1) {
            const context = await browser.newContext({ serviceWorkers: 'block' });
            const page = await context.newPage();
            await page.goto(`${origin}/#building_length=7`);
            const t = await page.waitForFunction(() => performance.getEntriesByName('brickcalc-first-report')[0]?.startTime);
            times.push(await t.jsonValue());
            await context.close();
        }
        console.log(`navigation to first report drawn: median ${median(times).toFixed(1)} ms over ${runs}` +
            ` (min ${Math.min(...times).toFixed(1)}, max ${Math.max(...times).toFixed(1)})`);
    }

    // 3. One estimate: the page's engine against the native tool, in turns.
    {
        const context = await browser.newContext({ serviceWorkers: 'block' });
        const page = await context.newPage();
        await page.goto(`${origin}/`);
        await page.waitForSelector('html[data-ready="true"]');
        const input = JSON.stringify({ gable_count: '2', gable_width: '3', gable_height: '2', window_count: '4',
            window_size: 1, door_count: '1', door_size: 3 });
        const inPage = [];
        const native = [];
        const lines = `${input}\n`.repeat(estimates);
        for (let round = 0; round < 5; round += 1) {
            inPage.push(await page.evaluate(([text, n]) => {
                const engine = window.brickcalcPage.engine;
                engine.estimate(text);
                const start = performance.now();
                for (let i = 0; i < n; i += 1) {
                    engine.estimate(text);
                }
                return ((performance.now() - start) * 1000) / n;
            }, [input, estimates]));
            // The native tool: the time of N lines less the time of one.
            const time = (text) => {
                const start = process.hrtime.bigint();
                execFileSync(args.native, ['--json-lines'], { input: text, maxBuffer: 1 << 30 });
                return Number(process.hrtime.bigint() - start) / 1000;
            };
            native.push((time(lines) - time(`${input}\n`)) / (estimates - 1));
        }
        const p = median(inPage);
        const n = median(native);
        console.log(`one estimate (39-line example): page ${p.toFixed(1)} µs, native MPFR ${n.toFixed(1)} µs,` +
            ` ratio ${(p / n).toFixed(2)} (medians of 5 turns of ${estimates})`);
        await context.close();
    }
} finally {
    await browser.close();
    await stopServer(server);
}
