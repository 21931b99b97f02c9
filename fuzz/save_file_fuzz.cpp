// The save file through load, save and reload: the reloaded record equals the loaded one and a second
// save writes the same bytes as the first.
#include "fuzz/fuzz_support.h"
#include "platform/posix/file_store.h"
#include "platform/log.h"
#include "serialization/save_data.h"
#include "serialization/serializer.h"

namespace {

using Orvane::Pretend::PtdPersisterData;
using Orvane::Serialization::JsonDataSerializer;
using Orvane::Serialization::LoadStatus;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path root = std::filesystem::path(fuzz::ScratchDir()) / "save";
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  fuzz::WriteFile(root / "ptddata.txt", std::string_view(reinterpret_cast<const char*>(data), size));

  platform::posix::DiskFileStore files(root.string());
  platform::Log log;
  JsonDataSerializer serializer(files, log);

  // As the persister reads it at start.
  PtdPersisterData loaded;
  if (serializer.Load("ptddata.txt", loaded) != LoadStatus::Loaded) return 0;
  loaded.Sanitize();

  if (!serializer.Save(loaded, "first.txt")) fuzz::Broken("the loaded record could not be saved");
  PtdPersisterData reloaded;
  if (serializer.Load("first.txt", reloaded) != LoadStatus::Loaded) fuzz::Broken("a saved record does not load");
  reloaded.Sanitize();
  if (!(reloaded == loaded)) fuzz::Broken("the reloaded record differs from the saved one");

  if (!serializer.Save(reloaded, "second.txt")) fuzz::Broken("the reloaded record could not be saved");
  const auto first = files.ReadText("first.txt");
  const auto second = files.ReadText("second.txt");
  if (!first || !second || *first != *second) fuzz::Broken("saving the reloaded record wrote other bytes");
  return 0;
}
