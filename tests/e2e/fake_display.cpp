#include "tests/e2e/fake_display.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace e2e {

namespace {

constexpr int kFirstNumber = 600;
constexpr int kLastNumber = 699;
constexpr std::size_t kHeader = 32;  // every reply, error and event starts so

std::string lockPath(int number) {
  return "/tmp/.X" + std::to_string(number) + "-lock";
}

std::string socketPath(int number) {
  return "/tmp/.X11-unix/X" + std::to_string(number);
}

// A listening socket on the path, abstract (leading NUL) or in the file
// system; -1 when it is taken.
int listenOn(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;
  std::memcpy(address.sun_path + offset, path.data(), path.size());
  const auto length =
      static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                             path.size() + (abstract ? 0 : 1));
  const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) {
    return -1;
  }
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 16) != 0) {
    ::close(listener);
    return -1;
  }
  return listener;
}

int connectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket >= 0 && ::connect(socket, reinterpret_cast<sockaddr*>(&address),
                               sizeof address) == 0) {
    return socket;
  }
  if (socket >= 0) ::close(socket);
  return -1;
}

void writeAll(int socket, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::send(socket, bytes, size, MSG_NOSIGNAL);
    if (written <= 0) {
      return;  // the other side went; the relay ends with it
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

std::uint32_t littleEndian(const std::string& bytes, std::size_t at,
                           int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// A set-up reply that claims success and a screen, with a vendor string
// that runs far past its end.
std::string garbledSetUp() {
  std::string reply(40, '\0');
  reply[0] = 1;        // success
  reply[2] = 11;       // protocol 11.0
  reply[6] = 8;        // 8 words follow: 40 bytes in all
  reply[16] = '\xff';  // resource id mask 0x001fffff
  reply[17] = '\xff';
  reply[18] = '\x1f';
  reply[24] = '\xc8';  // vendor length 200
  reply[26] = '\xff';  // maximum request length
  reply[27] = '\xff';
  reply[28] = 1;  // one screen
  return reply;
}

struct Relay {
  int client = -1;
  int server = -1;
  std::string fromServer;  // bytes not yet passed on
  bool setUpDone = false;
  bool triggered = false;
  bool stalled = false;
};

}  // namespace

FakeDisplay::FakeDisplay(Behaviour behaviour, std::string upstream,
                         std::function<void()> beforeReply)
    : behaviour_(behaviour),
      upstream_(std::move(upstream)),
      beforeReply_(std::move(beforeReply)) {
  ::mkdir("/tmp/.X11-unix", 01777);
  for (int number = kFirstNumber; number <= kLastNumber; ++number) {
    const int lock = ::open(lockPath(number).c_str(),
                            O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0444);
    if (lock < 0) {
      continue;
    }
    char pid[16];
    const int length = std::snprintf(pid, sizeof pid, "%10d\n", ::getpid());
    (void)!::write(lock, pid, static_cast<std::size_t>(length));
    ::close(lock);
    const std::string path = socketPath(number);
    const int abstract = listenOn(path, true);
    ::unlink(path.c_str());  // a stale socket of a server that has gone
    const int file = abstract >= 0 ? listenOn(path, false) : -1;
    if (file < 0) {
      if (abstract >= 0) ::close(abstract);
      ::unlink(lockPath(number).c_str());
      continue;
    }
    number_ = number;
    listeners_ = {abstract, file};
    break;
  }
  if (number_ < 0) {
    throw std::runtime_error("no free display number for a fake display");
  }
  display_ = ":" + std::to_string(number_);
  thread_ = std::jthread([this](const std::stop_token& stop) { serve(stop); });
}

FakeDisplay::~FakeDisplay() {
  thread_.request_stop();
  thread_.join();
  for (int listener : listeners_) ::close(listener);
  ::unlink(socketPath(number_).c_str());
  ::unlink(lockPath(number_).c_str());
}

void FakeDisplay::serve(const std::stop_token& stop) {
  std::vector<int> held;  // connections that are kept and never answered
  std::vector<Relay> relays;
  // Passes on the server's bytes packet by packet, so that the first reply
  // with a body can be stopped halfway or held back.
  auto pump = [&](Relay& relay) {
    std::string& bytes = relay.fromServer;
    for (;;) {
      std::size_t total = 0;
      if (!relay.setUpDone) {
        if (bytes.size() < 8) return;
        total = 8 + 4 * std::size_t{littleEndian(bytes, 6, 2)};
      } else {
        if (bytes.size() < kHeader) return;
        const auto type = static_cast<unsigned char>(bytes[0]) & 0x7f;
        total = kHeader;
        if (type == 1 || type == 35) {  // a reply, a generic event
          total += 4 * std::size_t{littleEndian(bytes, 4, 4)};
        }
        if (!relay.triggered && total > kHeader) {
          if (behaviour_ == Behaviour::kStallMidReply) {
            const std::size_t half = kHeader + (total - kHeader) / 2;
            if (bytes.size() < half) return;
            writeAll(relay.client, bytes.data(), half);
            relay.triggered = relay.stalled = true;
            bytes.clear();
            return;
          }
          relay.triggered = true;
          if (beforeReply_) beforeReply_();
        }
      }
      if (bytes.size() < total) return;
      writeAll(relay.client, bytes.data(), total);
      bytes.erase(0, total);
      relay.setUpDone = true;
    }
  };

  while (!stop.stop_requested()) {
    std::vector<pollfd> ready;
    for (int listener : listeners_) ready.push_back({listener, POLLIN, 0});
    for (const Relay& relay : relays) {
      ready.push_back({relay.client, POLLIN, 0});
      ready.push_back({relay.stalled ? -1 : relay.server, POLLIN, 0});
    }
    if (::poll(ready.data(), ready.size(), 50) <= 0) {
      continue;
    }
    // Only the relays that were polled; those accepted below come next time.
    const std::size_t polledRelays = relays.size();
    std::array<char, 65536> buffer{};
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      if ((ready[i].revents & POLLIN) == 0) continue;
      const int client =
          ::accept4(listeners_[i], nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      switch (behaviour_) {
        case Behaviour::kSilent:
          held.push_back(client);
          break;
        case Behaviour::kGarbledSetUp: {
          // Answers once the client's set-up request is there, as a server
          // does (libxcb would read bytes that come earlier as events).
          pollfd request{client, POLLIN, 0};
          if (::poll(&request, 1, 2000) > 0) {
            (void)!::read(client, buffer.data(), buffer.size());
          }
          const std::string reply = garbledSetUp();
          writeAll(client, reply.data(), reply.size());
          held.push_back(client);
          break;
        }
        case Behaviour::kStallMidReply:
        case Behaviour::kHoldFirstReply: {
          Relay relay;
          relay.client = client;
          relay.server = connectTo("/tmp/.X11-unix/X" + upstream_.substr(1));
          relays.push_back(std::move(relay));
          break;
        }
      }
    }
    for (std::size_t k = 0; k < polledRelays; ++k) {
      Relay& relay = relays[k];
      const pollfd& fromClient = ready[listeners_.size() + 2 * k];
      const pollfd& fromServer = ready[listeners_.size() + 2 * k + 1];
      if ((fromClient.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t count =
            ::read(relay.client, buffer.data(), buffer.size());
        if (count <= 0) {
          ::close(relay.client);
          relay.client = -1;
        } else {
          writeAll(relay.server, buffer.data(),
                   static_cast<std::size_t>(count));
        }
      }
      if (relay.client >= 0 &&
          (fromServer.revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        const ssize_t count =
            ::read(relay.server, buffer.data(), buffer.size());
        if (count > 0) {
          relay.fromServer.append(buffer.data(),
                                  static_cast<std::size_t>(count));
          pump(relay);
        }
      }
    }
    // Relays whose client has gone end with it.
    for (auto at = relays.begin(); at != relays.end();) {
      if (at->client < 0) {
        if (at->server >= 0) ::close(at->server);
        at = relays.erase(at);
      } else {
        ++at;
      }
    }
  }
  for (int client : held) ::close(client);
  for (const Relay& relay : relays) {
    ::close(relay.client);
    if (relay.server >= 0) ::close(relay.server);
  }
}

}  // namespace e2e
