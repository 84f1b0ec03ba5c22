// The loaders of the two picture files into the digit and cat tables.
#pragma once

// Fills digitPictures from "NUM1TO9.PAT": nine slots of 85 eight-byte records.
void LoadDigitPictures();
// Fills catPictures from "NYAN.PAT": three slots of 174 eight-byte records.
void LoadCatPictures();
