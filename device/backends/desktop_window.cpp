// Opening the desktop window (size, title, icon) and choosing its renderer.
#include "device/backends/desktop_window.h"

#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "device/screen.h"

namespace device {
namespace {

void SetIcon(SDL_Window* window, const DesktopOptions& options) {
  if (options.icon.empty()) return;
  std::vector<uint32_t> pixels = options.icon;  // SDL wants writable pixels
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), options.iconSize, options.iconSize, 32,
                                                         options.iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
  SDL_FreeSurface(icon);
}

// The largest whole factor that leaves a tenth of the usable desktop for panels and frames.
int FirstScale() {
  SDL_Rect usable{0, 0, screen::width, screen::height};
  SDL_GetDisplayUsableBounds(0, &usable);
  return std::max(1, std::min(usable.w * 9 / 10 / screen::width, usable.h * 9 / 10 / screen::height));
}

// Without a graphics device node, OpenGL can only be Mesa's software rasteriser; asking it
// would load it (100 MB and a thread per core) just to learn that.
bool MayHaveGraphicsHardware() {
  std::error_code error;
  return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidia0", error);
}

bool IsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const GLubyte* (*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
  return name != nullptr && (std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
                             std::strstr(name, "Software Rasterizer") != nullptr);
}

// One row of pixels, each repeated `scale` times; pairs are written as one 64-bit word at 2x.
void ScaleRow(const uint32_t* in, int count, int scale, uint8_t* out) {
  if (scale == 1) {
    std::memcpy(out, in, sizeof(uint32_t) * std::size_t(count));
  } else if (scale == 2) {
    for (int x = 0; x < count; ++x) {
      const uint64_t pair = uint64_t{in[x]} * 0x1'0000'0001u;
      std::memcpy(out + 8 * x, &pair, sizeof pair);
    }
  } else {
    for (int x = 0; x < count; ++x) std::fill_n(reinterpret_cast<uint32_t*>(out) + scale * x, scale, in[x]);
  }
}

}  // namespace

SDL_Window* OpenGameWindow(const DesktopOptions& options) {
  const int scale = FirstScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen::width * scale, screen::height * scale, flags);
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
  if (renderer == nullptr) return nullptr;
  SDL_RenderSetLogicalSize(renderer, screen::width, screen::height);
  SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
  return renderer;
}

bool ShowInWindowSurface(SDL_Window* window, SDL_Renderer* renderer, std::span<const uint32_t> frame, const SDL_Rect& part, bool whole) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return false;
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  // Pixels as the frame holds them, and window units that are surface pixels (so on X11).
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000u ||
      surface->format->Gmask != 0xFF00u || surface->format->Bmask != 0xFFu || surface->w != windowWidth || surface->h != windowHeight)
    return false;
  // Where the renderer puts the screen: its whole-factor scale and the letterbox's offset.
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer, &scaleX, &scaleY);
  int originX = 0, originY = 0;
  SDL_RenderLogicalToWindow(renderer, 0, 0, &originX, &originY);
  const int scale = int(scaleX);
  if (scale < 1 || float(scale) != scaleX || scaleY != scaleX || originX < 0 || originY < 0 ||
      originX + scale * screen::width > surface->w || originY + scale * screen::height > surface->h)
    return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  if (whole) {  // the letterbox: the bands beside and above and below the screen
    const int right = originX + scale * screen::width, bottom = originY + scale * screen::height;
    const SDL_Rect bands[] = {{0, 0, surface->w, originY}, {0, bottom, surface->w, surface->h - bottom},
                              {0, originY, originX, bottom - originY}, {right, originY, surface->w - right, bottom - originY}};
    for (const SDL_Rect& band : bands)
      if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, 0);
  }
  for (int y = part.y; y < part.y + part.h; ++y) {
    const uint32_t* in = frame.data() + y * screen::width + part.x;
    auto* first = static_cast<uint8_t*>(surface->pixels) + (originY + scale * y) * surface->pitch + 4 * (originX + scale * part.x);
    ScaleRow(in, part.w, scale, first);
    for (int copy = 1; copy < scale; ++copy) std::memcpy(first + copy * surface->pitch, first, sizeof(uint32_t) * std::size_t(scale) * std::size_t(part.w));
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  const SDL_Rect shown = whole ? SDL_Rect{0, 0, surface->w, surface->h}
                               : SDL_Rect{originX + scale * part.x, originY + scale * part.y, scale * part.w, scale * part.h};
  return SDL_UpdateWindowSurfaceRects(window, &shown, 1) == 0;
}

}  // namespace device
