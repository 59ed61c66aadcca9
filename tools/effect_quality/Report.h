#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace EffectQuality {

// The quality tool's findings: one row per scene and mask, with a peer's scores beside ours where a
// peer ran, and notes. Printed as a table and written as JSON. A plain value.
class Report {
 public:
  struct Peer {
    std::string name;
    double f1 = 0.0;
    double iou = 0.0;
  };
  struct Row {
    std::string scene;
    std::string mask;  // "cloth" or "person"
    double f1 = 0.0;
    double iou = 0.0;
    double flicker = -1.0;      // negative: not measured
    double outputError = -1.0;  // negative: not measured
    std::optional<Peer> peer;
    std::uint64_t frames = 0;
    // Where output error, not F1, tells whether the effect did right.
    bool outputDecides = false;
  };

  void Add(Row row) { rows_.push_back(std::move(row)); }
  void AddNote(std::string note) { notes_.push_back(std::move(note)); }
  const std::vector<Row>& Rows() const { return rows_; }

  std::string Table() const;
  // {"scenes": [{"name", "mask", "ours": {"f1", "iou", "flicker", "output_mae"}, "peer": {"name",
  // "f1", "iou"}}], "notes": [...]}; a value not measured is null, a row without a peer has none.
  std::string Json() const;
  // False with the reason when the file cannot be written.
  bool WriteJson(const std::filesystem::path& path, std::string* error) const;

 private:
  std::vector<Row> rows_;
  std::vector<std::string> notes_;
};

}  // namespace EffectQuality
