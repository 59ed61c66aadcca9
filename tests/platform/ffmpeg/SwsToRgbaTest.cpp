#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include "platform/ffmpeg/SwsToRgba.h"

namespace Platform {
namespace {

// Mid-grey 4:2:0 pictures of widths swscale's blocks do and do not divide, converted into buffers sized
// exactly for the picture beforehand: the conversion makes room for its overrun, and the picture comes
// out whole and packed.
TEST(SwsToRgbaTest, ConvertsIntoAPackedPictureWithRoomForTheScalersOverrun) {
  for (const int width : {8, 540, 541, 1080}) {
    SCOPED_TRACE(width);
    const int height = 6;
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    ASSERT_EQ(av_frame_get_buffer(frame, 0), 0);
    std::memset(frame->data[0], 128, static_cast<std::size_t>(frame->linesize[0]) * height);
    std::memset(frame->data[1], 128, static_cast<std::size_t>(frame->linesize[1]) * ((height + 1) / 2));
    std::memset(frame->data[2], 128, static_cast<std::size_t>(frame->linesize[2]) * ((height + 1) / 2));
    SwsContext* scaler = sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
    ASSERT_NE(scaler, nullptr);

    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<std::uint8_t> rgba;
    rgba.reserve(bytes);
    rgba.resize(bytes);
    SwsToRgba::Convert(scaler, *frame, rgba);
    EXPECT_EQ(rgba.size(), bytes);
    EXPECT_GE(rgba.capacity(), bytes + SwsToRgba::Overrun);
    for (std::size_t i = 0; i < bytes; i += 4) {
      ASSERT_NEAR(rgba[i], 130, 4) << i;
      ASSERT_EQ(rgba[i + 3], 255) << i;
    }
    const std::uint8_t* before = rgba.data();
    SwsToRgba::Convert(scaler, *frame, rgba);
    EXPECT_EQ(rgba.data(), before) << "a second picture of the same size is converted in place";

    sws_freeContext(scaler);
    av_frame_free(&frame);
  }
}

}  // namespace
}  // namespace Platform
