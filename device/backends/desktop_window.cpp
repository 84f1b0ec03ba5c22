// Opening the desktop window (size, title, icon) and choosing its renderer.
#include "device/backends/desktop_window.h"

#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "device/screen.h"

namespace device {
namespace {

constexpr char windowTitle[] = "ミラのすうじばこ Ver.2.1";

// The icon: a cat's face, drawn at twice this size.
constexpr int iconSize = 16;
constexpr std::array<std::string_view, iconSize> iconGrid = {
    "................",
    ".o............o.",
    ".oo..........oo.",
    ".opo........opo.",
    ".oppo......oppo.",
    ".owwwoooooowwwo.",
    "owwwwwwwwwwwwwwo",
    "owwwwwwwwwwwwwwo",
    "owwggwwwwwwggwwo",
    "owwgowwwwwwgowwo",
    "owwwwwwppwwwwwwo",
    "owwwwwowwowwwwwo",
    ".owwwwwoowwwwwo.",
    "..owwwwwwwwwwo..",
    "...oooooooooo...",
    "................",
};

uint32_t IconColour(char c) {
  switch (c) {
    case 'o': return 0xFF333333;  // outline
    case 'w': return 0xFFFFF4E0;  // fur
    case 'p': return 0xFFF09090;  // ears and nose
    case 'g': return 0xFF119900;  // eyes, in the title bar's green
    default: return 0x00000000;   // transparent
  }
}

void SetIcon(SDL_Window* window) {
  constexpr int scale = 2, side = iconSize * scale;
  std::array<uint32_t, side * side> pixels{};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) pixels[y * side + x] = IconColour(iconGrid[y / scale][x / scale]);
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), side, side, 32, side * 4, SDL_PIXELFORMAT_ARGB8888);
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

SDL_Window* OpenGameWindow(bool fullscreen) {
  const int scale = FirstScale();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_Window* window = SDL_CreateWindow(windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen::width * scale, screen::height * scale, flags);
  if (window == nullptr) return nullptr;
  SDL_SetWindowMinimumSize(window, screen::width, screen::height);
  SetIcon(window);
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
