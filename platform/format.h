// printf-style formatting of the program's message texts ("[%s%04d]", "完成%3d", ...), which
// are printf formats. std::string arguments are passed as C strings.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace tvl {
namespace detail {
template <typename T>
decltype(auto) FormatArg(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) {
    return v.c_str();
  } else {
    return v;
  }
}
}  // namespace detail

template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  const std::string f(fmt);
  const int n = std::snprintf(nullptr, 0, f.c_str(), detail::FormatArg(args)...);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  std::snprintf(out.data(), out.size() + 1, f.c_str(), detail::FormatArg(args)...);
  return out;
}

}  // namespace tvl
