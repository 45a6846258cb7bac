/*
 * Builds the reply header and error texts and tests whether a record text can be kept.
 */
#include "sim/ReplyText.h"

namespace ks {

std::string replyHeader(int table, int record) {
  return readReplyHeader(table, record);
}

std::string errorReplyText(SimError error) {
  return "E0" + std::to_string(static_cast<int>(error));
}

bool fitsReadReply(int table, int record, std::string_view text) {
  return replyHeader(table, record).size() + text.size() <= kMaxReadReply;
}

bool isStorableText(std::string_view text) {
  // The length 3 keeps the leading NUL from ending the set.
  return text.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

}  // namespace ks
