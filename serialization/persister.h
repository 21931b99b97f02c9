// The persister convention: every save file of the game is owned by one persister component that loads it
// once at start, keeps it in memory and rewrites it whole on Save.
#pragma once

#include <string>
#include <string_view>

#include "serialization/serializer.h"

namespace Orvane::Serialization {

class GamePersisters;

template <class T = void>
class IPersister;

// Every persister. IPersister<> is what GamePersisters collects.
template <>
class IPersister<void> {
 public:
  virtual ~IPersister() = default;
  virtual void Save(IDataSerializer& serializer) = 0;
  virtual void Reset(IDataSerializer& serializer) = 0;
  virtual void Init(IDataSerializer& serializer) = 0;
  virtual void StartPersister(GamePersisters& persisters) = 0;
};

// Marks the data type a persister keeps.
template <class T>
class IPersister : public IPersister<void> {
 public:
  using DataType = T;
};

// Init of the convention. `data` holds the new-file values on entry.
//  - file read: `data` takes its content (missing or wrong-typed members keep their new-file values);
//  - no file: `missingText` is logged, and the new data is written at once;
//  - a file that cannot be parsed: a warning, the file is moved to "<path>.corrupt" (replacing an older
//    one), and the new data is written at once. If it cannot be moved it is left untouched for now;
//  - a file the system cannot read (permissions, I/O error): the serializer logs why, and the file is
//    neither moved nor written over; the run goes on with the new-file values.
template <JsonRecord T>
LoadStatus LoadOrCreate(IDataSerializer& serializer, std::string_view path, T& data, std::string_view missingText) {
  const LoadStatus status = serializer.Load(path, data);
  platform::Log* log = serializer.GetLog();
  switch (status) {
    case LoadStatus::Loaded:
    case LoadStatus::Unavailable:
    case LoadStatus::Unreadable:
      break;
    case LoadStatus::Missing:
      if (log) log->Info(std::string(missingText));
      serializer.Save(data, path);
      break;
    case LoadStatus::Corrupt: {
      const std::string aside = std::string(path) + ".corrupt";
      if (serializer.Rename(path, aside)) {
        if (log) log->Warning(std::string(path) + " could not be read, kept as " + aside + ", create new");
        serializer.Save(data, path);
      } else if (log) {
        log->Error(std::string(path) + " could not be read nor kept aside, it is left as it is");
      }
      break;
    }
  }
  return status;
}

}  // namespace Orvane::Serialization
