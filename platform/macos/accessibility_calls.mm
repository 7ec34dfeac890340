#include "platform/macos/accessibility_calls.h"

#include <ApplicationServices/ApplicationServices.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/macos/cf_ref.h"
#include "platform/macos/cf_text.h"

namespace platform::macos {
namespace {

// Takes over a +1 reference; the last copy of the element releases it.
Element adoptElement(AXUIElementRef element) {
  if (element == nullptr) return Element(nullptr);
  return Element(std::shared_ptr<const void>(
      element, [](const void* owned) { CFRelease(owned); }));
}

AXUIElementRef elementRef(const Element& element) {
  return static_cast<AXUIElementRef>(element.handle());
}

// The value in the types the tools look at. Elements of a list are retained
// for their own Element, since the list that lends them is released.
AttributeValue convertedValue(CFTypeRef value) {
  if (value == nullptr) return std::monostate{};
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) {
    return utf8FromCfString(static_cast<CFStringRef>(value));
  }
  if (type != CFArrayGetTypeID()) return OtherValue{};

  const auto list = static_cast<CFArrayRef>(value);
  const CFIndex count = CFArrayGetCount(list);
  // A list holding anything but elements is no list of elements.
  for (CFIndex i = 0; i < count; ++i) {
    if (CFGetTypeID(CFArrayGetValueAtIndex(list, i)) !=
        AXUIElementGetTypeID()) {
      return OtherValue{};
    }
  }
  std::vector<Element> elements;
  elements.reserve(static_cast<std::size_t>(count));
  for (CFIndex i = 0; i < count; ++i) {
    const auto item =
        static_cast<AXUIElementRef>(CFArrayGetValueAtIndex(list, i));
    CFRetain(item);
    elements.push_back(adoptElement(item));
  }
  return elements;
}

}  // namespace

bool isProcessTrusted() { return AXIsProcessTrusted(); }

Element createApplicationElement(std::int32_t processIdentifier) {
  return adoptElement(AXUIElementCreateApplication(processIdentifier));
}

std::int32_t setMessagingTimeout(const Element& element, float seconds) {
  if (elementRef(element) == nullptr) return ax::kIllegalArgument;
  return AXUIElementSetMessagingTimeout(elementRef(element), seconds);
}

AttributeResult copyAttributeValue(const Element& element,
                                   std::string_view attribute) {
  const CfRef<CFStringRef> name = cfStringFromUtf8(attribute);
  if (elementRef(element) == nullptr || !name) {
    return AttributeResult{ax::kIllegalArgument, std::monostate{}};
  }
  CFTypeRef copied = nullptr;
  const AXError code =
      AXUIElementCopyAttributeValue(elementRef(element), name.get(), &copied);
  // The value is ours (+1) whatever the code says.
  const CfRef<CFTypeRef> value(copied);
  return AttributeResult{code, convertedValue(value.get())};
}

std::int32_t performAction(const Element& element, std::string_view action) {
  const CfRef<CFStringRef> name = cfStringFromUtf8(action);
  if (elementRef(element) == nullptr || !name) return ax::kIllegalArgument;
  return AXUIElementPerformAction(elementRef(element), name.get());
}

}  // namespace platform::macos
