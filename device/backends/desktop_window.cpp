// Opening the desktop window (size, title, icon) and choosing its renderer.
#include "device/backends/desktop_window.h"

#include <SDL2/SDL_opengl.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "device/screen.h"

namespace device {
namespace {

void SetIcon(SDL_Window* window, const DesktopOptions& options) {
  if (options.icon.empty()) return;
  std::vector<uint32_t> pixels = options.icon;  // SDL wants writable pixels
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), options.iconSize, options.iconSize, 32,
                                         options.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

int FirstScale() {
  SDL_Rect usable{0, 0, screen::width, screen::height};
  SDL_GetDisplayUsableBounds(0, &usable);
  return FirstWindowFactor(usable.w, usable.h);
}

// Without a graphics device node, OpenGL can only be Mesa's software rasteriser; asking it
// would load it (100 MB and a thread per core) just to learn that.
bool MayHaveGraphicsHardware() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) ||
         std::filesystem::exists("/dev/nvidia0", error);
}

bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const GLubyte* (*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name =
      getString != nullptr ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  return name != nullptr &&
         (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
          std::strstr(name, "Software Rasterizer") != nullptr);
}

// The window surface's pages brought in with one call: the surface is shared memory with the X
// server, and a fault for each of its pages at the first frame costs about a third of a
// millisecond more.
void BringInPages(const SDL_Surface* surface) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const std::size_t intoPage =
      reinterpret_cast<uintptr_t>(pixels) % std::size_t(sysconf(_SC_PAGESIZE));
  // A kernel without it just faults them in later.
  madvise(pixels - intoPage, intoPage + std::size_t(surface->pitch) * std::size_t(surface->h),
          MADV_POPULATE_WRITE);
#else
  (void)surface;
#endif
}

// One row of pixels, each repeated `scale` times; at 2x four pixels become eight in two vector
// stores with SSE2, else pairs are written as one 64-bit word.
void ScaleRow(const uint32_t* in, int count, int scale, uint8_t* out) {
  if (scale == 1) {
    std::memcpy(out, in, sizeof(uint32_t) * std::size_t(count));
  } else if (scale == 2) {
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= count; x += 4) {
      const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * x), _mm_unpacklo_epi32(four, four));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * x + 16),
                       _mm_unpackhi_epi32(four, four));
    }
#endif
    for (; x < count; ++x) {
      const uint64_t pair = uint64_t{in[x]} * 0x1'0000'0001u;
      std::memcpy(out + 8 * x, &pair, sizeof pair);
    }
  } else {
    for (int x = 0; x < count; ++x)
      std::fill_n(reinterpret_cast<uint32_t*>(out) + scale * x, scale, in[x]);
  }
}

// `a` and `b` mixed, `weight` of 256 of `b`.
uint32_t Blend(uint32_t a, uint32_t b, int weight) {
  if (a == b || weight == 0) return a;
  const auto keep = uint32_t(256 - weight), take = uint32_t(weight);
  const uint32_t redBlue =
      (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * take + 0x800080u) >> 8) & 0xFF00FFu;
  const uint32_t green = (((a & 0xFF00u) * keep + (b & 0xFF00u) * take + 0x8000u) >> 8) & 0xFF00u;
  return redBlue | green;
}

// The output pixels [begin, end) along one axis whose taps read the screen pixels [first, first +
// count).
std::pair<int, int> OutputSpan(const std::vector<SharpTap>& taps, int first, int count) {
  int begin = 0, end = int(taps.size());
  while (begin < end && taps[std::size_t(begin)].second < first) ++begin;
  while (end > begin && taps[std::size_t(end - 1)].first >= first + count) --end;
  return {begin, end};
}

// A sharp fit of `part` into the surface; returns the output rectangle drawn (surface pixels).
SDL_Rect DrawSharp(SDL_Surface* surface, const PictureFit& fit,
                   const std::vector<SharpTap>& columns, const std::vector<SharpTap>& rows,
                   std::span<const uint32_t> frame, const SDL_Rect& part) {
  const auto [left, right] = OutputSpan(columns, part.x, part.w);
  const auto [top, bottom] = OutputSpan(rows, part.y, part.h);
  for (int y = top; y < bottom; ++y) {
    const SharpTap& row = rows[std::size_t(y)];
    const uint32_t* upper = frame.data() + row.first * screen::width;
    const uint32_t* lower = frame.data() + row.second * screen::width;
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                            (fit.place.y + y) * surface->pitch) +
                fit.place.x;
    for (int x = left; x < right; ++x) {
      const SharpTap& column = columns[std::size_t(x)];
      const uint32_t above = Blend(upper[column.first], upper[column.second], column.weight);
      const uint32_t below =
          row.weight == 0 ? above : Blend(lower[column.first], lower[column.second], column.weight);
      out[x] = Blend(above, below, row.weight);
    }
  }
  return {fit.place.x + left, fit.place.y + top, right - left, bottom - top};
}

