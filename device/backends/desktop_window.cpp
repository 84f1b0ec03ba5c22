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

}  // namespace device
