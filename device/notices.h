// The texts of the notices a back end shows when the player uses one of its own keys (the beep off
// and on, a screenshot, fullscreen): the program gives them in the player's language, since a back
// end cannot look texts up.
#pragma once

#include <string>

namespace device {

// CP932 texts, blanks around them allowed; an empty one shows nothing.
struct NoticeTexts {
  std::string soundOff, soundOn;
  std::string shotSaved, shotNotSaved;  // above the shot's file name
  std::string fullscreenOn, fullscreenOff;
};

void SetNoticeTexts(NoticeTexts texts);
const NoticeTexts& GivenNoticeTexts();
// None given again (tests).
void ResetNoticeTexts();

}  // namespace device