// Pixels as the frame holds them: 0x00RRGGBB in 32 bits.
bool HoldsFramePixels(const SDL_Surface* surface) {
  return surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0xFF0000u &&
         surface->format->Gmask == 0xFF00u && surface->format->Bmask == 0xFFu;
}

// Where the software renderer draws the window: the part written at the fit into the window's
// own surface, and only it sent to the display; `whole` also blanks the bands around the
// screen. False when the window cannot be drawn so (a surface of another
// format, a hidden window): present through the renderer then.
bool ShowInWindowSurface(SDL_Window* window, const PictureFit& fit,
                         const std::vector<SharpTap>& columns, const std::vector<SharpTap>& rows,
                         std::span<const uint32_t> frame, const SDL_Rect& part, bool whole) {
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  // Window units that are surface pixels (so on X11).
  if (surface == nullptr || !HoldsFramePixels(surface) || surface->w != windowWidth ||
      surface->h != windowHeight)
    return false;
  const bool sharp = fit.kind == PictureFit::Kind::sharp;
  const int scale = fit.factor, originX = fit.place.x, originY = fit.place.y;
  if (originX < 0 || originY < 0 || originX + fit.place.w > surface->w ||
      originY + fit.place.h > surface->h ||
      (sharp && (int(columns.size()) != fit.place.w || int(rows.size()) != fit.place.h)))
    return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole) {  // the letterbox: the bands beside and above and below the screen
    const int right = originX + fit.place.w, bottom = originY + fit.place.h;
    const SDL_Rect bands[] = {{0, 0, surface->w, originY},
                              {0, bottom, surface->w, surface->h - bottom},
                              {0, originY, originX, bottom - originY},
                              {right, originY, surface->w - right, bottom - originY}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, 0);
  }
  if (sharp) {
    const SDL_Rect drawn = DrawSharp(surface, fit, columns, rows, frame, part);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect shown = whole ? SDL_Rect{0, 0, surface->w, surface->h} : drawn;
    return shown.w <= 0 || shown.h <= 0 || SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
  }
  // A frame composed into the surface itself is there already.
  const bool inPlace = frame.data() == surface->pixels;
  for (int y = part.y; y < part.y + part.h && !inPlace; ++y) {
    const uint32_t* in = frame.data() + y * screen::width + part.x;
    auto* first = static_cast<uint8_t*>(surface->pixels) + (originY + scale * y) * surface->pitch +
                  4 * (originX + scale * part.x);
    ScaleRow(in, part.w, scale, first);
    for (int copy = 1; copy < scale; ++copy)
      std::memcpy(first + copy * surface->pitch, first,
                  sizeof(uint32_t) * std::size_t(scale) * std::size_t(part.w));
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown = whole ? SDL_Rect{0, 0, surface->w, surface->h}
                               : SDL_Rect{originX + scale * part.x, originY + scale * part.y,
                                          scale * part.w, scale * part.h};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

}  // namespace

SDL_Window* OpenGameWindow(const DesktopOptions& options, const std::optional<SDL_Rect>& place) {
  const int scale = FirstScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  const SDL_Rect at = place.value_or(SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              screen::width * scale, screen::height * scale});
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), at.x, at.y, at.w, at.h, flags);
  if (window == nullptr) return nullptr;
  SDL_SetWindowMinimumSize(window, screen::width, screen::height);
  SetIcon(window, options);
  return window;
}

SDL_Renderer* OpenGameRenderer(SDL_Window* window) {
  // The software renderer draws into the window's own X image (XShm), not through GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* renderer = nullptr;
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
    renderer = SDL_CreateRenderer(window, -1, 0);
  } else {
    if (MayHaveGraphicsHardware()) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr && IsSoftwareGl(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  return renderer;
}

WindowPicture::WindowPicture(SDL_Window* window, SDL_Renderer* renderer, bool integerScaling)
    : window(window), renderer(renderer), integerScaling(integerScaling) {
  Refit();
  // The software renderer draws into the window's surface and needs the texture only where that
  // surface cannot be drawn so (made then): a megabyte the start need not clear.
  SDL_RendererInfo info;
  drawsItself =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (!drawsItself) {
    Remake();
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
    BringInPages(surface);
  }
}

WindowPicture::~WindowPicture() {
  if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
  if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
}

void WindowPicture::Refit() {
  int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) return;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  if (outputWidth <= 0 || outputHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return;
  const PictureFit refitted = FitPicture(outputWidth, outputHeight, integerScaling);
  // A sharp fit's texture is drawn at its factor: a new factor needs a new texture.
  if (refitted.kind != fit.kind || refitted.factor != fit.factor) scaledCurrent = false;
  fit = refitted;
  const bool sharp = fit.kind == PictureFit::Kind::sharp;
  columns = sharp ? SharpTaps(fit.place.w, fit.factor, screen::width) : std::vector<SharpTap>{};
  rows = sharp ? SharpTaps(fit.place.h, fit.factor, screen::height) : std::vector<SharpTap>{};
  resized = resized || outputWidth != outputSize.x || outputHeight != outputSize.y;
  outputSize = {outputWidth, outputHeight};
  outputPerWindowX = double(outputWidth) / windowWidth;
  outputPerWindowY = double(outputHeight) / windowHeight;
}

void WindowPicture::Remake() {
  if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
  if (screenTexture != nullptr) SDL_DestroyTexture(screenTexture);
  scaledTexture = nullptr;
  screenTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    screen::width, screen::height);
  if (screenTexture != nullptr) SDL_SetTextureScaleMode(screenTexture, SDL_ScaleModeNearest);
  screenCurrent = scaledCurrent = false;
}

