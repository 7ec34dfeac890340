#include "tools/desktop_harness/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Owns a pipe's two ends.
struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot create a pipe");
    }
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  int releaseRead() {
    const int fd = read;
    read = -1;
    return fd;
  }
};

// The environment strings after the changes, kept alive with the pointers.
struct Environment {
  std::vector<std::string> entries;
  std::vector<char*> pointers;

  explicit Environment(const EnvironmentChanges& changes) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      const std::string name = text.substr(0, text.find('='));
      if (changes.find(name) == changes.end()) {
        entries.push_back(text);
      }
    }
    for (const auto& [name, value] : changes) {
      if (value) {
        entries.push_back(name + "=" + *value);
      }
    }
    for (std::string& entry : entries) {
      pointers.push_back(entry.data());
    }
    pointers.push_back(nullptr);
  }
};

struct SpawnActions {
  posix_spawn_file_actions_t actions;
  SpawnActions() { posix_spawn_file_actions_init(&actions); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

pid_t spawn(const std::vector<std::string>& argv,
            const EnvironmentChanges& changes, SpawnActions& actions) {
  std::vector<char*> arguments;
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  Environment environment(changes);
  pid_t pid = -1;
  const int result =
      posix_spawnp(&pid, arguments[0], &actions.actions, nullptr,
                   arguments.data(), environment.pointers.data());
  if (result != 0) {
    throw std::runtime_error("cannot start " + argv[0] + ": " +
                             std::strerror(result));
  }
  return pid;
}

// Waits for the child to end, up to the bound; true when it was reaped.
bool reap(pid_t pid, std::chrono::milliseconds bound, int* status,
          rusage* usage) {
  const auto deadline = Clock::now() + bound;
  for (;;) {
    const pid_t done = ::wait4(pid, status, WNOHANG, usage);
    if (done == pid || (done < 0 && errno != EINTR)) {
      return true;
    }
    if (Clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(2ms);
  }
}

void end(pid_t pid) {
  int status = 0;
  ::kill(pid, SIGTERM);
  if (!reap(pid, 3000ms, &status, nullptr)) {
    ::kill(pid, SIGKILL);
    reap(pid, 3000ms, &status, nullptr);
  }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const EnvironmentChanges& environment,
                           Output destination,
                           const std::vector<int>& inherit) {
  SpawnActions actions;
  std::optional<Pipe> output;
  if (destination == Output::Pipe) {
    output.emplace();
    posix_spawn_file_actions_adddup2(&actions.actions, output->write, 1);
  } else if (destination == Output::Discard) {
    posix_spawn_file_actions_addopen(&actions.actions, 1, "/dev/null", O_WRONLY,
                                     0);
    posix_spawn_file_actions_addopen(&actions.actions, 2, "/dev/null", O_WRONLY,
                                     0);
  }
  for (int fd : inherit) {
    // dup2 onto itself clears close-on-exec in the child.
    posix_spawn_file_actions_adddup2(&actions.actions, fd, fd);
  }
  pid_ = spawn(argv, environment, actions);
  if (output) {
    output->closeWrite();
    output_ = output->releaseRead();
  }
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      output_(other.output_),
      buffered_(std::move(other.buffered_)) {
  other.pid_ = -1;
  other.output_ = -1;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    end(pid_);
  }
  if (output_ >= 0) {
    ::close(output_);
  }
}

std::optional<std::string> ChildProcess::readLine(Clock::time_point deadline) {
  for (;;) {
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    const auto remaining =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (output_ < 0 || remaining.count() <= 0) {
      return std::nullopt;
    }
    pollfd descriptor{output_, POLLIN, 0};
    if (::poll(&descriptor, 1, static_cast<int>(remaining.count())) <= 0) {
      continue;
    }
    char chunk[4096];
    const ssize_t count = ::read(output_, chunk, sizeof chunk);
    if (count <= 0) {
      return std::nullopt;
    }
    buffered_.append(chunk, static_cast<std::size_t>(count));
  }
}

Outcome run(const std::vector<std::string>& argv,
            const EnvironmentChanges& environment,
            std::chrono::milliseconds timeout, const RunOptions& options) {
  Pipe output;
  Pipe error;
  SpawnActions actions;
  posix_spawn_file_actions_addopen(&actions.actions, 0, "/dev/null", O_RDONLY,
                                   0);
  if (options.closeStandardOutput) {
    posix_spawn_file_actions_addclose(&actions.actions, 1);
  } else if (!options.standardOutputFile.empty()) {
    posix_spawn_file_actions_addopen(
        &actions.actions, 1, options.standardOutputFile.c_str(), O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions.actions, output.write, 1);
  }
  if (options.closeStandardError) {
    posix_spawn_file_actions_addclose(&actions.actions, 2);
  } else {
    posix_spawn_file_actions_adddup2(&actions.actions, error.write, 2);
  }
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions.actions,
                                         options.workingDirectory.c_str());
  }
  if (options.closeOutputReader || !options.standardOutputFile.empty()) {
    output.closeRead();
  }
  const auto start = Clock::now();
  const pid_t pid = spawn(argv, environment, actions);
  output.closeWrite();
  error.closeWrite();

  Outcome outcome;
  outcome.pid = pid;
  const auto deadline = start + timeout;
  std::optional<Clock::time_point> interruptAt;
  if (options.interruptSignal != 0) {
    interruptAt = start + options.interruptAfter;
  }
  pollfd descriptors[2] = {{output.read, POLLIN, 0}, {error.read, POLLIN, 0}};
  std::string* sinks[2] = {&outcome.standardOutput, &outcome.standardError};
  int open = 0;
  for (const pollfd& descriptor : descriptors) {
    open += descriptor.fd >= 0 ? 1 : 0;
  }
  while (open > 0) {
    const auto now = Clock::now();
    if (now >= deadline) {
      break;
    }
    if (interruptAt && now >= *interruptAt) {
      ::kill(pid, options.interruptSignal);
      interruptAt.reset();
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(
        (interruptAt ? std::min(deadline, *interruptAt) : deadline) - now);
    if (::poll(descriptors, 2, static_cast<int>(wait.count())) < 0 &&
        errno != EINTR) {
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (descriptors[i].fd >= 0 && descriptors[i].revents != 0) {
        char chunk[65536];
        const ssize_t count = ::read(descriptors[i].fd, chunk, sizeof chunk);
        if (count > 0) {
          sinks[i]->append(chunk, static_cast<std::size_t>(count));
        } else {
          descriptors[i].fd = -1;
          --open;
        }
      }
    }
  }
  // The streams close when the program exits: that is its end time.
  outcome.elapsed = Clock::now() - start;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  int status = 0;
  rusage usage{};
  if (open > 0 || !reap(pid, std::max(left, std::chrono::milliseconds(0)),
                        &status, &usage)) {
    ::kill(pid, SIGKILL);
    reap(pid, 3000ms, &status, nullptr);
    return outcome;
  }
  outcome.peakResidentKilobytes = usage.ru_maxrss;
  const auto timeOf = [](const timeval& time) {
    return std::chrono::seconds(time.tv_sec) +
           std::chrono::microseconds(time.tv_usec);
  };
  outcome.cpu = timeOf(usage.ru_utime) + timeOf(usage.ru_stime);
  outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return outcome;
}

}  // namespace e2e
