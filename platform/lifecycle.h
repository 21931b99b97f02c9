// Creation hooks between the node tree and the runtime: nodes become live when they join a running tree,
// and components on live nodes are created (awoken) when their node is first active in the hierarchy.
#pragma once

namespace platform {

class Node;
class Component;

struct Lifecycle {
  // Marks the subtree live and creates the components of its nodes that are active in the hierarchy.
  static void MakeLive(Node& node);
  // Creates components that became active in the hierarchy because `node` was switched on.
  static void OnActivated(Node& node);
  static void OnComponentAdded(Node& node, Component& component);
  // A live node that was taken out of its parent becomes a root of the current scene.
  static void OnOrphaned(Node& node);
  // From the destructor of a node: the frame walk must not reach it any more.
  static void OnFreed(const Node& node);
};

}  // namespace platform
