#include "util/containers.h"

#include "platform/runtime.h"

namespace Orvane {

void detail::WarnDuplicateKey(std::string_view key) {
  if (platform::Runtime* rt = platform::Runtime::Current())
    rt->GetLog().Warning("duplicate key " + std::string(key) + ", the first entry is kept");
}

void NodeExt::IterateChildren(platform::Node& node, const std::function<bool(platform::Node&)>& shouldRecursive) {
  // A snapshot keeps the walk valid when the predicate moves children around.
  const std::vector<platform::Node::Ptr> children = node.Children();
  for (const platform::Node::Ptr& child : children)
    if (shouldRecursive(*child)) IterateChildren(*child, shouldRecursive);
}

}  // namespace Orvane
