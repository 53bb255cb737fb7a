// The page as it is deployed: the folder web/assemble.py makes, served by
// web/nginx.conf (the page's own server), in headless Chromium.
//
//   node deploy_check.mjs CHECK --site build/web --root SOURCE_DIR
//        --module-dir build/wasm/build/web --report brickcalc-report
//        --render-art render_art --modules <folder with node_modules>
//
//   headers   every file's name, type, compression and caching as served
//   update    version A visited, version B deployed: the notice, B, B
//             offline, B from the cache in front of a server that takes 10 s
//   failure   no .wasm, a refused one, one sent under the wrong type, no
//             WebAssembly, no scripts: the page says so (or copes)
//   manifest  the home-screen name, the maskable icon's safe zone, the meta
//             description, the error box's accessible text
//
// Each check starts its own server and browser; without chromium it reports
// itself as skipped (exit 77).

import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import assert from 'node:assert/strict';

import { findChromium, launch, startServer, stopServer } from './browser_support.mjs';

const SKIP = 77;

const opts = (() => {
    const [check, ...rest] = process.argv.slice(2);
    const named = {};
    for (let i = 0; i < rest.length; i += 2) {
        named[rest[i].replace(/^--/, '')] = rest[i + 1];
    }
    return { check, ...named };
})();
const require = createRequire(path.join(path.resolve(opts.modules), 'package.json'));
const { chromium } = require('playwright-core');

const HASHED = /\.([0-9a-f]{12})\.[a-z]+$/;
const KEPT_NAMES = ['index.html', 'sw.js', 'manifest.webmanifest'];

function nativeLines(assignments) {
    const out = execFileSync(opts.report, ['--json', ...assignments.map(([k, v]) => `${k}=${v}`)],
        { encoding: 'utf8' });
    return JSON.parse(out).lines.join('\n');
}

// A raw GET, so that the answer's own encoding and headers are seen.
function get(origin, pathname, headers = {}) {
    return new Promise((resolve, reject) => {
        http.get(`${origin}${pathname}`, { headers }, (response) => {
            const chunks = [];
            response.on('data', (c) => chunks.push(c));
            response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
}

function assemble(root, out) {
    execFileSync('python3', [path.join(opts.root, 'web', 'assemble.py'), '--root', root,
        '--module-dir', opts['module-dir'], '--report-tool', opts.report, '--render-art', opts['render-art'],
        '--out', out], { stdio: ['ignore', 'ignore', 'inherit'] });
}

const buildOf = (site) => /<meta name="brickcalc-build" content="([0-9a-f]+)">/
    .exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1];

async function ready(page) {
    await page.waitForSelector('html[data-ready="true"]');
    return page.evaluate(() => document.querySelector('meta[name="brickcalc-build"]').content);
}

const checks = {};

// --- headers -------------------------------------------------------------------

checks.headers = async ({ origin }) => {
    const site = opts.site;
    const served = fs.readdirSync(site).filter((n) => !/\.(br|gz)$/.test(n));
    const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
        '.wasm': 'application/wasm', '.svg': 'image/svg+xml', '.png': 'image/png',
        '.webmanifest': 'application/manifest+json' };
    for (const name of served) {
        const bytes = fs.readFileSync(path.join(site, name));
        // Every file but the three a visitor starts from carries the hash of
        // its own bytes (so a changed file can never keep its name).
        if (KEPT_NAMES.includes(name)) {
            assert.doesNotMatch(name, HASHED);
        } else {
            const match = HASHED.exec(name);
            assert.ok(match, `${name} has no hash in its name`);
            assert.equal(match[1], crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12), name);
        }
        const plain = await get(origin, `/${name}`, { 'accept-encoding': 'identity' });
        assert.equal(plain.status, 200, name);
        assert.deepEqual(plain.body, bytes, `${name} as it is`);
        assert.equal(plain.headers['content-type'].split(';')[0], types[path.extname(name)], name);
        assert.equal(plain.headers['cache-control'],
            KEPT_NAMES.includes(name) ? 'no-cache' : 'public, max-age=31536000, immutable', name);
        assert.match(plain.headers['content-security-policy'], /(^|; )frame-ancestors 'none'(;|$)/, name);
        assert.match(plain.headers['content-security-policy'], /^default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
        assert.equal(plain.headers['x-content-type-options'], 'nosniff', name);
        assert.equal(plain.headers['referrer-policy'], 'no-referrer', name);
        assert.match(plain.headers['permissions-policy'] ?? '', /camera=\(\)/, name);
        // Unchanged, it is answered without a body.
        const again = await get(origin, `/${name}`, { 'if-none-match': plain.headers.etag });
        assert.equal(again.status, 304, `${name} revalidated`);
        // Compressed as made at build time, the same bytes once unpacked.
        if (!name.endsWith('.png')) {
            const br = await get(origin, `/${name}`, { 'accept-encoding': 'gzip, deflate, br' });
            assert.equal(br.headers['content-encoding'], 'br', name);
            assert.match(br.headers.vary ?? '', /Accept-Encoding/i, name);
            assert.deepEqual(zlib.brotliDecompressSync(br.body), bytes, `${name} in brotli`);
            assert.ok(br.body.length < bytes.length, name);
            const gz = await get(origin, `/${name}`, { 'accept-encoding': 'gzip' });
            assert.equal(gz.headers['content-encoding'], 'gzip', name);
            assert.deepEqual(zlib.gunzipSync(gz.body), bytes, `${name} in gzip`);
        }
    }
    // The folder itself is the page; the compressed copies are not served
    // by their own names; nothing else is there.
    const root = await get(origin, '/');
    assert.equal(root.status, 200);
    assert.deepEqual(root.body, fs.readFileSync(path.join(site, 'index.html')));
    assert.equal(root.headers['cache-control'], 'no-cache');
    const wasm = served.find((n) => n.endsWith('.wasm'));
    assert.equal((await get(origin, `/${wasm}.br`)).status, 404);
    assert.equal((await get(origin, '/brickcalc.wasm')).status, 404);
    // Every name the page, the worker and the manifest give is served.
    const named = new Set();
    const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    for (const [, ref] of html.matchAll(/(?:href|src)="([^"]+)"/g)) {
        if (!/^[a-z]+:/.test(ref)) {
            named.add(ref);
        }
    }
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    for (const [, ref] of worker.matchAll(/"\.\/([^"]*)"/g)) {
        named.add(ref);
    }
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    for (const icon of manifest.icons) {
        named.add(icon.src);
    }
    for (const ref of named) {
        assert.equal((await get(origin, `/${ref}`)).status, 200, `named but not served: ${ref}`);
    }
    // The worker's list is the whole folder.
    assert.deepEqual([...worker.matchAll(/"\.\/([^"]+)"/g)].map((m) => m[1]).sort(),
        served.filter((n) => n !== 'sw.js').sort());
};

