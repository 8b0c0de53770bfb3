// The project's static server (serve_static.mjs beside this file) serving a folder on a free port
// of 127.0.0.1, as a child process, until stop(signal), which ends it by its pid and tells how it
// ended. The browser tests and the web benchmark both serve the page through it.
import { spawn } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const SERVER = path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve_static.mjs');

// How long the server may take to say that it listens; it takes a fraction of a second.
export const START_LIMIT_MS = 20_000;

export async function startServer(folder) {
    const server = spawn(process.execPath, [SERVER, folder, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    let errors = '';
    server.stderr.on('data', (chunk) => { errors += chunk; });
    const ended = new Promise((resolve) => server.once('exit', (code, signal) => resolve({ code, signal })));
    const pid = server.pid;
    let limit;
    try {
        const url = await new Promise((resolve, reject) => {
            let output = '';
            server.stdout.on('data', (chunk) => {
                output += chunk;
                const line = output.match(/^serving (http:\/\/127\.0\.0\.1:\d+\/)\n/);
                if (line) resolve(line[1]);
            });
            ended.then((how) => reject(new Error(`the static server ended (${JSON.stringify(how)}): ${errors}`)));
            limit = setTimeout(() => reject(new Error(
                `the static server did not say "serving http://127.0.0.1:PORT/" within ${START_LIMIT_MS} ms: ${output}${errors}`)), START_LIMIT_MS);
        });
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
    } catch (error) {
        server.kill('SIGKILL');
        throw error;
    } finally {
        clearTimeout(limit);
    }
}
