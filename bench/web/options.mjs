// The benchmark's command line.
//   USAGE        the line printed when the command line is wrong
//   readOptions  the page folder and the options, read from the arguments after the script's
//                name; a wrong command line prints USAGE and ends the run with status 2
//
// The defaults: every engine, 10 s at rest, 100 presses, 5 rounds. A page folder is always
// given; --against names the page folder of another build; --only narrows the run to the
// gamepad's rounds (gamepad) or to the floor with each way of waiting for a gamepad
// (gamepad-ways).
import { ENGINES } from '../../scripts/lib/browser.mjs';

export const USAGE = 'usage: node bench/web_cost.mjs PAGE_FOLDER [--engine chromium|firefox|webkit|all] [--seconds S] [--presses N] [--rounds R] [--against FOLDER] [--only gamepad|gamepad-ways]';

export function readOptions(argv) {
    const folder = argv[0];
    const option = (name, fallback) => {
        const at = argv.indexOf(name);
        return at < 0 ? fallback : argv[at + 1];
    };
    const seconds = Number(option('--seconds', 10));
    const presses = Number(option('--presses', 100));
    const rounds = Number(option('--rounds', 5));
    const against = option('--against', null);
    const engineChoice = option('--engine', 'all');
    const engines = engineChoice === 'all' ? ENGINES : [engineChoice];
    const only = option('--only', 'all');
    if (!folder || !(seconds >= 10) || !(presses >= 10) || !(Number.isInteger(rounds) && rounds >= 1)
        || !engines.every((name) => ENGINES.includes(name)) || !['all', 'gamepad', 'gamepad-ways'].includes(only)) {
        console.error(`${USAGE}\n(at least 10 s at rest, 10 presses and 1 round)`);
        process.exit(2);
    }
    return { folder, seconds, presses, rounds, against, engines, only };
}
