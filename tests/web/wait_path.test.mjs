// The web build's reading of which functions can be on the stack at the page's wait
// (cmake/wait_path/), on a small program in binaryen's text form: the calls it follows and
// those it does not, and the check of a linked program, with names of its own or from a
// symbol map.
import assert from 'node:assert/strict';
import test from 'node:test';

import { readCalls } from '../../cmake/wait_path/program_calls.mjs';
import { readableName, uninstrumented, waitPath } from '../../cmake/wait_path/wait_path.mjs';

// main -> (wrapper, slot 1) loop -> (wrapper, slot 3) draw(Game) -> end_drawing -> the wait.
// Only main and end_drawing keep Asyncify's state. The others are off the path: one called
// through a wrapper's other slot, one through a function pointer, one handed a slot that is
// not a constant.
const PROGRAM = String.raw`(module
 (type $none_=>_none (func))
 (import "a" "a" (func $plonko_wait_until (param f64)))
 (import "a" "b" (func $invoke_v (param i32)))
 (import "a" "c" (func $invoke_vi (param i32 i32)))
 (global $global$0 (mut i32) (i32.const 0))
 (global $global$1 (mut i32) (i32.const 0))
 (global $global$2 (mut i32) (i32.const 0))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $loop $beside $draw\28Game\29)
 (data (i32.const 1024) "(call $plonko_wait_until) \"(")
 (func $main (result i32)
  (drop (global.get $global$0))
  (call $invoke_v
   (i32.const 1)
  )
  (i32.const 0)
 )
 (func $loop
  ;; (call $beside)
  (call $invoke_vi
   (i32.const 3)
   (global.get $global$2)
  )
 )
 (func $draw\28Game\29 (param $0 i32)
  (call $end_drawing)
 )
 (func $end_drawing
  (if (i32.eq (global.get $global$0) (i32.const 2)) (nop))
  (call $plonko_wait_until (f64.const 0))
 )
 (func $beside
  (call $invoke_v (i32.const 2))
  (call_indirect (type $none_=>_none) (i32.const 1))
 )
 (func $pointer_caller (param $0 i32)
  (call $invoke_v (local.get $0))
  (call_indirect (type $none_=>_none) (local.get $0))
 )
 (func $asyncify_start_unwind (param $0 i32)
  (global.set $global$0 (i32.const 1))
  (global.set $global$1 (local.get $0))
 )
)`;

const names = (path) => [...path.keys()].map((f) => readableName(f.name)).sort();

test('the path follows direct calls and the wrappers\' constant slots, and no function pointer', () => {
    const path = waitPath(readCalls(PROGRAM), 'plonko_wait_until');
    assert.deepEqual(names(path), ['draw(Game)', 'end_drawing', 'loop', 'main']);
    assert.deepEqual([...path].map(([f, why]) => `${f.name}: ${why}`).sort(), [
        'draw\\28Game\\29: calls end_drawing',
        'end_drawing: calls plonko_wait_until',
        'loop: calls draw(Game)',
        'main: calls loop',
    ]);
});

test('a program without the wait is refused, not found to need nothing', () => {
    assert.throws(() => waitPath(readCalls(PROGRAM), 'plonko_sleep'), /imports no plonko_sleep/);
});

test('the check names the functions on the path that keep no state of Asyncify\'s', () => {
    const missed = uninstrumented(readCalls(PROGRAM), 'plonko_wait_until');
    assert.deepEqual(missed.map(([f, why]) => `${readableName(f.name)}: ${why}`).sort(), [
        'draw(Game): calls end_drawing',
        'loop: calls draw(Game)',
    ]);
    assert.throws(() => uninstrumented(readCalls(PROGRAM.replace(/asyncify_start_unwind/, 'other')), 'plonko_wait_until'),
        /without Asyncify/);
});

test('a program without names is read with the symbol map\'s names, by index, imports first', () => {
    // binaryen's names for a wasm without names: $fimport$N for the imports, $N for the others
    const declared = ['$plonko_wait_until', '$invoke_v', '$invoke_vi', '$main', '$loop', '$draw\\28Game\\29',
        '$end_drawing', '$beside', '$pointer_caller', '$asyncify_start_unwind'];
    const stripped = declared.reduce((text, name, index) =>
        text.replace(new RegExp(`\\${name.replace(/\\/g, '\\\\')}(?=[\\s)])`, 'g'), index < 3 ? `$fimport$${index}` : `$${index - 3}`),
    PROGRAM);
    assert.ok(!stripped.includes('$end_drawing'));
    const functions = readCalls(stripped, (index) => declared[index].slice(1));
    assert.deepEqual(names(waitPath(functions, 'plonko_wait_until')), ['draw(Game)', 'end_drawing', 'loop', 'main']);
    assert.deepEqual(uninstrumented(functions, 'plonko_wait_until').map(([f]) => f.name).sort(), ['draw\\28Game\\29', 'loop']);
});
