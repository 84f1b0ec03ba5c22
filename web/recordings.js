// The run's recording on the page, from the page's own controls: a link that downloads it as it
// is so far, and a message with a link to it when the error dialog shows or the program fails.
(() => {
  const Recording = () => (window.Module && window.Module.miraRecordingText ? window.Module.miraRecordingText() : '');
  // A link that downloads the recording as it is when it is followed.
  const Offer = (link, name) => {
    link.download = name;
    link.href = '#';
    link.addEventListener('click', () => {
      if (link.href.startsWith('blob:')) URL.revokeObjectURL(link.href);
      link.href = URL.createObjectURL(new Blob([Recording()], {type: 'text/plain'}));
    });
  };
  const download = document.getElementById('recording-download');
  download.textContent = MiraText('recordingDownload');
  Offer(download, 'mira-recording.script');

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
