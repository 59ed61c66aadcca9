/*
 * Lets a test read back the order in which the engine calls component hooks. Several probes append
 * to one list owned by the test, so the order between objects shows as well as that within one.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Testing {

// A component that writes every hook it receives as "tag:Hook" into a shared journal.
class Probe : public Engine::Component {
 public:
  // The journal is kept by reference and written to as late as OnDestroy, so it must outlive the
  // scene that holds the probe.
  Probe(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  // Optional callbacks, skipped when empty. Each runs after its hook's own entry, so whatever it
  // triggers is journalled behind that entry.
  std::function<void()> onUpdate;
  std::function<void()> onEnable;
  std::function<void()> onFirstFrame;
  std::function<void()> onDisable;

 protected:
  void OnCreate() override { Note("Create"); }
  void OnEnable() override {
    Note("Enable");
    if (onEnable) onEnable();
  }
  void OnFirstFrame() override {
    Note("FirstFrame");
    if (onFirstFrame) onFirstFrame();
  }
  void OnUpdate() override {
    Note("Update");
    if (onUpdate) onUpdate();
  }
  void OnLateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override {
    Note("Disable");
    if (onDisable) onDisable();
  }
  void OnDestroy() override { Note("Destroy"); }
  void OnPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnTransformChildrenChanged() override { Note("Children"); }
  void OnTransformParentChanged() override { Note("Parent"); }

 private:
  void Note(const char* hook) { journal_.push_back(tag_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string tag_;
};

// The same, running before components of the default order.
class EarlyProbe : public Probe {
 public:
  static constexpr int ExecutionOrder = -100;
  using Probe::Probe;
};

}  // namespace Testing
