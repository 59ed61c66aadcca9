#include "platform/player/MediaFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

extern "C" {
#include <libavutil/display.h>
}

#include "platform/ffmpeg/AvErrorText.h"
#include "platform/ffmpeg/AvLogLevel.h"
#include "platform/ffmpeg/AvPointers.h"
#include "platform/player/DisplayOrientation.h"

namespace Platform {

namespace {

using Code = MediaPlayerErrorCode;

constexpr double kDefaultFrameRate = 30.0;
// Frame threads of the decoder: a seek decodes up to a key-frame interval of frames before it can show
// one, and four threads halve that wait at 1080p against one (PlayerBench).
constexpr int kDecoderThreads = 4;
// Picture packets in a row that give no picture before the file counts as broken: two key-frame
// intervals of a recorded take, so one damaged stretch is skipped (a decoder holds back only a few, one
// per thread).
constexpr int kPacketsWithoutPictureLimit = 60;

// An error of the system (no memory, no permission, an I/O error) rather than of the file's content.
bool IsSystemError(int code) {
  return code < 0 && -code < 4096;
}

std::uint64_t BigEndian(const unsigned char* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// An MP4 (ISO media) file whose top-level boxes claim more bytes than the file holds has been cut
// short: its index or its pictures are partly gone. Files of other kinds are left to the demuxer.
bool IsCutIsoMediaFile(const std::filesystem::path& path, std::uintmax_t size) {
  std::ifstream in(path, std::ios::binary);
  std::uint64_t offset = 0;
  bool first = true;
  while (offset < size) {
    unsigned char header[16];
    in.seekg(static_cast<std::streamoff>(offset));
    if (size - offset < 8 || !in.read(reinterpret_cast<char*>(header), 8)) return !first;
    if (first && std::string_view(reinterpret_cast<char*>(header) + 4, 4) != "ftyp") return false;
    first = false;
    std::uint64_t boxSize = BigEndian(header, 4);
    if (boxSize == 0) return false;  // the last box, running to the end of the file
    if (boxSize == 1) {
      if (size - offset < 16 || !in.read(reinterpret_cast<char*>(header) + 8, 8)) return true;
      boxSize = BigEndian(header + 8, 8);
    }
    if (boxSize < 8 || boxSize > size - offset) return true;
    offset += boxSize;
  }
  return false;
}

Av::Codec OpenDecoder(const AVStream& stream, std::string* reason) {
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!decoder) {
    *reason = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
    return nullptr;
  }
  Av::Codec codec(avcodec_alloc_context3(decoder));
  if (!codec) {
    *reason = "out of memory";
    return nullptr;
  }
  int result = avcodec_parameters_to_context(codec.get(), stream.codecpar);
  if (result >= 0) {
    codec->pkt_timebase = stream.time_base;
    codec->thread_count = kDecoderThreads;
    result = avcodec_open2(codec.get(), decoder, nullptr);
  }
  if (result < 0) {
    *reason = std::string("its ") + avcodec_get_name(stream.codecpar->codec_id) +
              " decoder cannot start: " + AvErrorText(result);
    return nullptr;
  }
  return codec;
}

// Where the last sample the index knows of ends: a file shorter than that has lost some.
std::int64_t IndexedEnd(AVStream& stream) {
  std::int64_t end = 0;
  const int entries = avformat_index_get_entries_count(&stream);
  for (int i = 0; i < entries; ++i) {
    const AVIndexEntry* entry = avformat_index_get_entry(&stream, i);
    if (entry) end = std::max(end, entry->pos + entry->size);
  }
  return end;
}

std::int64_t TimestampOf(const AVFrame& frame) {
  return frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
}

}  // namespace

struct MediaFile::State {
  Av::Input format;
  Av::Codec video;
  Av::Codec audio;
  Av::Packet packet{av_packet_alloc()};
  Av::Frame videoFrame{av_frame_alloc()};
  Av::Frame audioFrame{av_frame_alloc()};
  int videoStream = -1;
  int audioStream = -1;
  AVRational videoBase{1, 1};
  AVRational audioBase{1, 1};
  std::int64_t videoStart = 0;  // the stream's first timestamp: time zero of the timeline
  double startSeconds = 0.0;
  std::int64_t dataEnd = 0;  // the file must be at least this long to hold every sample
  MediaInfo info;
  bool draining = false;  // the demuxer has ended; the decoders give out what they hold
  bool videoDone = false;
  bool audioDone = false;
  int packetsWithoutPicture = 0;
  Code failure = Code::None;
  std::string failureReason;

  Step Fail(Code code, std::string reason) {
    failure = code;
    failureReason = std::move(reason);
    return Step::Failed;
  }

  bool Shortened() const {
    const std::int64_t size = avio_size(format->pb);
    return size >= 0 && size < dataEnd;
  }

  // Takes a frame a decoder holds. After the end was signalled a decoder gives out what it holds,
  // then nothing more: it is done.
  bool Receive(AVCodecContext* codec, AVFrame* frame, bool* done) {
    if (!codec || *done) return false;
    if (avcodec_receive_frame(codec, frame) == 0) return true;
    if (draining) *done = true;
    return false;
  }

