// The screen's size: as large as the room beside (landscape) or above (portrait) the controls
// allows at 16:10, in whole device pixels per screen pixel when that fills nearly all of the room,
// else the largest fit, drawn with nearest-neighbour pixels so text stays sharp.
(() => {
  const canvas = document.getElementById('screen');
  const stage = document.getElementById('stage');
  const pads = [...stage.querySelectorAll('.pad')];
  const portrait = matchMedia('(orientation: portrait)');
  const wholeScaleShare = 0.875;  // a whole scale must fill this much of the largest fit

  function Fit() {
    const style = getComputedStyle(stage);
    const gap = parseFloat(style.columnGap) || 0;
    let width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    let height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    const shown = pads.filter((pad) => pad.offsetParent !== null);
    // The grid keeps its gaps between the screen's track and the pads' even when a pad is hidden.
    if (portrait.matches) {
      if (shown.length) height -= Math.max(...shown.map((pad) => pad.offsetHeight)) + gap;
    } else {
      width -= pads.length * gap;
      for (const pad of shown) width -= pad.offsetWidth;
    }
    const ratio = window.devicePixelRatio || 1;
    const fit = Math.max(0.25, Math.min(width / 640, height / 400) * ratio);  // device pixels per screen pixel
    const whole = Math.floor(fit);
    const scale = whole >= 1 && whole >= fit * wholeScaleShare ? whole : fit;
    canvas.style.width = `${Math.floor(640 * scale) / ratio}px`;
    canvas.style.height = `${Math.floor(400 * scale) / ratio}px`;
  }

  new ResizeObserver(Fit).observe(stage);
  for (const pad of pads) new ResizeObserver(Fit).observe(pad);
  portrait.addEventListener('change', Fit);
  window.addEventListener('resize', Fit);
  Fit();
})();
