// The processes a browser runs, read from /proc: the children of a process, a process with all
// that descend from it, as they are now, every living one with its group, and whether a
// process seen then is still the same one.
import { readFileSync, readdirSync } from 'node:fs';

// A process's state (Z: ended, not yet reaped), parent, process group and the time it started
// (in clock ticks since boot), or null once gone.
function statOf(pid) {
    try {
        // The command may hold spaces and brackets: the fields start after its last ')'.
        const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        return { state: fields[0], parent: Number(fields[1]), group: Number(fields[2]), started: fields[19] };
    } catch {
        return null;
    }
}

// Each running process's stat, by pid.
function processes() {
    const all = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        const stat = statOf(name);
        if (stat) all.set(Number(name), stat);
    }
    return all;
}

// Every living process, { pid, ppid, group }: one killed is a zombie until it is reaped (those
// whose parent has ended, by init, after a second or two), and is left out, having ended.
export function processTable() {
    return [...processes()].filter(([, { state }]) => state !== 'Z')
        .map(([pid, { parent, group }]) => ({ pid, ppid: parent, group }));
}

export function childrenOf(pid) {
    return [...processes()].filter(([, { parent }]) => parent === pid).map(([child]) => child);
}

// The process and every one below it, as { pid, started }; [] once it has ended.
export function treeOf(root) {
    const all = processes();
    if (!all.has(root)) return [];
    const tree = new Map([[root, all.get(root).started]]);
    for (let grew = true; grew;) {
        grew = false;
        for (const [pid, { parent, started }] of all) {
            if (!tree.has(pid) && tree.has(parent)) {
                tree.set(pid, started);
                grew = true;
            }
        }
    }
    return [...tree].map(([pid, started]) => ({ pid, started }));
}

export const pidsOf = (tree) => tree.map(({ pid }) => pid);

// Whether the process of the tree is still running, the same one (a pid is used again later).
export function stillRunning({ pid, started }) {
    return statOf(pid)?.started === started;
}
