// The texts only the desktop's window shows, in the language chosen: the back end's notices (the
// beep, a screenshot, fullscreen) and the title's mark while the beep is off.
#pragma once

#include <string>

// Hands the notices to the device layer; after the language is chosen.
void GiveNoticeTexts();

// The mark after the window's title while the beep is off, UTF-8.
std::string SoundOffMark();
