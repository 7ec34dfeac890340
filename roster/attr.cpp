#include "roster/attr.h"

#include <utility>

namespace roster {

platform::AttributeResult readAttribute(platform::Platform& platform,
                                        const platform::Element& element,
                                        std::string_view attribute) {
  try {
    platform::AttributeResult result =
        platform.copyAttributeValue(element, attribute);
    if (result.code != platform::ax::kSuccess) {
      result.value = std::monostate{};
    }
    return result;
  } catch (const platform::PlatformError&) {
    return {platform::ax::kFailure, std::monostate{}};
  }
}

platform::AttributeValue attr(platform::Platform& platform,
                              const platform::Element& element,
                              std::string_view attribute) {
  return readAttribute(platform, element, attribute).value;
}

}  // namespace roster
