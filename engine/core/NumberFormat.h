#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// Numbers written the way .NET's standard and custom numeric format strings write them, with the
// symbols of en-US ("." decimal point, "," group separator, "NaN", "∞"), so format strings taken from
// the app can be used unchanged. Each function appends the text to out and returns true, or returns
// false and leaves out untouched when formatSpec is not a valid format for that kind of number.
// bytes is the width of the integer's type: hexadecimal shows a negative value in that many bytes.
bool AppendSigned(std::string& out, std::int64_t value, int bytes, std::string_view formatSpec);
bool AppendUnsigned(std::string& out, std::uint64_t value, std::string_view formatSpec);
bool AppendFloat(std::string& out, float value, std::string_view formatSpec);
bool AppendDouble(std::string& out, double value, std::string_view formatSpec);

}  // namespace Engine
