// The browser's share of a core, read from /proc.
//   shareOfACore  the share of all the browser's processes over the seconds at rest: in all, by
//                 kind of process and by its busiest threads
//   (its own helpers: the ticks of each process and of each thread, and their sums by kind)
import { readdirSync, readFileSync } from 'node:fs';
import { setTimeout as sleep } from 'node:timers/promises';

const TICKS_PER_SECOND = 100;  // Linux's USER_HZ

// CPU ticks used so far (utime + stime) and what kind of process it is, by pid: Chromium's
// --type, or "browser" for its first process; the other engines' by their process names.
function ticksOf(pids) {
    const seen = new Map();
    for (const pid of pids) {
        try {
            // The command may hold spaces and brackets: the fields start after its last ')'.
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
            const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/).find((word) => word.startsWith('--type='));
            const kind = type ? type.slice('--type='.length) : name === 'chromium' ? 'browser' : name;
            seen.set(pid, { ticks: Number(fields[11]) + Number(fields[12]), kind });
        } catch {
            // it ended meanwhile
        }
    }
    return seen;
}

// CPU ticks used so far by each thread of the processes, by pid/tid, with the thread's name (its
// numbers made #, so that a pool's threads count as one) after its process's kind.
function threadTicksOf(processes) {
    const seen = new Map();
    for (const [pid, { kind }] of processes) {
        let threads = [];
        try {
            threads = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;  // it ended meanwhile
        }
        for (const tid of threads) {
            try {
                const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
                const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
                const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')).replace(/\d+/g, '#');
                seen.set(`${pid}/${tid}`, { ticks: Number(fields[11]) + Number(fields[12]), kind: `${kind}: ${name}` });
            } catch {
                // it ended meanwhile
            }
        }
    }
    return seen;
}

// Ticks used between two readings, summed by kind, as "kind share, ..." from the largest share,
// the first `most` of them.
function usedByKind(before, after, percentOf, most = Infinity) {
    const byKind = new Map();
    for (const [key, { ticks, kind }] of after) {
        byKind.set(kind, (byKind.get(kind) ?? 0) + ticks - (before.get(key)?.ticks ?? 0));
    }
    const kinds = [...byKind].filter(([, used]) => used > 0).sort((a, b) => b[1] - a[1]).slice(0, most)
        .map(([kind, used]) => `${kind} ${percentOf(used).toFixed(2)}`);
    return kinds.join(', ') || 'none';
}

// The browser's share of one core over the seconds at rest, in all, by kind of process and by
// its busiest threads: every process of the browser (Engine.processIds), those started
// meanwhile counted from their start.
export async function shareOfACore(engine, seconds) {
    const before = ticksOf(engine.processIds());
    const threadsBefore = threadTicksOf(before);
    const started = performance.now();
    await sleep(seconds * 1000);
    const after = ticksOf(engine.processIds());
    const threadsAfter = threadTicksOf(after);
    const elapsedS = (performance.now() - started) / 1000;
    const percentOf = (ticks) => 100 * ticks / TICKS_PER_SECOND / elapsedS;
    let total = 0;
    for (const [pid, { ticks }] of after) total += ticks - (before.get(pid)?.ticks ?? 0);
    return {
        percent: percentOf(total),
        processes: after.size,
        kinds: usedByKind(before, after, percentOf),
        threads: usedByKind(threadsBefore, threadsAfter, percentOf, 6),
    };
}
