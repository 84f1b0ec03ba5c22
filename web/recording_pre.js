// Set-up before the program starts: the run's recording as the page can have it. The program
// records every run in memory; Module.miraRecordingText() gives the recording so far, and the
// page hears 'mira-recording-kept' when the program keeps it for a report (the error dialog).
Module.miraRecordingText = () => {
  const text = Module['_MiraRecordingSoFar'];
  return text ? UTF8ToString(text()) : '';
};
Module['preRun'] = Module['preRun'] || [];
// The program keeps it as every save is made: a temporary file renamed over the last one.
Module['preRun'].push(() => {
  const rename = FS.rename;
  FS.rename = (from, to) => {
    rename(from, to);
    if (to === '/tmp/last-run.script') document.dispatchEvent(new CustomEvent('mira-recording-kept'));
  };
});
