// The desktop window's frame: composed into the window's own surface at 1x, into a frame of its
// own otherwise, and never taken as still composed once the surface was made anew (a window of
// SDL's dummy driver, the software renderer).
#include "device/backends/desktop_window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "device/screen.h"

namespace {

class DesktopWindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override {
    picture.reset();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }
  void Open(int width, int height) {
    window = SDL_CreateWindow("frame test", 0, 0, width, height, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    picture = std::make_unique<device::WindowPicture>(window, renderer, false);
  }
  // A new size as the back end takes it: the window's size event refits the picture.
  void Resize(int width, int height) {
    SDL_SetWindowSize(window, width, height);
    picture->Refit();
  }
  bool FrameIsTheSurface(const device::WindowPicture::Frame& frame) {
    return frame.pixels.data() == SDL_GetWindowSurface(window)->pixels;
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<device::WindowPicture> picture;
};

TEST_F(DesktopWindowFrame, IsTheWindowsSurfaceOnlyWhereItHoldsTheScreenAt1x) {
  const struct {
    int width, height;
    bool surface;
  } cases[] = {{640, 400, true}, {1280, 800, false}, {700, 450, false}, {960, 600, false}};
  for (const auto& c : cases) {
    Open(c.width, c.height);
    const device::WindowPicture::Frame first = picture->ComposingFrame();
    EXPECT_EQ(FrameIsTheSurface(first), c.surface) << c.width << "x" << c.height;
    EXPECT_FALSE(first.kept) << "a new frame holds nothing composed";
    EXPECT_TRUE(picture->ComposingFrame().kept) << c.width << "x" << c.height;
    TearDown();
    SetUp();
  }
}

TEST_F(DesktopWindowFrame, ShownInPlaceItReachesTheWindow) {
  Open(640, 400);
  const device::WindowPicture::Frame frame = picture->ComposingFrame();
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0x123456u);
  frame.pixels[639] = 0xABCDEFu;
  picture->Show(frame.pixels, SDL_Rect{0, 0, 640, 400}, true);
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  const auto* shown = static_cast<const uint32_t*>(surface->pixels);
  EXPECT_EQ(shown[0] & 0xFFFFFFu, 0x123456u);
  EXPECT_EQ(shown[639] & 0xFFFFFFu, 0xABCDEFu);
  EXPECT_EQ(shown[640 * 400 - 1] & 0xFFFFFFu, 0x123456u);
}

// A surface made anew can come back at the address of the one before, without its pixels.
TEST_F(DesktopWindowFrame, IsComposedAgainAfterEveryNewSize) {
  Open(640, 400);
  picture->ComposingFrame();
  picture->Refit();  // a size event of the same size: the surface stays
  EXPECT_TRUE(picture->ComposingFrame().kept);
  Resize(1280, 800);
  const device::WindowPicture::Frame larger = picture->ComposingFrame();
  EXPECT_FALSE(FrameIsTheSurface(larger));
  EXPECT_FALSE(larger.kept);
  Resize(640, 400);
  const device::WindowPicture::Frame back = picture->ComposingFrame();
  EXPECT_TRUE(FrameIsTheSurface(back));
  EXPECT_FALSE(back.kept);
  Resize(642, 400);
  Resize(640, 400);  // two sizes between two presents, the surface remade twice
  EXPECT_FALSE(picture->ComposingFrame().kept);
}

}  // namespace
