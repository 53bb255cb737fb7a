// What the page's checks and its figures share: Debian's chromium found on
// PATH (or in BRICKCALC_CHROMIUM), a static server on a free loopback port
// (python3 -m http.server, as scripts/web.sh serves the page), and a browser
// started with the flags this machine's closed network wants.
//
//   findChromium() -> path | null;  startServer(site) -> {child, origin};
//   stopServer(server);  launch(chromium, executablePath) -> browser

import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export function findChromium() {
    if (process.env.BRICKCALC_CHROMIUM) {
        return process.env.BRICKCALC_CHROMIUM;
    }
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = path.join(dir, name);
            try {
                fs.accessSync(candidate, fs.constants.X_OK);
                return candidate;
            } catch {
                // not here
            }
        }
    }
    return null;
}

async function freePort() {
    const server = net.createServer();
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const { port } = server.address();
    server.close();
    return port;
}

export async function startServer(site) {
    const port = await freePort();
    const child = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', String(port)],
        { cwd: site, stdio: 'ignore' });
    for (let i = 0; i < 100; i += 1) {
        try {
            const response = await fetch(`http://127.0.0.1:${port}/index.html`);
            if (response.ok) {
                return { child, origin: `http://127.0.0.1:${port}` };
            }
        } catch {
            // not up yet
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    child.kill();
    throw new Error('the static server did not start');
}

export async function stopServer(server) {
    if (server.child.exitCode === null) {
        server.child.kill();
        await once(server.child, 'exit');
    }
}

export async function launch(chromium, executablePath) {
    const root = process.getuid?.() === 0;
    return chromium.launch({
        executablePath,
        headless: true,
        chromiumSandbox: !root,
        args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync'],
    });
}
