// The texts of the back end's notices (the beep, a screenshot, fullscreen) in the language chosen.
#pragma once

// Hands them to the device layer; after the language is chosen.
void GiveNoticeTexts();
