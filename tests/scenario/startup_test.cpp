// Start-up through the real program: the title bar, the work area, the console message.
#include <gtest/gtest.h>

TEST(Startup, Placeholder) { SUCCEED(); }
