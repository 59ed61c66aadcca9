/*
 * Keeps one table of class definitions, filled from DesktopAndroidClasses on first use, which the
 * class and object handles search by name on their calls. Removals and Reset change that same
 * table, so existing handles notice them too.
 */
#include "platform/android/AndroidClassRegistry.h"

#include <string>

#include "platform/android/AndroidJavaException.h"
#include "platform/android/DesktopAndroidClasses.h"

namespace Platform {

AndroidClassMap& AndroidClassRegistry::Classes() {
  static AndroidClassMap classes = DesktopAndroidClasses::Definitions();
  return classes;
}

const AndroidClassDefinition& AndroidClassRegistry::Find(std::string_view className) {
  auto found = Classes().find(className);
  if (found == Classes().end()) {
    throw AndroidJavaException("java.lang.ClassNotFoundException: " + std::string(className));
  }
  // The reference points into the table and must not be used after the class is removed or the
  // table is reset.
  return found->second;
}

void AndroidClassRegistry::Remove(std::string_view className) {
  auto found = Classes().find(className);
  if (found != Classes().end()) Classes().erase(found);
}

void AndroidClassRegistry::RemoveMember(std::string_view className, std::string_view member) {
  auto found = Classes().find(className);
  if (found == Classes().end()) return;
  AndroidClassDefinition& definition = found->second;
  if (member == "<init>") definition.constructor = nullptr;
  auto erase = [member](auto& members) {
    auto at = members.find(member);
    if (at != members.end()) members.erase(at);
  };
  // The name is tried in all three maps, so a static field and a method that share it both go.
  erase(definition.staticFields);
  erase(definition.staticMethods);
  erase(definition.methods);
}

void AndroidClassRegistry::Reset() {
  Classes() = DesktopAndroidClasses::Definitions();
}

}  // namespace Platform
