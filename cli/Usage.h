#pragma once
// The text of ks740ctl --help.

#include <string>

namespace ks {

std::string usageText();

}  // namespace ks
