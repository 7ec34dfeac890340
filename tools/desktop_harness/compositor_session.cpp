#include "tools/desktop_harness/compositor_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace e2e {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// XWayland comes up within seconds; kwin, the slowest, takes about three on
// an idle machine and more when the machine is busy.
constexpr auto kStartBound = 60s;

void writeFile(const fs::path& path, const std::string& text,
               fs::perms permissions) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    throw std::runtime_error("cannot write " + path.string());
  }
  fs::permissions(path, permissions);
}

std::string quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) {
    result += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return result + "'";
}

// The user the compositor runs as: kCompositorUser when this process is
// root, else this process's own user (nothing to change).
struct RunAs {
  bool change = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

RunAs compositorUser() {
  if (::geteuid() != 0) {
    return {};
  }
  const passwd* entry = ::getpwnam(kCompositorUser);
  if (entry == nullptr) {
    throw std::runtime_error(std::string("no user ") + kCompositorUser +
                             " to run compositors as: run scripts/setup.sh");
  }
  return {true, entry->pw_uid, entry->pw_gid};
}

std::string userName(uid_t uid) {
  const passwd* entry = ::getpwuid(uid);
  if (entry == nullptr) {
    throw std::runtime_error("this process's user has no name");
  }
  return entry->pw_name;
}

}  // namespace

// The compositor's folder and the two pipes the reporter uses: `report`,
// where it writes the display's name, and `hold`, on which it waits for the
// end of file that closing this side gives it, so that it ends with the
// session (mutter ends when the program it was given ends).
struct CompositorSession::Folder {
  fs::path path;
  int report = -1;
  int hold = -1;

  explicit Folder(const RunAs& user) {
    std::string pattern = (fs::temp_directory_path() / "pane-session.XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot create a session folder");
    }
    path = pattern;
    fs::create_directory(path / "runtime");
    fs::permissions(path / "runtime", fs::perms::owner_all);
    for (const char* name : {"report", "hold"}) {
      if (::mkfifo((path / name).c_str(), 0600) != 0) {
        throw std::runtime_error("cannot create a pipe in the session folder");
      }
    }
    if (user.change) {
      for (const fs::path& owned :
           {path, path / "runtime", path / "report", path / "hold"}) {
        if (::chown(owned.c_str(), user.uid, user.gid) != 0) {
          throw std::runtime_error("cannot hand the session folder over");
        }
      }
    }
    // Opened for reading and writing, neither open waits for the other
    // side, and neither pipe ever reads as ended while this side is open.
    report = ::open((path / "report").c_str(), O_RDWR | O_CLOEXEC);
    hold = ::open((path / "hold").c_str(), O_RDWR | O_CLOEXEC);
    if (report < 0 || hold < 0) {
      throw std::runtime_error("cannot open the session folder's pipes");
    }
  }

  ~Folder() {
    if (hold >= 0) ::close(hold);
    if (report >= 0) ::close(report);
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }

  // The first line the reporter writes, or nothing when the deadline
  // passes first.
  std::optional<std::string> readReport(Clock::time_point deadline) const {
    std::string text;
    while (text.find('\n') == std::string::npos) {
      const auto remaining =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (remaining.count() <= 0) {
        return std::nullopt;
      }
      pollfd ready{report, POLLIN, 0};
      if (::poll(&ready, 1, static_cast<int>(remaining.count())) <= 0) {
        continue;
      }
      char chunk[128];
      const ssize_t count = ::read(report, chunk, sizeof chunk);
      if (count > 0) {
        text.append(chunk, static_cast<std::size_t>(count));
      }
    }
    return text.substr(0, text.find('\n'));
  }

  std::string logTail() const {
    std::ifstream file(path / "log");
    std::stringstream text;
    text << file.rdbuf();
    const std::string log = text.str();
    return log.size() > 2000 ? log.substr(log.size() - 2000) : log;
  }
};

