// The report of the rounds at rest.
//   restLines     each page's share of a core, the game's frames, and the game's distance from
//                 the floor (and from the other build), round by round and as a median
//   waysLines     the floor with each way of waiting for a gamepad, beside the floor
//   gamepadLines  the game without a gamepad and with one, beside each other
//   (its own helpers: the lines of one page's shares, and the distances of paired rounds)
import { line, listed, median } from './report_line.mjs';
import { GAMEPAD_WAYS } from './rest_rounds.mjs';

// The game's distance from the floor at rest that it should keep within, in points of a core.
const FLOOR_TARGET_POINTS = 0.5;

// Each page as the report names it.
const PAGE_NAMES = { blank: 'a blank page', floor: 'the floor page', against: 'the other build', game: 'the game' };
// The share of the median round, and its kinds of process and busiest threads.
function shareLines(name, shares) {
    const percents = shares.map(({ percent }) => percent);
    const middle = [...shares].sort((a, b) => a.percent - b.percent)[Math.floor(shares.length / 2)];
    line(name, median(percents), '%', `(rounds: ${listed(percents)})`);
    line('', `(${middle.processes} processes: ${middle.kinds})`, '', '');
    line('', `(busiest threads: ${middle.threads})`, '', '');
}
// Each round's share less the same round's other.
const paired = (shares, others) => shares.slice(0, Math.min(shares.length, others.length))
    .map(({ percent }, round) => percent - others[round].percent);

// The rest of each page: its median share of a core over the rounds, each round's, and the kinds
// of process of its median round; then the game's distance from the floor, round by round (each
// round's game beside the floor of the same round), and its median.
export function restLines(what, rest, ready, { seconds, against }) {
    console.log(`${what} at rest, share of a core:`);
    for (const page of ['blank', 'floor', 'against', 'game']) {
        if (rest[page]?.length) shareLines(`  ${PAGE_NAMES[page]}`, rest[page]);
    }
    if (rest.game?.length) {
        const frames = rest.game.map(({ frames }) => frames / seconds);
        line('  frames the game handed its canvas a second', median(frames), '', `(the floor: 2; rounds: ${listed(frames)})`);
    }
    // Each round's game beside the same round's other page.
    const distances = (from) => paired(rest.game ?? [], rest[from] ?? []);
    const fromFloor = distances('floor');
    if (fromFloor.length === 0) return;
    line('  the game\'s distance from the floor', median(fromFloor), 'pts',
        `target at most ${FLOOR_TARGET_POINTS} (rounds: ${listed(fromFloor)})${ready ? '' : ' (the page\'s worker was not ready!)'}`);
    if (rest.against?.length) {
        const fromOther = distances('against');
        line('  the other build\'s distance from the floor', median(distances('floor').map((d, round) => d - fromOther[round])), 'pts', '');
        line('  the game less the other build', median(fromOther), 'pts', `(rounds: ${listed(fromOther)}; the other build: ${against})`);
    }
}

// The floor with each way of waiting for a gamepad, beside the floor of the same round.
export function waysLines(ways) {
    console.log('the floor at rest, waiting for a gamepad in each way, none connected, share of a core:');
    shareLines('  the floor page', ways.floor);
    for (const way of GAMEPAD_WAYS) {
        if (!ways[`floor, ${way}`]?.length) continue;
        shareLines(`  the floor, ${way}`, ways[`floor, ${way}`]);
        const distances = paired(ways[`floor, ${way}`], ways.floor);
        line('    its distance from the floor', median(distances), 'pts', `(rounds: ${listed(distances)})`);
    }
}

// The game without a gamepad and with one, round after round.
export function gamepadLines({ without, with: withOne, reads }, seconds) {
    console.log('the game at rest, without a gamepad and with a made-up one connected, in turn, share of a core:');
    shareLines('  without a gamepad', without);
    shareLines('  with a gamepad connected', withOne);
    const distances = paired(withOne, without);
    line('  with one less without', median(distances), 'pts', `target within 0.3 points (rounds: ${listed(distances)})`);
    line('  reads of the gamepads a second', median(reads) / seconds, '', '(one a frame: 30)');
}
