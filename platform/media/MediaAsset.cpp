/*
 * Implements an asset as little more than a path, with each operation split in two. The first half
 * runs on the calling thread: it turns down an empty path or texture with an already failed
 * operation and copies what the work needs (path, settings, environment) into a lambda.
 * MediaWorkers::Run then executes the lambda on a worker and completes the operation with its
 * return value, or fails it with whatever it throws. Because the lambdas hold copies, neither the
 * asset nor the settings are read from a worker, and the settings need no lock.
 */
#include "platform/media/MediaAsset.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/media/AlbumWriter.h"
#include "platform/media/CacheCleaner.h"
#include "platform/media/ImageEncoder.h"
#include "platform/media/ImagePixels.h"
#include "platform/media/MediaWorkers.h"
#include "platform/media/PicturesDirectory.h"
#include "platform/media/SafeFileName.h"
#include "platform/media/ShareHandler.h"
#include "platform/media/XdgPaths.h"

namespace Platform {

namespace {

// A default-constructed value is the default state, which Reset relies on. An empty cacheDirectory
// means the folder is worked out from the XDG paths at each call.
struct Settings {
  std::filesystem::path cacheDirectory;
  ShareHandler shareHandler;
  std::chrono::milliseconds shareTimeout{30000};
};

Settings& GetSettings() {
  static Settings settings;
  return settings;
}

// UTC with milliseconds, so photos sort by when they were taken wherever they were taken.
std::string PhotoName(ImageFormat format) {
  // One clock reading feeds both the seconds and the milliseconds, so the two parts of a name
  // describe the same moment.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 2026 and 12. The zero
  // padding keeps the fields at a fixed width, which makes name order time order. Two photos in
  // the same millisecond get the same name here; AlbumWriter then numbers the second.
  return fmt::format("{}_{:04}{:02}{:02}_{:02}{:02}{:02}_{:03}{}", MediaAsset::DefaultName,
                     utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                     millis, ImageEncoder::Extension(format));
}

// The photos FromTexture writes: "Solvey_….jpg" and "Solvey_….png".
bool IsCachedPhoto(const std::string& name) {
  // The underscore is part of the test, so "Solvey.jpg" is not taken for a cached photo, while a
  // numbered "Solvey_…_1.jpg" is.
  const std::string prefix = std::string(MediaAsset::DefaultName) + "_";
  return name.starts_with(prefix) && (name.ends_with(ImageEncoder::Extension(ImageFormat::Jpeg)) ||
                                      name.ends_with(ImageEncoder::Extension(ImageFormat::Png)));
}

// Missing or not a file: the caller handed over something that is not there.
void RequireFile(const std::filesystem::path& file, std::string_view action) {
  std::error_code error;
  // The error_code overload reports trouble instead of throwing. A directory sets no error, hence
  // the second wording in the message.
  if (!std::filesystem::is_regular_file(file, error)) {
    throw std::logic_error(fmt::format("[MediaAsset] Cannot {} {}: {}", action, file.string(),
                                       error ? error.message() : "it is not an existing file"));
  }
}

// The file a share hands on. A take is shared from its own file, which the review moves or deletes
// when it closes, while the receiving app may open it later: it gets a link of its own (a copy across
// file systems) in the media cache's "Shared" folder, kept a day like the cached photos. Files already
// in the media cache are handed as they are. On any failure the file itself is handed, with a warning.
std::filesystem::path HandedOver(const std::filesystem::path& file, const std::filesystem::path& cache) {
  // With no cache folder there is nowhere to put a link. The folders are compared as written,
  // without asking the disk.
  if (cache.empty() || file.parent_path() == cache) return file;
  const std::filesystem::path shared = cache / "Shared";
  const std::filesystem::path handed = shared / file.filename();
  std::error_code error;
  std::filesystem::create_directories(shared, error);
  // Linking and copying both refuse an existing name, so what an earlier share left under it goes
  // first. A name that is not there is no error.
  if (!error) std::filesystem::remove(handed, error);
  if (!error) {
    std::filesystem::create_hard_link(file, handed, error);
    // The copy overwrites the link's error, so a failed link followed by a good copy counts as
    // success.
    if (error) std::filesystem::copy_file(file, handed, error);
  }
  if (error) {
    Engine::Log::Warning(fmt::format("[MediaAsset] Sharing {} itself: no copy of its own could be made in {}: {}",
                                     file.string(), shared.string(), error.message()));
    return file;
  }
  // A hard link carries the write time of the take itself: one recorded two days ago would look
  // expired and be removed before the handler sees it. The filter therefore leaves it out, and the
  // limit of 10 becomes 9 for the others.
  const std::string kept = handed.filename().string();
  CacheCleaner([&](const std::string& name) { return name != kept; }, MediaAsset::CachedPhotosMaxAge,
               MediaAsset::CachedPhotosKept - 1)
      .Clean(shared);
  return handed;
}

}  // namespace

MediaAsset::MediaAsset(std::filesystem::path file) : path_(std::move(file)) {}

std::string MediaAsset::ToString() const {
  return path_.string();
}

Engine::AsyncOp<std::shared_ptr<MediaAsset>> MediaAsset::FromTexture(const Engine::Texture2D& texture,
                                                                     ImageFormat format) {
  ImagePixels pixels = ImagePixels::CopyOf(texture);
  if (pixels.Empty()) {
    return Engine::AsyncOp<std::shared_ptr<MediaAsset>>::Failed<std::logic_error>(fmt::format(
        "[MediaAsset] Cannot make a photo of a texture of {} x {} pixels", pixels.width, pixels.height));
  }
  const std::filesystem::path folder = CacheDirectory();
  if (folder.empty()) {
    return Engine::AsyncOp<std::shared_ptr<MediaAsset>>::Failed<std::logic_error>(
        "[MediaAsset] Cannot make a photo: no folder for the media cache");
  }
  // The name is made in the capture, so it bears the time of the call, not the time the encoding
  // ends.
  return MediaWorkers::Run<std::shared_ptr<MediaAsset>>(
      [pixels = std::move(pixels), format, folder, name = PhotoName(format)](const std::stop_token&) {
        std::filesystem::path written;
        try {
          const std::vector<std::uint8_t> bytes = ImageEncoder::Encode(pixels, format);
          written = AlbumWriter(folder).Write(bytes, name);
        } catch (const std::exception& fault) {
          throw std::runtime_error(fmt::format("[MediaAsset] Could not write the photo {} into {}: {}", name,
                                               folder.string(), fault.what()));
        }
        // The new photo is the caller's: it stays, and counts among those kept, even when the clock has
        // gone back since the others were written.
        const std::string kept = written.filename().string();
        // With ten earlier photos, all under a day old, the nine newest stay and the tenth goes,
        // leaving ten with the new one. Clean never throws, so trouble in tidying cannot fail a
        // photo already written.
        CacheCleaner([&](const std::string& file) { return file != kept && IsCachedPhoto(file); },
                     CachedPhotosMaxAge, CachedPhotosKept - 1)
            .Clean(folder);
        // Uses the path AlbumWriter returned, which may carry a number that `name` lacks.
        return std::make_shared<MediaAsset>(written);
      });
}

Engine::AsyncOp<std::shared_ptr<MediaAsset>> MediaAsset::FromFile(const std::filesystem::path& file) {
  if (file.empty())
    return Engine::AsyncOp<std::shared_ptr<MediaAsset>>::Failed<std::logic_error>(
        "[MediaAsset] Cannot open a media file: no path");
  return MediaWorkers::Run<std::shared_ptr<MediaAsset>>([file](const std::stop_token&) {
    RequireFile(file, "open");
    // Opened only to learn whether it can be read. O_CLOEXEC keeps the descriptor out of a share
    // handler that another worker may start at that moment.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      throw std::runtime_error(fmt::format("[MediaAsset] Cannot open {}: {}", file.string(),
                                           std::error_code(errno, std::generic_category()).message()));
    }
    ::close(fd);
    return std::make_shared<MediaAsset>(file);
  });
}

