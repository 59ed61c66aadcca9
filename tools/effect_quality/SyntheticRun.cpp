/*
 * Scores an effect on one scene of the generated camera, which supplies its own true masks. Run
 * steps the rig until the reference is taken, then enables the effect; frames before the person
 * enters can only teach the peer, and later ones are scored up to a fixed scene time. The ideal
 * output comes from rendering the same shot again as room only, or from blending the frame over
 * the new background. Scene time is read from the frames' timestamps, while the request for the
 * reference goes by the rig's own seconds.
 */
#include "tools/effect_quality/SyntheticRun.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "platform/camera/synthetic/SyntheticScene.h"
#include "tools/effect_quality/Mog2Peer.h"
#include "tools/effect_quality/Pictures.h"
#include "tools/effect_quality/QualityScore.h"

namespace EffectQuality {

namespace {

using Platform::SyntheticScene;

// Engine seconds at which the reference is asked for: the camera has run and settled for a second.
constexpr double kRequestSeconds = 1.5;
// Scene seconds: scoring ends here, three seconds into the still standing; the strip shows this one.
constexpr double kScoreUntilSeconds = SyntheticScene::kStandSeconds + 3.0;
constexpr double kStripSeconds = SyntheticScene::kStandSeconds + 1.0;
// Frames to wait for the reference (the settling time is a little over ten) or for a new frame.
constexpr int kPatienceFrames = 60;

// Makes a name fit for a file: each run of other characters becomes one dash, with none at either
// end, so "noise 2/255" gives noise-2-255.
std::string Slug(const std::string& text) {
  std::string slug;
  for (char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) {
      slug += c;
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug;
}

}  // namespace

std::vector<SyntheticRun::Scene> SyntheticRun::StandardScenes() {
  std::vector<Scene> scenes = {
      {"still room", {}},
      {"noise 2/255", {.noiseLevel = 2.0f}},
      {"flicker 3%", {.exposureFlicker = 0.03f}},
      {"shadow", {.personShadow = true}},
      {"creased cloth", {.creasedCloth = true}},
      {"green object", {.greenObject = true}, true},
  };
  for (Scene& scene : scenes) scene.look.stillPerson = true;
  return scenes;
}

std::optional<Report::Row> SyntheticRun::Run(const Scene& scene, EffectKind kind, const Settings& settings,
                                             std::string* error) {
  const int width = settings.width;
  const int height = settings.height;
  Platform::SyntheticCameraOptions options;
  options.width = width;
  options.height = height;
  options.seed = settings.seed;
  options.look = scene.look;
  auto backend = std::make_unique<Platform::SyntheticCameraBackend>(options, Platform::CameraPacing::Stepped);
  // Kept so that the loop can ask for LastShot after the pointer has been moved into the rig.
  const Platform::SyntheticCameraBackend& camera = *backend;
  EffectRig rig(std::move(backend), kind);
  if (!rig.Start(error)) return std::nullopt;
  while (rig.Seconds() < kRequestSeconds) rig.Step();
  rig.RequestReference();
  for (int i = 0; i < kPatienceFrames && !rig.ReferenceTaken(); ++i) rig.Step();
  if (!rig.ReferenceTaken()) {
    if (error) *error = "the effect took no reference image";
    return std::nullopt;
  }
  rig.Enable(Pictures::TestBackground(width, height), width, height);

  const bool hideCloth = kind == EffectKind::HideCloth;
  std::unique_ptr<ChromakeyPeer> chromakey;
  std::unique_ptr<Mog2Peer> mog2;
  if (settings.peers && hideCloth)
    chromakey = std::make_unique<ChromakeyPeer>(width, height, settings.chromakey);
  if (settings.peers && !hideCloth && Mog2Peer::Available()) mog2 = std::make_unique<Mog2Peer>(width, height);
  if (chromakey && !chromakey->Usable()) {
    if (error) *error = chromakey->Error();
    return std::nullopt;
  }

  // Built with the camera's size, seed and look, so that the room it renders matches the one in
  // the frames.
  SyntheticScene roomScene(width, height, settings.seed, scene.look);
  Platform::CameraFrame room;
  QualityScore ours, peer;
  std::vector<std::uint8_t> decision, coverage, ideal, judged;
  double previous = -1.0;
  bool stripDone = settings.strips.empty();
  for (int idle = 0; idle < kPatienceFrames;) {
    if (!rig.Step()) {
      ++idle;
      continue;
    }
    idle = 0;
    const Platform::CameraFrame& frame = *rig.Frame();
    const double seconds = frame.image.timestamp;
    if (seconds >= kScoreUntilSeconds) break;
    // The room is still empty, so the peer may learn from it; later frames could teach it the
    // person as background.
    if (seconds < SyntheticScene::kEnterSeconds) {
      if (mog2) mog2->Learn(frame.rgba);
      continue;
    }
    // Hiding the cloth is judged on the cloth; replacing the room on everything that is not room.
    coverage = frame.clothMask;
    // Cloth and person add up, cut off at 255: 200 + 100 would wrap to 44 in a byte.
    if (!hideCloth) {
      for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = static_cast<std::uint8_t>(std::min(255, coverage[i] + frame.personMask[i]));
    }
    const std::vector<Truth> truth = QualityScore::FromCoverage(coverage);
    // Both frames must lie in the standing time: previous is checked against its start, seconds
    // against its end. The first standing frame follows a moving one and so does not count as
    // still.
    const bool still = scene.look.stillPerson && previous >= SyntheticScene::kStandSeconds &&
                       seconds < SyntheticScene::kLeaveSeconds;
    rig.Decision(decision);
    ours.AddMask(decision, truth, still);

    Platform::SyntheticShot shot = camera.LastShot();
    // If the camera's last shot is not the one in this frame, a room rendered from it would not
    // match, so the output is not scored. The mask still counts.
    if (shot.frameIndex == frame.image.frameIndex) {
      shot.roomOnly = true;
      roomScene.Render(shot, room);
      if (hideCloth) {
        // The soft coverage is used here, not the thresholded truth, so the cloth's edges blend as
        // gradually as the camera's mask does.
        Pictures::Blend(frame.rgba, room.rgba, frame.clothMask, ideal);
      } else {
        Pictures::Blend(rig.Background(), frame.rgba, coverage, ideal);
      }
      ours.AddOutput(rig.Output(), ideal, truth);
    }
    if (chromakey && chromakey->Key(frame.rgba, judged)) peer.AddMask(judged, truth, still);
    if (mog2) {
      mog2->Judge(frame.rgba, judged);
      peer.AddMask(judged, truth, still);
    }
    // Frame times need not hit kStripSeconds exactly, so the first frame at or after it is taken,
    // once.
    if (!stripDone && seconds >= kStripSeconds) {
      stripDone = true;
      const auto ourMask = Pictures::MaskPicture(decision);
      const auto trueMask = Pictures::MaskPicture(coverage);
      const std::array<std::span<const std::uint8_t>, 5> panels{frame.rgba, rig.Reference(), rig.Output(),
                                                                ourMask, trueMask};
      std::error_code failure;
      std::filesystem::create_directories(settings.strips, failure);
      Pictures::WriteStrip(
          settings.strips / (Slug(scene.name) + "-" + (hideCloth ? "cloth" : "person") + ".png"), panels,
          width, height);
    }
    // Not reached by frames before the entrance, so the first scored frame sees -1 and is not
    // still.
    previous = seconds;
  }
  if (ours.MaskFrames() == 0) {
    if (error) *error = "no frame with the person was scored";
    return std::nullopt;
  }

  Report::Row row;
  row.scene = scene.name;
  row.mask = hideCloth ? "cloth" : "person";
  row.f1 = ours.F1();
  row.iou = ours.IoU();
  row.flicker = ours.Flicker();
  row.outputError = ours.OutputError();
  row.frames = ours.MaskFrames();
  // Marks the row for hiding the cloth alone; the row for replacing the room stays unmarked in the
  // same scene.
  row.outputDecides = scene.outputDecides && hideCloth;
  if (peer.MaskFrames() > 0) {
    row.peer = Report::Peer{hideCloth ? "ffmpeg-chromakey" : "opencv-mog2", peer.F1(), peer.IoU()};
  }
  return row;
}

}  // namespace EffectQuality
