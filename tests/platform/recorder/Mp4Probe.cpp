/*
 * Reads finished or partial MP4 files back so that tests can compare them with what was recorded.
 * ProbeMp4 combines two views: the box order, parsed directly from the bytes, and the streams and
 * packets as libavformat reports them. The three decoding functions share Decode, which passes
 * each frame to a callback, and they return nothing when it fails. WriteFrameNumber draws the
 * pattern that DecodeFrameNumbers reads, so the two must keep the same column layout and bit
 * order.
 */
#include "tests/platform/recorder/Mp4Probe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "platform/ffmpeg/AvPointers.h"

namespace Platform {

namespace {

using Av::Input;

Input Open(const std::filesystem::path& file, std::string* error) {
  AVFormatContext* context = nullptr;
  if (avformat_open_input(&context, file.string().c_str(), nullptr, nullptr) < 0) {
    *error = "cannot open " + file.string();
    return nullptr;
  }
  // Ownership starts only here: avformat_open_input frees the context itself when it fails. From
  // now on each return closes the file.
  Input input(context);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) {
    *error = "no stream info in " + file.string();
    return nullptr;
  }
  return input;
}

// The top-level boxes, in order.
std::vector<std::string> Boxes(const std::filesystem::path& file) {
  std::vector<std::string> boxes;
  std::ifstream in(file, std::ios::binary);
  std::int64_t offset = 0;
  for (;;) {
    unsigned char header[16];
    in.seekg(offset);
    if (!in.read(reinterpret_cast<char*>(header), 8)) return boxes;
    // Big-endian, and the size includes the header: 00 00 00 18 is a box of 24 bytes, so the next
    // one starts 24 bytes further on. The first byte is widened before the shift because 24 places
    // could reach the sign bit of an int.
    std::uint64_t size = (std::uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    boxes.emplace_back(reinterpret_cast<char*>(header) + 4, 4);
    // A size of 1 means that the real size follows the name as a 64-bit number.
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(header) + 8, 8)) return boxes;
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
    }
    // Size 0 marks a box that runs to the end of the file, so it is the last. Stopping below 8
    // also keeps the loop from standing still on a damaged size.
    if (size < 8) return boxes;
    offset += static_cast<std::int64_t>(size);
  }
}

// Decodes every frame of the best stream of `type`, handing each to `take`.
bool Decode(const std::filesystem::path& file, AVMediaType type,
            const std::function<void(const AVFrame&)>& take) {
  std::string error;
  Input input = Open(file, &error);
  if (!input) return false;
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(input.get(), type, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) return false;
  Av::Codec codec(avcodec_alloc_context3(decoder));
  if (avcodec_parameters_to_context(codec.get(), input->streams[stream]->codecpar) < 0) return false;
  if (avcodec_open2(codec.get(), decoder, nullptr) < 0) return false;
  Av::Packet packet(av_packet_alloc());
  Av::Frame frame(av_frame_alloc());
  // One packet may yield no frame or several, so the decoder is emptied after each send.
  const auto drain = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) take(*frame);
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      if (avcodec_send_packet(codec.get(), packet.get()) < 0) return false;
      drain();
    }
    // av_read_frame hands out a new reference each time, so packets of other streams must be
    // released too.
    av_packet_unref(packet.get());
  }
  // A null packet tells the decoder that the input has ended; without it, the frames it holds back
  // for reordering would be missing from the end.
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  return true;
}

}  // namespace

Mp4Facts ProbeMp4(const std::filesystem::path& file) {
  Mp4Facts facts;
  Input input = Open(file, &facts.error);
  if (!input) return facts;
  const std::vector<std::string> boxes = Boxes(file);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  // A missing moov gives end(), which is not before anything, so the result is false.
  facts.indexFirst = moov < std::find(boxes.begin(), boxes.end(), "mdat");
  facts.fragmented = std::find(boxes.begin(), boxes.end(), "moof") != boxes.end();
  struct Track {
    Mp4Stream stream;
    // Packets since the latest key frame, that one included.
    int sinceKey = 0;
  };
  std::vector<Track> tracks(input->nb_streams);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* p = input->streams[i]->codecpar;
    tracks[i].stream.codec = avcodec_get_name(p->codec_id);
    tracks[i].stream.width = p->width;
    tracks[i].stream.height = p->height;
    tracks[i].stream.sampleRate = p->sample_rate;
    tracks[i].stream.channels = p->ch_layout.nb_channels;
    const AVStream* stream = input->streams[i];
    // An unknown duration is negative in libavformat and leaves seconds at 0. Otherwise 23,040
    // units of 1/15,360 s make 1.5 s.
    if (stream->duration > 0)
      tracks[i].stream.seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  }
  Av::Packet packet(av_packet_alloc());
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    Track& t = tracks[static_cast<std::size_t>(packet->stream_index)];
    if (t.stream.packets == 0) t.stream.startsWithKey = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    ++t.stream.packets;
    t.sinceKey = (packet->flags & AV_PKT_FLAG_KEY) ? 1 : t.sinceKey + 1;
    // Updated at each packet, so the run after the last key frame counts as well: key, 2 others,
    // key, 1 other gives 3.
    t.stream.longestKeyGap = std::max(t.stream.longestKeyGap, t.sinceKey);
    av_packet_unref(packet.get());
  }
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const Track& t = tracks[i];
    const AVMediaType type = input->streams[i]->codecpar->codec_type;
    // The first stream of each type is the one reported.
    if (type == AVMEDIA_TYPE_VIDEO && !facts.video) facts.video = t.stream;
    if (type == AVMEDIA_TYPE_AUDIO && !facts.audio) facts.audio = t.stream;
  }
  return facts;
}

