// libFuzzer target: the WPL reader on expat, from raw bytes (any declared
// encoding) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/WplReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::WplReader>(data, size, quillora::check::RowRule::M3u,
                                                         quillora::fuzz::Reasons::ExpatMayDiffer);
}
