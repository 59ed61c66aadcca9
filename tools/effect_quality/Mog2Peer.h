#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace EffectQuality {

// OpenCV's MOG2 background subtractor as a peer of the background replacement. It learns the empty
// room from the frames given to Learn and then judges frames against what it learnt without learning
// on (as the effect keeps its reference image); the shadows it finds count as room. Only built with
// OpenCV: without it Available() is false and the peer does nothing. One thread.
class Mog2Peer {
 public:
  static bool Available();

  Mog2Peer(int width, int height);
  ~Mog2Peer();
  Mog2Peer(const Mog2Peer&) = delete;
  Mog2Peer& operator=(const Mog2Peer&) = delete;

  // The subtractor's name and settings, for the report.
  static std::string Describe();

  // One RGBA frame of the empty room.
  void Learn(std::span<const std::uint8_t> rgba);
  // The foreground of one RGBA frame: 255 foreground, 0 room (shadows included).
  void Judge(std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& foreground);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace EffectQuality