std::vector<int> DecodeFrameNumbers(const std::filesystem::path& file) {
  std::vector<int> numbers;
  const bool decoded = Decode(file, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame) {
    int number = 0;
    // Only the middle of each column is averaged, away from edges that compression blurs. At 64x48
    // a column is 8 wide, and x 2 to 5 of it and rows 12 to 35 are read.
    const int column = frame.width / 8;
    for (int bit = 0; bit < 8; ++bit) {
      double sum = 0.0;
      int count = 0;
      for (int y = frame.height / 4; y < frame.height * 3 / 4; ++y) {
        for (int x = bit * column + column / 4; x < (bit + 1) * column - column / 4; ++x) {
          // Plane 0 is the brightness. Rows are linesize apart, which may be more than the width
          // because of padding.
          sum += frame.data[0][y * frame.linesize[0] + x];
          ++count;
        }
      }
      // The leftmost column is the highest bit: dark everywhere except columns 5 and 7 reads as 4
      // + 1 = 5.
      number = number * 2 + (count > 0 && sum / count > 128.0 ? 1 : 0);
    }
    numbers.push_back(number);
  });
  // Drops the numbers gathered before the failure, so a broken file cannot pass for a shorter one.
  if (!decoded) numbers.clear();
  return numbers;
}

std::vector<std::vector<std::uint8_t>> DecodePictures(const std::filesystem::path& file) {
  std::vector<std::vector<std::uint8_t>> pictures;
  const bool decoded = Decode(file, AVMEDIA_TYPE_VIDEO, [&](const AVFrame& frame) {
    // Built for each frame from its own size and format. Source and target sizes are equal, so
    // only the pixel format changes.
    const Av::Scaler scaler(
        sws_getContext(frame.width, frame.height, static_cast<AVPixelFormat>(frame.format), frame.width,
                       frame.height, AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler) return;
    std::vector<std::uint8_t>& rgba =
        pictures.emplace_back(static_cast<std::size_t>(frame.width) * frame.height * 4);
    std::uint8_t* planes[1] = {rgba.data()};
    const int strides[1] = {frame.width * 4};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides);
  });
  if (!decoded) pictures.clear();
  return pictures;
}

std::vector<double> DecodeLoudness(const std::filesystem::path& file, double windowSeconds) {
  std::vector<float> samples;
  int rate = 0;
  const bool decoded = Decode(file, AVMEDIA_TYPE_AUDIO, [&](const AVFrame& frame) {
    rate = frame.sample_rate;
    const auto* first = reinterpret_cast<const float*>(frame.extended_data[0]);
    // In planar float, extended_data[0] holds the first channel alone. Frames in another sample
    // format add nothing.
    if (frame.format == AV_SAMPLE_FMT_FLTP) samples.insert(samples.end(), first, first + frame.nb_samples);
  });
  std::vector<double> loudness;
  if (!decoded || rate == 0) return loudness;
  const auto window = static_cast<std::size_t>(windowSeconds * rate);
  // Windows do not overlap, and a remainder shorter than a window is left out: 10,000 samples in
  // windows of 4,800 give two values.
  for (std::size_t start = 0; start + window <= samples.size(); start += window) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + window; ++i) sum += double{samples[i]} * samples[i];
    loudness.push_back(std::sqrt(sum / static_cast<double>(window)));
  }
  return loudness;
}

void WriteFrameNumber(std::uint8_t* rgba, int width, int height, int number) {
  const int column = width / 8;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The last column takes the pixels left over by the division: at width 70, x 64 to 69 would
      // fall into column 8 and are held at 7. The inner max avoids dividing by zero below 8
      // pixels.
      const int bit = std::min(7, x / std::max(1, column));
      // Only the low eight bits are drawn, so 256 looks like 0.
      const bool set = ((number >> (7 - bit)) & 1) != 0;
      std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
      std::memset(p, set ? 255 : 0, 3);
      p[3] = 255;
    }
  }
}

}  // namespace Platform
