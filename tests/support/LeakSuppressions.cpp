// Fontconfig, under Pango, keeps its caches until the process exits without freeing them, and SDL keeps
// the session bus connection it opens (for sensors, sound and input devices) until exit; the leak
// checker of sanitizer builds would report them as ours. Read only when the leak checker runs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