CompositorSession::CompositorSession(Compositor compositor, int width,
                                     int height) {
  const RunAs user = compositorUser();
  // The folder of X display sockets, shared by every user's X servers as
  // on a booted system; left to a compositor, it would be that user's.
  if (::mkdir("/tmp/.X11-unix", 01777) == 0) {
    ::chmod("/tmp/.X11-unix", 01777);
  }
  folder_ = std::make_unique<Folder>(user);
  const fs::path& folder = folder_->path;
  const auto deadline = Clock::now() + kStartBound;

  // The reporter takes no arguments (weston's autolaunch passes none).
  const fs::path reporter = folder / "reporter";
  writeFile(reporter,
            "#!/bin/sh\n"
            "xhost +si:localuser:" +
                quoted(userName(::geteuid())) +
                " >/dev/null || exit 1\n"
                "printf '%s\\n' \"$DISPLAY\" >" +
                quoted((folder / "report").string()) +
                "\n"
                "read -r _ <" +
                quoted((folder / "hold").string()) + "\n",
            fs::perms::owner_all | fs::perms::group_read |
                fs::perms::group_exec | fs::perms::others_read |
                fs::perms::others_exec);

  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  EnvironmentChanges environment{
      {"HOME", folder.string()},
      {"XDG_RUNTIME_DIR", (folder / "runtime").string()},
      {"DISPLAY", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"XAUTHORITY", std::nullopt},
      {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
  };
  std::vector<std::string> command;
  const auto readable = fs::perms::owner_read | fs::perms::owner_write |
                        fs::perms::group_read | fs::perms::others_read;
  switch (compositor) {
    case Compositor::kMutter:
      command = {"mutter",       "--wayland",         "--headless",
                 "--sm-disable", "--virtual-monitor", size,
                 "--",           reporter.string()};
      break;
    case Compositor::kSway:
      writeFile(folder / "sway.config",
                "output * resolution " + size + "\nexec " +
                    quoted(reporter.string()) + "\n",
                readable);
      command = {"sway", "--config", (folder / "sway.config").string()};
      environment["WLR_BACKENDS"] = "headless";
      environment["WLR_LIBINPUT_NO_DEVICES"] = "1";
      break;
    case Compositor::kKwin:
      // The installed binary carries a file capability, which a process
      // that may gain no privileges is not allowed to execute; a plain
      // copy of it runs the same.
      fs::copy_file("/usr/bin/kwin_wayland", folder / "kwin_wayland");
      command = {(folder / "kwin_wayland").string(),
                 "--virtual",
                 "--xwayland",
                 "--width",
                 std::to_string(width),
                 "--height",
                 std::to_string(height),
                 reporter.string()};
      break;
    case Compositor::kWeston:
      writeFile(folder / "weston.ini",
                "[autolaunch]\npath=" + reporter.string() + "\n", readable);
      command = {"weston",
                 "--backend=headless-backend.so",
                 "--xwayland",
                 "--width=" + std::to_string(width),
                 "--height=" + std::to_string(height),
                 "--config=" + (folder / "weston.ini").string()};
      break;
  }

  std::vector<std::string> asUser;
  if (user.change) {
    asUser = {"setpriv", "--reuid=" + std::to_string(user.uid),
              "--regid=" + std::to_string(user.gid), "--clear-groups", "--"};
  }
  if (compositor == Compositor::kMutter) {
    std::vector<std::string> bus = asUser;
    bus.insert(
        bus.end(),
        {"dbus-daemon", "--session", "--nofork", "--print-address=1",
         "--address=unix:path=" + (folder / "runtime" / "bus").string()});
    bus_ = std::make_unique<ChildProcess>(bus, environment, Output::Pipe);
    const auto address = bus_->readLine(deadline);
    if (!address) {
      throw std::runtime_error("the session bus for mutter did not start");
    }
    environment["DBUS_SESSION_BUS_ADDRESS"] = *address;
  }
  // The compositor's output goes to the log, quoted when it fails to start.
  std::vector<std::string> argv = asUser;
  argv.insert(argv.end(), {"sh", "-c", "exec \"$@\" >\"$0\" 2>&1",
                           (folder / "log").string()});
  argv.insert(argv.end(), command.begin(), command.end());
  compositor_ =
      std::make_unique<ChildProcess>(argv, environment, Output::Discard);
  const auto display = folder_->readReport(deadline);
  if (!display || display->empty()) {
    throw std::runtime_error(command.front() +
                             " did not bring up XWayland in time:\n" +
                             folder_->logTail());
  }
  display_ = *display;
  if (compositor == Compositor::kSway) {
    // sway opens its socket (sway-ipc.UID.PID.sock in its runtime folder)
    // before it runs the commands of its configuration, the reporter too.
    for (const auto& entry : fs::directory_iterator(folder / "runtime")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("sway-ipc.") && name.ends_with(".sock")) {
        swaySocket_ = entry.path().string();
      }
    }
    if (swaySocket_.empty()) {
      throw std::runtime_error("sway opened no IPC socket:\n" +
                               folder_->logTail());
    }
  }
}

CompositorSession::~CompositorSession() = default;

}  // namespace e2e
