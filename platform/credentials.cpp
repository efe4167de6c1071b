// FTP passwords in the Secret Service, one entry per settings file, or in
// memory for the run where no Secret Service answers. libsecret is opened at
// its first use, so a run that never asks the store does not load it; its
// asynchronous calls run on a main context of the store's own, and while one
// waits the pump hook lets the windows redraw.
#include "platform/credentials.h"

#include "platform/errors.h"

// Declarations only: the library is opened with dlopen, never linked.
#include <libsecret/secret.h>

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

std::function<void()> CredentialPumpHook;
int CredentialTimeout = 60;

namespace {

constexpr const char* SecretLibrary = "libsecret-1.so.0";
constexpr const char* KeyAttribute = "settings-file";
constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";
constexpr const char* FailurePrefix = "The credential store failed: ";
constexpr const char* DefaultCollectionLabel = "Default keyring";
constexpr unsigned PumpIntervalMs = 20;
// A cancelled call normally ends at once; one that does not is left to end on its own.
constexpr auto CancelGrace = std::chrono::seconds(2);

using TClock = std::chrono::steady_clock;

// The functions the store uses: libsecret's and those of the GLib libraries it
// brings along. Our own member names, as GLib defines some of its names as macros.
#define QUILL_SECRET_FUNCTIONS(X)                                  \
  X(MainContextNew, g_main_context_new)                            \
  X(MainContextIteration, g_main_context_iteration)                \
  X(MainContextPushThreadDefault, g_main_context_push_thread_default) \
  X(MainContextPopThreadDefault, g_main_context_pop_thread_default) \
  X(TimeoutSourceNew, g_timeout_source_new)                        \
  X(SourceSetCallback, g_source_set_callback)                      \
  X(SourceAttach, g_source_attach)                                 \
  X(SourceDestroy, g_source_destroy)                               \
  X(SourceUnref, g_source_unref)                                   \
  X(CancellableNew, g_cancellable_new)                             \
  X(CancellableCancel, g_cancellable_cancel)                       \
  X(ObjectRef, g_object_ref)                                       \
  X(ObjectUnref, g_object_unref)                                   \
  X(ErrorFree, g_error_free)                                       \
  X(HashTableNew, g_hash_table_new)                                \
  X(HashTableInsert, g_hash_table_insert)                          \
  X(HashTableUnref, g_hash_table_unref)                            \
  X(StrHash, g_str_hash)                                           \
  X(StrEqual, g_str_equal)                                         \
  X(ListFreeFull, g_list_free_full)                                \
  X(ServiceGet, secret_service_get)                                \
  X(ServiceGetFinish, secret_service_get_finish)                   \
  X(ServiceSearch, secret_service_search)                          \
  X(ServiceSearchFinish, secret_service_search_finish)             \
  X(ServiceUnlock, secret_service_unlock)                          \
  X(ServiceUnlockFinish, secret_service_unlock_finish)             \
  X(ServiceStore, secret_service_store)                            \
  X(ServiceStoreFinish, secret_service_store_finish)               \
  X(ServiceClear, secret_service_clear)                            \
  X(ServiceClearFinish, secret_service_clear_finish)               \
  X(CollectionForAlias, secret_collection_for_alias)               \
  X(CollectionForAliasFinish, secret_collection_for_alias_finish)  \
  X(CollectionCreate, secret_collection_create)                    \
  X(CollectionCreateFinish, secret_collection_create_finish)       \
  X(CollectionGetLocked, secret_collection_get_locked)             \
  X(ItemGetLocked, secret_item_get_locked)                         \
  X(ItemLoadSecret, secret_item_load_secret)                       \
  X(ItemLoadSecretFinish, secret_item_load_secret_finish)          \
  X(ItemGetSecret, secret_item_get_secret)                         \
  X(ValueNew, secret_value_new)                                    \
  X(ValueGet, secret_value_get)                                    \
  X(ValueUnref, secret_value_unref)

struct TSecretApi {
#define QUILL_DECLARE(member, function) decltype(&::function) member = nullptr;
  QUILL_SECRET_FUNCTIONS(QUILL_DECLARE)
#undef QUILL_DECLARE
};

enum class TStore { Unknown, Service, Memory };

TStore Store = TStore::Unknown;
std::map<std::string, std::string> MemoryStore;
std::function<void(const std::string&)> Notice;
bool NoticeTold = false;

std::string LibraryFile = SecretLibrary;
bool LibraryTried = false;
const TSecretApi* Api = nullptr;
// The store's own main context, made once: libsecret's shared service object
// delivers to the context it was made on.
GMainContext* Context = nullptr;
// A call of the store is waiting (and pumping).
bool Waiting = false;

template <class TFunction>
bool Resolve(void* library, const char* name, TFunction& function) {
  function = reinterpret_cast<TFunction>(::dlsym(library, name));
  return function != nullptr;
}

// The library, or nullptr where it cannot be loaded (then no Secret Service answers).
const TSecretApi* SecretApi() {
  if (LibraryTried) return Api;
  LibraryTried = true;
  // Never closed: GLib's types cannot be unloaded.
  void* library = ::dlopen(LibraryFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  static TSecretApi api;
  bool complete = true;
#define QUILL_RESOLVE(member, function) complete = Resolve(library, #function, api.member) && complete;
  QUILL_SECRET_FUNCTIONS(QUILL_RESOLVE)
#undef QUILL_RESOLVE
  if (!complete) return nullptr;
  if (!Context) Context = api.MainContextNew();
  Api = &api;
  return Api;
}

const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = "org.quillmont.Password";
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {KeyAttribute, SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

// Owners of what the library hands out.
template <class T>
struct TUnref {
  void operator()(T* object) const { Api->ObjectUnref(object); }
};
template <class T>
using TObjectPtr = std::unique_ptr<T, TUnref<T>>;
struct TErrorFree {
  void operator()(GError* error) const { Api->ErrorFree(error); }
};
using TErrorPtr = std::unique_ptr<GError, TErrorFree>;
struct TValueUnref {
  void operator()(SecretValue* value) const { Api->ValueUnref(value); }
};
using TValuePtr = std::unique_ptr<SecretValue, TValueUnref>;
struct TObjectListFree {
  void operator()(GList* list) const { Api->ListFreeFull(list, Api->ObjectUnref); }
};
using TObjectListPtr = std::unique_ptr<GList, TObjectListFree>;
struct THashTableUnref {
  void operator()(GHashTable* table) const { Api->HashTableUnref(table); }
};

// The attributes of a settings file's entry; key must outlive them.
std::unique_ptr<GHashTable, THashTableUnref> Attributes(const std::string& key) {
  std::unique_ptr<GHashTable, THashTableUnref> table(Api->HashTableNew(Api->StrHash, Api->StrEqual));
  Api->HashTableInsert(table.get(), const_cast<char*>(KeyAttribute), const_cast<char*>(key.c_str()));
  return table;
}

// The store's context as the thread's default while libsecret runs, so the
// calls it makes from its callbacks report there too.
class TOwnContext {
 public:
  TOwnContext() { Api->MainContextPushThreadDefault(Context); }
  ~TOwnContext() { Api->MainContextPopThreadDefault(Context); }
  TOwnContext(const TOwnContext&) = delete;
  TOwnContext& operator=(const TOwnContext&) = delete;
};

// One call in flight: its callback keeps the result.
struct TPending {
  GAsyncResult* result = nullptr;
  bool done = false;
  bool abandoned = false;
};

void OnReady(GObject*, GAsyncResult* result, gpointer data) {
  auto* pending = static_cast<TPending*>(data);
  if (pending->abandoned) {
    delete pending;
    return;
  }
  pending->done = true;
  pending->result = static_cast<GAsyncResult*>(Api->ObjectRef(result));
}

gboolean KeepTicking(gpointer) { return G_SOURCE_CONTINUE; }

// A call of the store and the tick that wakes its wait at least every
// interval, for the pump hook and the deadline. Left before its callback came
// (past the deadline, or by an exception of the pump hook), it leaves its data
// to the callback.
class TCall {
 public:
  TCall() : pending_(new TPending), tick_(Api->TimeoutSourceNew(PumpIntervalMs)) {
    Api->SourceSetCallback(tick_, &KeepTicking, nullptr, nullptr);
    Api->SourceAttach(tick_, Context);
  }
  ~TCall() {
    Api->SourceDestroy(tick_);
    Api->SourceUnref(tick_);
    if (!pending_->done) {
      pending_->abandoned = true;
      return;
    }
    if (pending_->result) Api->ObjectUnref(pending_->result);
    delete pending_;
  }
  TCall(const TCall&) = delete;
  TCall& operator=(const TCall&) = delete;

  TPending* Pending() const { return pending_; }
  bool Done() const { return pending_->done; }
  TObjectPtr<GAsyncResult> Result() {
    TObjectPtr<GAsyncResult> result(pending_->result);
    pending_->result = nullptr;
    return result;
  }

 private:
  TPending* pending_;
  GSource* tick_;
};

// One look-up, keep or removal: its calls share one deadline and one
// cancellable. Another one cannot start while this one waits (the pump hook
// may run a command that asks the store).
class TAsk {
 public:
  TAsk() : cancellable_(Api->CancellableNew()), deadline_(TClock::now() + std::chrono::seconds(CredentialTimeout)) {
    if (Waiting) throw Exception(std::string(FailurePrefix) + "Busy");
    Waiting = true;
  }
  ~TAsk() { Waiting = false; }
  TAsk(const TAsk&) = delete;
  TAsk& operator=(const TAsk&) = delete;

  using TResultPtr = TObjectPtr<GAsyncResult>;

  // Starts one asynchronous call, start(cancellable, callback, data), and
  // waits for its result while the windows redraw. Null once the deadline has
  // passed: the call is cancelled (a prompt of the service is dismissed) and
  // the store counts as no Secret Service from then on.
  template <class TStart>
  TResultPtr Await(TStart start) {
    if (timedOut_) return nullptr;
    TCall call;
    {
      const TOwnContext own;
      start(cancellable_.get(), &OnReady, call.Pending());
    }
    TClock::time_point giveUp = TClock::time_point::max();
    while (!call.Done()) {
      {
        const TOwnContext own;
        Api->MainContextIteration(Context, TRUE);
      }
      if (call.Done()) break;
      const TClock::time_point now = TClock::now();
      if (!timedOut_ && now >= deadline_) {
        timedOut_ = true;
        Store = TStore::Memory;
        Api->CancellableCancel(cancellable_.get());
        giveUp = now + CancelGrace;
      }
      if (now >= giveUp) return nullptr;
      if (CredentialPumpHook) CredentialPumpHook();
    }
    if (timedOut_) return nullptr;
    return call.Result();
  }

  // The service object, or null where no service answers.
  TObjectPtr<SecretService> Service() {
    TResultPtr result = Await([](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceGet(SECRET_SERVICE_NONE, cancellable, ready, data);
    });
    if (!result) return nullptr;
    GError* error = nullptr;
    TObjectPtr<SecretService> service(Api->ServiceGetFinish(result.get(), &error));
    if (!Answered(error)) return nullptr;
    return service;
  }

  // Whether a call that ended with error (or none) was answered. Before the
  // service ever answered a failure means there is none; after, it is an
  // error of the service, thrown with libsecret's text, which names the cause
  // and never a password.
  bool Answered(GError* raw) {
    TErrorPtr error(raw);
    if (!error) return true;
    if (Store == TStore::Unknown) {
      Store = TStore::Memory;
      return false;
    }
    throw Exception(FailurePrefix + std::string(error->message));
  }

  // A prompt that was dismissed or could not be shown.
  static bool Refused(GError* raw) {
    TErrorPtr error(raw);
    Store = TStore::Memory;
    return false;
  }

  // The service answered a real call.
  static void Reached() { Store = TStore::Service; }

 private:
  TObjectPtr<GCancellable> cancellable_;
  TClock::time_point deadline_;
  bool timedOut_ = false;
};

// Each of these asks the service and is false where the store counts as no
// Secret Service, so memory serves the call.

bool LookupInService(TAsk& ask, const std::string& key, std::string& password) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  const auto attributes = Attributes(key);
  TAsk::TResultPtr result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceSearch(service.get(), PasswordSchema(), attributes.get(), SECRET_SEARCH_ALL, cancellable, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  const TObjectListPtr items(Api->ServiceSearchFinish(service.get(), result.get(), &error));
  if (!ask.Answered(error)) return false;
  TAsk::Reached();

  SecretItem* item = nullptr;
  for (GList* entry = items.get(); entry && !item; entry = entry->next) {
    if (!Api->ItemGetLocked(static_cast<SecretItem*>(entry->data))) item = static_cast<SecretItem*>(entry->data);
  }
  TObjectListPtr unlocked;
  if (!item && items) {
    // Only locked entries: the service asks the user to unlock them.
    result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceUnlock(service.get(), items.get(), cancellable, ready, data);
    });
    if (!result) return false;
    GList* list = nullptr;
    const gint count = Api->ServiceUnlockFinish(service.get(), result.get(), &list, &error);
    unlocked.reset(list);
    if (count <= 0 || !list) return TAsk::Refused(error);
    TErrorPtr ignored(error);
    item = static_cast<SecretItem*>(list->data);
  }
  password.clear();
  if (!item) return true;

  result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    Api->ItemLoadSecret(item, cancellable, ready, data);
  });
  if (!result) return false;
  Api->ItemLoadSecretFinish(item, result.get(), &error);
  if (!ask.Answered(error)) return false;
  const TValuePtr value(Api->ItemGetSecret(item));
  if (value) {
    gsize length = 0;
    const gchar* bytes = Api->ValueGet(value.get(), &length);
    password.assign(bytes, length);
  }
  return true;
}

