// The delivered data of the web page: preloaded into the page's file system at /data.
#include "host/data_folder.h"

namespace host {

std::filesystem::path DeliveredDataFolder() { return "/data"; }

}  // namespace host
