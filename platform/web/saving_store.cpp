/*
 * Runs a flush after each successful change to the wrapped store; outside Emscripten builds the
 * default flush does nothing.
 */
#include "platform/web/saving_store.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform::web {

SavingFileStore::SavingFileStore(std::unique_ptr<IFileStore> inner, std::function<void()> flush)
    : m_inner(std::move(inner)), m_flush(flush ? std::move(flush) : std::function<void()>(SyncPersistentStorage)) {}

bool SavingFileStore::Flushed(bool ok) {
  // A failed change skips the flush, and its result is passed on unchanged.
  if (ok) m_flush();
  return ok;
}

void SyncPersistentStorage() {
#if defined(__EMSCRIPTEN__)
  EM_ASM({ Module.syncSaves(); });
#endif
}

}  // namespace platform::web
