// The bytes of a playlist as the readers see them: a UTF-8 byte-order mark is
// dropped, and UTF-16 text (marked FF FE or FE FF) becomes UTF-8. Any other
// bytes pass through unchanged.
#pragma once

#include <string>

#include "platform/Files.h"

namespace quillora {

// Appends `codePoint` as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

class PlaylistText : public ByteSource {
 public:
  explicit PlaylistText(ByteSource& raw) : raw_(raw) {}
  std::size_t read(char* buffer, std::size_t size) override;

  // Whether the bytes began with a byte-order mark; known after the first read.
  bool marked() const { return marked_; }

 private:
  enum class Form { Unknown, Bytes, Utf16LittleEndian, Utf16BigEndian };

  void detectForm();
  // Decodes one more block of UTF-16 into decoded_; false at the end.
  bool decodeMore();

  ByteSource& raw_;
  Form form_ = Form::Unknown;
  bool marked_ = false;
  std::string peeked_;   // raw bytes read while looking for a mark
  std::string decoded_;  // UTF-8 not yet handed out
  std::size_t decodedPos_ = 0;
  std::string rawBlock_;
  int oddByte_ = -1;  // first byte of a code unit split across blocks
  char16_t highSurrogate_ = 0;
  bool rawEnd_ = false;
};

}  // namespace quillora
