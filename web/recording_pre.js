// Set-up before the program starts: the run's recording as the page can have it, and the
// ranking's recordings. The program records every run in memory; Module.miraRecordingText() gives
// the recording so far, and the page hears 'mira-recording-kept' when the program keeps it for a
// report (the error dialog). The recording of each game in the ranking, /save/ranking-N.script, is
// kept in the browser's storage beside mira.dat and read back at the start with it;
// Module.miraRankingRecording(N) gives it (or null), and the page hears 'mira-ranking-recordings'
// when they change.
// Nothing before the program runs (an error while the page loads asks too).
Module.miraRecordingText = () => (runtimeInitialized ? UTF8ToString(Module['_MiraRecordingSoFar']()) : '');
Module['preRun'] = Module['preRun'] || [];
// The program keeps it as every save is made: a temporary file renamed over the last one.
Module['preRun'].push(() => {
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (to === '/tmp/last-run.script') document.dispatchEvent(new CustomEvent('mira-recording-kept'));
  };
});

const miraRankingRecordings = [1, 2, 3, 4, 5].map((place) => `ranking-${place}.script`);
miraStorage.dataFiles.push(...miraRankingRecordings);
Module.miraRankingRecording = (place) => {
  const path = `/save/${miraRankingRecordings[place - 1]}`;
  return FS.analyzePath(path).exists ? FS.readFile(path, {encoding: 'utf8'}) : null;
};
Module.miraSideFile = (path, written) => {
  const Changed = () => document.dispatchEvent(new CustomEvent('mira-ranking-recordings'));
  Changed();
  if (miraStorage.unusable) return;
  if (written) {
    MiraStoreFile(path).then(Changed);
    return;
  }
  MiraOpenStorage().then((database) => {
    database.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA').delete(path);
  }).catch((error) => console.warn('mira: a ranking recording stays in the storage', error));
};
Module['preRun'].push(() => addOnPreMain(() => document.dispatchEvent(new CustomEvent('mira-ranking-recordings'))));
