// Pages kept in tests/data/pages: made once from the fixtures in
// tests/data/playlists, looked at by a person, and from then on compared
// byte for byte with what the programs make. The credit line's version is
// kept as "@VERSION@", so a new version changes no kept page.
//
// QUILLORA_UPDATE_PAGES=1 in the environment writes the kept pages anew
// from what the tests make instead of comparing; look at `git diff
// tests/data/pages` before committing them.
#pragma once

#include <string>

namespace quillora::testing {

// Path of a file under tests/data.
std::string testDataPath(const std::string& relative);

// Empty when `page` equals the kept page `name`, else a readable account of
// the first difference (or of a missing kept page).
std::string differenceFromKeptPage(const std::string& name, const std::string& page);

}  // namespace quillora::testing
