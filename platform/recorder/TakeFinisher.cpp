#include "platform/recorder/TakeFinisher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/ffmpeg/AvErrorText.h"
#include "platform/ffmpeg/AvLogLevel.h"
#include "platform/ffmpeg/AvPointers.h"
#include "platform/recorder/RecordingCache.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace Platform {

namespace {

using Av::Input;

constexpr int kAacFrameSamples = 1024;
using Av::Output;

void Remove(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
}

bool SyncFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// The copy: what the fragment held, and whether the finished file could be written.
struct Copy {
  std::string readProblem;   // the fragment is unreadable: nothing to keep
  std::string writeProblem;  // the finished file could not be written: the fragment is still good
  std::int64_t videoFrames = 0;
  double seconds = 0.0;
};

// An error of the system (no memory, too many open files, an I/O error) rather than of the file's
// content: the take may be whole, so it is kept, never deleted for it.
bool IsSystemError(int code) {
  return code < 0 && -code < 4096;
}

Copy Remux(const std::filesystem::path& fragment, const std::filesystem::path& target) {
  Copy copy;
  AVFormatContext* opened = nullptr;
  const int read = avformat_open_input(&opened, fragment.string().c_str(), nullptr, nullptr);
  if (read < 0) {
    (IsSystemError(read) ? copy.writeProblem : copy.readProblem) = "it cannot be read: " + AvErrorText(read);
    return copy;
  }
  Input input(opened);
  const int video = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (video < 0) {
    copy.readProblem = "it holds no video";
    return copy;
  }
  const int audio = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);

  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, nullptr, "mp4", target.string().c_str()) < 0 || !made) {
    copy.writeProblem = "no MP4 writer";
    return copy;
  }
  Output output(made);
  int streamOf[2] = {video, audio};
  AVStream* outputs[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; ++i) {
    if (streamOf[i] < 0) continue;
    const AVStream* from = input->streams[streamOf[i]];
    outputs[i] = avformat_new_stream(output.get(), nullptr);
    if (!outputs[i] || avcodec_parameters_copy(outputs[i]->codecpar, from->codecpar) < 0) {
      copy.writeProblem = "out of memory for the streams";
      return copy;
    }
    outputs[i]->codecpar->codec_tag = 0;
    // The fragment's own edit list already brings the encoder delay, as negative times of the first
    // packets; passing the delay on as well would cut it twice.
    outputs[i]->codecpar->initial_padding = 0;
    if (outputs[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && outputs[i]->codecpar->frame_size == 0) {
      outputs[i]->codecpar->frame_size = kAacFrameSamples;
    }
    outputs[i]->time_base = from->time_base;
  }
  const int created = avio_open(&output->pb, target.string().c_str(), AVIO_FLAG_WRITE);
  if (created < 0) {
    copy.writeProblem = "cannot write " + target.string() + ": " + AvErrorText(created);
    return copy;
  }
  // The index goes to the front once all packets are in: players read it before the pictures.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  const int header = avformat_write_header(output.get(), &options);
  av_dict_free(&options);
  if (header < 0) {
    copy.writeProblem = "cannot write the header: " + AvErrorText(header);
    return copy;
  }

  Av::Packet packet(av_packet_alloc());
  if (!packet) {
    copy.writeProblem = "out of memory for a packet";
    return copy;
  }
  std::int64_t lastVideoEnd = 0;
  // The end of the file ends the copy; so does the first packet cut short, where a crash stopped the
  // writing: what follows it cannot be decoded.
  int got = 0;
  while ((got = av_read_frame(input.get(), packet.get())) >= 0) {
    const int slot = packet->stream_index == video ? 0 : packet->stream_index == audio ? 1 : -1;
    if (slot < 0 || packet->size == 0) {
      av_packet_unref(packet.get());
      continue;
    }
    if (packet->flags & AV_PKT_FLAG_CORRUPT) break;
    if (slot == 0) {
      ++copy.videoFrames;
      lastVideoEnd = std::max(lastVideoEnd, packet->pts + packet->duration);
    }
    av_packet_rescale_ts(packet.get(), input->streams[streamOf[slot]]->time_base, outputs[slot]->time_base);
    packet->stream_index = outputs[slot]->index;
    packet->pos = -1;
    const int written = av_interleaved_write_frame(output.get(), packet.get());
    if (written < 0) {
      copy.writeProblem = "writing the finished file failed: " + AvErrorText(written);
      return copy;
    }
  }
  av_packet_unref(packet.get());
  if (IsSystemError(got)) {
    copy.writeProblem = "reading the take failed: " + AvErrorText(got);
    return copy;
  }
  if (copy.videoFrames == 0) {
    copy.readProblem = "it holds no picture";
    return copy;
  }
  copy.seconds = static_cast<double>(lastVideoEnd) * av_q2d(input->streams[video]->time_base);
  const int trailer = av_write_trailer(output.get());
  if (trailer < 0) {
    copy.writeProblem = "cannot end the finished file: " + AvErrorText(trailer);
    return copy;
  }
  const int closed = avio_closep(&output->pb);
  if (closed < 0 || !SyncFile(target)) {
    copy.writeProblem = "cannot close the finished file: " + AvErrorText(closed);
  }
  return copy;
}

}  // namespace

TakeFinisher::Result TakeFinisher::Finish(const std::filesystem::path& fragment) {
  return Finish(fragment, RecordingCache::TakeName(fragment));
}

TakeFinisher::Result TakeFinisher::Finish(const std::filesystem::path& fragment, const std::string& name) {
  Av::KeepOnlyErrors();
  Result result;
  const std::filesystem::path finishing = RecordingCache::FinishingFile(fragment);
  Remove(finishing);  // left by a finish that a crash interrupted
  const Copy copy = Remux(fragment, finishing);
  result.videoFrames = copy.videoFrames;
  result.seconds = copy.seconds;
  if (!copy.readProblem.empty()) {
    Remove(finishing);
    Remove(fragment);
    result.problem = "nothing playable: " + copy.readProblem;
    return result;
  }
  std::string error;
  if (copy.writeProblem.empty()) {
    result.file = RecordingCache::Place(finishing, name, &error);
    if (!result.file.empty()) {
      Remove(fragment);
      return result;
    }
  } else {
    error = copy.writeProblem;
  }
  Remove(finishing);
  // The fragment plays as it is, only without its length shown up front: better than nothing.
  SyncFile(fragment);
  result.file = RecordingCache::Place(fragment, name, &error);
  result.problem = result.file.empty() ? "kept for a later try: " + error
                                       : "kept as recorded (fragmented), since " + error;
  return result;
}

}  // namespace Platform
