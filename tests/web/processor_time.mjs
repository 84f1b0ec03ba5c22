// The processor time the browser started by this test uses, for the browser tests' figures.
import fs from 'node:fs';

// Processor time of the browser and all its processes, in seconds (from /proc).
export function BrowserProcessorSeconds() {
  const parents = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(Number(entry), Number(fields[1]));
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch { /* the process ended meanwhile */ }
  }
  let ticks = 0;
  for (const [pid, time] of times) {
    for (let p = parents.get(pid); p !== undefined && p > 1; p = parents.get(p)) {
      if (p === process.pid) { ticks += time; break; }
    }
  }
  return ticks / 100;
}

// Prints the share of one core the browser used while the page sat for 10 s.
export async function MeasureIdle(page, what) {
  const before = BrowserProcessorSeconds(), start = Date.now();
  await page.waitForTimeout(10000);
  const used = BrowserProcessorSeconds() - before, seconds = (Date.now() - start) / 1000;
  console.log(`figure: on ${what} for ${seconds.toFixed(1)} s, the browser's processes used ` +
              `${(100 * used / seconds).toFixed(1)}% of one core`);
}
