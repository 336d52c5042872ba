/*
 * Rewrites a demangled type name in one left-to-right scan, dropping the anonymous-namespace
 * marker and turning "::" into a dot, so "A::(anonymous namespace)::B" gives "A.B".
 */
#include "toolkit/pooling/unique_instance.h"

#include <string_view>

#include "engine/reflect.h"

namespace Vorn::Toolkit {

std::string DottedClassName(const std::type_info& type) {
  constexpr std::string_view kAnonymous = "(anonymous namespace)::";
  const std::string name = Engine::DemangledName(type);
  std::string out;
  // Both replacements shorten the text, so this one reservation is enough.
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    if (name.compare(i, kAnonymous.size(), kAnonymous) == 0) {
      i += kAnonymous.size();
    } else if (name.compare(i, 2, "::") == 0) {
      out += '.';
      i += 2;
    } else {
      out += name[i++];
    }
  }
  return out;
}

}  // namespace Vorn::Toolkit