  Step Next() {
    if (failure != Code::None) return Step::Failed;
    for (;;) {
      if (Receive(video.get(), videoFrame.get(), &videoDone)) {
        packetsWithoutPicture = 0;
        return Step::Video;
      }
      if (Receive(audio.get(), audioFrame.get(), &audioDone)) return Step::Audio;
      if (draining) {
        if (videoDone && (!audio || audioDone)) return Step::End;
        continue;
      }
      const int read = av_read_frame(format.get(), packet.get());
      if (read < 0) {
        if (Shortened()) return Fail(Code::Truncated, "the file ends before its last frame");
        if (read != AVERROR_EOF) return Fail(Code::DecodeError, "it cannot be read: " + AvErrorText(read));
        draining = true;
        avcodec_send_packet(video.get(), nullptr);
        if (audio) avcodec_send_packet(audio.get(), nullptr);
        continue;
      }
      // What a file holds of a packet cut off at its end is not decoded; the next read tells why.
      const bool whole = (packet->flags & AV_PKT_FLAG_CORRUPT) == 0;
      if (whole && packet->stream_index == videoStream) {
        // A damaged packet is skipped; the file breaks only when the pictures stop coming. Whether the
        // decoder refuses a packet or takes it and gives nothing back (as its threads do with broken
        // pictures), a run this long without a picture would otherwise read the rest of the file in
        // one step, while a close waits for it.
        avcodec_send_packet(video.get(), packet.get());
        if (++packetsWithoutPicture > kPacketsWithoutPictureLimit) {
          av_packet_unref(packet.get());
          return Fail(Code::DecodeError, "its pictures stopped decoding");
        }
      } else if (whole && audio && packet->stream_index == audioStream) {
        avcodec_send_packet(audio.get(), packet.get());
      }
      av_packet_unref(packet.get());
    }
  }

  void StartOver() {
    avcodec_flush_buffers(video.get());
    if (audio) avcodec_flush_buffers(audio.get());
    draining = false;
    videoDone = false;
    audioDone = false;
    packetsWithoutPicture = 0;
    // A file cut short still plays up to its cut from wherever it is sought.
    failure = Code::None;
    failureReason.clear();
  }

  void ReadInfo(AVStream& stream) {
    const AVCodecParameters& p = *stream.codecpar;
    info.width = p.width;
    info.height = p.height;
    const AVRational rate = stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0
                                ? stream.avg_frame_rate
                                : av_guess_frame_rate(format.get(), &stream, nullptr);
    info.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : kDefaultFrameRate;
    videoBase = stream.time_base;
    videoStart = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    startSeconds = static_cast<double>(videoStart) * av_q2d(videoBase);
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE) {
      info.durationSeconds = static_cast<double>(stream.duration) * av_q2d(videoBase);
    } else if (format->duration > 0) {
      info.durationSeconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    }
    info.frameCount = stream.nb_frames > 0
                          ? stream.nb_frames
                          : static_cast<std::int64_t>(std::llround(info.durationSeconds * info.frameRate));
    if (info.durationSeconds <= 0.0)
      info.durationSeconds = static_cast<double>(info.frameCount) / info.frameRate;
    std::size_t sideSize = 0;
    const std::uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, &sideSize);
    info.orientation = OrientationFromDisplayMatrix(matrix && sideSize >= 9 * sizeof(std::int32_t)
                                                        ? reinterpret_cast<const std::int32_t*>(matrix)
                                                        : nullptr);
  }

  void OpenAudio() {
    audioStream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoStream, nullptr, 0);
    if (audioStream < 0) return;
    const AVStream& stream = *format->streams[audioStream];
    std::string ignored;  // a file whose sound cannot be decoded plays without it
    audio = OpenDecoder(stream, &ignored);
    if (!audio || audio->sample_rate <= 0 || audio->ch_layout.nb_channels <= 0) {
      audio.reset();
      audioStream = -1;
      return;
    }
    audioBase = stream.time_base;
    info.hasAudio = true;
    info.sampleRate = audio->sample_rate;
    info.channels = std::min(audio->ch_layout.nb_channels, 2);
  }
};

MediaFile::MediaFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

MediaFile::~MediaFile() = default;

