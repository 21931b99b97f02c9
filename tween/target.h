// Tween targets: the value buffers that travel between a tween and the property it animates, and the
// wrappers that read and write that property on a node, its image, its alpha group or its text label.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/components/groups.h"
#include "platform/components/image.h"
#include "platform/handle.h"
#include "platform/node.h"
#include "tween/tween_data.h"

namespace Orvane::Tween {

// The values to apply and the index of the segment now running.
class ITweenTargetData {
 public:
  std::vector<float> TargetData;
  int CurIdx = 0;
};

// Kind tags, each with the number of values it carries.
class TweenMoveData : public ITweenTargetData {  // x, y
 public:
  static constexpr size_t kCount = 2;
};
class TweenScaleData : public ITweenTargetData {  // x, y
 public:
  static constexpr size_t kCount = 2;
};
class TweenRotationData : public ITweenTargetData {  // degrees
 public:
  static constexpr size_t kCount = 1;
};
class TweenFadeData : public ITweenTargetData {  // alpha
 public:
  static constexpr size_t kCount = 1;
};
class TweenColorData : public ITweenTargetData {  // r, g, b, a
 public:
  static constexpr size_t kCount = 4;
};
class TweenNumberData : public ITweenTargetData {  // the displayed number
 public:
  static constexpr size_t kCount = 1;
};
class TweenAnimData : public ITweenTargetData {  // progress of the current sprite frame; CurIdx is the frame
 public:
  static constexpr size_t kCount = 1;
};

template <class T>
class ITweenTarget {
 public:
  virtual ~ITweenTarget() = default;
  // Fills data.TargetData from the property and returns data.
  virtual T& GetTargetData(T& data) = 0;
  virtual void SetTargetData(const T& data) = 0;
  // False once the animated object has been destroyed; a tween then ends without touching it.
  virtual bool HasTarget() const = 0;
};

// Anchored position, world rotation and local scale of a node.
class TargetNode : public ITweenTarget<TweenMoveData>,
                   public ITweenTarget<TweenRotationData>,
                   public ITweenTarget<TweenScaleData> {
 public:
  explicit TargetNode(platform::Node* node);
  bool HasTarget() const override { return m_node.get() != nullptr; }
  TweenMoveData& GetTargetData(TweenMoveData& data) override;
  void SetTargetData(const TweenMoveData& data) override;
  // Whole degrees in [0, 360).
  TweenRotationData& GetTargetData(TweenRotationData& data) override;
  void SetTargetData(const TweenRotationData& data) override;
  TweenScaleData& GetTargetData(TweenScaleData& data) override;
  void SetTargetData(const TweenScaleData& data) override;

 protected:
  platform::Ref<platform::Node> m_node;
};

// The node's image: the image's node for move, rotation and scale; the image colour for fade and colour.
class TargetImage : public TargetNode, public ITweenTarget<TweenFadeData>, public ITweenTarget<TweenColorData> {
 public:
  explicit TargetImage(platform::Node* node);
  bool HasTarget() const override { return m_node.get() != nullptr; }
  bool HasImage() const { return m_image.get() != nullptr; }
  using TargetNode::GetTargetData;
  using TargetNode::SetTargetData;
  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;
  TweenColorData& GetTargetData(TweenColorData& data) override;
  void SetTargetData(const TweenColorData& data) override;

 private:
  platform::Ref<platform::Image> m_image;
};

// The node's alpha group, added when the node has none. The only writer of the group's interactable and
// blocks-raycasts flags: both follow alpha >= 1, so a faded group lets touches through.
class TargetCanvasGroup : public ITweenTarget<TweenFadeData> {
 public:
  explicit TargetCanvasGroup(platform::Node* node);
  bool HasTarget() const override { return m_group.get() != nullptr; }
  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;

 private:
  platform::Ref<platform::AlphaGroup> m_group;
};

// The node's text label: colour alpha, colour, or the text as a whole number.
class TargetText : public ITweenTarget<TweenFadeData>,
                   public ITweenTarget<TweenColorData>,
                   public ITweenTarget<TweenNumberData> {
 public:
  explicit TargetText(platform::Node* node);
  bool HasTarget() const override { return m_text.get() != nullptr; }
  TweenFadeData& GetTargetData(TweenFadeData& data) override;
  void SetTargetData(const TweenFadeData& data) override;
  TweenColorData& GetTargetData(TweenColorData& data) override;
  void SetTargetData(const TweenColorData& data) override;
  // The label's text is not a value: the data comes back untouched.
  TweenNumberData& GetTargetData(TweenNumberData& data) override { return data; }
  void SetTargetData(const TweenNumberData& data) override;

 private:
  platform::Ref<platform::TextLabel> m_text;
};

// Nearest integer, halves away from zero, no separators ("3" for 2.5, "-3" for -2.5, "0" for -0.4).
std::string FormatTweenNumber(float value);

// Makes the wrapper for a target type. Null when the kind is not supported by that target, or when the
// node lacks the component the kind needs (an image for an image fade or colour, a text label for text).
template <class T>
struct TweenTargetFactory {
  static std::unique_ptr<ITweenTarget<T>> Create(TargetType type, platform::Node* node) {
    if (!node) return nullptr;
    switch (type) {
      case TargetType::Image:
        if constexpr (std::is_base_of_v<ITweenTarget<T>, TargetImage>) {
          auto t = std::make_unique<TargetImage>(node);
          const bool needsImage = std::is_same_v<T, TweenFadeData> || std::is_same_v<T, TweenColorData>;
          if (needsImage && !t->HasImage()) return nullptr;
          return std::unique_ptr<ITweenTarget<T>>(std::move(t));
        }
        return nullptr;
      case TargetType::CanvasGroup:
        if constexpr (std::is_base_of_v<ITweenTarget<T>, TargetCanvasGroup>)
          return std::unique_ptr<ITweenTarget<T>>(std::make_unique<TargetCanvasGroup>(node));
        return nullptr;
      case TargetType::Node:
        if constexpr (std::is_base_of_v<ITweenTarget<T>, TargetNode>)
          return std::unique_ptr<ITweenTarget<T>>(std::make_unique<TargetNode>(node));
        return nullptr;
      case TargetType::Text:
        if constexpr (std::is_base_of_v<ITweenTarget<T>, TargetText>) {
          auto t = std::make_unique<TargetText>(node);
          if (!t->HasTarget()) return nullptr;
          return std::unique_ptr<ITweenTarget<T>>(std::move(t));
        }
        return nullptr;
    }
    return nullptr;
  }
};

}  // namespace Orvane::Tween
