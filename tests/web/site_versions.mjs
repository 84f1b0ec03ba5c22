// Versions of the page as a host has them, made from copies of the built site: a new version (its
// page marked, its program changed) with its digests written by the build's own step, and the
// files of one version uploaded over another's, all or some.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const web = path.join(path.dirname(new URL(import.meta.url).pathname), '../../web');

// Writes the digests of the site in `dir` anew, as the build does.
export function WriteDigests(dir) {
  execFileSync(process.execPath, [path.join(web, 'write_site_digests.mjs'), dir, path.join(web, 'sw.js')]);
}

// Marks the page in `dir` as the version `mark` (a meta element the test reads back, before the
// title: the minified page has no </head>).
export function MarkPage(dir, mark) {
  const indexFile = path.join(dir, 'index.html');
  fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8').replace('<title>', `<meta name="mira-version" content="${mark}"><title>`));
}

// The site `from` copied into `to` as a new version `mark`: the page marked, mira.js and mira.wasm
// changed the way a new build changes them (a comment; a custom section, which the program ignores).
export function MakeVersion(from, to, mark) {
  fs.cpSync(from, to, { recursive: true });
  MarkPage(to, mark);
  fs.appendFileSync(path.join(to, 'mira.js'), `\n// ${mark}\n`);
  const name = Buffer.from(mark);
  fs.appendFileSync(path.join(to, 'mira.wasm'), Buffer.from([0, name.length + 1, name.length, ...name]));
  WriteDigests(to);
}

// The site `from` copied into `to`, its files dated a minute back: a host that has had them a
// while. (A web server that dates its files to the second, as Python's does, answers a browser's
// check of a file uploaded anew within the same second as its copy before that nothing changed.)
export function CopySite(from, to) {
  fs.cpSync(from, to, { recursive: true });
  const minuteAgo = new Date(Date.now() - 60000);
  for (const file of fs.readdirSync(to)) fs.utimesSync(path.join(to, file), minuteAgo, minuteAgo);
}

// Copies the files named (all when none are) from the site `from` onto the host folder `to`.
export function Upload(from, to, files = fs.readdirSync(from)) {
  for (const file of files) fs.copyFileSync(path.join(from, file), path.join(to, file));
}

// The version the page in `page` is: its mark, 'first' for the built one, null while none is loaded.
export const VersionShown = (page) => page.evaluate(() => {
  const mark = document.querySelector('meta[name=mira-version]');
  return mark ? mark.content : 'first';
}).catch(() => null);
