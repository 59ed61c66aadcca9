#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

std::string_view EnumName(RuntimePlatform platform);

// The running application as the app sees it: identity, platform, frame rate, quitting, and the
// lifecycle notifications that the scene forwards to components. Main thread only.
class Application {
 public:
  static const std::string& Identifier();  // bundle identifier, "com.vantori.solvey" by default
  static void SetIdentifier(std::string identifier);
  static const std::string& Version();  // the build's version
  static void SetVersion(std::string version);
  static RuntimePlatform Platform();  // Android by default
  static void SetPlatform(RuntimePlatform platform);

  // -1 (the default, and what any value of zero or below is stored as): as fast as the display allows.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Asks the main loop to end after the current frame; raises QuitRequested on the first request.
  static void Quit();
  static bool IsQuitRequested();

  // Opens a web address with the desktop's opener, without a shell. Only http, https and mailto
  // addresses with something after the scheme (a host for the web) are opened; anything else, or an
  // address holding control characters, is refused with a warning. Returns whether it was launched; the
  // opener is not waited for.
  static bool OpenURL(std::string_view url);
  // The program that opens addresses ("xdg-open" by default); the address is its one argument.
  static void SetUrlOpener(std::vector<std::string> command);
  // Off, an accepted address is only announced through UrlOpened and counts as opened: scripted runs
  // of the app must not start a browser. On by default.
  static void SetLaunchesUrls(bool launch);
  // Raised for every address OpenURL accepts, before the opener is started.
  static Event<std::string>& UrlOpened();

  // Raised by the window layer; the scene forwards them to OnPause / OnFocus of active components.
  static Event<bool>& PauseChanged();
  static Event<bool>& FocusChanged();
  static Event<>& QuitRequested();

  // Back to the defaults (addresses launched again, the quit and address listeners gone), for tests.
  static void Reset();
};

}  // namespace Engine
