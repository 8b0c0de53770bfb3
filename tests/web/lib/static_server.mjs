// The project's static server (scripts/lib/serve_static.mjs) serving a folder on a free port of
// 127.0.0.1, until stop(signal), which ends it by its pid and tells how it ended.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const SERVER = path.resolve(here, '../../../scripts/lib/serve_static.mjs');

export async function startServer(folder) {
    const server = spawn(process.execPath, [SERVER, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let errors = '';
    server.stderr.on('data', (chunk) => { errors += chunk; });
    const ended = new Promise((resolve) => server.once('exit', (code, signal) => resolve({ code, signal })));
    const url = await new Promise((resolve, reject) => {
        let output = '';
        server.stdout.on('data', (chunk) => {
            output += chunk;
            const line = output.match(/^serving (http:\/\/127\.0\.0\.1:\d+\/)\n/);
            if (line) resolve(line[1]);
        });
        ended.then((how) => reject(new Error(`the static server ended (${JSON.stringify(how)}): ${errors}`)));
    });
    const pid = server.pid;
    return {
        url,
        pid,
        // { code, signal } as the server ended; at once if it has ended already.
        async stop(signal = 'SIGTERM') {
            try {
                process.kill(pid, signal);
            } catch {
                // already gone
            }
            return ended;
        },
    };
}
