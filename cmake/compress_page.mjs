// node compress_page.mjs FOLDER FILE...: beside each file of the page folder, its gzip and brotli
// copies (FILE.gz, FILE.br), for hosts that send a file compressed where the browser takes it.
// The same file gives the same bytes at every build: the gzip header holds no time stamp and
// no file name.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [folder, ...files] = process.argv.slice(2);
if (!folder || files.length === 0) {
    process.stderr.write('usage: node compress_page.mjs FOLDER FILE...\n');
    process.exit(2);
}
for (const file of files) {
    const original = readFileSync(path.join(folder, file));
    writeFileSync(path.join(folder, `${file}.gz`), gzipSync(original, { level: 9 }));
    writeFileSync(path.join(folder, `${file}.br`), brotliCompressSync(original, {
        params: {
            [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
            [constants.BROTLI_PARAM_MODE]: constants.BROTLI_MODE_GENERIC,
            [constants.BROTLI_PARAM_SIZE_HINT]: original.length,
        },
    }));
}
