// The run's recording on the page, from the page's own controls: a link that downloads it as it
// is so far, a link to each ranked game's recording, and a message with a link to the recording
// when the error dialog shows or the program fails.
(() => {
  const Recording = () => (window.Module && window.Module.miraRecordingText ? window.Module.miraRecordingText() : '');
  // A link that downloads the recording as it is when it is followed.
  const Offer = (link, name, text = Recording) => {
    link.download = name;
    link.href = '#';
    link.addEventListener('click', () => {
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([text() || ''], {type: 'text/plain'}));
    });
  };
  const download = document.getElementById('recording-download');
  download.textContent = MiraText('recordingDownload');
  Offer(download, 'mira-recording.script');

  // One link for each place of the ranking that has a recording.
  const ranking = document.getElementById('ranking-recordings');
  const Ranked = (place) => () => window.Module.miraRankingRecording(place);
  const ShowRanking = () => {
    ranking.replaceChildren();
    for (let place = 1; place <= 5; ++place) {
      if (!Ranked(place)()) continue;
      const link = document.createElement('a');
      link.dataset.place = place;
      link.textContent = MiraText('rankingRecording').replace('N', place);
      Offer(link, `mira-ranking-${place}.script`, Ranked(place));
      ranking.append(' ', link);
    }
  };
  document.addEventListener('mira-ranking-recordings', ShowRanking);

  const report = document.getElementById('recording-report');
  report.querySelector('span').textContent = MiraText('recordingReport');
  const reportLink = report.querySelector('a');
  reportLink.textContent = MiraText('recordingReportLink');
  Offer(reportLink, 'mira-last-run.script');
  const Report = () => { if (Recording()) report.hidden = false; };
  document.addEventListener('mira-recording-kept', Report);
  window.addEventListener('error', Report);
  window.addEventListener('unhandledrejection', Report);
})();
