// The parameter of a table-driven GoogleTest: a case that carries a name,
// which GoogleTest prints in place of the case's bytes, so test names stay
// short and the same from build to build.
#pragma once

#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

namespace quillora::testing {

struct NamedCase {
  const char* name;
};

// Found through the case's base class wherever the case is declared.
template <typename Case>
requires std::derived_from<Case, NamedCase>
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Names each instantiated test after its case.
inline constexpr auto caseName = [](const auto& info) { return std::string(info.param.name); };

// A case named by the text it tries: letters and digits stay, signs are spelt
// out, anything else becomes "_" ("-0.5" gives "minus0dot5", "" gives "empty"),
// and a leading digit gets an "n", so no name looks like a bare case index.
inline std::string textCaseName(std::string_view text) {
  if (text.empty()) return "empty";
  std::string name = text.front() >= '0' && text.front() <= '9' ? "n" : "";
  for (const char c : text.substr(0, 40)) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      name += c;
    } else if (c == '-') {
      name += "minus";
    } else if (c == '+') {
      name += "plus";
    } else if (c == '.') {
      name += "dot";
    } else if (c == ':') {
      name += "colon";
    } else {
      name += '_';
    }
  }
  return name;
}

}  // namespace quillora::testing