bool KeepInService(TAsk& ask, const std::string& key, const std::string& password) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  TAsk::TResultPtr result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    Api->CollectionForAlias(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, cancellable, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  TObjectPtr<SecretCollection> collection(Api->CollectionForAliasFinish(result.get(), &error));
  if (!ask.Answered(error)) return false;
  TAsk::Reached();

  // The default collection is made where there is none and unlocked where it
  // is locked; the service asks the user for both.
  if (!collection) {
    result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
      Api->CollectionCreate(service.get(), DefaultCollectionLabel, SECRET_COLLECTION_DEFAULT,
                            SECRET_COLLECTION_CREATE_NONE, cancellable, ready, data);
    });
    if (!result) return false;
    collection.reset(Api->CollectionCreateFinish(result.get(), &error));
    if (!collection) return TAsk::Refused(error);
    TErrorPtr ignored(error);
  } else if (Api->CollectionGetLocked(collection.get())) {
    GList one{collection.get(), nullptr, nullptr};
    result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
      Api->ServiceUnlock(service.get(), &one, cancellable, ready, data);
    });
    if (!result) return false;
    GList* list = nullptr;
    const gint count = Api->ServiceUnlockFinish(service.get(), result.get(), &list, &error);
    const TObjectListPtr unlocked(list);
    if (count <= 0) return TAsk::Refused(error);
    TErrorPtr ignored(error);
  }

  const auto attributes = Attributes(key);
  // Stored as bytes: the settings texts are 8-bit, not necessarily UTF-8.
  const TValuePtr value(Api->ValueNew(password.data(), static_cast<gssize>(password.size()), "text/plain"));
  const std::string label = "Quillmont FTP password for " + key;
  result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceStore(service.get(), PasswordSchema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                      value.get(), cancellable, ready, data);
  });
  if (!result) return false;
  Api->ServiceStoreFinish(service.get(), result.get(), &error);
  return ask.Answered(error);
}

