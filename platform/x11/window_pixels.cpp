#include "platform/x11/window_pixels.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/platform_error.h"

namespace x11 {

namespace {

const char* const kPixelFormat = "不支持的屏幕像素格式";
const char* const kImageFailed = "无法读取窗口图像";

// Bits per pixel of the server's images of the given depth.
int bitsPerPixel(const Connection& connection, std::uint8_t depth) {
  const xcb_setup_t* setup = xcb_get_setup(connection.get());
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0;
       xcb_format_next(&formats)) {
    if (formats.data->depth == depth) {
      return formats.data->bits_per_pixel;
    }
  }
  return 0;
}

// Copies 32-bit pixels of the server's byte order into a BGRA image of the
// requested size; depth 24 has no alpha, so alpha becomes opaque.
platform::Image toImage(const Connection& connection,
                        const std::uint8_t* source, std::uint8_t depth,
                        std::uint16_t width, std::uint16_t height,
                        std::uint32_t requestedWidth,
                        std::uint32_t requestedHeight) {
  if (depth < 24 || bitsPerPixel(connection, depth) != 32) {
    throw platform::PlatformError(kPixelFormat);
  }
  const bool opaque = depth == 24;
  const bool bigEndian = xcb_get_setup(connection.get())->image_byte_order ==
                         XCB_IMAGE_ORDER_MSB_FIRST;
  const std::size_t sourceStride = std::size_t{width} * 4;
  const std::size_t stride = std::size_t{requestedWidth} * 4;
  std::vector<std::uint8_t> pixels(stride * requestedHeight, 0);
  const std::uint32_t rows = std::min<std::uint32_t>(height, requestedHeight);
  const std::uint32_t columns = std::min<std::uint32_t>(width, requestedWidth);
  for (std::uint32_t y = 0; y < rows; ++y) {
    const std::uint8_t* from = source + y * sourceStride;
    std::uint8_t* to = pixels.data() + y * stride;
    if (bigEndian) {
      for (std::uint32_t x = 0; x < columns; ++x) {
        to[4 * x + 0] = from[4 * x + 3];
        to[4 * x + 1] = from[4 * x + 2];
        to[4 * x + 2] = from[4 * x + 1];
        to[4 * x + 3] = from[4 * x + 0];
      }
    } else {
      std::memcpy(to, from, std::size_t{columns} * 4);
    }
    if (opaque) {
      for (std::uint32_t x = 0; x < columns; ++x) {
        to[4 * x + 3] = 0xff;
      }
    }
  }
  return platform::Image(requestedWidth, requestedHeight, stride,
                         std::move(pixels));
}

// A System V shared memory segment mapped here and attached by the server;
// detached from both and removed when it goes.
class SharedSegment {
 public:
  SharedSegment(Connection& connection, std::size_t size)
      : connection_(connection) {
    id_ = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (id_ < 0) {
      return;
    }
    void* address = shmat(id_, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      return;
    }
    address_ = static_cast<std::uint8_t*>(address);
    segment_ = xcb_generate_id(connection.get());
    xcb_shm_attach(connection.get(), segment_, static_cast<std::uint32_t>(id_),
                   0);
  }
  ~SharedSegment() {
    if (address_ != nullptr) {
      xcb_shm_detach(connection_.get(), segment_);
      connection_.flush();
      shmdt(address_);
    }
    if (id_ >= 0) {
      shmctl(id_, IPC_RMID, nullptr);
    }
  }
  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;

  [[nodiscard]] bool mapped() const { return address_ != nullptr; }
  [[nodiscard]] xcb_shm_seg_t segment() const { return segment_; }
  [[nodiscard]] const std::uint8_t* data() const { return address_; }

 private:
  Connection& connection_;
  int id_ = -1;
  std::uint8_t* address_ = nullptr;
  xcb_shm_seg_t segment_ = 0;
};

// The image through shared memory; nothing when the server cannot attach
// the segment (another user's server, a remote display) or refuses the read.
std::optional<platform::Image> readShared(
    Connection& connection, xcb_drawable_t drawable, std::uint16_t width,
    std::uint16_t height, std::uint32_t requestedWidth,
    std::uint32_t requestedHeight, Deadline deadline) {
  if (!connection.hasExtension(&xcb_shm_id)) {
    return std::nullopt;
  }
  SharedSegment shared(connection, std::size_t{width} * height * 4);
  if (!shared.mapped()) {
    return std::nullopt;
  }
  auto answer = connection.require<xcb_shm_get_image_reply_t>(
      xcb_shm_get_image(connection.get(), drawable, 0, 0, width, height, ~0u,
                        XCB_IMAGE_FORMAT_Z_PIXMAP, shared.segment(), 0),
      deadline);
  if (!answer.reply || answer.reply->size < std::uint32_t{width} * height * 4) {
    return std::nullopt;
  }
  return toImage(connection, shared.data(), answer.reply->depth, width, height,
                 requestedWidth, requestedHeight);
}

}  // namespace

platform::Image readDrawable(Connection& connection, xcb_drawable_t drawable,
                             std::uint16_t width, std::uint16_t height,
                             std::uint32_t requestedWidth,
                             std::uint32_t requestedHeight, Deadline deadline) {
  if (auto image = readShared(connection, drawable, width, height,
                              requestedWidth, requestedHeight, deadline)) {
    return std::move(*image);
  }
  auto answer = connection.require<xcb_get_image_reply_t>(
      xcb_get_image(connection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0,
                    width, height, ~0u),
      deadline);
  if (!answer.reply ||
      static_cast<std::size_t>(xcb_get_image_data_length(answer.reply.get())) <
          std::size_t{width} * height * 4) {
    throw platform::PlatformError(kImageFailed);
  }
  return toImage(connection, xcb_get_image_data(answer.reply.get()),
                 answer.reply->depth, width, height, requestedWidth,
                 requestedHeight);
}

}  // namespace x11
