// The names under which a new page or settings file waits for its commit:
// hidden, marked as Quillora's so that no other program's file is ever taken
// for one, and never longer than the file's own name when that name is
// longer than kShortNameRoom bytes, so that the temporary name fits wherever
// the file's name fits.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillora {

// Room every file system in use gives a name; shorter names get this much.
inline constexpr std::size_t kShortNameRoom = 32;

// A fresh name ".<name>.quillora-XXXXXX" for a file named `name`: X is random,
// <name> is cut (at a whole UTF-8 character) where the whole would not fit.
std::string temporaryName(std::string_view name);

// Whether `candidate` is a name that temporaryName(name) may give.
bool isTemporaryNameFor(std::string_view candidate, std::string_view name);

// Whether `candidate` is a name that temporaryName gives for some name.
bool isTemporaryName(std::string_view candidate);

}  // namespace quillora