bool RemoveInService(TAsk& ask, const std::string& key) {
  const TObjectPtr<SecretService> service = ask.Service();
  if (!service) return false;
  const auto attributes = Attributes(key);
  TAsk::TResultPtr result = ask.Await([&](GCancellable* cancellable, GAsyncReadyCallback ready, gpointer data) {
    Api->ServiceClear(service.get(), PasswordSchema(), attributes.get(), cancellable, ready, data);
  });
  if (!result) return false;
  GError* error = nullptr;
  Api->ServiceClearFinish(service.get(), result.get(), &error);
  if (!ask.Answered(error)) return false;
  TAsk::Reached();
  return true;
}

// Runs one call in the service; false where memory serves it.
template <class TCall>
bool AskService(TCall call) {
  if (Store == TStore::Memory) return false;
  if (!SecretApi()) {
    Store = TStore::Memory;
    return false;
  }
  TAsk ask;
  return call(ask);
}

// Told at the first password that only memory keeps; until a notice is
// installed, the next one tries again.
void TellNoStore() {
  if (NoticeTold || !Notice) return;
  NoticeTold = true;
  Notice(NoStoreNotice);
}

}  // namespace

std::string CredentialKey(const std::string& osPath) {
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(osPath, ec);
  if (ec) path = osPath;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  if (ec) return path.lexically_normal().string();
  return canonical.string();
}

