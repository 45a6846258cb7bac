#pragma once
// The request text of a frame the tool sent: R<table>;<record>; or
// W<table>;<record>;<record text>. Numbers are plain decimal without sign,
// blanks or leading zeros; anything else is not a request.

#include <optional>
#include <string>
#include <string_view>

namespace ks {

struct SimRequest {
  bool write = false;
  int table = 0;
  int record = 0;
  std::string recordText;  // data fields of a write, unchanged bytes
};

std::optional<SimRequest> parseSimRequest(std::string_view text);

}  // namespace ks
