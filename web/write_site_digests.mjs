// Writes the digest (SHA-256) of every file of the site into the site: into index.html, as the
// integrity of each file it preloads (the program's: app.js checks them before it runs them), so
// that a page never runs another version's program; and into the service worker, written from
// web/sw.js, as the list of the version's files with their digests, under a version made from
// them. Run again on its own output (or on a site with a file changed), it writes them anew.
// The page's own scripts and style sheets carry none: opened from a file, where Chromium refuses
// every file with an integrity, they must still run to say that the page cannot.
// usage: node write_site_digests.mjs SITE_DIR SERVICE_WORKER_SOURCE
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [site, source] = process.argv.slice(2);
const Digest = (file) => `sha256-${crypto.createHash('sha256').update(fs.readFileSync(path.join(site, file))).digest('base64')}`;

// <link rel=preload href=FILE>, quoted or not (the minified page drops the quotes), followed by
// its integrity; an integrity written before goes first.
const indexFile = path.join(site, 'index.html');
const page = fs.readFileSync(indexFile, 'utf8').replace(/ integrity="[^"]*"/g, '');
const preloaded = /<link rel="?preload"? href=("?)([^" >]+)\1/g;
fs.writeFileSync(indexFile, page.replace(preloaded, (tag, quote, file) => `${tag} integrity="${Digest(file)}"`));

const files = fs.readdirSync(site).filter((file) => file !== 'sw.js').sort();
const digests = Object.fromEntries(files.map((file) => [file, Digest(file)]));
const version = crypto.createHash('sha256').update(files.map((file) => `${file} ${digests[file]}\n`).join('')).digest('hex');
// The folder's own address is the page.
digests['./'] = digests['index.html'];
const worker = fs.readFileSync(source, 'utf8')
    .replace('@MIRA_SITE_VERSION@', version.slice(0, 16))
    .replace('@MIRA_SITE_FILES@', JSON.stringify(digests));
fs.writeFileSync(path.join(site, 'sw.js'), worker);