Engine::AsyncOp<bool> MediaAsset::Delete() const {
  if (path_.empty())
    return Engine::AsyncOp<bool>::Failed<std::logic_error>(
        "[MediaAsset] Cannot delete an asset without a file");
  return MediaWorkers::Run<bool>([file = path_](const std::stop_token&) {
    std::error_code error;
    std::filesystem::remove(file, error);
    // Only the error decides: remove returns false without an error when the file was already
    // gone, and that counts as deleted.
    if (error) {
      Engine::Log::Warning(
          fmt::format("[MediaAsset] Could not delete {}: {}", file.string(), error.message()));
      return false;
    }
    return true;
  });
}

Engine::Event<const std::filesystem::path&>& MediaAsset::OnSavedToAlbum() {
  static Engine::Event<const std::filesystem::path&> saved;
  return saved;
}

Engine::AsyncOp<bool> MediaAsset::SaveToAlbum(const std::string& albumName) const {
  if (path_.empty())
    return Engine::AsyncOp<bool>::Failed<std::logic_error>(
        "[MediaAsset] Cannot save an asset without a file");
  const std::string album = SafeFileName::Of(albumName, DefaultName);
  const std::string name = SafeFileName::OfFile(path_.filename().string(), DefaultName);
  // The environment is read here, at the call; Find may have to read a file, so it waits for the
  // worker.
  return MediaWorkers::Run<bool>(
      [file = path_, album, name, pictures = PicturesDirectory::FromEnvironment()](const std::stop_token&) {
        // Stands outside the try block, and throws a logic_error, so a missing source faults the
        // operation instead of giving false.
        RequireFile(file, "save");
        const std::filesystem::path folder = pictures.Find();
        if (folder.empty()) {
          Engine::Log::Warning(
              fmt::format("[MediaAsset] Could not save {} to the album {}: no pictures folder is known",
                          file.string(), album));
          return false;
        }
        // Only system_error, which covers filesystem errors, becomes false; other exceptions fault
        // the operation.
        try {
          const std::filesystem::path saved = AlbumWriter(folder / album).Copy(file, name);
          // Posted before the save completes, so listeners know the file by the time it does.
          Engine::MainThreadQueue::Post([saved] { OnSavedToAlbum().Raise(saved); });
          return true;
        } catch (const std::system_error& fault) {
          Engine::Log::Warning(fmt::format("[MediaAsset] Could not save {} to the album {}: {}",
                                           file.string(), (folder / album).string(), fault.what()));
          return false;
        }
      });
}

