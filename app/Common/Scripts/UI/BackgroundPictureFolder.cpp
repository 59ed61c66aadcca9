/*
 * Reads picture files on a worker thread as small decoded pictures and turns them into textures on
 * the main thread. Construction queues ReadFolder, which lists and pairs the files and queues one
 * job per entry. What a job has read goes through ToMainThread to Deliver, which gives the
 * textures away and keeps a Ref and the file path of each. GrowToFullSize uses that record to read
 * a file again on a second thread and refill the same texture. Queued main-thread work checks
 * `alive_` before it touches the folder.
 */
#include "app/Common/Scripts/UI/BackgroundPictureFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <system_error>

#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/ImageLoader.h"
#include "platform/media/XdgPaths.h"

namespace Vantori::Common::UI {

namespace {

// Big enough for a sharp thumbnail tile, small enough that hundreds stay light.
constexpr Engine::ReadLimits kThumbnail{BackgroundPictureFolder::MaxPixels, 512, 288};
// Enough to fill a 4K screen in either orientation.
constexpr Engine::ReadLimits kFullSize{BackgroundPictureFolder::MaxPixels, 3840, 2160};

// Nothing stored means the default folder; a stored empty path is a choice too, and Location
// returns it as it is.
std::optional<std::filesystem::path>& ChosenLocation() {
  static std::optional<std::filesystem::path> location;
  return location;
}

bool IsPicture(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  // Lower-cased so that "A.JPG" passes as well; the unsigned char parameter matters because
  // tolower is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

void Warn(const std::string& text) {
  Engine::Log::Warning("[BackgroundPictureFolder] " + text);
}

}  // namespace

// One entry read on the worker, on its way to the main thread.
struct BackgroundPictureFolder::Pending {
  std::optional<Engine::DecodedPicture> picture;
  std::filesystem::path pictureFile;
  std::optional<Engine::DecodedPicture> partner;
  // Empty when the entry has no landscape partner, and then no second read is tried.
  std::filesystem::path partnerFile;
};

std::filesystem::path BackgroundPictureFolder::Location() {
  if (ChosenLocation()) return *ChosenLocation();
  const std::filesystem::path data = Platform::XdgPaths::DataHome();
  return data.empty() ? data : data / "solvey" / "Backgrounds";
}

void BackgroundPictureFolder::SetLocation(std::optional<std::filesystem::path> folder) {
  ChosenLocation() = std::move(folder);
}

BackgroundPictureFolder::BackgroundPictureFolder(std::filesystem::path folder, Arrived arrived, Grown grown,
                                                 std::function<void()> finished)
    : folder_(std::move(folder)),
      arrived_(std::move(arrived)),
      grown_(std::move(grown)),
      finished_(std::move(finished)) {
  // Posted from the body, when every member, the workers included, has been constructed.
  if (!worker_.Post([this] { ReadFolder(); })) {
    Warn("No thread could be started to read " + folder_.string());
    // Goes through the queue instead of being called here, so that the callback does not run while
    // the owner is still constructing the folder.
    ToMainThread([](BackgroundPictureFolder& self) { self.finished_(); });
  }
}

// Cleared before the members go, so results posted by a job that is still finishing are dropped as
// well.
BackgroundPictureFolder::~BackgroundPictureFolder() {
  *alive_ = false;
}

void BackgroundPictureFolder::ToMainThread(std::function<void(BackgroundPictureFolder&)> work) {
  // The copied shared pointer keeps the flag readable after the folder is gone; `this` is used
  // only once the flag has been found true.
  Engine::MainThreadQueue::Post([this, alive = alive_, work = std::move(work)] {
    if (*alive) work(*this);
  });
}

// On the worker: the folder's pictures by name, each portrait one with its landscape partner, then one
// job per entry so that a stop is heard between files.
void BackgroundPictureFolder::ReadFolder() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // A missing folder gives an empty list without a warning, and the finishing job is still queued
  // below.
  if (std::filesystem::is_directory(folder_, error)) {
    for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end;
         entry.increment(error)) {
      // A separate error code, so that one entry whose type cannot be read is skipped without
      // ending the loop.
      std::error_code kind;
      if (entry->is_regular_file(kind) && IsPicture(entry->path())) files.push_back(entry->path());
    }
    if (error) Warn(fmt::format("Could not read all of {}: {}", folder_.string(), error.message()));
  }
  // Sorting makes the winner among equal names predictable: of "a.jpg" and "a.png" the first is
  // kept, since emplace never overwrites.
  std::sort(files.begin(), files.end());
  std::map<std::string, std::filesystem::path> byName;
  for (const std::filesystem::path& file : files) {
    const auto [taken, added] = byName.emplace(file.stem().string(), file);
    if (!added)
      Warn(fmt::format("Left out {}: the picture {} has its name", file.string(), taken->second.string()));
  }
  for (const auto& [name, file] : byName) {
    const bool portrait = BackgroundSelectionPanel::IsImageNamePortrait(name);
    if (BackgroundSelectionPanel::IsImageNameLandscape(name) &&
        byName.contains(BackgroundSelectionPanel::GetImageNamePortrait(name)))
      continue;  // read with its portrait partner
    const auto partner =
        portrait ? byName.find(BackgroundSelectionPanel::GetImageNameLandscape(name)) : byName.end();
    Pending pending{std::nullopt, file, std::nullopt,
                    partner == byName.end() ? std::filesystem::path() : partner->second};
    worker_.Post([this, pending = std::move(pending)]() mutable {
      pending.picture = Engine::ImageLoader::Read(pending.pictureFile, kThumbnail);
      if (!pending.partnerFile.empty())
        pending.partner = Engine::ImageLoader::Read(pending.partnerFile, kThumbnail);
      // Deliver relies on this: at least one of the two pictures is present when it runs.
      if (!pending.picture && !pending.partner) return;
      ToMainThread([pending = std::move(pending)](BackgroundPictureFolder& self) mutable {
        self.Deliver(std::move(pending));
      });
    });
  }
  // Queued behind the picture jobs, so it reports the end after them even when some could not be
  // read.
  worker_.Post([this] { ToMainThread([](BackgroundPictureFolder& self) { self.finished_(); }); });
}

