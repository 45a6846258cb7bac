// The record decoders and encoders. The first byte picks the page; the rest
// is a record text as the register might send it, decoded into the page. The
// decoded fields are then encoded again: a record that passes the write check
// must decode, behind the register's header fields, to the fields that were
// sent, and fit the read reply.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "codec/RecordDecoding.h"
#include "codec/RecordEncoding.h"
#include "workspace/Catalogue.h"

namespace {


}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int page = data[0] % ks::kPageCount;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const ks::TableInfo& info = ks::tableInfo(page);

  std::vector<std::string> cells(size_t(info.fields));
  if (ks::isGridPage(page)) {
    const ks::GridDecode decoded = ks::decodeGridRecord(page, text);
    if (decoded.fields.size() > cells.size()) std::abort();
    std::copy(decoded.fields.begin(), decoded.fields.end(), cells.begin());
  } else {
    const std::vector<std::string> values = ks::decodeParameterRecord(page, text).values;
    if (values.size() > cells.size()) std::abort();
    std::copy(values.begin(), values.end(), cells.begin());
  }

  const ks::EncodedRecord encoded = ks::isGridPage(page) ? ks::gridRecordText(page, cells)
                                                         : ks::parameterRecord(page, cells);
  if (!encoded.ok()) return 0;
  const int record = ks::isGridPage(page) ? 1 + int(data[0]) % info.records : 1;
  if (ks::checkWriteRequestFits(info.deviceTable, record, encoded.text)) return 0;
  const std::string reply = ks::readReplyHeader(info.deviceTable, record) + encoded.text;
  if (reply.size() > ks::kReadReplyLimit) std::abort();
  const std::vector<std::string> sent = ks::recordFields(encoded.text);
  if (ks::isGridPage(page)) {
    if (ks::decodeGridRecord(page, reply).fields != sent) std::abort();
  } else {
    std::vector<std::string> boxes(sent.begin(), sent.begin() + info.fields);
    if (ks::decodeParameterRecord(page, reply).values != boxes) std::abort();
  }
  return 0;
}
