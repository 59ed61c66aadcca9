// Fontconfig, under Pango, keeps its caches until the process exits without freeing them; the leak
// checker of sanitizer builds would report them as ours. Read only when the leak checker runs.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
