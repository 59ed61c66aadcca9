#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Engine {

// An enumeration prints by name through `std::string_view EnumName(E)`, found next to the enumeration.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) {
  { EnumName(value) } -> std::convertible_to<std::string_view>;
};

// A class prints through `std::string ToString(const T&, std::string_view formatSpec)`, found next to it.
template <class T>
concept Printable = std::is_class_v<T> && requires(const T& value, std::string_view formatSpec) {
  { ToString(value, formatSpec) } -> std::convertible_to<std::string>;
};

// One argument of Format with its type erased. It refers to the caller's value, so it lives no longer
// than the call that made it.
class FormatArg {
 public:
  template <class T>
  explicit FormatArg(const T& value) {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, bool>) {
      kind_ = Kind::Bool;
      bool_ = value;
    } else if constexpr (std::is_same_v<V, char>) {
      kind_ = Kind::Char;
      char_ = value;
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
      kind_ = Kind::Signed;
      signed_ = value;
      bytes_ = sizeof(V);
    } else if constexpr (std::is_integral_v<V>) {
      kind_ = Kind::Unsigned;
      unsigned_ = value;
    } else if constexpr (std::is_same_v<V, float>) {
      kind_ = Kind::Float;
      float_ = value;
    } else if constexpr (std::is_floating_point_v<V>) {
      kind_ = Kind::Double;
      double_ = static_cast<double>(value);
    } else if constexpr (std::is_enum_v<V>) {
      static_assert(NamedEnum<V>, "Format needs EnumName(E) declared next to the enumeration");
      using U = std::underlying_type_t<V>;
      kind_ = std::is_signed_v<U> ? Kind::SignedEnum : Kind::UnsignedEnum;
      if constexpr (std::is_signed_v<U>) {
        signed_ = static_cast<U>(value);
      } else {
        unsigned_ = static_cast<U>(value);
      }
      bytes_ = sizeof(U);
      object_ = &value;
      enumName_ = &NameOf<V>;
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
      kind_ = Kind::Text;
      const char* text = value;
      // A null text prints as nothing.
      text_ = text != nullptr ? std::string_view(text) : std::string_view();
    } else if constexpr (Printable<V>) {
      kind_ = Kind::Object;
      object_ = &value;
      toString_ = &TextOf<V>;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      kind_ = Kind::Text;
      text_ = value;
    } else {
      static_assert(Printable<V>, "Format needs ToString(const T&, std::string_view) declared next to T");
    }
  }

  // Appends the value written with formatSpec; returns false, appending nothing, when the format does
  // not suit the value.
  bool AppendTo(std::string& out, std::string_view formatSpec) const;

 private:
  enum class Kind { Bool, Char, Signed, Unsigned, Float, Double, SignedEnum, UnsignedEnum, Text, Object };

  template <class E>
  static std::string NameOf(const void* value) {
    return std::string(EnumName(*static_cast<const E*>(value)));
  }
  template <class T>
  static std::string TextOf(const void* value, std::string_view formatSpec) {
    return ToString(*static_cast<const T*>(value), formatSpec);
  }

  bool AppendEnum(std::string& out, std::string_view formatSpec) const;

  Kind kind_ = Kind::Text;
  union {
    bool bool_;
    char char_;
    std::int64_t signed_;
    std::uint64_t unsigned_ = 0;
    float float_;
    double double_;
  };
  int bytes_ = 8;
  std::string_view text_;
  const void* object_ = nullptr;
  std::string (*enumName_)(const void*) = nullptr;
  std::string (*toString_)(const void*, std::string_view) = nullptr;
};

}  // namespace Engine
