// The desktop beeper: the sound device open only while sounding, no beep lost to an opening or a
// closing, and one line on stderr when there is no device. SDL's disk driver records what is
// played.
#include "device/backends/desktop_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using device::DesktopBeeper;

constexpr int beepSamples = 1920;  // 40 ms at 48 kHz, every sample of the square wave non-zero
constexpr int64_t beepMicros = 40'000;

int ThreadCount() {
  int count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// The thread count once it is back to `expected`, or after a second. A joined thread can stay
// listed in /proc a moment longer: the kernel wakes the joiner before it removes the thread.
int ThreadCountBackTo(int expected) {
  for (int i = 0; i < 100 && ThreadCount() != expected; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ThreadCount();
}

bool AudioUp() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

// Lets what is queued play out (the disk driver plays in real time), then closes the device at
// its deadline; false when it never closed.
bool CloseWhenPlayed(DesktopBeeper& beeper) {
  for (int i = 0; i < 300; ++i) {
    beeper.Settle();
    const int64_t deadline = beeper.IdleDeadlineMicros();
    if (deadline == DesktopBeeper::noDeadline) return true;
    beeper.CloseIfIdle(deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class DesktopBeeperTest : public testing::Test {
 protected:
  void SetUp() override {
    recording = std::filesystem::temp_directory_path() /
                ("mira-beeps-" + std::to_string(getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(recording);
  }

  // The non-zero samples the device played since it was last opened (the driver starts its file
  // over).
  int SoundedSamples() const {
    std::ifstream in(recording, std::ios::binary);
    int count = 0;
    int16_t sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) count += sample != 0;
    return count;
  }

  std::filesystem::path recording;
};

TEST_F(DesktopBeeperTest, OpensAtTheFirstBeepAndClosesTwoSecondsAfterTheLastWithItsThreads) {
  // ThreadSanitizer's runtime starts a thread of its own with the first thread a program makes:
  // one made and joined before counting keeps it out of what the beeper is held to.
  std::thread([] {}).join();
  DesktopBeeper beeper(false);
  const int threads = ThreadCount();
  EXPECT_FALSE(AudioUp());
  EXPECT_EQ(beeper.IdleDeadlineMicros(), DesktopBeeper::noDeadline);

  beeper.Beep(1'000'000);
  beeper.Settle();
  ASSERT_TRUE(AudioUp());
  EXPECT_GT(ThreadCount(), threads);  // the device's own thread
  const int64_t deadline = 1'000'000 + beepMicros + DesktopBeeper::closeAfterMicros;
  EXPECT_EQ(beeper.IdleDeadlineMicros(), deadline);

  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // played out
  beeper.CloseIfIdle(deadline - 1);
  beeper.Settle();
  EXPECT_TRUE(AudioUp()) << "closed before its deadline";
  beeper.CloseIfIdle(deadline);
  beeper.Settle();
  EXPECT_FALSE(AudioUp());
  EXPECT_EQ(beeper.IdleDeadlineMicros(), DesktopBeeper::noDeadline);
  EXPECT_EQ(ThreadCountBackTo(threads), threads);
  EXPECT_EQ(SoundedSamples(), beepSamples);
}

TEST_F(DesktopBeeperTest, BeepsAskedWhileTheDeviceOpensOrClosesAllSoundButAThirdWaitingOne) {
  DesktopBeeper beeper(false);
  beeper.Beep(0);  // opens
  beeper.Beep(0);  // waits for the device
  beeper.Beep(0);  // two are waiting already: dropped, as on an open device
  ASSERT_TRUE(CloseWhenPlayed(beeper));
  EXPECT_EQ(SoundedSamples(), 2 * beepSamples);

  // Later on the same clock (closing at each deadline moved it on by a few seconds).
  constexpr int64_t later = 1'000'000'000;
  beeper.Beep(later);
  beeper.Settle();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  beeper.CloseIfIdle(beeper.IdleDeadlineMicros());  // starts closing
  beeper.Beep(later + 3'000'000);                   // comes while it closes: opens it again
  beeper.Settle();
  EXPECT_TRUE(AudioUp());
  EXPECT_EQ(beeper.IdleDeadlineMicros(),
            later + 3'000'000 + beepMicros + DesktopBeeper::closeAfterMicros);
  ASSERT_TRUE(CloseWhenPlayed(beeper));
  EXPECT_EQ(SoundedSamples(), beepSamples);
}

TEST_F(DesktopBeeperTest, ADeviceStillPlayingAtItsDeadlineStaysOpenUntilItHasPlayed) {
  setenv("SDL_DISKAUDIODELAY", "200", 1);  // a slow device: each 21 ms buffer takes 200 ms
  DesktopBeeper beeper(false);
  beeper.Beep(0);
  beeper.Settle();
  beeper.CloseIfIdle(beeper.IdleDeadlineMicros());
  beeper.Settle();
  EXPECT_TRUE(AudioUp()) << "closed with the beep still queued";
  EXPECT_GT(beeper.IdleDeadlineMicros(), beepMicros + DesktopBeeper::closeAfterMicros);
  ASSERT_TRUE(CloseWhenPlayed(beeper));
  unsetenv("SDL_DISKAUDIODELAY");
  EXPECT_EQ(SoundedSamples(), beepSamples);
}

TEST_F(DesktopBeeperTest, MutedItNeverOpensTheDevice) {
  DesktopBeeper beeper(true);
  beeper.Beep(0);
  beeper.Settle();
  EXPECT_FALSE(AudioUp());
  EXPECT_EQ(beeper.IdleDeadlineMicros(), DesktopBeeper::noDeadline);
  EXPECT_FALSE(std::filesystem::exists(recording));
}

// Lines of what the beeper wrote to stderr while it beeped three times.
std::vector<std::string> StderrOfThreeBeeps() {
  testing::internal::CaptureStderr();
  {
    DesktopBeeper beeper(false);
    for (int64_t at : {0, 3'000'000, 6'000'000}) {
      beeper.Beep(at);
      beeper.Settle();
      EXPECT_FALSE(AudioUp());
      EXPECT_EQ(beeper.IdleDeadlineMicros(), DesktopBeeper::noDeadline);
    }
  }
  std::istringstream text(testing::internal::GetCapturedStderr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

TEST_F(DesktopBeeperTest, WithoutADeviceItSaysSoOnceAndNothingElse) {
  const struct {
    const char* driver;
    const char* device;  // AUDIODEV
  } cases[] = {
      {"no-such-driver", nullptr},
      {"alsa", "mira-no-such-device"},  // ALSA's own diagnostics stay off stderr
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    if (c.device != nullptr) setenv("AUDIODEV", c.device, 1);
    const std::vector<std::string> lines = StderrOfThreeBeeps();
    unsetenv("AUDIODEV");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("mira: no sound device (", 0), 0u) << lines[0];
  }
}

}  // namespace