void BackgroundPictureFolder::Deliver(Pending pending) {
  // A portrait picture that could not be read leaves its partner as a picture of its own.
  if (!pending.picture) {
    pending.picture = std::move(pending.partner);
    pending.pictureFile = pending.partnerFile;
    // A moved-from optional still counts as filled, so without the reset the emptied picture would
    // become a partner texture below.
    pending.partner.reset();
  }
  Entry entry;
  entry.picture = std::make_unique<Engine::Texture2D>(std::move(*pending.picture));
  // Ownership leaves with `entry`, so only a Ref is kept; moving the unique_ptr does not change
  // the texture's address.
  delivered_.push_back({Engine::Ref<Engine::Texture2D>(entry.picture.get()), pending.pictureFile});
  if (pending.partner) {
    entry.partner = std::make_unique<Engine::Texture2D>(std::move(*pending.partner));
    delivered_.push_back({Engine::Ref<Engine::Texture2D>(entry.partner.get()), pending.partnerFile});
  }
  arrived_(std::move(entry));
}

BackgroundPictureFolder::Delivered* BackgroundPictureFolder::Find(const Engine::Texture2D* texture) {
  const auto found = std::find_if(delivered_.begin(), delivered_.end(), [&](const Delivered& delivered) {
    // The null test is needed because the Ref of a destroyed texture also yields null and would
    // match a null argument.
    return texture != nullptr && delivered.texture.Get() == texture;
  });
  return found == delivered_.end() ? nullptr : &*found;
}

void BackgroundPictureFolder::GrowToFullSize(Engine::Texture2D* texture) {
  Delivered* delivered = Find(texture);
  if (delivered == nullptr || delivered->asked) return;
  // Set before the read and not cleared on failure, so a file is read at full size at most once.
  delivered->asked = true;
  // A growing picture must not wait behind the rest of the folder's thumbnails.
  grower_.Post([this, file = delivered->file, handle = delivered->texture] {
    std::optional<Engine::DecodedPicture> full = Engine::ImageLoader::Read(file, kFullSize);
    ToMainThread([full = std::move(full), handle](BackgroundPictureFolder& self) mutable {
      Engine::Texture2D* texture = handle.Get();
      // The texture may have been destroyed during the read; Find then gets null and returns null,
      // so `texture` is not dereferenced.
      if (self.Find(texture) == nullptr || !full) return;
      // The name is carried over because the panel finds a picture's partner by its name.
      full->name = texture->Name();
      texture->Replace(std::move(*full));
      self.grown_(*texture);
    });
  });
}

}  // namespace Vantori::Common::UI
