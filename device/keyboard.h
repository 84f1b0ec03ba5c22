// The keyboard: a queue of typed keys that ReadKey empties one key at a time.
#pragma once

#include <string>

// Never waits: the empty text when no key is waiting, else one key's code.
std::string ReadKey();

namespace device {
void ClearKeyQueue();
}
