#include "roster/attr.h"

#include <utility>

namespace roster {

platform::AttributeValue attr(platform::Platform& platform,
                              const platform::Element& element,
                              std::string_view attribute) {
  try {
    platform::AttributeResult result =
        platform.copyAttributeValue(element, attribute);
    if (result.code != platform::ax::kSuccess) {
      return std::monostate{};
    }
    return std::move(result.value);
  } catch (const platform::PlatformError&) {
    return std::monostate{};
  }
}

}  // namespace roster
