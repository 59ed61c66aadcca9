/*
 * Turns a tween's linear progress into an eased value. Evaluate settles both ends itself and
 * passes what lies strictly between 0 and 1 to Curve, which works in double and is rounded to
 * float once at the end. Most families are built from small helpers, where an "out" curve is the
 * "in" curve turned around and an "in-out" curve joins two half-size copies at t = 0.5.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
// The sine in the elastic curves takes 10 * t times this, so one swing lasts 3 / 10 = 0.3 of the
// progress. The in-out version uses 20 * t and 4.5, which gives 0.225.
constexpr double kElastic = 2.0 * kPi / 3.0;
constexpr double kElasticInOut = 2.0 * kPi / 4.5;

double InPower(double t, int power) {
  return std::pow(t, power);
}

double OutPower(double t, int power) {
  return 1.0 - std::pow(1.0 - t, power);
}

// The two halves mirror each other around (0.5, 0.5). With power 3, t = 0.25 gives 4 * 0.015625 =
// 0.0625 and t = 0.75 gives 1 - 0.125 / 2 = 0.9375.
double InOutPower(double t, int power) {
  return t < 0.5 ? std::pow(2.0, power - 1) * std::pow(t, power)
                 : 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// Four arcs of the same parabola, split at t = 1 / 2.75, 2 / 2.75 and 2.5 / 2.75. Subtracting the
// middle of an arc from t puts its lowest point there, at 0.75, 0.9375 and 0.984375. Neighbouring
// arcs meet at 1, because 7.5625 is 2.75 squared; changing one constant alone would make the curve
// jump.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// Expects 0 < t < 1, as Evaluate ensures; the circular curves would take the root of a negative
// number outside that range.
double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
      return (1.0 - std::cos(kPi * t)) / 2.0;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // Just above 0 this is about 2^-10, roughly 0.001; the exact 0 at the start comes from
      // Evaluate.
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    case Ease::InElastic:
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
    case Ease::OutElastic:
      return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
    case Ease::InOutElastic:
      return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0
                     : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut) / 2.0 +
                           1.0;
    case Ease::InBack:
      // Dips below 0 before rising, to about -0.1 near t = 0.42, so setters must cope with values
      // outside the start and end.
      return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
    case Ease::InOutBack:
      return t < 0.5
                 ? std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut) / 2.0
                 : (std::pow(2.0 * t - 2.0, 2) * ((kBackInOut + 1.0) * (2.0 * t - 2.0) + kBackInOut) + 2.0) /
                       2.0;
    case Ease::InBounce:
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs OutBounce at double speed and half height. At t = 0.25 this is (1 -
      // OutBounce(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
    case Ease::Unset:
    case Ease::OutQuad:
      break;
  }
  // Unset, OutQuad and values outside the enumeration all end up here.
  return OutPower(t, 2);
}

// Indexed by the enumerator's number, so the order must match Ease, from 0 to 31.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic", "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce"};

}  // namespace

std::string_view EnumName(Ease ease) {
  // A negative value becomes a huge index and so gives "Unknown" too.
  const auto index = static_cast<std::size_t>(ease);
  return index < kNames.size() ? kNames[index] : std::string_view("Unknown");
}

// The first test is negated so that NaN also returns 0 instead of reaching Curve.
float Evaluate(Ease ease, float t) {
  // The ends are exact, so a finished tween lands on its end value whatever the curve's rounding.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(Curve(ease, static_cast<double>(t)));
}

}  // namespace Engine
