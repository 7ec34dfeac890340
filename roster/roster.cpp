#include "roster/roster.h"

#include <optional>
#include <string>
#include <vector>

#include "roster/chat_processes.h"
#include "roster/document.h"
#include "roster/title_cleaning.h"
#include "roster/title_tally.h"
#include "roster/window_titles.h"

namespace roster {

Outcome survey(platform::Platform& platform) {
  const std::optional<std::vector<platform::RunningApplication>> found =
      chatProcesses(platform);
  // A desktop that cannot be read gets the list form with no chats: it
  // claims no conversation and never to be complete, and asks to fetch
  // again. "Open the messenger" would tell the user to start a messenger
  // that may well be running.
  if (!found) {
    return WindowTitles{};
  }
  const std::vector<platform::RunningApplication>& apps = *found;
  // Which process to read would be a guess with none or several, so the
  // run ends before the accessibility interface is touched at all.
  if (apps.empty()) {
    return NoChatProcess{};
  }
  if (apps.size() > 1) {
    return SeveralChatProcesses{};
  }
  if (!platform.isProcessTrusted()) {
    return AccessibilityNotGranted{};
  }

  TitleTally tally;
  for (const std::string& rawTitle :
       windowTitles(platform, apps.front().processIdentifier)) {
    if (std::optional<std::string> title = cleanTitle(rawTitle)) {
      tally.add(*title);
    }
  }
  return WindowTitles{tally.sorted()};
}

Output run(platform::Platform& platform) {
  return send(document(survey(platform)));
}

}  // namespace roster