Engine::AsyncOp<std::optional<std::string>> MediaAsset::Share(const std::string& message) const {
  if (path_.empty())
    return Engine::AsyncOp<std::optional<std::string>>::Failed<std::logic_error>(
        "[MediaAsset] Cannot share an asset without a file");
  const Settings& settings = GetSettings();
  return MediaWorkers::Run<std::optional<std::string>>(
      [file = path_, message, handler = settings.shareHandler, timeout = settings.shareTimeout,
       cache = CacheDirectory()](const std::stop_token& stop) {
        RequireFile(file, "share");
        // HandedOver touches the disk, so it runs here and not at the call. A stop request at exit
        // ends the wait with no handler name.
        return handler.Run(HandedOver(file, cache), message, timeout, stop);
      });
}

std::filesystem::path MediaAsset::CacheDirectory() {
  const std::filesystem::path& set = GetSettings().cacheDirectory;
  if (!set.empty()) return set;
  const std::filesystem::path cache = XdgPaths::CacheHome();
  // An empty cache home is passed on as empty, since appending to it would give a relative path.
  // FromTexture then fails, and a share hands over the file itself.
  return cache.empty() ? cache : cache / "solvey" / "media";
}

// Affects later calls only; operations already started keep the folder they captured.
void MediaAsset::SetCacheDirectory(std::filesystem::path folder) {
  GetSettings().cacheDirectory = std::move(folder);
}

void MediaAsset::SetShareHandler(std::vector<std::string> command, std::string messageOption) {
  GetSettings().shareHandler = ShareHandler(std::move(command), std::move(messageOption));
}

// A handler that ignores SIGTERM gets one more second before it is killed, so a share can last
// about 31 s with the default of 30 s.
void MediaAsset::SetShareTimeout(std::chrono::milliseconds timeout) {
  GetSettings().shareTimeout = timeout;
}

void MediaAsset::Reset() {
  // Assigns over the one static object, so references from GetSettings stay valid.
  GetSettings() = Settings{};
}

}  // namespace Platform
