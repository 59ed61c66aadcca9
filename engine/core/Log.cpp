/*
 * Passes each log line to a shared list of sinks. The level methods and the Exception overloads
 * end in Write, which holds one mutex while the sinks take the entry, and changes to the list use
 * the same mutex. A sink must therefore not call Log from its own Write, as the mutex is not
 * recursive.
 */
#include "engine/core/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/StderrLogSink.h"

namespace Engine {

namespace {

struct Sinks {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> list{std::make_shared<StderrLogSink>()};
};

Sinks& GetSinks() {
  static Sinks sinks;
  return sinks;
}

std::string Demangle(const char* name) {
  int status = 0;
  // The demangler allocates with malloc, so the pointer needs std::free as its deleter.
  // "St13runtime_error" becomes "std::runtime_error"; on failure the raw name is returned.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                  std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

std::string_view EnumName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "Info";
    case LogLevel::Warning:
      return "Warning";
    case LogLevel::Error:
      return "Error";
    case LogLevel::Exception:
      return "Exception";
  }
  return "Unknown";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  for (const auto& sink : sinks.list) sink->Write(entry);
}

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Exception(const std::exception& fault) {
  // typeid looks through the reference to the object's dynamic type, so a derived exception is
  // logged under its own name.
  Write(LogLevel::Exception, Demangle(typeid(fault).name()) + ": " + fault.what());
}

void Log::Exception(std::exception_ptr fault) {
  if (!fault) return;
  // An exception_ptr gives no direct access to its object, so it is rethrown here and caught by
  // reference.
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    Exception(e);
  } catch (...) {
    Write(LogLevel::Exception, "unknown exception");
  }
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  sinks.list.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  // Drops every entry holding this pointer, so a sink added twice goes in one call; an unknown
  // sink changes nothing.
  std::erase(sinks.list, sink);
}

void Log::ResetSinks() {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  sinks.list.assign(1, std::make_shared<StderrLogSink>());
}

void Log::ClearSinks() {
  Sinks& sinks = GetSinks();
  std::lock_guard lock(sinks.mutex);
  // With the list empty, entries are discarded until a sink is added or ResetSinks is called.
  sinks.list.clear();
}

}  // namespace Engine
