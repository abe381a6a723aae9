// libFuzzer target: the XSPF reader on expat, from raw bytes (any declared
// encoding) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/XspfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::XspfReader>(data, size, quillora::check::RowRule::M3u,
                                                          quillora::fuzz::Reasons::ExpatMayDiffer);
}
