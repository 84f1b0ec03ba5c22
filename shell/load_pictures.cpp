// LoadDigitPictures and LoadCatPictures: the picture files read record by record into the tables.
#include "shell/load_pictures.h"

#include <span>
#include <string_view>

#include "device/data_files.h"
#include "device/files.h"
#include "device/pictures.h"
#include "device/screen.h"
#include "screen_kit/kit_state.h"
#include "screen_kit/work_area.h"

namespace {

constexpr int recordBytes = 8;

// Shows the wait message, then copies the file's slots byte for byte to the same offsets of the
// table, one record at a time in ascending order. Nothing is checked: a missing file reads as
// zeros (and is not created), so its blocks are 0 x 0 and fail only when they are put.
void LoadPictureFile(std::string_view name, std::span<uint8_t> table, int slots,
                     int recordsPerSlot) {
  ClearWorkArea(kitState.workAreaColour);
  SetTextColor(1);
  MoveTextCursor(10, 30);
  PrintText("Please Wait ....", true);
  device::OpenFileGuard guard;
  OpenFile(name, FileMode::records, recordBytes);
  for (int slot = 1; slot <= slots; ++slot) {
    for (int i = 1; i <= recordsPerSlot; ++i) {
      const int record = recordsPerSlot * (slot - 1) + i;
      ReadRecord(record, table.subspan(std::size_t{recordBytes} * (record - 1), recordBytes));
    }
  }
  CloseFile();
}

}  // namespace

void LoadDigitPictures() {
  LoadPictureFile(digitPictureFileName, digitPictures, 9, digitSlotBytes / recordBytes);
}

void LoadCatPictures() {
  LoadPictureFile(catPictureFileName, catPictures, 3, catSlotBytes / recordBytes);
}
