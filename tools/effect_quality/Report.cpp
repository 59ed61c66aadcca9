/*
 * Formats the collected rows in two ways: as a text table with padded columns, and as JSON with
 * its keys in insertion order. Both go through small helpers that turn a negative score, which
 * stands for not measured, into a dash or a null. WriteJson stores the same text that Json
 * returns.
 */
#include "tools/effect_quality/Report.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace EffectQuality {

namespace {

nlohmann::ordered_json Measured(double value) {
  return value < 0.0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value);
}

// Takes a share from 0 to 1: 0.0123 becomes 1.230%.
std::string Percent(double value) {
  return value < 0.0 ? "-" : fmt::format("{:.3f}%", value * 100.0);
}

std::string Levels(double value) {
  return value < 0.0 ? "-" : fmt::format("{:.2f}", value);
}

}  // namespace

std::string Report::Table() const {
  std::string text = fmt::format("{:<18} {:<7} {:>6} {:>6} {:>9} {:>8} {:>7} | {:<17} {:>6} {:>6}\n", "scene",
                                 "mask", "F1", "IoU", "flicker", "out MAE", "frames", "peer", "F1", "IoU");
  for (const Row& row : rows_) {
    // The widths are minimums: a longer scene name is not cut but pushes the columns after it to
    // the right.
    text += fmt::format("{:<18} {:<7} {:>6.3f} {:>6.3f} {:>9} {:>8} {:>7} |",
                        row.scene + (row.outputDecides ? " *" : ""), row.mask, row.f1, row.iou,
                        Percent(row.flicker), Levels(row.outputError), row.frames);
    if (row.peer) {
      text += fmt::format(" {:<17} {:>6.3f} {:>6.3f}", row.peer->name, row.peer->f1, row.peer->iou);
    } else {
      text += " -";
    }
    text += "\n";
  }
  for (const std::string& note : notes_) text += note + "\n";
  return text;
}

std::string Report::Json() const {
  nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
  for (const Row& row : rows_) {
    nlohmann::ordered_json scene{{"name", row.scene},
                                 {"mask", row.mask},
                                 {"ours",
                                  {{"f1", row.f1},
                                   {"iou", row.iou},
                                   {"flicker", Measured(row.flicker)},
                                   {"output_mae", Measured(row.outputError)}}}};
    // A list of pairs that each start with a string becomes a JSON object, not an array.
    if (row.peer) scene["peer"] = {{"name", row.peer->name}, {"f1", row.peer->f1}, {"iou", row.peer->iou}};
    scenes.push_back(std::move(scene));
  }
  nlohmann::ordered_json document{{"scenes", std::move(scenes)}};
  if (!notes_.empty()) document["notes"] = notes_;
  return document.dump(2) + "\n";
}

bool Report::WriteJson(const std::filesystem::path& path, std::string* error) const {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << Json();
  file.close();
  // Tested after close, because buffered bytes may be written only then; a failed open or write
  // leaves the stream in the failed state too.
  if (!file) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace EffectQuality
