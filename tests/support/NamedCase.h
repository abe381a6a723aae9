// The parameter of a table-driven GoogleTest: a case that carries a name,
// which GoogleTest prints in place of the case's bytes, so test names stay
// short and the same from build to build.
#pragma once

#include <concepts>
#include <ostream>
#include <string>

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

}  // namespace quillora::testing
