/*
 * Scores an effect on a recorded sequence of pictures. Run feeds the plate through a
 * SequenceBackend into the rig until the reference is taken, enables the effect, and then lets the
 * pictures play. Each new frame is matched by its index with a truth picture, and the effect's
 * mask and output and a peer's mask are added to the scores, which end up in one report row. The
 * order matters: the reference must be taken before BeginPictures, or it could show what the
 * effect has to find.
 */
#include "tools/effect_quality/SequenceRun.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/ImageLoader.h"
#include "tools/effect_quality/Mog2Peer.h"
#include "tools/effect_quality/Pictures.h"
#include "tools/effect_quality/QualityScore.h"
#include "tools/effect_quality/SequenceBackend.h"

namespace EffectQuality {

namespace {

// Plate frames before the reference is asked for, and the most to wait for it or for a frame.
constexpr int kPlateFrames = 5;
constexpr int kPatienceFrames = 60;

bool IsPicture(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // tolower is undefined for a negative char, hence the unsigned parameter.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// The first channel of a grey picture: its labels; empty when it cannot be read or has another size.
std::vector<std::uint8_t> Labels(const std::filesystem::path& path, int width, int height) {
  const std::unique_ptr<Engine::Texture2D> picture = Engine::ImageLoader::Load(path);
  if (!picture) return {};
  if (picture->Width() != width || picture->Height() != height) {
    Engine::Log::Warning("[EffectQuality] " + path.string() + " is not of the frames' size: frame left out");
    return {};
  }
  const auto rgba = picture->Rgba();
  std::vector<std::uint8_t> labels(rgba.size() / 4);
  for (std::size_t i = 0; i < labels.size(); ++i) labels[i] = rgba[i * 4];
  return labels;
}

}  // namespace

std::vector<std::filesystem::path> SequenceRun::PictureFiles(const std::filesystem::path& folder,
                                                             std::string* error) {
  std::vector<std::filesystem::path> files;
  std::error_code failure;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
    if (entry.is_regular_file(failure) && IsPicture(entry.path())) files.push_back(entry.path());
  }
  if (failure && error) *error = "cannot list " + folder.string() + ": " + failure.message();
  if (!failure && files.empty() && error) *error = "no PNG or JPEG pictures in " + folder.string();
  // Names compare character by character, so numbers need leading zeros to keep their order:
  // 10.png comes before 2.png.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  return failure ? std::vector<std::filesystem::path>() : files;
}

std::optional<Report::Row> SequenceRun::Run(const Settings& settings, std::string* error) {
  const std::vector<std::filesystem::path> frames = PictureFiles(settings.frames, error);
  if (frames.empty()) return std::nullopt;
  const std::vector<std::filesystem::path> truths = PictureFiles(settings.truth, error);
  if (truths.empty()) return std::nullopt;
  if (truths.size() != frames.size()) {
    Engine::Log::Warning("[EffectQuality] " + std::to_string(frames.size()) + " frames but " +
                         std::to_string(truths.size()) + " truth pictures: the first of each are paired");
  }
  const std::unique_ptr<Engine::Texture2D> plate = Engine::ImageLoader::Load(settings.plate);
  if (!plate) {
    if (error) *error = "cannot read the plate " + settings.plate.string();
    return std::nullopt;
  }
  const int width = plate->Width();
  const int height = plate->Height();
  const auto plateRgba = plate->Rgba();
  std::vector<std::uint8_t> background = Pictures::TestBackground(width, height);
  int backgroundWidth = width;
  int backgroundHeight = height;
  if (!settings.background.empty()) {
    const std::unique_ptr<Engine::Texture2D> picture = Engine::ImageLoader::Load(settings.background);
    if (!picture) {
      if (error) *error = "cannot read the background " + settings.background.string();
      return std::nullopt;
    }
    background.assign(picture->Rgba().begin(), picture->Rgba().end());
    backgroundWidth = picture->Width();
    backgroundHeight = picture->Height();
  }

  const std::size_t count = std::min(frames.size(), truths.size());
  // Gets just the pictures that have a truth partner, so an index it shows is valid for truths as
  // well.
  auto backend = std::make_unique<SequenceBackend>(
      std::vector<std::uint8_t>(plateRgba.begin(), plateRgba.end()), width, height,
      std::vector<std::filesystem::path>(frames.begin(),
                                         frames.begin() + static_cast<std::ptrdiff_t>(count)));
  // Taken before the pointer is moved into the rig, since the code below still steers and asks the
  // backend directly.
  SequenceBackend& sequence = *backend;
  const bool hideCloth = settings.kind == EffectKind::HideCloth;
  EffectRig rig(std::move(backend), settings.kind);
  if (!rig.Start(error)) return std::nullopt;
  for (int i = 0; i < kPlateFrames; ++i) rig.Step();
  std::unique_ptr<Mog2Peer> mog2;
  // At most one peer exists in a run: this one for replacing the room, the chromakey one for
  // hiding the cloth. That is why a single peer score is enough.
  if (settings.peers && !hideCloth && Mog2Peer::Available()) mog2 = std::make_unique<Mog2Peer>(width, height);
  rig.RequestReference();
  for (int i = 0; i < kPatienceFrames && !rig.ReferenceTaken(); ++i) {
    // The peer learns the empty room from the plate frames that pass while the reference is
    // awaited.
    if (rig.Step() && mog2) mog2->Learn(rig.Frame()->rgba);
  }
  if (!rig.ReferenceTaken()) {
    if (error) *error = "the effect took no reference image";
    return std::nullopt;
  }
  rig.Enable(background, backgroundWidth, backgroundHeight);
  std::unique_ptr<ChromakeyPeer> chromakey;
  if (settings.peers && hideCloth)
    chromakey = std::make_unique<ChromakeyPeer>(width, height, settings.chromakey);
  if (chromakey && !chromakey->Usable()) {
    if (error) *error = chromakey->Error();
    return std::nullopt;
  }

  sequence.BeginPictures();
  QualityScore ours, peer;
  std::vector<std::uint8_t> decision, coverage, ideal, judged;
  const int stripPicture = static_cast<int>(count / 2);
  // Finished turns true when the last picture has been read, not when it has been scored, so a
  // step without a new picture is awaited as well. Otherwise kPatienceFrames idle steps in a row
  // end the loop.
  for (int idle = 0; idle < kPatienceFrames && !(sequence.Finished() && idle > 0);) {
    if (!rig.Step() || sequence.ShownPicture() < 0) {
      ++idle;
      continue;
    }
    idle = 0;
    const int shown = sequence.ShownPicture();
    const std::vector<std::uint8_t> labels = Labels(truths[static_cast<std::size_t>(shown)], width, height);
    // A truth picture that cannot be used costs its frame alone: neither the effect nor the peer
    // is scored on it.
    if (labels.empty()) continue;
    const std::vector<Truth> truth = QualityScore::FromLabels(labels);
    coverage.resize(truth.size());
    // All or nothing, so the ideal takes each pixel from one of two pictures. Shadow and unscored
    // pixels get 0, and AddOutput passes over the unscored ones.
    for (std::size_t i = 0; i < truth.size(); ++i) coverage[i] = truth[i] == Truth::Foreground ? 255 : 0;
    const Platform::CameraFrame& frame = *rig.Frame();
    rig.Decision(decision);
    // Nothing tells which parts of a recording stand still: every pair of frames counts, on the pixels
    // whose truth stays the same.
    ours.AddMask(decision, truth, true);
    // With the cloth hidden, the ideal shows the plate where the cloth is; with the room replaced,
    // it keeps the foreground over the new background.
    if (hideCloth) {
      Pictures::Blend(frame.rgba, plateRgba, coverage, ideal);
    } else {
      Pictures::Blend(rig.Background(), frame.rgba, coverage, ideal);
    }
    ours.AddOutput(rig.Output(), ideal, truth);
    // A frame the peer does not key is left out of its score, which may then rest on fewer frames
    // than ours.
    if (chromakey && chromakey->Key(frame.rgba, judged)) peer.AddMask(judged, truth, true);
    if (mog2) {
      mog2->Judge(frame.rgba, judged);
      peer.AddMask(judged, truth, true);
    }
    // The strip shows the middle of the list: with 7 pictures that is index 3. If that frame is
    // skipped, no strip is written.
    if (!settings.strips.empty() && shown == stripPicture) {
      const auto ourMask = Pictures::MaskPicture(decision);
      const auto trueMask = Pictures::MaskPicture(labels);
      // Left to right: camera, reference, output, our mask, truth. The labels are drawn as they
      // are, so shadow at 50 is dark grey.
      const std::array<std::span<const std::uint8_t>, 5> panels{frame.rgba, rig.Reference(), rig.Output(),
                                                                ourMask, trueMask};
      std::error_code failure;
      std::filesystem::create_directories(settings.strips, failure);
      Pictures::WriteStrip(settings.strips / (settings.frames.filename().string() + "-" +
                                              (hideCloth ? "cloth" : "person") + ".png"),
                           panels, width, height);
    }
  }
  if (ours.MaskFrames() == 0) {
    if (error) *error = "no frame could be scored";
    return std::nullopt;
  }

  Report::Row row;
  row.scene = settings.frames.filename().string();
  // A path that ends in a slash has an empty filename: data/office/ has the parent data/office,
  // which gives the name office.
  if (row.scene.empty()) row.scene = settings.frames.parent_path().filename().string();
  row.mask = hideCloth ? "cloth" : "person";
  row.f1 = ours.F1();
  row.iou = ours.IoU();
  row.flicker = ours.Flicker();
  row.outputError = ours.OutputError();
  row.frames = ours.MaskFrames();
  // Without a judged frame F1 and IoU would read 1, a perfect score for a peer that did not run.
  if (peer.MaskFrames() > 0) {
    row.peer = Report::Peer{hideCloth ? "ffmpeg-chromakey" : "opencv-mog2", peer.F1(), peer.IoU()};
  }
  return row;
}

}  // namespace EffectQuality
