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

std::optional<std::vector<platform::RunningApplication>> chatProcesses(
    platform::Platform& platform) {
  std::vector<platform::RunningApplication> running;
  try {
    running = platform.runningApplications();
  } catch (const platform::PlatformError&) {
    // The desktop was there but could not be read (on X11: it refused the
    // connection or stopped answering): whether the messenger runs is
    // unknown.
    return std::nullopt;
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