MediaFile::Opened MediaFile::Open(const std::filesystem::path& path, bool withAudio) {
  Opened opened;
  const auto fail = [&](Code code, std::string reason) {
    opened.error = code;
    opened.reason = std::move(reason);
    return std::move(opened);
  };
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (path.empty() || !std::filesystem::exists(status))
    return fail(Code::FileNotFound, "there is no such file");
  // Devices and pipes are refused too: reading one may never end.
  if (!std::filesystem::is_regular_file(status)) return fail(Code::NotAMediaFile, "it is not a file");
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size == 0) return fail(Code::NotAMediaFile, "the file is empty");
  if (IsCutIsoMediaFile(path, size)) return fail(Code::Truncated, "the file is cut short");

  Av::KeepOnlyErrors();
  auto state = std::make_unique<State>();
  if (!state->packet || !state->videoFrame || !state->audioFrame)
    return fail(Code::DecodeError, "out of memory");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* format = nullptr;
  const int result = avformat_open_input(&format, ("file:" + path.string()).c_str(), nullptr, &options);
  av_dict_free(&options);
  if (result < 0) {
    return IsSystemError(result) ? fail(Code::DecodeError, "it cannot be read: " + AvErrorText(result))
                                 : fail(Code::NotAMediaFile, "it is not media: " + AvErrorText(result));
  }
  State& s = *state;
  s.format.reset(format);
  const int probed = avformat_find_stream_info(format, nullptr);
  if (probed < 0) return fail(Code::NotAMediaFile, "its streams cannot be read: " + AvErrorText(probed));

  s.videoStream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (s.videoStream >= 0 && (format->streams[s.videoStream]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    s.videoStream = -1;  // cover art of a sound file is no video
  }
  if (s.videoStream < 0) return fail(Code::NoVideoStream, "it holds no video");
  AVStream& stream = *format->streams[s.videoStream];
  std::string reason;
  s.video = OpenDecoder(stream, &reason);
  if (!s.video) return fail(Code::DecodeError, reason);
  s.ReadInfo(stream);
  if (withAudio) s.OpenAudio();
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const int index = static_cast<int>(i);
    if (index != s.videoStream && index != s.audioStream) format->streams[i]->discard = AVDISCARD_ALL;
  }
  s.dataEnd = IndexedEnd(stream);
  if (s.audioStream >= 0) s.dataEnd = std::max(s.dataEnd, IndexedEnd(*format->streams[s.audioStream]));
  if (s.dataEnd == 0) s.dataEnd = static_cast<std::int64_t>(size);

  // A file that merely looks like a video shows itself here, before the open is reported.
  for (;;) {
    const Step step = s.Next();
    if (step == Step::Video) break;
    if (step == Step::Failed) return fail(s.failure, s.failureReason);
    if (step == Step::End) return fail(Code::DecodeError, "none of its pictures decodes");
  }
  if (s.videoFrame->width <= 0 || s.videoFrame->height <= 0)
    return fail(Code::DecodeError, "its pictures have no size");
  s.info.width = s.videoFrame->width;
  s.info.height = s.videoFrame->height;
  opened.file.reset(new MediaFile(std::move(state)));
  if (!opened.file->SeekToKeyFrameBefore(0, &reason)) {
    opened.file.reset();
    return fail(Code::DecodeError, reason);
  }
  return opened;
}

const MediaInfo& MediaFile::Info() const {
  return state_->info;
}

void MediaFile::DiscardSound() {
  State& s = *state_;
  if (s.audioStream < 0) return;
  s.format->streams[s.audioStream]->discard = AVDISCARD_ALL;
  s.audio.reset();
  s.audioStream = -1;
  s.info.hasAudio = false;
}

MediaFile::Step MediaFile::Next() {
  return state_->Next();
}

const AVFrame& MediaFile::VideoFrame() const {
  return *state_->videoFrame;
}

const AVFrame& MediaFile::AudioFrame() const {
  return *state_->audioFrame;
}

double MediaFile::VideoSeconds(const AVFrame& frame) const {
  const std::int64_t timestamp = TimestampOf(frame);
  if (timestamp == AV_NOPTS_VALUE) return 0.0;
  return static_cast<double>(timestamp - state_->videoStart) * av_q2d(state_->videoBase);
}

std::int64_t MediaFile::FrameIndex(const AVFrame& frame) const {
  return static_cast<std::int64_t>(std::llround(VideoSeconds(frame) * state_->info.frameRate));
}

double MediaFile::AudioSeconds(const AVFrame& frame) const {
  const std::int64_t timestamp = TimestampOf(frame);
  if (timestamp == AV_NOPTS_VALUE) return 0.0;
  return static_cast<double>(timestamp) * av_q2d(state_->audioBase) - state_->startSeconds;
}

bool MediaFile::SeekToKeyFrameBefore(std::int64_t frame, std::string* reason) {
  State& s = *state_;
  const double seconds = static_cast<double>(std::max<std::int64_t>(frame, 0)) / s.info.frameRate;
  const std::int64_t timestamp =
      s.videoStart + static_cast<std::int64_t>(std::llround(seconds / av_q2d(s.videoBase)));
  int result = av_seek_frame(s.format.get(), s.videoStream, timestamp, AVSEEK_FLAG_BACKWARD);
  if (result < 0) result = avformat_seek_file(s.format.get(), -1, INT64_MIN, 0, INT64_MAX, 0);
  if (result < 0) {
    *reason = "it cannot be positioned: " + AvErrorText(result);
    return false;
  }
  s.StartOver();
  return true;
}

MediaPlayerErrorCode MediaFile::FailureCode() const {
  return state_->failure;
}

const std::string& MediaFile::FailureReason() const {
  return state_->failureReason;
}

}  // namespace Platform
