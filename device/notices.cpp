// The notices' texts as the program gave them.
#include "device/notices.h"

#include <utility>

namespace device {
namespace {

NoticeTexts given;

}  // namespace

void SetNoticeTexts(NoticeTexts texts) { given = std::move(texts); }
const NoticeTexts& GivenNoticeTexts() { return given; }
void ResetNoticeTexts() { given = {}; }

}  // namespace device