// --- update ------------------------------------------------------------------------

// A server on the page's port that answers everything after 10 s.
function slowServer(site, port) {
    const timers = new Set();
    const server = http.createServer((request, response) => {
        const timer = setTimeout(() => {
            timers.delete(timer);
            const name = new URL(request.url, 'http://x').pathname.slice(1) || 'index.html';
            try {
                response.end(fs.readFileSync(path.join(site, path.basename(name))));
            } catch {
                response.statusCode = 404;
                response.end();
            }
        }, 10000);
        timers.add(timer);
    });
    server.listen(port, '127.0.0.1');
    return {
        server,
        close() {
            timers.forEach(clearTimeout);
            server.closeAllConnections();
            server.close();
        },
    };
}

checks.update = async ({ browser }) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'brickcalc-update-'));
    fs.chmodSync(work, 0o755);
    const site = path.join(work, 'site');
    // Version B: the same tree with one changed file.
    const rootB = path.join(work, 'tree');
    for (const dir of ['web', 'assets']) {
        fs.cpSync(path.join(opts.root, dir), path.join(rootB, dir), { recursive: true });
    }
    fs.appendFileSync(path.join(rootB, 'web', 'page.css'), '\n/* B */\n');
    let server = null;
    let slow = null;
    try {
        assemble(opts.root, site);
        const buildA = buildOf(site);
        const cssA = fs.readdirSync(site).find((n) => /^page\.[0-9a-f]{12}\.css$/.test(n));
        server = await startServer(site);
        const { origin, port } = server;
        const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        await page.goto(`${origin}/`);
        assert.equal(await ready(page), buildA);
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.reload();
        assert.equal(await ready(page), buildA);
        assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));

        assemble(rootB, site);
        const buildB = buildOf(site);
        assert.notEqual(buildB, buildA);
        const cssB = fs.readdirSync(site).find((n) => /^page\.[0-9a-f]{12}\.css$/.test(n));
        assert.notEqual(cssB, cssA);
        // The next visit still shows A, whole, from its cache; B installs
        // behind it, takes over and the page says so.
        await page.goto('about:blank');
        await page.goto(`${origin}/`);
        assert.equal(await ready(page), buildA);
        const notice = page.locator('#update');
        await notice.waitFor({ state: 'visible', timeout: 60000 });
        assert.equal(await notice.locator('span').textContent(), 'Доступна новая версия.');
        assert.equal(await notice.locator('button').textContent(), 'Обновить');
        // A's own files are still answered, though the server has only B's.
        assert.equal((await get(origin, `/${cssA}`)).status, 404);
        assert.equal(await page.evaluate((url) => fetch(url).then((r) => r.status), `./${cssA}`), 200);
        assert.equal(await page.evaluate(() => [...document.styleSheets].map((s) => s.href).join(' ')),
            `${origin}/${cssA}`);
        // The notice accepted: B, with B's files only.
        await notice.locator('button').click();
        await page.waitForFunction((b) => document.querySelector('meta[name="brickcalc-build"]')?.content === b
            && document.documentElement.dataset.ready === 'true', buildB);
        assert.equal(await page.evaluate(() => [...document.styleSheets].map((s) => s.href).join(' ')),
            `${origin}/${cssB}`);
        assert.equal(await page.locator('#update').count(), 0);
        // Another tab: B at once.
        const other = await context.newPage();
        await other.goto(`${origin}/#building_length=9`);
        assert.equal(await ready(other), buildB);
        await other.close();

        // Offline: B, and it calculates.
        await stopServer(server);
        server = null;
        await page.goto('about:blank');
        await page.goto(`${origin}/#corner_height=4`);
        assert.equal(await ready(page), buildB);
        assert.equal(await page.evaluate(() => document.getElementById('pane').textContent),
            nativeLines([['corner_height', '4']]));

        // A server that takes 10 s: the form from the cache at once.
        slow = slowServer(site, port);
        const times = [];
        for (let i = 0; i < 3; i += 1) {
            await page.goto('about:blank');
            const started = Date.now();
            await page.goto(`${origin}/`, { waitUntil: 'commit' });
            const shown = await page.waitForFunction(() => document.documentElement.dataset.ready === 'true'
                && document.getElementById('field-building_length')?.checkVisibility() && performance.now(),
            null, { polling: 'raf', timeout: 20000 });
            times.push({ page: await shown.jsonValue(), wall: Date.now() - started });
            assert.equal(await page.evaluate(() => document.querySelector('meta[name="brickcalc-build"]').content),
                buildB);
        }
        console.log(`behind a 10 s server, the form shown after (ms from navigation start; wall): ${
            times.map((t) => `${t.page.toFixed(0)}; ${t.wall}`).join(', ')}`);
        // A generous bound: the point is that it does not wait for the server.
        for (const t of times) {
            assert.ok(t.wall < 5000, `the form took ${t.wall} ms behind a slow server`);
        }
        assert.deepEqual(errors, []);
        await context.close();
    } finally {
        slow?.close();
        if (server) {
            await stopServer(server);
        }
        fs.rmSync(work, { recursive: true, force: true });
    }
};

