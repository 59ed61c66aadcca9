/*
 * Asks Highway which instruction sets are built in and runnable, and pins its dispatch to one of
 * them through process-wide state that Use and Reset both write.
 */
#include "engine/render/KernelTargets.h"

#include <hwy/highway.h>
#include <hwy/targets.h>

namespace Engine {

namespace {

// Keeps only the lowest set bit: 0b1100 gives 0b0100.
std::int64_t Best(std::int64_t targets) {
  return targets & -targets;  // better targets have lower bits
}

}  // namespace

std::vector<std::string> KernelTargets::Available() {
  std::vector<std::string> names;
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets())
    names.emplace_back(hwy::TargetName(target));
  return names;
}

std::string KernelTargets::Current() {
  return hwy::TargetName(Best(hwy::SupportedTargets() & HWY_TARGETS));
}

bool KernelTargets::Use(std::string_view name) {
  // Lifts any earlier pin first; otherwise the loop would find only the pinned target.
  Reset();
  for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
    if (name == hwy::TargetName(target)) {
      hwy::SetSupportedTargetsForTest(target);
      hwy::GetChosenTarget().Update(hwy::SupportedTargets());
      return true;
    }
  }
  return false;
}

void KernelTargets::Reset() {
  // Zero removes the override, and Update then makes dispatch follow the detected targets again.
  hwy::SetSupportedTargetsForTest(0);
  hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

}  // namespace Engine
