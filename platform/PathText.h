// Paths as text: their parts and forms, worked out from the letters alone
// without asking the file system.
#pragma once

#include <string>
#include <string_view>

namespace quillora {

// The folder of `path` as it is written, as dirname(1) gives it for a path
// that does not end in "/": "." for a bare name, "/" for a name in the root.
std::string folderOf(std::string_view path);

// The last part of `path`, after its last "/"; the whole of a bare name.
std::string nameOf(std::string_view path);

// `name` in the folder of `path`, written the way `path` is: "mix.html"
// beside "mix.m3u", "music/mix.html" beside "music/mix.m3u".
std::string beside(std::string_view path, std::string_view name);

// `path` with "." parts, ".." parts after a name and repeated "/" taken out;
// a trailing "/" (or "/." or "/..") stays as one "/".
std::string lexicallyNormal(const std::string& path);

// `path` as seen from the folder `base`, both taken as written ("sub/mix.m3u"
// for "music/sub/mix.m3u" from "music", "../a" for "a" from "b"); empty when
// no such path can be written, as from a relative base to an absolute path.
std::string relativePath(const std::string& path, const std::string& base);

// `text` with each control character written as an escape: \0, \t, \n, \r,
// else \xHH (DEL too), so that a message stays one line and shows every
// byte of a name. Other bytes, a backslash among them, stay as they are.
std::string escapedControls(std::string_view text);

// A path as messages show it: in double quotes, its control characters escaped.
std::string quotedPath(std::string_view path);

}  // namespace quillora
