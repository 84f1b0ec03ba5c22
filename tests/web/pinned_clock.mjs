// The page's clock under the browser tests' hand: a game seeds its random well from the time of day
// (to 1/32 s) when it starts, so the tests start each game at a fixed time of day, and the well is
// the same on every run. The program is not changed: an init script wraps performance.now and the
// local time-of-day readers of Date (the page's time of day is made from them alone; timestamps,
// Date.now and new Date keep the real time, so tabs still agree on what was saved when).

// Runs in the page before its scripts. Page time is real time but for what Pin and Release do: the
// page's time of day starts at 09:10:00 (page time plus a constant); a pin makes it jump ahead to
// just past the next whole ten minutes and crawl at 1/100 of real time, so that whatever delays the
// click or the machine adds, the game's start reads the same 1/32 s (three seconds of real time);
// a release lets it run at real speed again. The slots keep every jump forward (a clock seen going
// back holds its time) and lie between 09:20 and 18:10, where the seed keeps the time to 1/32 s.
function InstallPinnedClock() {
  const day = 86400000, slot = 600000, crawl = 0.01;
  const realNow = performance.now.bind(performance);
  const realEpochAtZero = Date.now() - realNow();
  let pageAtBase = realNow(), realAtBase = pageAtBase, rate = 1, pinnedAt = 0;
  const PageAt = (real) => pageAtBase + (real - realAtBase) * rate;
  const dayAtPageZero = (9 * 3600 + 10 * 60) * 1000 - pageAtBase;
  const TimeOfDay = (page) => (((page + dayAtPageZero) % day) + day) % day;
  const DayOf = (date) => TimeOfDay(PageAt(date.getTime() - realEpochAtZero));
  performance.now = () => PageAt(realNow());
  Object.assign(Date.prototype, {
    getHours() { return Math.floor(DayOf(this) / 3600000); },
    getMinutes() { return Math.floor(DayOf(this) / 60000) % 60; },
    getSeconds() { return Math.floor(DayOf(this) / 1000) % 60; },
    getMilliseconds() { return Math.floor(DayOf(this)) % 1000; },
  });
  window.miraTestClock = {
    // The time of day pinned at, in milliseconds since midnight. Pinned `again`, it is the last
    // pin's time once more, a day later, so that page time never goes back.
    Pin(again = false) {
      const now = PageAt(realNow()), today = TimeOfDay(now);
      const target = again ? pinnedAt : (Math.floor(today / slot) + 1) * slot + 1;
      pinnedAt = target;
      pageAtBase = now + (target - today) + (again ? day : 0);
      realAtBase = realNow();
      rate = crawl;
      return target;
    },
    Release() {
      pageAtBase = PageAt(realNow());
      realAtBase = realNow();
      rate = 1;
    },
  };
}

export const pinnedClockScript = `(${InstallPinnedClock})();`;

// Starts a game by `start` (a click, a tap, a key) with the page's clock pinned; once `started`
// (a probe of the screen) says the game is on, time runs at real speed again. `start` is given a
// function that pins the clock at the same time of day again, for a press made again. Returns the
// last value of the probe and the time of day pinned at ("hh:mm:ss.mmm").
export async function StartPinned(page, start, probe, started, seconds = 20) {
  const pinned = await page.evaluate(() => window.miraTestClock.Pin());
  let value;
  try {
    await start(() => page.evaluate(() => window.miraTestClock.Pin(true)));
    const end = Date.now() + seconds * 1000;
    for (value = await probe(); !started(value) && Date.now() < end; value = await probe()) await page.waitForTimeout(30);
  } finally {
    await page.evaluate(() => window.miraTestClock.Release()).catch(() => {});
  }
  const hms = [3600000, 60000, 1000].map((unit, i) => String(Math.floor(pinned / unit) % [24, 60, 60][i]).padStart(2, '0'));
  return { value, pinnedAt: `${hms.join(':')}.${String(pinned % 1000).padStart(3, '0')}` };
}
