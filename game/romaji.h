// Rōmaji typed on the keyboard, turned into kana letter by letter for the name keyboard.
#pragma once

#include <string>

// What the letters typed so far leave open.
struct RomajiInput {
  std::string pending;         // lower-case letters that make no kana yet ("k", "ky", "sh")
  bool nMayStartNext = false;  // "nn" gave ん; its second n still begins a vowel or y that follows
};

// A letter of either case, "-" or "'": the characters rōmaji is typed with.
bool IsRomajiCharacter(char typed);
// Takes one typed character (a rōmaji character; anything else is ignored) and
// returns the kana it completes as CP932, or the empty text. Hepburn and Kunrei spellings both
// work; a letter no kana can begin with is dropped, and so is a pending spelling it cannot go on.
std::string TypeRomaji(RomajiInput& input, char typed);
// The end of a name: a pending n is ん, any other pending letter is dropped.
std::string FinishRomaji(RomajiInput& input);
// Backspace: drops the last pending letter; false when there was none.
bool DropPendingLetter(RomajiInput& input);
