// The build's compressed copies of the page's files (cmake/compress_page.mjs): each gives back the
// file's own bytes, and the same file gives the same copies at every build, whenever it is built
// (the gzip header holds no time stamp and no file name).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import test from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';

const COMPRESS = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../cmake/compress_page.mjs');

test('each copy is the file compressed, the same at every build', () => {
    const folder = mkdtempSync(path.join(tmpdir(), 'plonko-compress-'));
    try {
        const original = Buffer.from('function plonko() { return "a row filled from wall to wall"; }\n'.repeat(50));
        writeFileSync(path.join(folder, 'plonko.js'), original);
        const build = () => {
            execFileSync(process.execPath, [COMPRESS, folder, 'plonko.js']);
            return ['gz', 'br'].map((extension) => readFileSync(path.join(folder, `plonko.js.${extension}`)));
        };
        const [gzipped, brotli] = build();
        assert.deepEqual(gunzipSync(gzipped), original);
        assert.deepEqual(brotliDecompressSync(brotli), original);
        assert.ok(gzipped.length < original.length && brotli.length < original.length);
        // No name, no comment, no time stamp: flags 0 and a modification time of 0.
        assert.equal(gzipped[3], 0, 'gzip flags');
        assert.equal(gzipped.readUInt32LE(4), 0, 'gzip time stamp');
        // The same file, another day.
        utimesSync(path.join(folder, 'plonko.js'), new Date('2031-05-04T03:02:01Z'), new Date('2031-05-04T03:02:01Z'));
        assert.deepEqual(build(), [gzipped, brotli]);
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
});
