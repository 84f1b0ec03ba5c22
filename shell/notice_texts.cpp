// The desktop window's texts in the player's language: looked up here, drawn by the back end.
#include "shell/notice_texts.h"

#include "device/notices.h"
#include "screen_kit/messages.h"

void GiveNoticeTexts() {
  device::SetNoticeTexts({
      .soundOff = Text("音を消しました"),
      .soundOn = Text("音を出します"),
      .shotSaved = Text("画面を保存しました"),
      .shotNotSaved = Text("画面を保存できませんでした"),
      .fullscreenOn = Text("全画面にしました"),
      .fullscreenOff = Text("全画面をやめました"),
  });
}

std::string SoundOffMark() { return Utf8Text("(音なし)"); }
