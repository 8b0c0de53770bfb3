// Who calls whom in a built program: its functions, their calls and the globals they touch, read
// from binaryen's text form of the wasm (wasm-dis, which emscripten brings).
//
// A call is direct (call), or goes through one of the exception handling's wrappers: an import
// invoke_X whose first argument is a slot of the table, whose function the wrapper calls from the
// page's side. A call through a function pointer (call_indirect, or a wrapper handed a slot that
// is not a constant) has no known callee and is not followed.
import { execFileSync } from 'node:child_process';

// The text as nested arrays: a list is an array, an atom a string; comments are left out.
export function parseText(text) {
    const root = [];
    const open = [root];
    let at = 0;
    while (at < text.length) {
        const c = text[at];
        if (c === '(' && text[at + 1] === ';') {
            const end = text.indexOf(';)', at + 2);
            at = end < 0 ? text.length : end + 2;
        } else if (c === ';' && text[at + 1] === ';') {
            const end = text.indexOf('\n', at);
            at = end < 0 ? text.length : end + 1;
        } else if (c === '(') {
            const list = [];
            open[open.length - 1].push(list);
            open.push(list);
            at += 1;
        } else if (c === ')') {
            if (open.length === 1) throw new Error(`an unmatched ")" at ${at}`);
            open.pop();
            at += 1;
        } else if (c === '"') {
            let end = at + 1;
            while (end < text.length && text[end] !== '"') end += text[end] === '\\' ? 2 : 1;
            open[open.length - 1].push(text.slice(at, end + 1));
            at = end + 1;
        } else if (/\s/.test(c)) {
            at += 1;
        } else {
            let end = at;
            while (end < text.length && !/[\s()"]/.test(text[end])) end += 1;
            open[open.length - 1].push(text.slice(at, end));
            at = end;
        }
    }
    if (open.length !== 1) throw new Error('the text ends inside a list');
    return root;
}

function constantOf(expression) {
    return Array.isArray(expression) && expression[0] === 'i32.const' ? Number(expression[1]) : null;
}

// Every list inside a form, depth first.
function* listsIn(form) {
    const pending = form.filter(Array.isArray);
    while (pending.length > 0) {
        const list = pending.pop();
        yield list;
        for (const part of list) if (Array.isArray(part)) pending.push(part);
    }
}

// The program's functions in the order of their index, the imported ones first, each with its
// name: the text's, or, for a wasm that keeps no names, names(index). For each: whether it is
// imported, the functions it calls (directly or through a wrapper's constant slot) and the
// globals it touches.
export function readCalls(text, names = null) {
    const [module] = parseText(text);
    if (!Array.isArray(module) || module[0] !== 'module') throw new Error('not the text of a module');
    const forms = module.filter(Array.isArray);
    const funcOf = (form) => form.find((part) => Array.isArray(part) && part[0] === 'func');
    const byTextName = new Map();
    const functions = [];
    const slots = new Map();  // the table's slot -> the text's name of its function
    const declare = (textName, imported) => {
        const index = functions.length;
        const declared = { index, name: names ? names(index) : textName.slice(1), imported, calls: [], globals: new Set() };
        functions.push(declared);
        byTextName.set(textName, declared);
    };
    for (const form of forms) {
        if (form[0] === 'import' && funcOf(form)) declare(funcOf(form)[1], true);
        if (form[0] === 'elem') {
            const offset = form.map(constantOf).find((value) => value !== null);
            if (offset === undefined) continue;
            form.filter((part) => typeof part === 'string' && part.startsWith('$') && part !== form[1])
                .forEach((textName, at) => slots.set(offset + at, textName));
        }
    }
    for (const form of forms) if (form[0] === 'func') declare(form[1], false);

    const functionNamed = (textName) => {
        const found = byTextName.get(textName);
        if (!found) throw new Error(`a call of ${textName}, which the module does not have`);
        return found;
    };
    for (const form of forms) {
        if (form[0] !== 'func') continue;
        const caller = byTextName.get(form[1]);
        for (const list of listsIn(form)) {
            if (list[0] === 'call' || list[0] === 'return_call') {
                const callee = functionNamed(list[1]);
                if (!(callee.imported && callee.name.startsWith('invoke_'))) {
                    caller.calls.push(callee);
                    continue;
                }
                const slot = constantOf(list[2]);
                if (slot === null) continue;
                if (!slots.has(slot)) throw new Error(`${caller.name} hands ${callee.name} the empty slot ${slot}`);
                caller.calls.push(functionNamed(slots.get(slot)));
            } else if (list[0] === 'global.get' || list[0] === 'global.set') {
                caller.globals.add(list[1]);
            }
        }
    }
    return functions;
}

// The program's calls, read from the wasm file through the wasm-dis at the given path.
export function readProgram(wasmDis, wasmFile, names = null) {
    const text = execFileSync(wasmDis, [wasmFile], { encoding: 'utf8', maxBuffer: 1 << 30 });
    return readCalls(text, names);
}
