// Menu entries whose screens are still being built return straight to the menu.
#include "shell/screens.h"

void PlayGame() {}
void RulesScreen() {}
void HowToPlay() {}