void KeepPassword(const std::string& osPath, const std::string& password) {
  if (password.empty()) {
    RemovePassword(osPath);
    return;
  }
  const std::string key = CredentialKey(osPath);
  // A copy: while the store is asked a command may change the caller's text.
  const std::string kept = password;
  if (AskService([&](TAsk& ask) { return KeepInService(ask, key, kept); })) return;
  MemoryStore[key] = kept;
  TellNoStore();
}

std::string LookupPassword(const std::string& osPath) {
  const std::string key = CredentialKey(osPath);
  std::string password;
  if (AskService([&](TAsk& ask) { return LookupInService(ask, key, password); })) return password;
  const auto found = MemoryStore.find(key);
  return found == MemoryStore.end() ? std::string() : found->second;
}

void RemovePassword(const std::string& osPath) {
  const std::string key = CredentialKey(osPath);
  if (AskService([&](TAsk& ask) { return RemoveInService(ask, key); })) return;
  MemoryStore.erase(key);
}

void SetCredentialNotice(std::function<void(const std::string&)> notice) { Notice = std::move(notice); }

void ResetCredentialStoreForTests(const std::string& library) {
  Store = TStore::Unknown;
  MemoryStore.clear();
  NoticeTold = false;
  LibraryFile = library;
  LibraryTried = false;
  Api = nullptr;
}