// --- failure -----------------------------------------------------------------------

checks.failure = async ({ browser, origin }) => {
    // Counts the two ways of compiling a module, around the browser's own.
    const watch = () => {
        window.compiled = { streaming: 0, whole: 0 };
        const streaming = WebAssembly.instantiateStreaming;
        const whole = WebAssembly.instantiate;
        WebAssembly.instantiateStreaming = (...a) => {
            window.compiled.streaming += 1;
            return streaming.apply(WebAssembly, a);
        };
        WebAssembly.instantiate = (...a) => {
            window.compiled.whole += 1;
            return whole.apply(WebAssembly, a);
        };
    };
    const visit = async (setUp, link = '/') => {
        const context = await browser.newContext({ serviceWorkers: 'block', ...setUp.context });
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (e) => errors.push(e.message));
        if (setUp.init) {
            await page.addInitScript(setUp.init);
        }
        if (setUp.wasm) {
            await page.route(/\.wasm$/, setUp.wasm);
        }
        await page.goto(`${origin}${link}`);
        return { context, page, errors };
    };
    const failed = async (page) => {
        await page.waitForSelector('html[data-ready="failed"]');
        return page.evaluate(() => ({
            text: document.getElementById('failure').checkVisibility()
                ? document.getElementById('failure').textContent : null,
            role: document.getElementById('failure').getAttribute('role'),
            form: document.getElementById('window').checkVisibility(),
        }));
    };

    // As served: compiled while it streams in, nothing compiled twice.
    {
        const { context, page, errors } = await visit({ init: watch });
        await page.waitForSelector('html[data-ready="true"]');
        assert.deepEqual(await page.evaluate(() => window.compiled), { streaming: 1, whole: 0 });
        assert.deepEqual(errors, []);
        await context.close();
    }
    // Sent under another type (a host that does not know .wasm): streaming
    // refuses it, the whole download is compiled, the page works.
    {
        const { context, page } = await visit({
            init: watch,
            wasm: async (route) => {
                const response = await route.fetch();
                await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
            },
        }, '/#building_length=9');
        await page.waitForSelector('html[data-ready="true"]');
        assert.deepEqual(await page.evaluate(() => window.compiled), { streaming: 1, whole: 1 });
        assert.equal(await page.evaluate(() => document.getElementById('pane').textContent),
            nativeLines([['building_length', '9']]));
        await context.close();
    }
    // Missing, refused, or the request failing: said in Russian, in place
    // of a form that cannot work.
    for (const wasm of [(r) => r.fulfill({ status: 404, body: 'not found' }),
        (r) => r.fulfill({ status: 403, body: 'forbidden' }), (r) => r.abort('connectionrefused')]) {
        const { context, page } = await visit({ wasm });
        const shown = await failed(page);
        assert.match(shown.text ?? '', /^Не удалось загрузить модуль расчёта.*обновите страницу/);
        assert.equal(shown.role, 'alert');
        assert.equal(shown.form, false);
        await context.close();
    }
    // A browser without WebAssembly.
    {
        const { context, page } = await visit({ init: () => { delete window.WebAssembly; } });
        const shown = await failed(page);
        assert.match(shown.text ?? '', /^Этот браузер не выполняет WebAssembly/);
        assert.equal(shown.form, false);
        await context.close();
    }
    // Scripts off: the page's <noscript> says what to do.
    {
        const { context, page } = await visit({ context: { javaScriptEnabled: false } });
        const said = await page.locator('noscript p, p.failure').filter({ hasText: 'JavaScript' });
        assert.equal(await said.count(), 1);
        assert.ok(await said.isVisible());
        assert.match(await said.textContent(), /включённым JavaScript.*обновите/);
        await context.close();
    }
};

