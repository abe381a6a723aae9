// libFuzzer target: the PLS reader, from raw playlist bytes (any encoding
// mark) to the page's row lines.
#include "ReaderTarget.h"
#include "compiler/readers/PlsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return quillora::fuzz::fuzzReader<quillora::PlsReader>(data, size, quillora::check::RowRule::Pls);
}
