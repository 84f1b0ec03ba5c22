// The desktop beeper: the sound device open only while a beep sounds, the beep in its first
// buffer, no beep lost to an opening or a closing, one line on stderr when there is no device,
// and the trace of when each beep starts. SDL's disk driver records what is played.
#include "device/backends/desktop_sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int beepSamples = 1920;    // 40 ms at 48 kHz, every sample of the square wave non-zero
constexpr int bufferSamples = 1024;  // one of the device's buffers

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

// Whether SDL's audio comes up within a few seconds.
bool AudioComesUp() {
  for (int i = 0; i < 500 && !AudioUp(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return AudioUp();
}

// What the disk driver wrote to `file` since the device last opened with it (the driver starts
// its file over): the samples in order.
std::vector<int16_t> Recorded(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> samples;
  for (int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);)
    samples.push_back(sample);
  return samples;
}

int NonZero(const std::vector<int16_t>& samples) {
  return static_cast<int>(
      std::count_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }));
}

class DesktopBeeperTest : public testing::Test {
 protected:
  void SetUp() override {
    recording = RecordingNamed("");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    RecordTo(recording);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    for (const auto& file : made) std::filesystem::remove(file);
  }

  std::filesystem::path RecordingNamed(const std::string& suffix) {
    made.push_back(std::filesystem::temp_directory_path() /
                   ("mira-beeps-" + std::to_string(getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name() + suffix));
    return made.back();
  }
  static void RecordTo(const std::filesystem::path& file) {
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }

  // The non-zero samples the device played since it was last opened.
  int SoundedSamples() const { return NonZero(Recorded(recording)); }

  std::filesystem::path recording;
  std::vector<std::filesystem::path> made;
};

TEST_F(DesktopBeeperTest, OpensForEachBeepAndClosesWithItsThreadsOnceItHasPlayed) {
  // ThreadSanitizer's runtime starts a thread of its own with the first thread a program makes:
  // one made and joined before counting keeps it out of what the beeper is held to.
  std::thread([] {}).join();
  setenv("SDL_DISKAUDIODELAY", "200", 1);  // a slow device: each 21 ms buffer takes 200 ms
  DesktopBeeper beeper(false);
  const int threads = ThreadCount();
  EXPECT_FALSE(AudioUp());

  for (int beep = 0; beep < 2; ++beep) {
    SCOPED_TRACE(beep);
    beeper.Beep();
    ASSERT_TRUE(AudioComesUp());
    EXPECT_GT(ThreadCount(), threads);  // the device's own thread
    beeper.Settle();
    EXPECT_FALSE(AudioUp());
    EXPECT_EQ(ThreadCountBackTo(threads), threads);
    const std::vector<int16_t> played = Recorded(recording);
    EXPECT_EQ(NonZero(played), beepSamples) << "closed before the whole beep was handed over";
    // The beep is in the device's first buffer: it starts the moment the device opens. SDL's
    // audio thread plays one buffer of silence when it runs before the device is unpaused (seen
    // on a machine slowed by ThreadSanitizer), so the beep may start a buffer later, never more.
    const auto start = std::find_if(played.begin(), played.end(), [](int16_t s) { return s != 0; });
    ASSERT_NE(start, played.end());
    EXPECT_LE(start - played.begin(), bufferSamples);
  }
}

TEST_F(DesktopBeeperTest, BeepsAskedWhileItSoundsOrClosesAllSoundButAThirdWaitingOne) {
  DesktopBeeper beeper(false);
  beeper.Beep();  // opens
  beeper.Beep();  // follows it
  beeper.Beep();  // two are waiting already: dropped
  beeper.Settle();
  EXPECT_EQ(SoundedSamples(), 2 * beepSamples);

  // One asked for while the device closes sounds when it has opened again, on the second file
  // (the driver names its file at each opening). On a slow device the beep is handed over at the
  // second buffer, 300 ms after the opening, and the device closes until 300 ms later; a second
  // beep asked for earlier than that (a slow start) follows the first on the same device.
  setenv("SDL_DISKAUDIODELAY", "300", 1);
  const std::filesystem::path first = RecordingNamed("-first"), second = RecordingNamed("-second");
  RecordTo(first);
  beeper.Beep();
  ASSERT_TRUE(AudioComesUp());
  std::this_thread::sleep_for(std::chrono::milliseconds(450));
  RecordTo(second);
  beeper.Beep();
  beeper.Settle();
  EXPECT_EQ(NonZero(Recorded(first)) + NonZero(Recorded(second)), 2 * beepSamples);
}

TEST_F(DesktopBeeperTest, ADeviceSlowToTakeABeepOrToCloseStaysOpenBetweenBeepsNextTime) {
  setenv("SDL_DISKAUDIODELAY", "300", 1);  // each 21 ms buffer takes 300 ms: so does a closing
  DesktopBeeper beeper(false);
  beeper.Beep();
  beeper.Settle();
  const std::filesystem::path second = RecordingNamed("-second");
  RecordTo(second);
  const auto asked = std::chrono::steady_clock::now();
  beeper.Beep();
  beeper.Settle();
  EXPECT_GE(std::chrono::steady_clock::now() - asked, DesktopBeeper::slowDeviceLinger)
      << "closed at once again";
  EXPECT_FALSE(AudioUp());
  EXPECT_EQ(NonZero(Recorded(second)), beepSamples);
}

TEST_F(DesktopBeeperTest, MutedItNeverOpensTheDevice) {
  DesktopBeeper beeper(true);
  beeper.Beep();
  beeper.Settle();
  EXPECT_FALSE(AudioUp());
  EXPECT_FALSE(std::filesystem::exists(recording));
}

// Lines of what the beeper wrote to stderr while it beeped three times, each after the one before
// had sounded.
std::vector<std::string> StderrOfThreeBeeps(bool trace = false) {
  testing::internal::CaptureStderr();
  {
    DesktopBeeper beeper(false, trace);
    for (int beep = 0; beep < 3; ++beep) {
      beeper.Beep();
      beeper.Settle();
      EXPECT_FALSE(AudioUp());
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

TEST_F(DesktopBeeperTest, TracingItWritesWhenEachBeepStartsAndHowLongAfterItWasAskedFor) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the disk driver writes lines of its own
  const std::vector<std::string> lines = StderrOfThreeBeeps(true);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    std::string mark, what;
    long long wall = -1, delay = -1;
    fields >> mark >> what >> wall >> delay;
    EXPECT_TRUE(fields && fields.eof() && mark == "mira-trace" && what == "sound") << line;
    EXPECT_GT(wall, 0) << line;
    EXPECT_GE(delay, 0) << line;
  }
}

}  // namespace
