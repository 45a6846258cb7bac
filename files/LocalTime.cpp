/*
 * Formats a time in the local zone with its numeric UTC offset.
 */
#include "files/LocalTime.h"

namespace ks {

std::string localTimeText(std::time_t when) {
  std::tm parts{};
  localtime_r(&when, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &parts);
  return text;
}

}  // namespace ks
