/*
 * Wraps a byte source, turning UTF-16 playlists into UTF-8 and passing other bytes through. The
 * first read calls detectForm, which reads up to three bytes to look for a byte-order mark and
 * keeps them in peeked_ so none are lost. Plain bytes come from peeked_ and then straight from the
 * wrapped source. UTF-16 is decoded one block at a time by decodeMore into decoded_, which read
 * hands out in pieces. A code unit split across blocks, or a pending high surrogate, waits in
 * oddByte_ or highSurrogate_.
 */
#include "compiler/text/PlaylistText.h"

#include <algorithm>
#include <cstring>

namespace quillora {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kBlock = 32 * 1024;
}  // namespace

void PlaylistText::detectForm() {
  char head[3];
  std::size_t have = 0;
  // A read may return fewer bytes than asked, so this loops until three bytes are in or the source
  // ends.
  while (have < sizeof head) {
    std::size_t count = raw_.read(head + have, sizeof head - have);
    if (count == 0) break;
    have += count;
  }
  peeked_.assign(head, have);
  auto startsWith = [&](std::string_view mark) {
    return peeked_.size() >= mark.size() && peeked_.compare(0, mark.size(), mark) == 0;
  };
  if (startsWith("\xEF\xBB\xBF")) {
    form_ = Form::Bytes;
    peeked_.erase(0, 3);
  } else if (startsWith("\xFF\xFE")) {
    form_ = Form::Utf16LittleEndian;
    peeked_.erase(0, 2);
  } else if (startsWith("\xFE\xFF")) {
    form_ = Form::Utf16BigEndian;
    peeked_.erase(0, 2);
  } else {
    // Without a mark the peeked bytes stay in peeked_, and read hands them out before anything
    // more from raw_.
    form_ = Form::Bytes;
    return;
  }
  marked_ = true;
}

// For example, U+00E9 becomes C3 A9 and U+1F600 becomes F0 9F 98 80.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool PlaylistText::decodeMore() {
  decoded_.clear();
  decodedPos_ = 0;
  // This loops because a block can yield no output, for example one holding only a high surrogate
  // or a single byte.
  while (decoded_.empty()) {
    if (rawEnd_) return false;
    // After a mark is removed, peeked_ still holds any byte read past it, and that byte must be
    // decoded first.
    rawBlock_.assign(peeked_);
    peeked_.clear();
    if (rawBlock_.empty()) {
      rawBlock_.resize(kBlock);
      rawBlock_.resize(raw_.read(rawBlock_.data(), kBlock));
    }
    if (rawBlock_.empty()) {
      rawEnd_ = true;
      // A half code unit or a high surrogate with nothing after it.
      if (oddByte_ >= 0 || highSurrogate_ != 0) appendUtf8(decoded_, kReplacement);
      oddByte_ = -1;
      highSurrogate_ = 0;
      return !decoded_.empty();
    }
    const bool little = form_ == Form::Utf16LittleEndian;
    std::size_t i = 0;
    while (i < rawBlock_.size()) {
      unsigned first, second;
      if (oddByte_ >= 0) {
        first = static_cast<unsigned>(oddByte_);
        second = static_cast<unsigned char>(rawBlock_[i]);
        oddByte_ = -1;
        i += 1;
      } else if (i + 1 < rawBlock_.size()) {
        first = static_cast<unsigned char>(rawBlock_[i]);
        second = static_cast<unsigned char>(rawBlock_[i + 1]);
        i += 2;
      } else {
        // An odd last byte waits in oddByte_ and is paired with the first byte of the next block.
        oddByte_ = static_cast<unsigned char>(rawBlock_[i]);
        break;
      }
      const char16_t unit =
          static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate followed by another high surrogate is unpaired and becomes U+FFFD.
        if (highSurrogate_ != 0) appendUtf8(decoded_, kReplacement);
        highSurrogate_ = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        if (highSurrogate_ != 0) {
          // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
          appendUtf8(decoded_, 0x10000 + ((static_cast<char32_t>(highSurrogate_) - 0xD800) << 10) +
                                   (unit - 0xDC00));
          highSurrogate_ = 0;
        } else {
          appendUtf8(decoded_, kReplacement);
        }
      } else {
        if (highSurrogate_ != 0) appendUtf8(decoded_, kReplacement);
        highSurrogate_ = 0;
        appendUtf8(decoded_, unit);
      }
    }
  }
  return true;
}

std::size_t PlaylistText::read(char* buffer, std::size_t size) {
  // This returns before detection, so a zero-size read takes nothing from the source.
  if (size == 0) return 0;
  if (form_ == Form::Unknown) detectForm();
  if (form_ == Form::Bytes) {
    if (!peeked_.empty()) {
      std::size_t count = std::min(size, peeked_.size());
      std::memcpy(buffer, peeked_.data(), count);
      peeked_.erase(0, count);
      return count;
    }
    return raw_.read(buffer, size);
  }
  // Zero is returned only once decodeMore finds the source ended with nothing left to emit.
  if (decodedPos_ == decoded_.size() && !decodeMore()) return 0;
  std::size_t count = std::min(size, decoded_.size() - decodedPos_);
  std::memcpy(buffer, decoded_.data() + decodedPos_, count);
  decodedPos_ += count;
  return count;
}

}  // namespace quillora
