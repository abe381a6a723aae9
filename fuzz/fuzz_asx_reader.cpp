// libFuzzer target: the ASX reader and its tolerant tag scanner, from raw
// bytes (any encoding mark) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/AsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::AsxReader>(data, size, quillora::check::RowRule::M3u);
}
