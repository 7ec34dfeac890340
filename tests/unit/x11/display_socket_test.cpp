#include "platform/x11/display_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace x11 {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A TCP listener on the loopback address at the port of a free display
// number; the number is -1 when none could be bound.
struct TcpDisplay {
  Descriptor listener;
  int number = -1;

  TcpDisplay() {
    for (int candidate = 150; candidate < 250 && number < 0; ++candidate) {
      Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + candidate));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address),
                 sizeof address) == 0 &&
          ::listen(socket.get(), 4) == 0) {
        listener = std::move(socket);
        number = candidate;
      }
    }
  }
};

TEST(ConnectToDisplay, ReachesATcpDisplayByAddressAndByName) {
  const TcpDisplay display;
  ASSERT_GE(display.number, 0);
  for (const std::string host : {"127.0.0.1", "localhost"}) {
    SCOPED_TRACE(host);
    const std::string name = host + ":" + std::to_string(display.number) + ".0";
    const DisplaySocket socket =
        connectToDisplay(name.c_str(), Clock::now() + 5s);
    EXPECT_TRUE(socket.socket.valid());
    EXPECT_EQ(socket.screen, 0);
  }
}

TEST(ConnectToDisplay, NamesThatReachNothingAreUnreachable) {
  for (const char* name :
       {"nonsense", ":4711", "unix:4711", "127.0.0.1:4711"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW((void)connectToDisplay(name, Clock::now() + 5s),
                 DisplayUnreachable);
  }
}

// A host that does not answer (an address reserved for documentation is
// dropped or refused) is given up at the deadline, not the system's
// minutes-long connect timeout.
TEST(ConnectToDisplay, GivesUpAtTheDeadline) {
  const auto start = Clock::now();
  EXPECT_THROW((void)connectToDisplay("192.0.2.1:0", start + 300ms),
               DisplayUnreachable);
  EXPECT_LT(Clock::now() - start, 3s);
}

}  // namespace
}  // namespace x11
