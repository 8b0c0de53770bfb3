// The functions that can be on the stack when the program waits for the page (the one import
// that hands the browser control, plonko_wait_until), which Asyncify must make able to unwind
// and wind back, and which are the only ones it need touch: this names them for the link's
// list, and checks a linked program against them.
//
//   node wait_path.mjs list WASM_DIS WAIT PROBE.wasm LIST
//       from a program linked with its names kept (--profiling-funcs), writes their names to
//       LIST, one a line, as -sASYNCIFY_ONLY=@LIST takes them
//   node wait_path.mjs check WASM_DIS WAIT PAGE.wasm SYMBOLS [REMOVED_ON_FAILURE...]
//       fails, and removes SYMBOLS and the files named last so that the next build links again,
//       unless every one of them is instrumented in the linked program (whose names are in the
//       symbol map that --emit-symbol-map writes)
//
// A function is on the path when it calls the wait or a function on the path: directly, or
// through one of the exception handling's wrappers (which call their slot's function from the
// page's side; they and their second halves, dynCall_*, hold nothing across the call, so they
// are wound back by calling them again, as Asyncify does with every import it is told of). A
// call through a function pointer is not followed, as Asyncify's own ASYNCIFY_IGNORE_INDIRECT
// does not follow it: the layer's hooks are plain functions, chosen at link time, and a wait
// reached through a pointer would still stop the page at its first wait.
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';

import { readProgram } from './program_calls.mjs';

// The program's names hold what a name in its text may not as \xx (hexadecimal).
export const readableName = (name) =>
    name.replace(/\\([0-9a-fA-F]{2})/g, (_, code) => String.fromCharCode(parseInt(code, 16)));

// The defined functions on the path to the import named wait, each with why it is on it.
export function waitPath(functions, wait) {
    const waits = functions.filter((f) => f.imported && f.name === wait);
    if (waits.length === 0) throw new Error(`the program imports no ${wait}: nothing waits, or the wait has another name`);
    const onPath = new Map(waits.map((f) => [f, 'the wait']));
    for (let grew = true; grew;) {
        grew = false;
        for (const f of functions) {
            const callee = f.imported || onPath.has(f) ? undefined : f.calls.find((called) => onPath.has(called));
            if (callee === undefined) continue;
            onPath.set(f, `calls ${readableName(callee.name)}`);
            grew = true;
        }
    }
    for (const f of waits) onPath.delete(f);
    return onPath;
}

// The functions on the wait's path that Asyncify left as they were, each with why it is on the
// path. An instrumented function keeps Asyncify's state in the globals that
// asyncify_start_unwind sets; no other function touches them.
export function uninstrumented(functions, wait) {
    const startUnwind = functions.find((f) => f.name === 'asyncify_start_unwind');
    if (!startUnwind) throw new Error('the program has no asyncify_start_unwind: it was linked without Asyncify');
    const instrumented = (f) => [...f.globals].some((global) => startUnwind.globals.has(global));
    return [...waitPath(functions, wait)].filter(([f]) => !instrumented(f));
}

// emcc reads a list's names with '.', '#' and '?' standing for ' ', '&' and ',' (for the command
// line's sake), so a name with one of them cannot be listed as it is.
const UNLISTABLE = /[.#?]/;

function list([wasmDis, wait, probe, listFile]) {
    const names = [...waitPath(readProgram(wasmDis, probe), wait).keys()].map((f) => readableName(f.name)).sort();
    const unlistable = names.filter((name) => UNLISTABLE.test(name));
    if (unlistable.length > 0) {
        throw new Error(`these functions on the wait's path have a name that emcc cannot take in a list:\n  ${unlistable.join('\n  ')}`);
    }
    writeFileSync(listFile, `${names.join('\n')}\n`);
}

function check([wasmDis, wait, page, symbols, ...removedOnFailure]) {
    const names = new Map(readFileSync(symbols, 'utf8').split('\n').filter(Boolean).map((line) => {
        const colon = line.indexOf(':');
        return [Number(line.slice(0, colon)), line.slice(colon + 1)];
    }));
    const program = readProgram(wasmDis, page, (index) => {
        if (!names.has(index)) throw new Error(`${symbols} names no function ${index}`);
        return names.get(index);
    });
    const missed = uninstrumented(program, wait);
    if (missed.length === 0) return;
    for (const file of [symbols, ...removedOnFailure]) rmSync(file, { force: true });
    throw new Error(`${page}: these functions can be on the stack at ${wait}, but Asyncify left them as they were, so the page would stop at its first wait:\n` +
        missed.map(([f, why]) => `  ${readableName(f.name)}  (${why})`).join('\n'));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const commands = { list, check };
    const [command, ...rest] = process.argv.slice(2);
    if (!commands[command]) {
        console.error('usage: node wait_path.mjs list|check WASM_DIS WAIT ...');
        process.exit(2);
    }
    try {
        commands[command](rest);
    } catch (error) {
        console.error(`wait_path.mjs ${command}: ${error.message}`);
        process.exit(1);
    }
}
