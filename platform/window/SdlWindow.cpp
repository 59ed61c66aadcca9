/*
 * Connects an SDL window to the engine in both directions: SDL events become engine input, focus,
 * pause and quit signals, and the painted surface becomes the window's picture. PumpEvents drains
 * the queue, hands each event to a handler and then publishes one motion reading; Present uploads
 * the surface. UpdateSize is the one place where a new drawable size reaches the surface,
 * Engine::Screen and the orientation simulator together. Pointer conversion relies on the surface
 * having the drawable's size, so sizes must keep going through it.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace Platform {

using Engine::KeyCode;
using Engine::Vector2;

// Holds the SDL handles, which keeps SDL's types out of the header. Open fills it step by step, so
// a handle may still be null when it is destroyed.
struct SdlWindow::Native {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  std::optional<SDL_FingerID> finger;  // the touch that acts as the pointer

  // The handles go in reverse order of creation, since a texture belongs to its renderer and the
  // renderer to its window. The last call pairs with SDL_InitSubSystem in Open, which makes a
  // Native only after that call succeeded; every later early return is therefore balanced by this
  // destructor.
  ~Native() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// A variable that is set but empty counts as not set.
bool HasDisplayVariable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

KeyCode KeyFromSdl(SDL_Keycode key) {
  // SDL's codes for letters and digits are their ASCII characters, so this cast is right only as
  // long as KeyCode uses the same values for them.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    default:
      return KeyCode::None;
  }
}

// The arrows are also ordinary keys in KeyFromSdl; HandleKey asks here first, and only while Ctrl
// is held.
std::optional<TurnKey> TurnKeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP:
      return TurnKey::Up;
    case SDLK_DOWN:
      return TurnKey::Down;
    case SDLK_LEFT:
      return TurnKey::Left;
    case SDLK_RIGHT:
      return TurnKey::Right;
    case SDLK_PAGEUP:
      return TurnKey::PageUp;
    case SDLK_PAGEDOWN:
      return TurnKey::PageDown;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Each step that can fail logs its reason and returns null. The checks run from cheap to costly:
// environment, video subsystem, actual driver, window, renderer.
std::unique_ptr<SdlWindow> SdlWindow::Open(int width, int height, const std::string& title) {
  if (!HasDisplayVariable()) {
    Engine::Log::Info("[Window] No display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Engine::Log::Warning(std::string("[Window] Cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // From here on the unique_ptr cleans up on each return, including shutting the video subsystem
  // down.
  auto native = std::make_unique<Native>();
  // When the named display cannot be reached SDL falls back to drivers that show nothing; that is no
  // display either, unless someone asked for such a driver by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // With SDL_VIDEODRIVER set, the hidden driver is taken as a deliberate choice and opening goes
  // on.
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    Engine::Log::Info(
        "[Window] No display: the display named in DISPLAY or WAYLAND_DISPLAY cannot be reached");
    return nullptr;
  }
  native->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                    height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!native->window) {
    Engine::Log::Warning(std::string("[Window] Cannot open a window: ") + SDL_GetError());
    return nullptr;
  }
  // Any renderer will do: the picture is painted on the CPU and only copied to the screen.
  native->renderer = SDL_CreateRenderer(native->window, -1, SDL_RENDERER_PRESENTVSYNC);
  // The first attempt insists on vertical sync; the second, with no flags, accepts a renderer that
  // cannot offer it.
  if (!native->renderer) native->renderer = SDL_CreateRenderer(native->window, -1, 0);
  if (!native->renderer) {
    Engine::Log::Warning(std::string("[Window] Cannot draw into the window: ") + SDL_GetError());
    return nullptr;
  }
  // Zeroed first, so that a failed query leaves the name null and the log line falls back to its
  // other wording.
  SDL_RendererInfo renderer{};
  SDL_GetRendererInfo(native->renderer, &renderer);
  Engine::Log::Info("[Window] Opened on the " + driver + " display, drawn by " +
                    (renderer.name ? renderer.name : "an unnamed renderer"));
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(native)));
}

// The 1x1 surface is only a start; UpdateSize gives it the drawable's size before Open returns.
// native_ is the first member and so is destroyed last, after the sensors and the surface.
SdlWindow::SdlWindow(std::unique_ptr<Native> native) : native_(std::move(native)), surface_(1, 1) {
  float dpi = 0.0f;
  // When the display does not report its density, Engine::Screen keeps the value it had.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(native_->window), &dpi, nullptr, nullptr) == 0) {
    Engine::Screen::SetDpi(dpi);
  }
  UpdateSize();
}

// Defined here because deleting through unique_ptr needs the complete Native, which the header
// only declares.
SdlWindow::~SdlWindow() = default;

void SdlWindow::SetOrientation(Engine::DeviceOrientation orientation) {
  // Chosen first, so that the turned size fits it and keeps it.
  orientation_.Choose(orientation);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(native_->window, &width, &height);
  if (!DeviceOrientationSimulator::FitsWindowShape(orientation, width, height)) TurnWindow();
  // Needed even after TurnWindow, which returns early for a window filling the display; without
  // this call the chosen orientation would not reach Input in that case, nor when no turn was
  // needed.
  PublishOrientation();
}

// For a 540x960 window with 1080x1920 pixels the scale is 2, so the top left point (0, 0) becomes
// (0.5 * 2, 1920 - 0.5 * 2) = (1, 1919). A window side of zero uses scale 1 instead of dividing by
// zero.
Vector2 SdlWindow::PointerToScreen(float x, float y, Vector2 windowSize, Vector2 pixelSize) {
  const float scaleX = windowSize.x > 0.0f ? pixelSize.x / windowSize.x : 1.0f;
  const float scaleY = windowSize.y > 0.0f ? pixelSize.y / windowSize.y : 1.0f;
  return {(x + 0.5f) * scaleX, pixelSize.y - (y + 0.5f) * scaleY};
}

// A 540x960 window at (100, 100) has its centre at (370, 580). Turned to 960x540 in a usable area
// of 1920x1080 at the origin, it would start at x = 370 - 480 = -110, which is pulled to 0, and at
// y = 580 - 270 = 310, which stays.
Engine::Rect SdlWindow::TurnedPlacement(Engine::Rect window, Engine::Rect usable) {
  float width = window.height;
  float height = window.width;
  const Vector2 centre = window.Center();
  if (usable.width <= 0.0f || usable.height <= 0.0f) {
    return {centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
  }
  // The 1 in the list means the window is never enlarged, and one factor for both sides keeps the
  // shape: 540x960 in an area 900 high gets 900 / 960 = 0.9375 and becomes 506.25x900.
  const float scale = std::min({1.0f, usable.width / width, usable.height / height});
  width *= scale;
  height *= scale;
  // Not std::clamp: rounding may leave the window a hair larger than the area, and then its near edge wins.
  const float x = std::max(usable.XMin(), std::min(centre.x - width / 2.0f, usable.XMax() - width));
  const float y = std::max(usable.YMin(), std::min(centre.y - height / 2.0f, usable.YMax() - height));
  return {x, y, width, height};
}

void SdlWindow::TurnWindow() {
  SDL_Window* window = native_->window;
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) return;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  // The window's place is its drawable area's; its frame has to fit on the display too.
  Engine::Rect usable;
  SDL_Rect bounds{};
  // If the bounds cannot be read, usable stays as constructed. Otherwise the frame's borders are
  // taken off the display's area: with 1920x1080 at the origin and a 30 high title bar alone, the
  // drawable area may use 1920x1050 starting at y = 30.
  if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window), &bounds) == 0) {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    usable = Engine::Rect(static_cast<float>(bounds.x + left), static_cast<float>(bounds.y + top),
                          static_cast<float>(bounds.w - left - right),
                          static_cast<float>(bounds.h - top - bottom));
  }
  const Engine::Rect place =
      TurnedPlacement(Engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                   static_cast<float>(height)),
                      usable);
  // SDL accepts only positive sizes, so a side that rounds to 0 is raised to 1.
  SDL_SetWindowSize(window, std::max(1, static_cast<int>(std::lround(place.width))),
                    std::max(1, static_cast<int>(std::lround(place.height))));
  SDL_SetWindowPosition(window, static_cast<int>(std::lround(place.x)),
                        static_cast<int>(std::lround(place.y)));
  // Where the window system resizes at once the screen follows now, elsewhere when it reports the size.
  UpdateSize();
}

// Runs at construction, after a turn and on size events, and may repeat with the same size. The
// simulator hears of the size before the orientation is published, because a new shape may drop
// the chosen turn.
void SdlWindow::UpdateSize() {
  int width = 0;
  int height = 0;
  // The renderer reports pixels, which on a high-density display outnumber the window's own units;
  // the window size is only the fallback.
  if (SDL_GetRendererOutputSize(native_->renderer, &width, &height) != 0) {
    SDL_GetWindowSize(native_->window, &width, &height);
  }
  if (width < 1 || height < 1) return;  // minimised windows may report nothing
  surface_.Resize(width, height);
  Engine::Screen::SetSize(width, height);
  orientation_.SetWindowSize(width, height);
  PublishOrientation();
}

void SdlWindow::PublishOrientation() {
  Engine::Input::SetDeviceOrientation(orientation_.Current());
}

void SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        // Only a request: the rest of the queue is still handled, and MainLoop::Run looks at it
        // before starting another frame.
        Engine::Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        HandleKey(event);
        break;
      // Typed text arrives as its own event, with keyboard layout and input method already
      // applied, so it is not put together from key codes.
      case SDL_TEXTINPUT:
        Engine::Input::AddInputText(event.text.text);
        break;
      case SDL_MOUSEWHEEL:
        HandleWheel(event);
        break;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        HandlePointer(event);
        break;
      default:
        break;
    }
  }
  // Comes after the loop so that a shake or tilt key handled in this call already counts in this
  // frame's reading.
  PublishMotion();
}

void SdlWindow::PublishMotion() {
  const double now = Engine::Time::RealtimeSinceStartup();
  // Time since the previous reading; the first call measures from 0, the start of the clock.
  const double seconds = now - lastMotionReading_;
  lastMotionReading_ = now;
  // Read once, so that the sensor reading and the decision to publish the attitude below agree
  // within the frame.
  const bool gyroRunning = Engine::Input::GyroEnabled();
  const MotionSample sample = motion_.Apply(sensors_.Read(seconds, gyroRunning), now);
  Engine::Input::SetAcceleration(sample.acceleration);
  if (gyroRunning) Engine::Input::SetGyroAttitude(sample.attitude);
}

void SdlWindow::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    // SDL sends this event for resizes by the user and for those made by SDL_SetWindowSize, so a
    // turn that takes effect late also ends up here.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      UpdateSize();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Engine::Application::FocusChanged().Raise(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A button released outside the window never reports its release: let go of it here.
      if (Engine::Input::GetPointer()) Engine::Input::SetPointerPressed(false);
      Engine::Application::FocusChanged().Raise(false);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      // The flag makes pause and resume come in pairs. A window can be shown or maximised without
      // having been minimised, and that must not raise a resume.
      if (!minimized_) {
        minimized_ = true;
        Engine::Application::PauseChanged().Raise(true);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (minimized_) {
        minimized_ = false;
        Engine::Application::PauseChanged().Raise(false);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Engine::Application::Quit();
      break;
    default:
      break;
  }
}

void SdlWindow::HandleKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  const bool down = event.type == SDL_KEYDOWN;
  // Ctrl + a turn key is a gesture of the simulated device, not a key the phone would see.
  if ((event.key.keysym.mod & KMOD_CTRL) != 0) {
    if (const auto turn = TurnKeyFromSdl(key)) {
      // Only the first press turns the device. Repeats and releases are swallowed by the return
      // below, so with Ctrl held a turn key never reaches Input.
      if (down && event.key.repeat == 0) SetOrientation(DeviceOrientationSimulator::ForTurnKey(*turn));
      return;
    }
    if (HandleMotionKey(event)) return;
  }
  // Other keys pressed with Ctrl come through here as well; those without a counterpart map to
  // None and are dropped.
  if (const KeyCode code = KeyFromSdl(key); code != KeyCode::None) Engine::Input::SetKey(code, down);
}

bool SdlWindow::HandleMotionKey(const SDL_Event& event) {
  const SDL_Keycode key = event.key.keysym.sym;
  // Releases go on to Input: a key held before Ctrl was pressed must still come up there.
  if (event.type != SDL_KEYDOWN || (key != SDLK_s && key != SDLK_t)) return false;
  // Holding Ctrl+T sends repeated presses, and each would reverse the tilt. Repeats still return
  // true, so they do not reach Input either.
  if (event.key.repeat == 0) {
    // Must be the clock PublishMotion reads, since the simulator subtracts these times from the
    // ones passed to Apply.
    const double now = Engine::Time::RealtimeSinceStartup();
    if (key == SDLK_s) {
      motion_.Shake(now);
    } else {
      motion_.ToggleTilt(now);
    }
  }
  return true;
}

void SdlWindow::HandleWheel(const SDL_Event& event) {
  // Several wheel events may arrive between two frames; the frame sees their sum.
  const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
  // SDL marks a wheel with reversed direction as flipped; the sign undoes that, so a flipped y of
  // -1 counts as 1.
  const Vector2 step{flip * static_cast<float>(event.wheel.x), flip * static_cast<float>(event.wheel.y)};
  Engine::Input::SetScrollDelta(Engine::Input::ScrollDelta() + step);
}

void SdlWindow::HandlePointer(const SDL_Event& event) {
  int windowWidth = 0;
  int windowHeight = 0;
  // Asked anew for each event, because mouse coordinates are in window units while the surface is
  // measured in pixels.
  SDL_GetWindowSize(native_->window, &windowWidth, &windowHeight);
  const Vector2 windowSize{static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
  const Vector2 pixelSize{static_cast<float>(surface_.Width()), static_cast<float>(surface_.Height())};

  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // the finger events carry touches
      Engine::Input::SetPointerPosition(PointerToScreen(
          static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), windowSize, pixelSize));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Only the left button is the pointer. Mouse events that SDL makes up from touches are
      // skipped, or each touch would be handled twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      // Position before press, so that the press is not seen at the pointer's previous place.
      Engine::Input::SetPointerPosition(PointerToScreen(
          static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowSize, pixelSize));
      Engine::Input::SetPointerPressed(event.type == SDL_MOUSEBUTTONDOWN);
      return;
    default:
      break;
  }

  // Touches: the first finger down is the pointer until it lifts.
  const SDL_TouchFingerEvent& touch = event.tfinger;
  if (event.type == SDL_FINGERDOWN && !native_->finger) native_->finger = touch.fingerId;
  // With fingers 7 and 8, 7 goes down first and is the pointer, and 8 is ignored. When 7 lifts, 8
  // does not take over even if it moves; the next finger to go down does.
  if (!native_->finger || *native_->finger != touch.fingerId) return;
  // SDL gives touches as fractions of the window, so 0.5 across a 540 wide window is first turned
  // into 270 window units.
  Engine::Input::SetPointerPosition(
      PointerToScreen(touch.x * windowSize.x, touch.y * windowSize.y, windowSize, pixelSize));
  if (event.type == SDL_FINGERDOWN) Engine::Input::SetPointerPressed(true);
  if (event.type == SDL_FINGERUP) {
    Engine::Input::SetPointerPressed(false);
    native_->finger.reset();
  }
}

void SdlWindow::Present() {
  // Made again for each new size; a failure is said once per size and the frame is skipped.
  if (native_->textureWidth != surface_.Width() || native_->textureHeight != surface_.Height()) {
    if (native_->texture) SDL_DestroyTexture(native_->texture);
    // The pixel format has to match the layout of the surface's data, which is copied in without
    // conversion.
    native_->texture = SDL_CreateTexture(native_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, surface_.Width(), surface_.Height());
    native_->textureWidth = surface_.Width();
    native_->textureHeight = surface_.Height();
    if (!native_->texture) {
      Engine::Log::Warning(std::string("[Window] Cannot make the frame texture: ") + SDL_GetError());
    }
  }
  if (!native_->texture) return;
  // The null rectangle replaces the whole texture; the stride gives the bytes from one row to the
  // next, so rows may carry padding.
  SDL_UpdateTexture(native_->texture, nullptr, surface_.Data(), surface_.Stride());
  SDL_RenderClear(native_->renderer);
  // Both rectangles are null, so the whole texture is stretched over the whole drawable area, also
  // when a resize has not yet reached the surface.
  SDL_RenderCopy(native_->renderer, native_->texture, nullptr, nullptr);
  // May wait for the display's refresh when the renderer was made with vertical sync.
  SDL_RenderPresent(native_->renderer);
}

}  // namespace Platform
