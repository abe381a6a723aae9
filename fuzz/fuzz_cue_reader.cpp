// libFuzzer target: the CUE sheet reader, from raw bytes (any encoding mark)
// to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/CueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::CueReader>(data, size, quillora::check::RowRule::M3u);
}