// --- manifest ----------------------------------------------------------------------

// The pixels of a PNG as render_art writes it (8-bit RGBA, no row filter).
function pixels(file) {
    const data = fs.readFileSync(file);
    let offset = 8;
    let width = 0;
    let height = 0;
    const idat = [];
    while (offset < data.length) {
        const length = data.readUInt32BE(offset);
        const type = data.toString('latin1', offset + 4, offset + 8);
        const body = data.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            assert.deepEqual([body[8], body[9]], [8, 6], 'RGBA, 8 bits');
        } else if (type === 'IDAT') {
            idat.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const at = (x, y) => {
        const row = y * (width * 4 + 1);
        assert.equal(raw[row], 0, 'no row filter');
        const p = row + 1 + x * 4;
        return [raw[p], raw[p + 1], raw[p + 2], raw[p + 3]];
    };
    return { width, height, at };
}

checks.manifest = async ({ context, origin, description }) => {
    const site = opts.site;
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, description.title);
    assert.ok(manifest.short_name && [...manifest.short_name].length <= 12, manifest.short_name);
    assert.equal(manifest.id, './');
    const masked = manifest.icons.filter((i) => i.purpose === 'maskable');
    assert.equal(masked.length, 1);
    assert.equal(masked[0].sizes, '512x512');
    // Full bleed (the theme's colour to the corners, opaque), and the art
    // within the safe zone: the circle of 40 % of the side around the centre.
    const icon = pixels(path.join(site, masked[0].src));
    assert.deepEqual([icon.width, icon.height], [512, 512]);
    const background = [0xec, 0xe9, 0xd8, 255];
    let art = 0;
    for (let y = 0; y < 512; y += 2) {
        for (let x = 0; x < 512; x += 2) {
            const p = icon.at(x, y);
            assert.equal(p[3], 255, `transparent at ${x},${y}`);
            if (p.some((v, i) => v !== background[i])) {
                art += 1;
                assert.ok(Math.hypot(x + 0.5 - 256, y + 0.5 - 256) <= 0.4 * 512, `art outside the safe zone at ${x},${y}`);
            }
        }
    }
    assert.ok(art > 0.1 * 256 * 256, `the art covers ${art} of 65536 samples`);

    const page = await context.newPage();
    await page.goto(`${origin}/`);
    await page.waitForSelector('html[data-ready="true"]');
    const meta = await page.evaluate(() => document.querySelector('meta[name="description"]')?.content ?? '');
    assert.ok(meta.length >= 50 && meta.length <= 160 && !meta.includes('@'), meta);
    assert.equal(meta, manifest.description);
    // The error box: named by its title, described by its message alone.
    await page.locator('#field-brick_length').fill('0');
    await page.keyboard.press('Enter');
    await page.waitForSelector('#error-box[open]');
    const message = await page.locator('#error-text').textContent();
    assert.ok(message.length > 0);
    const cdp = await context.newCDPSession(page);
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const dialog = nodes.find((n) => n.role?.value === 'dialog');
    assert.ok(dialog, 'the error box in the accessibility tree');
    assert.equal(dialog.name?.value, description.title);
    assert.equal(dialog.description?.value, message);
    assert.ok(!nodes.some((n) => n.name?.value === '×' || n.name?.value?.startsWith('× ')), 'the icon is read');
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
    const description = JSON.parse(execFileSync(opts.report, ['--describe'], { encoding: 'utf8' }));
    const server = await startServer(opts.site);
    const browser = await launch(chromium, executablePath);
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 } });
    try {
        await check({ browser, context, origin: server.origin, description });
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
