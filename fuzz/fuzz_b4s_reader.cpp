// libFuzzer target: the B4S reader on expat, from raw bytes (any declared
// encoding) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/B4sReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::B4sReader>(data, size, quillora::check::RowRule::M3u,
                                                         quillora::fuzz::Reasons::ExpatMayDiffer);
}
