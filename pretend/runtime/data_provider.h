// Components that provide data derived from an object's save record (for instance where a restored child
// object is to be placed).
#pragma once

#include <optional>

#include "platform/fields.h"
#include "serialization/save_data.h"

namespace Orvane::Pretend {

// IDataProvider<> is the marker base of every provider; IDataProvider<T> provides data of kind T.
template <class T = void>
class IDataProvider;

template <>
class IDataProvider<void> {
 public:
  virtual ~IDataProvider() = default;
};

template <class T>
class IDataProvider : public virtual IDataProvider<void> {
 public:
  // Empty when this provider has nothing for the record.
  virtual std::optional<T> ProvideData(const SaveObjectData& data) = 0;
};

// The node under which a restored child object is placed.
struct ParentAreaData {
  platform::NodeRef m_area;
};

}  // namespace Orvane::Pretend
