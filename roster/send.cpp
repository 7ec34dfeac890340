#include "roster/send.h"

#include "platform/platform_error.h"

namespace roster {

Output send(const platform::json::Value& document) {
  try {
    return Output{
        platform::json::write(document, platform::json::KeyOrder::Sorted), 0};
  } catch (const platform::PlatformError&) {
    return Output{{}, 0};
  }
}

}  // namespace roster
