#pragma once
// The local time as the journal and the backup manifest write it:
// "2026-12-16T10:04:31+0200".

#include <ctime>
#include <string>

namespace ks {

std::string localTimeText(std::time_t when);

}  // namespace ks
