#pragma once

namespace Platform {

// How a photo is stored: JPEG for pictures from the camera, PNG where every pixel must stay exact.
enum class ImageFormat { Jpeg, Png };

}  // namespace Platform