// The texture a sharp fit draws the screen into at its whole factor, made when that changed.
bool WindowPicture::MakeScaledTexture() {
  int width = 0, height = 0;
  if (scaledTexture != nullptr &&
      SDL_QueryTexture(scaledTexture, nullptr, nullptr, &width, &height) == 0 &&
      width == fit.factor * screen::width && height == fit.factor * screen::height)
    return true;
  if (scaledTexture != nullptr) SDL_DestroyTexture(scaledTexture);
  scaledCurrent = false;
  scaledTexture =
      SDL_RenderTargetSupported(renderer) == SDL_TRUE
          ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                              fit.factor * screen::width, fit.factor * screen::height)
          : nullptr;
  return scaledTexture != nullptr &&
         SDL_SetTextureScaleMode(scaledTexture, SDL_ScaleModeLinear) == 0;
}

uint32_t* WindowPicture::SurfaceFrame() const {
  if (!drawsItself || fit.kind != PictureFit::Kind::whole || fit.factor != 1 || fit.place.x != 0 ||
      fit.place.y != 0)
    return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr || !HoldsFramePixels(surface) || SDL_MUSTLOCK(surface) ||
      surface->w != screen::width || surface->h != screen::height ||
      surface->pitch != screen::width * int(sizeof(uint32_t)))
    return nullptr;
  return static_cast<uint32_t*>(surface->pixels);
}

WindowPicture::Frame WindowPicture::ComposingFrame() {
  uint32_t* pixels = SurfaceFrame();
  // A surface made anew for another size can come back at the same address, without its pixels.
  const bool surfaceKept = pixels != nullptr && !resized;
  if (pixels == nullptr) {
    if (ownFrame.empty()) ownFrame.resize(screen::width * screen::height);
    pixels = ownFrame.data();
  }
  const bool kept = pixels == lastFrame && (surfaceKept || pixels == ownFrame.data());
  lastFrame = pixels;
  resized = false;
  return {
      std::span<uint32_t, screen::width * screen::height>(pixels, screen::width * screen::height),
      kept};
}

void WindowPicture::Show(std::span<const uint32_t> frame, const SDL_Rect& part, bool whole) {
  if (whole) Refit();
  if (drawsItself && ShowInWindowSurface(window, fit, columns, rows, frame, part, whole)) {
    screenCurrent = scaledCurrent = false;
    return;
  }
  if (screenTexture == nullptr) Remake();
  if (screenTexture == nullptr) return;
  const SDL_Rect all{0, 0, screen::width, screen::height};
  const SDL_Rect upload = screenCurrent && !whole ? part : all;
  SDL_UpdateTexture(screenTexture, &upload, frame.data() + upload.y * screen::width + upload.x,
                    screen::width * sizeof(uint32_t));
  screenCurrent = true;
  SDL_Texture* shown = screenTexture;
  SDL_Rect place = fit.place;
  if (fit.kind == PictureFit::Kind::sharp) {
    if (MakeScaledTexture()) {
      // Only what changed is drawn again at the factor; the smooth scale down takes it whole.
      const SDL_Rect from = scaledCurrent ? upload : all;
      const SDL_Rect to{fit.factor * from.x, fit.factor * from.y, fit.factor * from.w,
                        fit.factor * from.h};
      SDL_SetRenderTarget(renderer, scaledTexture);
      SDL_RenderCopy(renderer, screenTexture, &from, &to);
      SDL_SetRenderTarget(renderer, nullptr);
      scaledCurrent = true;
      shown = scaledTexture;
    } else {  // no render target: letterboxed at the whole factor, never smoothed up from 1x
      int outputWidth = 0, outputHeight = 0;
      SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
      place = FitPicture(outputWidth, outputHeight, true).place;
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &place);
  SDL_RenderPresent(renderer);
}

SDL_Point WindowPicture::ScreenPixelAt(int windowX, int windowY) const {
  return device::ScreenPixelAt(fit.place, (windowX + 0.5) * outputPerWindowX,
                               (windowY + 0.5) * outputPerWindowY);
}

SDL_Point WindowPicture::WindowPointOf(int x, int y) const {
  const SDL_FPoint point = OutputPointOf(fit.place, x, y);
  return {int(point.x / outputPerWindowX), int(point.y / outputPerWindowY)};
}

}  // namespace device
