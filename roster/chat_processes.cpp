#include "roster/chat_processes.h"

#include <algorithm>
#include <utility>

namespace roster {
namespace {

bool isChatProcess(const platform::RunningApplication& application) {
  // An absent identifier reads as the empty text, which matches neither.
  const std::string_view identifier = application.bundleIdentifier
                                          ? *application.bundleIdentifier
                                          : std::string_view();
  return std::ranges::find(kChatBundleIdentifiers, identifier) !=
         kChatBundleIdentifiers.end();
}

}  // namespace

std::vector<platform::RunningApplication> chatProcesses(
    platform::Platform& platform) {
  std::vector<platform::RunningApplication> running;
  try {
    running = platform.runningApplications();
  } catch (const platform::PlatformError&) {
    // No application can be seen (on X11: no display to ask), so no chat
    // process can be read either; the user is told to open the messenger.
    return {};
  }
  std::vector<platform::RunningApplication> apps;
  for (platform::RunningApplication& application : running) {
    if (isChatProcess(application)) {
      apps.push_back(std::move(application));
    }
  }
  return apps;
}

}  // namespace roster
