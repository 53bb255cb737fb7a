// What the page's checks and its figures share: Debian's chromium found on
// PATH (or in BRICKCALC_CHROMIUM), the page's own server on a free loopback
// port (Debian's nginx with web/nginx.conf, as scripts/web.sh serves the page
// and as it is deployed), and a browser started with the flags this
// machine's closed network wants.
//
//   findChromium() -> path | null;  startServer(site[, port]) -> {child, origin, port};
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

export async function freePort() {
    const server = net.createServer();
    server.listen(0, '127.0.0.1');
    await once(server, 'listening');
    const { port } = server.address();
    server.close();
    return port;
}

const NGINX_RUN = new URL('../../web/nginx-run.sh', import.meta.url).pathname;

// `port`: the same origin again (a page's service worker and caches are the
// origin's), after stopServer.
export async function startServer(site, port = undefined) {
    port ??= await freePort();
    const child = spawn('sh', [NGINX_RUN, site, String(port)], { stdio: ['ignore', 'ignore', 'inherit'] });
    for (let i = 0; i < 200; i += 1) {
        if (child.exitCode !== null) {
            break;
        }
        try {
            const response = await fetch(`http://127.0.0.1:${port}/index.html`);
            if (response.ok) {
                return { child, origin: `http://127.0.0.1:${port}`, port };
            }
        } catch {
            // not up yet
        }
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    child.kill();
    throw new Error('the page\'s server (web/nginx-run.sh) did not start');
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
