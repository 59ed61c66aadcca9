#include <gtest/gtest.h>

#include "platform/player/DisplayOrientation.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/ffmpeg/AvPointers.h"
#include "tests/platform/player/PlayerRig.h"

namespace Platform {
namespace {

struct Turn {
  double clockwiseDegrees;  // as phones record the sensor's turn
  bool mirrored;
  VideoOrientation expected;
};

// A display matrix as FFmpeg makes it, for the turns phones record,
// turns near them and a mirrored picture.
TEST(DisplayOrientationTest, TheDisplayMatrixGivesTheOrientation) {
  for (const Turn& turn :
       {Turn{0, false, VideoOrientation::Landscape}, Turn{90, false, VideoOrientation::Portrait},
        Turn{180, false, VideoOrientation::LandscapeFlipped},
        Turn{270, false, VideoOrientation::PortraitFlipped},
        Turn{-90, false, VideoOrientation::PortraitFlipped},
        Turn{-180, false, VideoOrientation::LandscapeFlipped}, Turn{88, false, VideoOrientation::Portrait},
        Turn{358, false, VideoOrientation::Landscape},
        Turn{90, true, VideoOrientation::PortraitHorizontalMirror},
        Turn{0, true, VideoOrientation::PortraitHorizontalMirror}}) {
    SCOPED_TRACE(testing::Message() << turn.clockwiseDegrees << (turn.mirrored ? " mirrored" : ""));
    // FFmpeg's setter takes the clockwise turn; its getter gives the counter-clockwise angle.
    std::int32_t matrix[9];
    av_display_rotation_set(matrix, turn.clockwiseDegrees);
    if (turn.mirrored) av_display_matrix_flip(matrix, 1, 0);
    EXPECT_EQ(OrientationFromDisplayMatrix(matrix), turn.expected);
  }
  EXPECT_EQ(OrientationFromDisplayMatrix(nullptr), VideoOrientation::Landscape);
  const std::int32_t degenerate[9] = {};
  EXPECT_EQ(OrientationFromDisplayMatrix(degenerate), VideoOrientation::Landscape);
}

// A copy of `from` whose picture track says it must turn `clockwise` degrees to be upright, as a
// phone held upright records; false when it could not be made.
bool CopyTurned(const std::filesystem::path& from, const std::filesystem::path& to, double clockwise) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, from.c_str(), nullptr, nullptr) < 0) return false;
  Av::Input input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return false;
  AVFormatContext* made = nullptr;
  if (avformat_alloc_output_context2(&made, nullptr, "mp4", to.c_str()) < 0) return false;
  Av::Output output(made);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    AVStream* stream = avformat_new_stream(output.get(), nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) < 0) return false;
    stream->codecpar->codec_tag = 0;
    stream->time_base = input->streams[i]->time_base;
    if (input->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    auto* matrix = reinterpret_cast<std::int32_t*>(
        av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
    if (!matrix) return false;
    av_display_rotation_set(matrix, clockwise);
  }
  if (avio_open(&output->pb, to.c_str(), AVIO_FLAG_WRITE) < 0 ||
      avformat_write_header(output.get(), nullptr) < 0) {
    return false;
  }
  Av::Packet packet(av_packet_alloc());
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    av_packet_rescale_ts(packet.get(), input->streams[packet->stream_index]->time_base,
                         output->streams[packet->stream_index]->time_base);
    if (av_interleaved_write_frame(output.get(), packet.get()) < 0) return false;
  }
  return av_write_trailer(output.get()) >= 0;
}

// The player reads the turn from the file it opens.
TEST(DisplayOrientationTest, APlayerReportsTheTurnOfTheFileItOpened) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  const std::filesystem::path turned = rig.folder.Path() / "Turned.mp4";
  ASSERT_TRUE(CopyTurned(rig.Take(), turned, 90));
  ASSERT_TRUE(rig.player->OpenMedia(turned.string(), false));
  EXPECT_EQ(rig.player->GetOrientation(), VideoOrientation::Portrait);
  // The texture holds the picture as stored; turning it is the display's.
  EXPECT_EQ(rig.player->Width(), 160);
  EXPECT_EQ(rig.player->Height(), 120);
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), false));
  EXPECT_EQ(rig.player->GetOrientation(), VideoOrientation::Landscape);
}

}  // namespace
}  // namespace Platform
