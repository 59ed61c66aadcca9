/*
 * Scores the camera effect and prints the result as a table, working either on one outside
 * recording or on the synthetic camera's scenes. The options are parsed first and copied into the
 * settings of the chosen run; each row a run returns, and the notes after it, collect in a single
 * Report. That report goes to standard output at the end and, with --json, to a file too. A run
 * that fails prints its reason to standard error and leaves the others to go on, but the exit code
 * then becomes 1.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/effect_quality/Mog2Peer.h"
#include "tools/effect_quality/Report.h"
#include "tools/effect_quality/SequenceRun.h"
#include "tools/effect_quality/SyntheticRun.h"

namespace {

using EffectQuality::EffectKind;

// The tool prints its own table: only the engine's warnings and errors go to the terminal.
class WarningsOnly : public Engine::LogSink {
 public:
  void Write(const Engine::LogEntry& entry) override {
    // Info is the one level dropped, so exceptions reach the terminal along with warnings and
    // errors.
    if (entry.level == Engine::LogLevel::Info) return;
    // Standard error keeps these lines out of the table on standard output. The temporary string
    // gives %s a null-terminated text and lives until the call returns.
    std::fprintf(stderr, "%s: %s\n", std::string(Engine::EnumName(entry.level)).c_str(), entry.text.c_str());
  }
};

// Reads "WIDTHxHEIGHT" and returns nothing for malformed text or a side outside 16 to 4096.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int width = 0, height = 0;
  char separator = 0, rest = 0;
  // The fourth conversion is there to catch trailing text: "640x360" fills three fields and
  // passes, while "640x360p" fills four and is refused, as is "640x", which fills two.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3) return std::nullopt;
  if ((separator != 'x' && separator != 'X') || width < 16 || height < 16 || width > 4096 || height > 4096) {
    return std::nullopt;
  }
  return std::pair{width, height};
}

// Records in the report which peers took part, so that a table without peer figures explains
// itself. The chromakey settings are written out because they can be changed on the command line.
void AddPeerNotes(EffectQuality::Report& report, const EffectQuality::ChromakeyPeer::Settings& chromakey,
                  bool peers) {
  if (!peers) {
    report.AddNote("peers: left out (--no-peers)");
    return;
  }
  report.AddNote("cloth peer: " + EffectQuality::ChromakeyPeer::Describe(chromakey));
  if (EffectQuality::Mog2Peer::Available()) {
    report.AddNote("person peer: " + EffectQuality::Mog2Peer::Describe());
  } else {
    report.AddNote("person peer: left out, this build has no OpenCV (scripts/bootstrap --peers installs it)");
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "Scores the camera effect's decisions against true masks: the synthetic camera's scenes, or an "
      "outside recording with --frames, --plate, --truth and --mask",
      "effect_quality");
  std::string size = "640x360";
  std::uint64_t seed = 1;
  std::string json;
  std::string strips = "effect_quality_strips";
  std::vector<std::string> scenes;
  bool noPeers = false;
  std::string frames, plate, truth, mask, background;
  app.add_option("--size", size, "frame size of the synthetic camera, WxH")->capture_default_str();
  app.add_option("--seed", seed, "seed of the synthetic room")->capture_default_str();
  app.add_option("--scene", scenes, "only these synthetic scenes (by name)");
  app.add_option("--json", json, "also write the findings to this JSON file");
  app.add_option("--strips", strips,
                 "folder for the picture strips (live | reference | output | our mask | true mask)")
      ->capture_default_str();
  app.add_flag("--no-peers", noPeers, "leave out the peers (FFmpeg chromakey, OpenCV MOG2)");
  app.add_option("--frames", frames, "outside recording: folder of numbered frames");
  app.add_option("--plate", plate, "outside recording: the picture of the empty scene");
  app.add_option("--truth", truth,
                 "outside recording: folder of numbered truth pictures (0, 50, 85, 170, 255)");
  app.add_option("--mask", mask, "which mask to score: cloth or person (outside recordings need it)")
      ->check(CLI::IsMember({"cloth", "person"}));
  app.add_option("--background", background, "outside recording: the picture for the room (person mask)");
  EffectQuality::ChromakeyPeer::Settings chromakey;
  app.add_option("--chromakey-similarity", chromakey.similarity, "the chromakey peer's similarity")
      ->check(CLI::Range(0.00001f, 1.0f))
      ->capture_default_str();
  app.add_option("--chromakey-blend", chromakey.blend, "the chromakey peer's blend")
      ->check(CLI::Range(0.0f, 1.0f))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // Sinks already registered are removed first; one left in place would still receive the Info
  // lines that WarningsOnly drops.
  Engine::Log::ClearSinks();
  Engine::Log::AddSink(std::make_shared<WarningsOnly>());

  EffectQuality::Report report;
  // Turns false on any failed run or failed JSON write and decides the exit code at the end.
  bool allRan = true;
  // Any one of these three options selects the outside recording, so that a partly given set is
  // reported below instead of quietly scoring the synthetic scenes. --mask does not count here,
  // since it also narrows a synthetic run.
  const bool outside = !frames.empty() || !plate.empty() || !truth.empty();
  if (outside) {
    if (frames.empty() || plate.empty() || truth.empty() || mask.empty()) {
      std::fputs("an outside recording needs --frames, --plate, --truth and --mask\n", stderr);
      return 2;
    }
    EffectQuality::SequenceRun::Settings settings;
    settings.frames = frames;
    settings.plate = plate;
    settings.truth = truth;
    // The option check admits just "cloth" and "person", and an empty mask was refused above, so
    // anything but "person" is "cloth" here.
    settings.kind = mask == "person" ? EffectKind::ReplaceRoom : EffectKind::HideCloth;
    settings.background = background;
    settings.strips = strips;
    settings.peers = !noPeers;
    settings.chromakey = chromakey;
    std::string error;
    if (auto row = EffectQuality::SequenceRun::Run(settings, &error)) {
      report.Add(std::move(*row));
    } else {
      std::fprintf(stderr, "%s: %s\n", frames.c_str(), error.c_str());
      allRan = false;
    }
  } else {
    const auto parsed = ParseSize(size);
    if (!parsed) {
      std::fprintf(stderr, "--size needs WIDTHxHEIGHT, each 16 to 4096, not '%s'\n", size.c_str());
      return 2;
    }
    EffectQuality::SyntheticRun::Settings settings;
    settings.width = parsed->first;
    settings.height = parsed->second;
    settings.seed = seed;
    settings.strips = strips;
    settings.peers = !noPeers;
    settings.chromakey = chromakey;
    // Without --mask each scene is scored for both effects, the cloth first; with it, just for the
    // one named.
    std::vector<EffectKind> kinds{EffectKind::HideCloth, EffectKind::ReplaceRoom};
    if (mask == "cloth") kinds = {EffectKind::HideCloth};
    if (mask == "person") kinds = {EffectKind::ReplaceRoom};
    for (const auto& scene : EffectQuality::SyntheticRun::StandardScenes()) {
      // An empty --scene list means all the standard scenes; otherwise a scene runs when its name
      // equals one of those given.
      if (!scenes.empty() && std::find(scenes.begin(), scenes.end(), scene.name) == scenes.end()) continue;
      for (EffectKind kind : kinds) {
        std::string error;
        if (auto row = EffectQuality::SyntheticRun::Run(scene, kind, settings, &error)) {
          report.Add(std::move(*row));
        } else {
          std::fprintf(stderr, "%s: %s\n", scene.name.c_str(), error.c_str());
          allRan = false;
        }
      }
    }
    const auto& rows = report.Rows();
    // The note explains a mark in the table, so it is added once if at least one row needs it,
    // however many do.
    if (std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.outputDecides; })) {
      report.AddNote(
          "* the room holds the key colour: output error, not F1, tells whether hiding the cloth went right");
    }
  }
  report.AddNote(
      "cloth: \"Custom/SolveyEffect\" pass 0; person: \"Custom/SolveyBG\" (the person with what they hold)");
  AddPeerNotes(report, chromakey, !noPeers);
  std::fputs(report.Table().c_str(), stdout);
  // The table is printed before the file is written, so a failed write costs the exit code but not
  // the findings on the terminal.
  if (!json.empty()) {
    std::string error;
    if (!report.WriteJson(json, &error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      allRan = false;
    }
  }
  return allRan ? 0 : 1;
}
