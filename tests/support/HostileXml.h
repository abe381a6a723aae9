// XML playlists made to harm the reader: entities that would grow to
// gigabytes, and entities that point at files outside.
#pragma once

#include <string>

namespace quillora::testing {

// An XSPF whose entities double ten times over, 3 * 10^9 bytes if expanded,
// with `inside` as the one track's content; the track stands on line 15.
inline std::string billionLaughs(const std::string& inside) {
  std::string doc = "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [\n<!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    doc += "<!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) doc += "&lol" + std::to_string(i - 1) + ";";
    doc += "\">\n";
  }
  return doc + "]>\n<playlist><trackList>\n<track>" + inside + "</track></trackList></playlist>";
}

// An XSPF that names the file at `path` as an external entity and as an
// external parameter entity, and uses both; the track stands on line 7.
inline std::string externalEntities(const std::string& path) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [\n<!ENTITY % outside SYSTEM \"file://" +
         path + "\">\n%outside;\n<!ENTITY secret SYSTEM \"file://" + path +
         "\">\n]>\n<playlist><trackList><track><title>[&secret;]</title>"
         "<location>a.mp3</location></track></trackList></playlist>\n";
}

}  // namespace quillora::testing
