// The processes a browser runs, read from /proc: the children of a process, and a process with
// all that descend from it, as they are now.
import { readFileSync, readdirSync } from 'node:fs';

// Each running process's parent, by pid.
function parents() {
    const parentOf = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            // The command may hold spaces and brackets: the fields start after its last ')'.
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            parentOf.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
        } catch {
            // it ended meanwhile
        }
    }
    return parentOf;
}

export function childrenOf(pid) {
    return [...parents()].filter(([, parent]) => parent === pid).map(([child]) => child);
}

// The process and every one below it; [] once it has ended.
export function treeOf(root) {
    const parentOf = parents();
    if (!parentOf.has(root)) return [];
    const tree = [root];
    for (let grew = true; grew;) {
        grew = false;
        for (const [pid, parent] of parentOf) {
            if (!tree.includes(pid) && tree.includes(parent)) {
                tree.push(pid);
                grew = true;
            }
        }
    }
    return tree;
}
