// libFuzzer target: the M3U reader, from raw playlist bytes (any encoding
// mark) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/M3uReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::M3uReader>(data, size, quillora::check::RowRule::M3u);
}
